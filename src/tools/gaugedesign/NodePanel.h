#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/panel.h>

#include <map>
#include <memory>

class MultiGraphNode;
class MVG_DescManager;
class NodeEditPanel;
class SymbolPanel;
class wxMenu;

// One lane of the profile in the descriptor editor: node buttons (up, down, node editor), one
// symbol panel per symbol, and add and remove buttons; a right click and the add button pop
// up menus that paste, append, insert and remove. The node belongs to the profile, the model
// to the editor frame.
class NodePanel : public wxPanel
{
public:
    NodePanel() = default;
    NodePanel(wxWindow* parent, wxWindowID id, MultiGraphNode* node, MVG_DescManager* model);
    ~NodePanel() override;

    // A non-zero symbol id shows only that symbol.
    void createControls(long symbolId = 0);
    void addSymbolPanel(wxVariantHash* symbol);
    void notifyChange(int kind);
    void OnChangeEvent(wxCommandEvent& event);
    // Takes the panel out at once and destroys it once the current event is over.
    void removePanel();
    void OnRightDown(wxMouseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnNodeEditorClose(wxCloseEvent& event);

    // The action of a node button (0 up, 1 add menu, 2 down, 3 node editor, 4 remove); the
    // node editor runs its own buttons through it.
    void runAction(int buttonId);
    void runMenu(int itemId);
    // Greys the paste entry while nothing is copied.
    void preparePopupMenu(wxMenu* menu);

    void forgetSymbolPanel(long symbolId, SymbolPanel* panel);
    const std::map<long, SymbolPanel*>& getSymbolPanels() const { return m_symbolPanels; }
    MultiGraphNode* getNode() const { return m_node; }
    long getNodeId() const { return m_nodeId; }
    NodeEditPanel* getNodeEditor() const { return m_nodeEditor; }
    wxMenu* getFullMenu() const { return m_fullMenu.get(); }
    wxMenu* getShortMenu() const { return m_shortMenu.get(); }

private:
    void addSymbol(const wxVariantHash& symbol);
    SymbolPanel* createSymbolPanel(wxVariantHash* symbol);
    void forgetFromFrame();

    MultiGraphNode* m_node = nullptr;
    long m_nodeId = 0;
    MVG_DescManager* m_model = nullptr;
    std::map<long, SymbolPanel*> m_symbolPanels;
    std::unique_ptr<wxMenu> m_fullMenu;
    std::unique_ptr<wxMenu> m_shortMenu;
    NodeEditPanel* m_nodeEditor = nullptr;
    bool m_removing = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(NodePanel);
};

// Moves the window one place up or down among its parent sizer's items, leaving that many
// fixed items at the start and at the end; an end wraps to the other end.
bool moveWindowWithinSizer(wxWindow* window, bool up, int leading, int trailing);
// Moves the window one place up (kind 2) or down (kind 3) in its parent's sizer, whose last
// two items are no node panels.
bool moveWindowInSizer(wxWindow* window, int kind);
