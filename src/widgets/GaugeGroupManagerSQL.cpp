/*
 * Opens the gauge and group stores, offers one menu check item per group and shows or drops a
 * group when its item is picked. openDatabases checks both files, reads names and hot keys into
 * m_groups and builds the menu from that list; m_groupItems then ties a menu id to its group name.
 * Click handling, start-up display and clean-up work from m_groupItems, so it must agree with the
 * menu and with the handlers bound on the frame. A start-up group can be shown only after
 * openDatabases has succeeded, because the query needs an open store.
 */
#include "widgets/GaugeGroupManagerSQL.h"

#include "common/ColumnDesc.h"
#include "common/GroupManagerException.h"
#include "common/Logger.h"
#include "common/wxSqliteHelper.h"
#include "config/ConfigFile.h"

#include <wx/menu.h>
#include <wx/window.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace
{
// The groups table as the group editor and the carriers expect it; older files get the
// missing columns added.
TableColumnsHash groupsSchema()
{
    ColumnDescArray columns;
    columns.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    columns.Add(ColumnDesc("name", "VARCHAR(64)"));
    columns.Add(ColumnDesc("short_name", "VARCHAR(32)"));
    columns.Add(ColumnDesc("hotkey", "VARCHAR(16)"));
    columns.Add(ColumnDesc("sticked", "INTEGER(1)", wxVariant("0")));
    columns.Add(ColumnDesc("theme", "VARCHAR(32)"));
    columns.Add(ColumnDesc("show_on_startup", "INTEGER(1)", wxVariant("0")));
    columns.Add(ColumnDesc("show_on_startup_offline_cfg", "INTEGER(1)", wxVariant("0")));
    columns.Add(ColumnDesc("show_on_startup_online", "INTEGER(1)", wxVariant("0")));
    columns.Add(ColumnDesc("floated", "INTEGER(1)", wxVariant("1")));
    // -1 stands for no focus widget, so a group row created without this value names none.
    columns.Add(ColumnDesc("settofocus_gaugeid", "INTEGER", wxVariant("-1")));
    TableColumnsHash tables;
    tables["groups"] = columns;
    return tables;
}

// The statements are fixed texts: the mode only picks one of them.
const char* startupQuery(int mode)
{
    switch (mode)
    {
    case 1: return "SELECT name FROM groups WHERE show_on_startup_online = 1 ORDER BY rowid;";
    case 2: return "SELECT name FROM groups WHERE show_on_startup = 1 ORDER BY rowid;";
    case 3: return "SELECT name FROM groups WHERE show_on_startup_offline_cfg = 1 ORDER BY rowid;";
    default: return nullptr;
    }
}
}

GaugeGroupManagerSQL::GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                                           LogHistoryMgr* logHistory)
    : m_mainFrame(mainFrame), m_description(description), m_logHistory(logHistory)
{
    // Without a view menu m_groupMenu stays null, and the code that touches the menu tests for
    // that. AppendSubMenu hands the submenu to the view menu, which deletes it.
    if (viewMenu)
    {
        m_groupMenu = new wxMenu;
        viewMenu->AppendSubMenu(m_groupMenu, "Group");
    }
}

GaugeGroupManagerSQL::~GaugeGroupManagerSQL()
{
    // The menu goes with the menu bar; only the handlers on the frame are ours to take back.
    if (m_mainFrame)
        for (const auto& item : m_groupItems)
            m_mainFrame->Unbind(wxEVT_MENU, &GaugeGroupManagerSQL::onGroupMenu, this, item.first);
    if (m_db && m_db->IsOpen())
        m_db->Close();
}

bool GaugeGroupManagerSQL::isMultiGroupMode()
{
    // No configuration gives the same answer as a missing entry, "multi". Any other stored text,
    // also one in different case such as "Multi", turns the mode off.
    ConfigFile* config = getConfigFile(0);
    const wxString mode = config ? config->read("/environment/gauge_groups_behav", wxString("multi")) : "multi";
    return mode == "multi";
}

int GaugeGroupManagerSQL::getFloatBehaviour()
{
    ConfigFile* config = getConfigFile(0);
    return config ? static_cast<int>(config->read("/environment/gauge_groups_float_behav", -1L)) : -1;
}

// Takes down what openDatabases built: the click handler on the frame first, then the menu item
// itself. Unbind finds a handler only with the same method, object and id as were given to Bind,
// so the ids must still be known here and the list is emptied last.
void GaugeGroupManagerSQL::clearGroupMenu()
{
    for (const auto& item : m_groupItems)
    {
        if (m_mainFrame)
            m_mainFrame->Unbind(wxEVT_MENU, &GaugeGroupManagerSQL::onGroupMenu, this, item.first);
        if (m_groupMenu && m_groupMenu->FindItem(item.first))
            m_groupMenu->Destroy(item.first);
    }
    m_groupItems.clear();
}

bool GaugeGroupManagerSQL::openDatabases(const wxString& gaugesFile, const wxString& groupsFile)
{
    // Done before the checks, so that a failed opening leaves no items of the earlier store in the
    // menu.
    clearGroupMenu();
    // A device without gauge files (no names) passes silently; named files that are missing
    // are reported. Either way the previous device's groups are not offered any more.
    if (gaugesFile.empty() || groupsFile.empty() || !wxSqliteHelper::CheckDbFile(gaugesFile) ||
        !wxSqliteHelper::CheckDbFile(groupsFile))
    {
        closeDatabase();
        return false;
    }
    // Both paths change only once both files have passed the checks; after a refusal above, the
    // getters still return the earlier pair.
    m_gaugesFile = gaugesFile;
    m_groupsFile = groupsFile;
    try
    {
        // The table has to be brought up to date before the query below, which fails on a file
        // whose groups table lacks the hotkey column.
        wxSqliteHelper::DatabaseCheckFile(groupsFile, groupsSchema(), wxString());
        if (m_db && m_db->IsOpen())
            m_db->Close();
        m_db = std::make_unique<wxSQLite3Database>();
        wxSqliteHelper::OpenStore(*m_db, gaugesFile);
        wxSqliteHelper::AttachDB(m_db.get(), "groupsdb", groupsFile);
        m_groups.clear();
        // The table name carries no schema prefix: SQLite looks in the main database, the gauges
        // file, first and then in the attached groups file.
        wxSQLite3ResultSet rows = m_db->ExecuteQuery("SELECT name, hotkey FROM groups ORDER BY name ASC;");
        while (rows.NextRow())
        {
            // A NULL name or hot key is read as empty text, so the row still gets its entry in
            // m_groups.
            const wxString name = rows.IsNull(0) ? wxString() : rows.GetAsString(0);
            const wxString hotkey = rows.IsNull(1) ? wxString() : rows.GetAsString(1);
            m_groups.emplace_back(name, hotkey);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.GetMessage());
        // Also drops a list that was only partly read, so a failure leaves neither an open store
        // nor groups.
        closeDatabase();
        return false;
    }
    // The items are added after the try block, when the list is complete; a database error
    // therefore never leaves half a menu.
    if (m_groupMenu)
        for (const auto& group : m_groups)
        {
            // A stored "Ctrl+G" is written "Ctrl + G" in the label, and the tab in the label
            // separates it from the group name.
            wxString keys = group.second;
            keys.Replace("+", " + ");
            wxMenuItem* item = m_groupMenu->AppendCheckItem(wxID_ANY, group.first + "\t" + keys, wxEmptyString);
            // wxWidgets picks the id because of wxID_ANY, so it must be read back from the item
            // and kept for the click handler and for Unbind.
            m_groupItems.emplace_back(item->GetId(), group.first);
            if (m_mainFrame)
                m_mainFrame->Bind(wxEVT_MENU, &GaugeGroupManagerSQL::onGroupMenu, this, item->GetId());
        }
    return true;
}

// The database object stays but is closed, which isDatabaseOpen reports as false. Menu items and
// file paths are left to the caller.
void GaugeGroupManagerSQL::closeDatabase()
{
    if (m_db && m_db->IsOpen())
        m_db->Close();
    m_groups.clear();
}

bool GaugeGroupManagerSQL::isDatabaseOpen() const
{
    return m_db && m_db->IsOpen();
}

void GaugeGroupManagerSQL::showStartupGroup(int mode)
{
    if (!isDatabaseOpen())
        throw GroupManagerException(GroupManagerException::GGME_DB_NOT_FOUND, m_gaugesFile);
    const char* query = startupQuery(mode);
    // A mode without a query ends quietly, but the test above comes first: with no open store even
    // such a mode throws.
    if (!query)
        return;
    wxString first;
    {
        // The inner block ends the result set before showGroup runs, so this query is not still
        // active during whatever showGroup does. No flagged group, or a NULL name in the first
        // row, shows nothing.
        wxSQLite3ResultSet rows = m_db->ExecuteQuery(query);
        if (!rows.NextRow() || rows.IsNull(0))
            return;
        first = rows.GetAsString(0);
    }
    // Nobody clicked the item here, so its tick has to be set by hand, and only when showGroup
    // returns 1. A group without a menu item is left without a tick.
    if (showGroup(first) == 1)
    {
        const int id = groupItemId(first);
        if (m_groupMenu && id != wxNOT_FOUND)
            m_groupMenu->Check(id, true);
    }
}

int GaugeGroupManagerSQL::groupItemId(const wxString& groupName) const
{
    // Compares the exact name, case included; if two rows share a name, the item added first is
    // the one found.
    for (const auto& item : m_groupItems)
        if (item.second == groupName)
            return item.first;
    return wxNOT_FOUND;
}

// One handler serves every group item: the id of the event selects the entry in m_groupItems, and
// the group's present state decides between dropping and showing it.
void GaugeGroupManagerSQL::onGroupMenu(wxCommandEvent& event)
{
    for (const auto& item : m_groupItems)
        if (item.first == event.GetId())
        {
            if (isGroupShown(item.second))
            {
                m_openGroups.erase(std::remove(m_openGroups.begin(), m_openGroups.end(), item.second),
                                   m_openGroups.end());
                m_hiddenGroups.erase(item.second);
            }
            else
                showGroup(item.second);
            // A check item flips its own tick when clicked. Setting it from isGroupShown makes it
            // follow the real state, for example when showGroup did not bring the group up.
            if (m_groupMenu)
                m_groupMenu->Check(item.first, isGroupShown(item.second));
            return;
        }
    // An id that is not in the list is passed on, so other handlers of the frame can still receive
    // it.
    event.Skip();
}
