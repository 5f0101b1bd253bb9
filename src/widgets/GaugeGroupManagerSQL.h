#pragma once

#include "widgets/GaugeGroupManager.h"

class LogHistoryMgr;
class MTConfigData;
class SendObjectBase;
class wxMenu;
class wxWindow;

// The gauge-group manager over the group store. For now it adds the "Group" submenu and
// reads the two placement settings of the environment; the store itself is not opened yet.
class GaugeGroupManagerSQL : public GaugeGroupManager
{
public:
    GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                         LogHistoryMgr* logHistory);

    // "gauge_groups_behav" of /environment: missing or "multi" is the multi-group mode.
    static bool isMultiGroupMode();
    // "gauge_groups_float_behav" of /environment: 0 floating, 1 attached, 2 by the group's
    // own setting; -1 when it is missing.
    static int getFloatBehaviour();

    void setMainFrame(wxWindow* frame) { m_mainFrame = frame; }
    wxWindow* getMainFrame() const { return m_mainFrame; }
    void setToolbarSender(SendObjectBase* sender) { m_toolbarSender = sender; }
    SendObjectBase* getToolbarSender() const { return m_toolbarSender; }
    wxMenu* getGroupMenu() const { return m_groupMenu; }

private:
    wxWindow* m_mainFrame;
    MTConfigData* m_description;
    LogHistoryMgr* m_logHistory;
    wxMenu* m_groupMenu = nullptr;
    SendObjectBase* m_toolbarSender = nullptr;
};
