#pragma once

#include "shell/toolbars/QuorToolBarToolBase.h"
#include "viewers/widgets/GaugeGroupDesc.h"

#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

class FrameLayoutHandler;
class GaugeGroupManager;
class wxMenu;
class wxMenuItem;

// The tool-bar icon of one gauge group: the group's short name drawn on it, lit while the
// group is shown and dark while it is hidden. A click shows or hides the group; the right
// click's menu binds the icon to another group, sticks the group, and adds or removes icons.
// The layout handler delivers the group manager (15) and passes on the manager's notices
// that a group was shown (16) or hidden (17). The bound group survives restarts as the
// parameter of the icon's row in the layout store.
class TbTbGaugeGroup : public QuorToolBarToolBase
{
public:
    enum State
    {
        STATE_SHOWN = 0,
        STATE_HIDDEN = 1
    };
    // Blank line between the lines of a label, in pixels.
    static constexpr int kLabelLineGap = 1;

    TbTbGaugeGroup(int toolId = -1, FrameLayoutHandler* layoutHandler = nullptr);
    ~TbTbGaugeGroup() override;

    void OnTool(wxCommandEvent& event) override;
    void OnToolR(wxCommandEvent& event) override;
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override;
    // Always true; codes other than 15, 16 and 17 are ignored.
    bool SendObject(int code, wxObject* object, const wxString& text) override;
    void OnMenu(wxCommandEvent& event);

    // Loads the stored group, labels the icon, darkens it and builds its menu. Null only
    // forgets the manager.
    void attachManager(GaugeGroupManager* manager);
    // Binds the icon to another group; a shown old group is hidden and the new one shown.
    void setGroup(const GaugeGroupDesc& group);

    // The row id of the group the icon stands for, read once when the manager comes.
    void setGroupId(long groupId) { m_groupId = groupId; }
    long getGroupId() const { return m_groupId; }
    const GaugeGroupDesc& getGroupDesc() const { return m_groupDesc; }
    GaugeGroupManager* getManager() const { return m_gaugeGroupManager; }
    FrameLayoutHandler* getLayoutHandler() const { return m_layoutHandler; }
    wxMenu* getMenu() const { return m_menu.get(); }
    wxMenu* getGroupsSubMenu() const { return m_groupsSubMenu; }
    int getAddIconId() const { return m_addIconId; }
    int getRemoveIconId() const { return m_removeIconId; }
    int getStickId() const { return m_stickId; }

    // The short name as the icon shows it: each word on a line of its own.
    static wxString labelText(const wxString& shortName);
    // Width of the widest line, height of all lines in the tool bars' pixel text.
    static wxSize measureLabel(const wxString& text);
    static void drawLabel(wxBitmap& bitmap, const wxString& text, const wxPoint& topLeft, const wxColour& colour);

private:
    void drawGroupLabel();
    void updateHelpTexts();
    void buildMenu();
    void unbindMenu();
    // The manager's item of the bound group; null when there is none.
    wxMenuItem* findGroupItem() const;

    long m_groupId = -1;
    GaugeGroupDesc m_groupDesc;
    GaugeGroupManager* m_gaugeGroupManager = nullptr;
    std::unique_ptr<wxMenu> m_menu;
    wxMenu* m_groupsSubMenu = nullptr;
    int m_addIconId = wxID_NONE;
    int m_removeIconId = wxID_NONE;
    int m_stickId = wxID_NONE;
    // Every id bound for this tool's menu, and the bar they are bound on, which may go first.
    std::vector<int> m_boundIds;
    wxWeakRef<wxToolBar> m_menuBar;
    FrameLayoutHandler* m_layoutHandler;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbGaugeGroup);
};
