#pragma once

#include "viewers/widgets/GaugeGroupDesc.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class GaugeCarrierAuiMDIChildFrame;
class GaugeCarrierFrame;
class LogHistoryMgr;
class MTConfigData;
class wxAuiMDIParentFrame;
class wxMenu;
class wxSQLite3Database;
class wxWindow;

// The gauge-group manager over the group store: the gauges file is the main database and
// the groups file is attached to it as "groupsdb". It fills the "Group" submenu, one check
// item per group, and the hot-key table, and shows groups from their rows.
class GaugeGroupManagerSQL : public GaugeGroupManager, public SymbolNameSaverBase
{
public:
    // An empty manager with nothing attached and no database, for creation by class name.
    GaugeGroupManagerSQL();
    GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                         LogHistoryMgr* logHistory);
    // Hides the shown groups, which writes their layout, before the connection closes.
    ~GaugeGroupManagerSQL() override;

    GaugeGroupManagerSQL(const GaugeGroupManagerSQL&) = delete;
    GaugeGroupManagerSQL& operator=(const GaugeGroupManagerSQL&) = delete;

    // False when either path is empty or not a database file, and then no store is open; else
    // opens both, brings the groups file's tables up to date, reads the groups into the menu
    // and the hot keys, and takes the display ratio from a gauges file named after its size.
    bool openDatabase(const wxString& gaugesFile, const wxString& groupsFile);
    bool isDatabaseOpen() const;
    // A group's menu label: the name, a tab and the hot key with its "+" spaced out, so that
    // the toolkit takes it for no accelerator of its own (the key filter answers hot keys).
    static wxString groupMenuLabel(const wxString& name, const wxString& hotKey);
    // What the program starts on, for the groups shown at its start.
    enum StartupMode
    {
        STARTUP_NONE = 0,
        STARTUP_ONLINE = 1,
        STARTUP_LOG_FILE = 2,
        STARTUP_CONFIG_FILE = 3
    };
    // Shows the first group (by row id) flagged for the mode; STARTUP_NONE and other modes
    // show nothing. Throws GroupManagerException (GGME_DB_NOT_FOUND) while no database is open.
    void showStartupGroups(int mode);
    // The groups read by the last openDatabase, by name: name and hot key.
    const std::vector<std::pair<wxString, wxString>>& getGroups() const { return m_groupRows; }
    const wxString& getDatabaseName() const { return m_gaugesFile; }
    const wxString& getGroupsDatabaseName() const { return m_groupsFile; }
    // Display width over the gauges file's reference width; 1.0 until a file gave a size.
    double getDisplayRefRatio() const { return m_displayRefRatio; }

    // 1 shown, -1 it was open (its page is brought forward, or it is closed), -4 asked again
    // within 500 ms with throttled. Throws GroupManagerException when no database is open,
    // no description is loaded, a table is missing or the group has no row.
    int showGroup(const wxString& groupName, bool throttled = false) override;
    // Writes the geometry of the shown group's gauges in one transaction; false when the
    // group is not shown.
    bool saveGroup(const wxString& groupName) override;
    // Entering edit mode remembers the gauge rows, which leaving it compares with or puts back.
    void setEditMode(bool editMode) override;
    bool hasUnsavedLayout() override;
    bool saveLayout() override;
    void dropLayoutChanges() override;
    bool isFloated(const wxString& groupName) override;
    // Remembers the page in front of the main window before the groups go, and brings it
    // forward again once they are back: each page shown comes to the front as it is built.
    void hideAllGroups() override;
    void restoreGroups() override;
    void setFocusGauge(const wxString& groupName, int gaugeId, int windowId) override;
    void updateGaugeTheme(int gaugeId, const wxString& themeName) override;
    void setGaugeSymbol(int gaugeId, const wxString& symbolName) override;
    void setGaugeDescriptor(int gaugeId, const wxString& descriptorName) override;
    bool SaveSymbol(int gaugeId, const wxString& symbolName) override;

    void setSticked(const wxString& groupName, bool sticked);
    bool isSticked(const wxString& groupName);
    wxString getHotKey(const wxString& groupName);
    void setMultiGaugeName(int id, const wxString& name);
    // The hot keys of every group, later rows replacing earlier ones; the menu stays.
    void loadHotKeys();
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    // The first row whose column holds the value; an empty record for none. The column must
    // be one of the groups table's, qualified by the table or not; any other name throws.
    GaugeGroupDesc getGroupWhere(const wxString& column, const wxVariant& value);
    GaugeGroupDesc getGroupById(int id);

    // Adds a gauge to a shown group: its row (in the file's units, from the group window's
    // origin) with the type's defaults, then its widget. A record without a place (x and y
    // -1) goes where the group window finds room for it.
    void createGauge(GaugeProperties& properties) override;
    void addGaugeFromMenu(const wxString& groupName, const wxString& typeName, const wxPoint& position) override;
    bool insertGaugeRecord(GaugeProperties& properties) override;
    // A stored gauge without a theme of its own is built in its group's.
    int insertGauge(GaugeProperties& properties, GaugeCarrierBase* carrier, bool floated,
                    GaugeCarrierFrame** gaugeFrame, GaugeCarrierFrame** tableFrame) override;
    // Removes the row of a floating gauge's frame and closes the frame.
    void DoRemoveGauge(GaugeCarrierFrame* frame);
    // Removes the gauge's row and takes its widget, or its carrier, off the screen.
    void DoRemoveGauge(GaugeProperties& properties) override;
    void removeGauge(GroupMemberObject* object) override;
    // The gauges whose column holds the value, with their group's "groups_name" and
    // "groups_id", as row maps listed by group name. The column must be one of the gauges or
    // groups table's, qualified or not; any other name, like any failing query, is logged
    // as "wrong query:" and gives false with the result as it was.
    bool getGaugesWhere(std::map<wxString, std::vector<wxVariantHash>>& result, const wxString& column,
                        const wxVariant& value);

private:
    // The geometry of the shown group's gauges, inside the caller's transaction.
    void writeGroupGeometry(const wxString& groupName);
    // After a save of the group: its rows as stored become what leaving edit mode compares with.
    void adoptSavedRows(const wxString& groupName);
    // Every gauge row as text, by id.
    std::vector<std::vector<wxString>> readGaugeRows();
    void clearGroupMenu();
    void closeDatabase();
    // Throws GroupManagerException (GGME_DB_NOT_FOUND) while the connection is not open.
    void requireOpen() const;
    // Selects the group's page when it has one that is not selected; false when there is none
    // to bring forward.
    bool bringPageForward(const wxString& groupName);
    // The title of the main window's page in front; empty without one.
    wxString frontPageTitle() const;
    void buildGroup(const wxString& groupName);
    // The group's page in the main window, listed with the group and its origin set from the
    // group's gauges.
    GaugeCarrierAuiMDIChildFrame* openDockedCarrier(wxAuiMDIParentFrame* docking, const wxString& groupName,
                                                    int groupId);
    void updateGaugeColumn(int gaugeId, const char* statement, const wxString& value);
    // The theme the group's row names; empty without one.
    wxString storedGroupTheme(const wxString& groupName);

    LogHistoryMgr* m_logHistory;
    std::unique_ptr<wxSQLite3Database> m_db;
    wxString m_gaugesFile;
    wxString m_groupsFile;
    std::vector<std::pair<wxString, wxString>> m_groupRows;
    // Group menu item ids, bound on the parent.
    std::vector<int> m_groupItems;
    // The last show that asked to be throttled; none before the first.
    wxDateTime m_lastShow;
    // The page that was in front when the shown groups were last hidden, until restored.
    wxString m_frontPage;
    // The gauge rows as entering edit mode or the last save found them.
    std::vector<std::vector<wxString>> m_savedRows;
    bool m_savedRowsTaken = false;

    wxDECLARE_DYNAMIC_CLASS(GaugeGroupManagerSQL);
};
