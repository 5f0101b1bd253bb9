#pragma once

#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <atomic>
#include <map>
#include <set>
#include <vector>

class GaugeCarrierBase;
class GaugeCarrierFrame;
class GaugeDescManager;
class GroupMemberObject;
class MTConfigData;
class QuorControlBase;
class QuorContext;
class SendObjectBase;
class wxMenu;
class wxTimerEvent;

// Keeps the gauge groups that are on screen: for every shown group the carriers that hold its
// gauges, the groups opened since the last close, the hot keys, the focus after a show, edit
// mode, and the group commands and peak resets it passes on to the carriers. Published in the
// registry as "GaugeGroupManager". Reading and writing groups is the store's (the derived
// class); without one, a group is shown with no carriers and nothing is stored.
class GaugeGroupManager : public GaugeGroupManagerIF
{
public:
    // No window, no menu, no description: a manager for gauges outside the main window.
    GaugeGroupManager();
    // The "Group" submenu is appended to the view menu; parent, menu and description may be
    // null. The parent receives command 9 whenever a group has been shown; not owned.
    GaugeGroupManager(wxWindow* parent, wxMenu* viewMenu, MTConfigData* description);
    // Hides every shown group, keeping it in the open list, so that its layout is written.
    ~GaugeGroupManager() override;

    GaugeGroupManager(const GaugeGroupManager&) = delete;
    GaugeGroupManager& operator=(const GaugeGroupManager&) = delete;

    // Shows or hides the group bound to the key text (modifier text and key name, such as
    // "Ctrl+Shift+F5"); false when no group is bound to it.
    virtual bool toggleGroupByHotKey(const wxString& keyText);
    // Gives the focus to the next carrier that holds a widget, after the last one back to the
    // main window; false when there is nothing to move to.
    virtual bool focusNextGroup(wxWindow* mainWindow);

    virtual void setContext(QuorContext* context) { m_context = context; }
    virtual QuorContext* getContext() const { return m_context; }

    bool isEditMode() override;
    bool isBuildingStoredPage() override { return m_buildingStoredPage; }
    // Passed on to the first carrier of every shown group unless it has a control panel.
    void setEditMode(bool editMode) override;
    // Whether the layout differs from what the last save left, since edit mode came on.
    virtual bool hasUnsavedLayout() { return false; }
    // Saves every shown group's layout; false when a group could not be saved.
    virtual bool saveLayout() { return save(wxEmptyString); }
    // Puts the layout back as the last save left it.
    virtual void dropLayoutChanges() {}
    // With unsaved layout changes, asks the user to save them, drop them or go on editing:
    // false when the user chose to go on (or the save failed, which was told).
    bool settleLayout(wxWindow* parent);
    void sendGroupCommand(wxVariantHash& command) override;
    void updateGaugeTheme(int gaugeId, const wxString& themeName) override;
    void resetGroupPeaks(const wxString& groupName) override;
    int getFocusWidgetId() override;
    void setGaugeSymbol(int gaugeId, const wxString& symbolName) override;
    void setGaugeDescriptor(int gaugeId, const wxString& descriptorName) override;
    void createGauge(GaugeProperties& properties) override;
    bool save(const wxString& groupName) override;
    wxWindow* getGroupWindow(const wxString& groupName) override;
    // The handler set for the group, else the group's window.
    wxEvtHandler* getGroupHandler(const wxString& groupName) override;

    void OnSetFocusAfterShow(wxCommandEvent& event) override;
    void OnAddGaugeMenu(wxCommandEvent& event) override;
    void OnSaveLayout(wxCommandEvent& event) override;
    // For a close connected with a GroupMemberObject naming the carrier's window and group:
    // a carrier with a control panel, or any carrier while no tool bar listens, closes alone;
    // otherwise the whole group is hidden and forgotten.
    void OnFrameClose(wxCloseEvent& event) override;
    void OnRemoveGaugeMenu(wxCommandEvent& event) override;

    // Windows outside any carrier that take their group's commands and peak resets too. A
    // member is entered once per group; not owned; removed before it goes.
    virtual void addGroupMember(const wxString& groupName, QuorControlBase* member);
    virtual void removeGroupMember(QuorControlBase* member);
    // Where the keys of the group's widgets go that they do not use themselves; null goes
    // back to the group's window. A floating group's first frame is set here by the manager.
    void setGroupHandler(const wxString& groupName, wxEvtHandler* handler);

    // Adds one gauge to a shown group: a frame of its own when the group floats (a captioned
    // one for "table" and "table3d", a shaped one without task-bar entry otherwise), else the
    // group's carrier. The carrier that holds it; null when a group that does not float has
    // no carrier, and then nothing is made.
    GaugeCarrierBase* addGauge(int windowId, const wxString& groupName, const wxString& typeName,
                               const wxString& gaugeName, const wxPoint& position, const wxSize& size,
                               const wxString& theme, const wxString& descriptor, int gaugeId);
    // Builds a stored gauge while its group is shown; a floating gauge gets a frame of its own,
    // handed back through gaugeFrame, a floating table through tableFrame (either may be
    // null). The new widget's window id; -1 when nothing was made.
    virtual int insertGauge(GaugeProperties& properties, GaugeCarrierBase* carrier, bool floated,
                            GaugeCarrierFrame** gaugeFrame, GaugeCarrierFrame** tableFrame);

    // Writes the group's layout, then closes its carriers: 1 done, -1 not shown, -2 no name.
    // With forget the group also leaves the open list.
    int hideGroup(const wxString& groupName, bool forget);
    // Hides every shown group; the list of open groups stays.
    virtual void hideAllGroups();
    // Hides every shown group and forgets them.
    virtual void closeAllGroups();
    // Shows every group of the open list that is not shown.
    virtual void restoreGroups();
    // The first carrier of the group that holds more than one gauge; null for none.
    GaugeCarrierBase* findGroupCarrier(const wxString& groupName);
    // Empty when no shown group holds the carrier.
    wxString groupNameOfCarrier(GaugeCarrierBase* carrier);
    void groupCommandToGroup(const wxString& groupName, wxVariantHash& command);
    // Every shown group's peaks (F12 in the main window).
    void resetAllPeaks();
    // Adds a carrier to a shown group's list, in the order they were made.
    void appendCarrier(const wxString& groupName, GaugeCarrierBase* carrier);
    // The carriers of a shown group; null when it is not shown.
    const std::vector<GaugeCarrierBase*>* getGroupCarriers(const wxString& groupName);
    // Takes a carrier that closes on its own off its group's list and every record of it.
    void forgetCarrier(GaugeCarrierBase* carrier);

    void OnShowGroup(wxCommandEvent& event);
    void OnFocusTimer(wxTimerEvent& event);
    void OnGroupMenu(wxCommandEvent& event);

    // The open groups, in the order they were first shown.
    const std::vector<wxString>& getOpenGroups() const { return m_openGroups; }
    bool isGroupShown(const wxString& groupName) const;
    const wxString& getCurrentGroup() const { return m_currentGroup; }
    bool isFocusTimerRunning() const { return m_focusTimer.IsRunning(); }
    int getShowGroupId() const { return m_showGroupId; }

    // "gauge_groups_behav" of /environment: missing or "multi" is the multi-group mode.
    static bool isMultiGroupMode();
    // "gauge_groups_float_behav" of /environment (the shipped settings' while the user has
    // chosen none): 0 (also when missing) every group floats,
    // 1 none does, 2 each group's own setting decides.
    static int getFloatBehaviour();

    // The docking main window, in which groups that do not float are shown; not owned.
    void setMainFrame(wxWindow* frame) { m_mainFrame = frame; }
    wxWindow* getMainFrame() const { return m_mainFrame; }
    // Told 16 with the group's name when a group was shown, 17 when it was hidden; not owned.
    void setToolbarSender(SendObjectBase* sender) { m_layoutSender = sender; }
    SendObjectBase* getToolbarSender() const { return m_layoutSender; }
    wxMenu* getGroupMenu() const { return m_groupMenu; }

    // The store's side. Without a store nothing is written, and a group is shown with no
    // carriers: 1 when it was shown now, -1 when it is shown already.
    virtual bool saveGroup(const wxString& /*groupName*/) { return false; }
    virtual int showGroup(const wxString& groupName, bool throttled = false);
    virtual bool isFloated(const wxString& /*groupName*/) { return false; }
    // Remembers the widget that gets the focus when the group is shown next.
    virtual void setFocusGauge(const wxString& groupName, int gaugeId, int windowId);
    // wxDefaultPosition: no place asked for, the carrier finds the gauge one.
    virtual void addGaugeFromMenu(const wxString& /*groupName*/, const wxString& /*typeName*/,
                                  const wxPoint& /*position*/)
    {
    }
    virtual void removeGauge(GroupMemberObject* /*object*/) {}
    // Removes the gauge's stored row and takes its widget off the screen; the store does it.
    virtual void DoRemoveGauge(GaugeProperties& /*properties*/) {}
    // A series of gauge writes as one; nothing without a store.
    virtual void beginTransaction() {}
    virtual void commitTransaction() {}
    // Drops what the open series wrote, after a failure inside it.
    virtual void rollbackTransaction() {}
    // Stores the record as a new row as it stands and gives it the row's id; false without a
    // store.
    virtual bool insertGaugeRecord(GaugeProperties& /*properties*/) { return false; }

    // Set by whoever creates both; not owned.
    GaugeDescManager* m_gaugeDescManager = nullptr;

protected:
    // A new empty carrier list; the name joins the open list unless it is there.
    void registerGroup(const wxString& groupName);
    // Takes back registerGroup for a show that failed.
    void unregisterGroup(const wxString& groupName, bool wasOpen);
    // What the manager keeps of a carrier besides its group: its window, float and focus.
    void dropCarrierLinks(GaugeCarrierBase* carrier);
    // What follows a show: current group, the tool bar told, the menu item checked, the focus
    // placed once the windows are there.
    void announceShown(const wxString& groupName);
    void checkGroupItem(const wxString& groupName, bool checked);
    // Drops carriers whose windows went without the manager's knowledge.
    void forgetGoneCarriers();
    bool isCarrierAlive(GaugeCarrierBase* carrier) const;
    GaugeCarrierFrame* makeFloatingFrame(const wxString& groupName, int windowId, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style, int gaugeId);

    QuorContext* m_context = nullptr;
    MTConfigData* m_description = nullptr;
    wxWeakRef<wxWindow> m_parent;
    wxWindow* m_mainFrame = nullptr;
    wxMenu* m_groupMenu = nullptr;
    SendObjectBase* m_layoutSender = nullptr;
    wxString m_currentGroup;
    GaugeCarrierBase* m_focusCarrier = nullptr;
    GaugeCarrierBase* m_cyclingCarrier = nullptr;
    bool m_groupSwitched = false;
    int m_showGroupId;
    // Written on the GUI thread, read by widgets on every live frame, also on a worker.
    std::atomic<bool> m_editMode{false};
    bool m_buildingStoredPage = false;
    int m_focusWidgetId = -1;
    // The carriers of every shown group, in order of creation; not owned.
    std::map<wxString, std::vector<GaugeCarrierBase*>> m_groups;
    std::vector<wxString> m_openGroups;
    // Every frame made for a single gauge, with that gauge's row id.
    std::map<GaugeCarrierBase*, int> m_floatCarriers;
    // Hot-key text to group name.
    std::map<wxString, wxString> m_hotKeys;
    std::map<wxString, std::vector<QuorControlBase*>> m_members;
    std::map<wxString, wxEvtHandler*> m_groupHandlers;
    wxTimer m_focusTimer;
    double m_displayRefRatio = 1.0;

private:
    void init(wxMenu* viewMenu);

    // Points a floating group's handler at its first frame still there, or drops it; a
    // handler an owner set stays.
    void followFirstFrame(const wxString& groupName);
    void followFirstFrames();

    // A carrier's window, to learn when it went.
    std::map<GaugeCarrierBase*, wxWeakRef<wxWindow>> m_carrierWindows;
    // The groups whose handler is a frame the manager chose.
    std::set<wxString> m_frameHandlers;

    wxDECLARE_DYNAMIC_CLASS(GaugeGroupManager);
};
