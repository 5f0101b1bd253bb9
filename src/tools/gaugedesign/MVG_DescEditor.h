#pragma once

#include "foundation/common/wxVariantHash.h"
#include "tools/gaugedesign/MVG_DescEditorIF.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <map>

class GaugeDescManager;
class MVG_DescManager;
class MVG_GraphIF;
class MultiGraphDescManager;
class MultiGraphNode;
class MultiGraphProfile;
class NodePanel;
class wxButton;
class wxWindowDestroyEvent;

// The editor of one log graph profile: a node panel per lane, stacked, then Apply, Save,
// Save As and Close Editor. It edits the store's own profile object, so applied edits show
// in the graph before they are saved and stay in memory when the editor closes unsaved.
class MVG_DescEditor : public wxFrame, public MVG_DescEditorIF
{
public:
    enum
    {
        ID_MENU_FIRST = 2000,
        ID_CLOSE_EDITOR = 2001,
        ID_TOGGLE_SYMBOLS = 2002,
        ID_SET_TITLE = 2003,
        ID_APPEND_NODE = 2004,
        ID_FLOAT_ON_PARENT = 2005,
        ID_STAY_ON_TOP = 2006,
        ID_MENU_LAST = 2007,
        ID_APPLY = 2008,
        ID_SAVE = 2009,
        ID_SAVE_AS = 2010,
        ID_CLOSE = 2012
    };

    // For creation by class name only.
    MVG_DescEditor();
    MVG_DescEditor(wxWindow* parent, GaugeDescManager* descManager, long profileId);
    ~MVG_DescEditor() override;

    // Once, right after construction. 0 shows every lane, else only that one; a symbol id of 0
    // every symbol of the shown lanes, else only that one.
    void createControls(long nodeId, long symbolId);

    // Set on the editor and on its model; forgotten when the graph's window goes.
    void setGraph(MVG_GraphIF* graph);
    MVG_GraphIF* getGraph() const;

    void ProcessChange(int kind);
    void addNodePanel(MultiGraphNode* node, int kind, NodePanel* reference) override;
    void forgetNodePanel(long nodeId, NodePanel* panel) override;
    // "flag" for a name the flag descriptors know, else "".
    wxString getSymbolType(const wxString& symbolName) const;
    void collectValues();
    void applyValues();
    // False (reported, Save stays enabled) when the profile could not be written.
    bool save();
    bool saveAs(const wxString& title);
    // False when the title is empty or unchanged, or could not be written.
    bool setProfileTitle(const wxString& title);
    void appendNode();
    void setStayOnTop(bool on);

    long getProfileId() const { return m_profileId; }
    MVG_DescManager* getModel() const { return m_model; }
    wxVariantHash& getOptions() { return m_options; }
    const std::map<long, NodePanel*>& getNodePanels() const { return m_nodePanels; }
    wxButton* getApplyButton() const { return m_applyButton; }
    wxButton* getSaveButton() const { return m_saveButton; }
    static wxString titlePrefix() { return "Multi Graph Desc editor for profile: "; }

private:
    NodePanel* makeNodePanel(MultiGraphNode* node, long symbolId);
    bool optionFlag(const wxString& key) const;
    void reportStoreFailure(const wxString& what, const wxString& detail);
    void forgetGraph();

    void OnProcessChange(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnGraphDestroyed(wxWindowDestroyEvent& event);

    wxVariantHash m_options;
    MultiGraphDescManager* m_store = nullptr;
    GaugeDescManager* m_descManager = nullptr;
    MVG_GraphIF* m_graph = nullptr;
    wxWeakRef<wxWindow> m_graphWindow;
    MultiGraphProfile* m_profile = nullptr;
    MVG_DescManager* m_model = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_applyButton = nullptr;
    std::map<long, NodePanel*> m_nodePanels;
    long m_profileId = 0;
    wxString m_titlePrefix;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MVG_DescEditor);
    wxDECLARE_EVENT_TABLE();
};
