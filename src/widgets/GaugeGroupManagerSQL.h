#pragma once

#include "widgets/GaugeGroupManager.h"

#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

class LogHistoryMgr;
class MTConfigData;
class SendObjectBase;
class wxCommandEvent;
class wxMenu;
class wxSQLite3Database;
class wxWindow;

// The gauge-group manager over the group store: the gauges file is the main database and
// the groups file is attached to it as "groupsdb". It adds the "Group" submenu, one check
// item per group, and reads the two placement settings of the environment.
class GaugeGroupManagerSQL : public GaugeGroupManager
{
public:
    GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                         LogHistoryMgr* logHistory);
    ~GaugeGroupManagerSQL() override;

    GaugeGroupManagerSQL(const GaugeGroupManagerSQL&) = delete;
    GaugeGroupManagerSQL& operator=(const GaugeGroupManagerSQL&) = delete;

    // False when either path is empty or not a database file, and then no store is open; else
    // opens both, brings the groups table up to date and reads the groups.
    bool openDatabases(const wxString& gaugesFile, const wxString& groupsFile);
    bool isDatabaseOpen() const;
    // Shows the first group (by row id) flagged for the mode: 1 online, 2 a log file, 3 a
    // configuration file; other modes show nothing. Throws GroupManagerException
    // (GGME_DB_NOT_FOUND) while no database is open.
    void showStartupGroup(int mode);
    // The groups read by the last openDatabases, by name: name and hot key.
    const std::vector<std::pair<wxString, wxString>>& getGroups() const { return m_groups; }
    const wxString& getGaugesFile() const { return m_gaugesFile; }
    const wxString& getGroupsFile() const { return m_groupsFile; }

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
    [[maybe_unused]] MTConfigData* m_description;
    [[maybe_unused]] LogHistoryMgr* m_logHistory;
    wxMenu* m_groupMenu = nullptr;
    SendObjectBase* m_toolbarSender = nullptr;

    void clearGroupMenu();
    void closeDatabase();
    void onGroupMenu(wxCommandEvent& event);
    // The group menu item of the name, or wxNOT_FOUND.
    int groupItemId(const wxString& groupName) const;

    std::unique_ptr<wxSQLite3Database> m_db;
    wxString m_gaugesFile;
    wxString m_groupsFile;
    std::vector<std::pair<wxString, wxString>> m_groups;
    // Group menu item ids with their group names, bound on the main frame.
    std::vector<std::pair<int, wxString>> m_groupItems;
};
