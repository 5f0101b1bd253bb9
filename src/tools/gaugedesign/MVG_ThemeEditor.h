#pragma once

#include "foundation/common/wxVariantHash.h"
#include "tools/gaugedesign/ThemePropertyItem.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <map>
#include <memory>
#include <vector>

class GaugeDescManager;
class MVG_GraphIF;
class MultiGraphDescManager;
class MultiGraphTheme;
class wxButton;
class wxScrolledWindow;
class wxWindowDestroyEvent;

// The editor of one log graph theme: a row per theme property (bold title, value field and,
// for colours, a colour button), then Apply, Save, Save As, Restore and Close Editor. It
// edits the store's own theme object and keeps a copy of it to restore from.
class MVG_ThemeEditor : public wxFrame
{
public:
    enum
    {
        ID_RESTORE = 6300,
        ID_SAVE = 6301,
        ID_APPLY = 6302,
        ID_SAVE_AS = 6303,
        ID_CLOSE = 6304,
        ID_CLOSE_EDITOR = 6305,
        ID_FLOAT_ON_PARENT = 6306,
        ID_STAY_ON_TOP = 6307,
        ID_SET_TITLE = 6308
    };

    // For creation by class name only.
    MVG_ThemeEditor();
    // Fills and shows the window.
    MVG_ThemeEditor(wxWindow* parent, GaugeDescManager* descManager, long themeId);
    ~MVG_ThemeEditor() override;

    // Forgotten when the graph's window goes.
    void setGraph(MVG_GraphIF* graph);
    MVG_GraphIF* getGraph() const { return m_graph; }

    void ProcessChange(int type);
    void applyValues();
    // False (reported, Save stays enabled) when the theme could not be written.
    bool save();
    void restore();
    bool saveAs(const wxString& title);
    // False when the title is empty or unchanged, or could not be written.
    bool setProfileTitle(const wxString& title);
    void setStayOnTop(bool on);
    // The colour dialog of a row, as its colour button opens it.
    void chooseColour(int buttonId);

    // The store's theme of the profile, looked up afresh each time.
    MultiGraphTheme* getLiveTheme() const;
    const MultiGraphTheme* getBackupTheme() const { return m_backup.get(); }
    long getThemeId() const { return m_themeId; }
    wxVariantHash& getOptions() { return m_options; }
    const std::vector<ThemePropertyItem>& getPropertyItems() const { return m_items; }
    const std::map<int, ThemePropertyItem>& getColourButtons() const { return m_colourButtons; }
    wxButton* getRestoreButton() const { return m_restoreButton; }
    wxButton* getSaveButton() const { return m_saveButton; }
    wxButton* getApplyButton() const { return m_applyButton; }
    static wxString titlePrefix() { return "Multi Graph theme editor for profile: "; }

private:
    void createControls();
    void createMenuBar();
    wxWindow* createPropertyArea(const MultiGraphTheme* live);
    bool optionFlag(const wxString& key) const;
    void reportStoreFailure(const wxString& what, const wxString& detail);
    void forgetGraph();
    void rebuildGraph();

    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnProcessChange(wxCommandEvent& event);
    void OnGraphDestroyed(wxWindowDestroyEvent& event);

    MultiGraphDescManager* m_store = nullptr;
    MVG_GraphIF* m_graph = nullptr;
    wxWeakRef<wxWindow> m_graphWindow;
    std::unique_ptr<MultiGraphTheme> m_backup;
    wxButton* m_restoreButton = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_applyButton = nullptr;
    wxString m_titlePrefix;
    long m_themeId = 0;
    std::vector<ThemePropertyItem> m_items;
    std::map<int, ThemePropertyItem> m_colourButtons;
    wxVariantHash m_options;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MVG_ThemeEditor);
    wxDECLARE_EVENT_TABLE();
};
