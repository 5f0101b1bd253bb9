/*
 * Shows gauge groups from two SQLite files and writes their layout back. openDatabase opens the
 * gauges file and attaches the groups file to the same connection, so that one statement can join
 * both. showGroup reads a group's rows, turns them into display units with m_displayRefRatio and
 * builds its carriers; saveGroup does the reverse inside a transaction. For edit mode, m_savedRows
 * holds the gauges as last saved, for hasUnsavedLayout to compare with and dropLayoutChanges to
 * put back. Methods that cannot work without the connection call requireOpen, which turns a closed
 * one into an exception.
 */
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/DeviceConfigHelper.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "foundation/geometry/GeometryVariants.h"
#include "foundation/geometry/wxSizeEx.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/GroupMemberObject.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/window.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The waiting time between two throttled shows: after one at 0 ms, a request at 300 ms is refused
// with -4 and one at 500 ms goes through.
const int kThrottleMs = 500;

// The groups file as the group editor and the carriers expect it; older files get the
// missing columns added, their rows kept.
TableColumnsHash groupsSchema()
{
    // These names serve two ends: openDatabase hands them to the check of the groups file, and
    // isGroupsColumn accepts just them from callers. A column added here also becomes one that
    // getGroupWhere can search by.
    ColumnDescArray groups;
    groups.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    groups.Add(ColumnDesc("name", "VARCHAR(64)"));
    groups.Add(ColumnDesc("short_name", "VARCHAR(32)"));
    groups.Add(ColumnDesc("hotkey", "VARCHAR(16)"));
    groups.Add(ColumnDesc("sticked", "INTEGER(1)", wxVariant("0")));
    groups.Add(ColumnDesc("theme", "VARCHAR(32)"));
    groups.Add(ColumnDesc("show_on_startup", "INTEGER(1)", wxVariant("0")));
    groups.Add(ColumnDesc("show_on_startup_offline_cfg", "INTEGER(1)", wxVariant("0")));
    groups.Add(ColumnDesc("show_on_startup_online", "INTEGER(1)", wxVariant("0")));
    groups.Add(ColumnDesc("floated", "INTEGER(1)", wxVariant("1")));
    // -1 names no particular gauge; buildGroup then gives the focus to the first gauge it builds.
    groups.Add(ColumnDesc("settofocus_gaugeid", "INTEGER", wxVariant("-1")));
    ColumnDescArray multigauge;
    multigauge.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    multigauge.Add(ColumnDesc("gauge_id", "INTEGER"));
    multigauge.Add(ColumnDesc("type", "VARCHAR(32)"));
    multigauge.Add(ColumnDesc("name", "VARCHAR(32)"));
    TableColumnsHash tables;
    tables["groups"] = groups;
    tables["multigauge"] = multigauge;
    return tables;
}

// A caller's column name reaches the statement only when it is one of these.
bool isGroupsColumn(const wxString& column)
{
    // The comparison is case-sensitive, so "Name" is refused although SQLite itself would find the
    // column. The lookup needs no check for a missing table, because groupsSchema puts "groups" in
    // on each call.
    const TableColumnsHash schema = groupsSchema();
    const ColumnDescArray& columns = schema.find("groups")->second;
    const wxString bare = column.StartsWith("groups.") ? column.Mid(7) : column;
    for (size_t i = 0; i < columns.GetCount(); ++i)
        if (columns[i].m_name == bare)
            return true;
    return false;
}

// The gauges file's table is made by its author, never here; these are the columns a query may
// name.
const char* const kGaugesColumns[] = {"id", "name", "type", "x", "y", "width", "height", "descriptor", "theme",
                                      "group_id"};

// A column of either table of the join, bare or qualified by its table.
bool isGaugesOrGroupsColumn(const wxString& column)
{
    // "groups.hotkey" is looked up among the groups columns, and so is a bare "hotkey" once the
    // gauges list has failed to match it. "gauges.hotkey" is refused, since its prefix rules out
    // the groups table.
    if (column.StartsWith("groups."))
        return isGroupsColumn(column);
    const wxString bare = column.StartsWith("gauges.") ? column.Mid(7) : column;
    for (const char* name : kGaugesColumns)
        if (bare == name)
            return true;
    return !column.StartsWith("gauges.") && isGroupsColumn(column);
}

// The statements are fixed texts: the mode only picks one of them.
const char* startupQuery(int mode)
{
    // An unknown mode gives null, which showStartupGroups takes as nothing to show. The order by
    // rowid decides which of several marked groups comes first.
    switch (mode)
    {
    case GaugeGroupManagerSQL::STARTUP_ONLINE:
        return "SELECT name FROM groups WHERE show_on_startup_online = 1 ORDER BY rowid;";
    case GaugeGroupManagerSQL::STARTUP_LOG_FILE:
        return "SELECT name FROM groups WHERE show_on_startup = 1 ORDER BY rowid;";
    case GaugeGroupManagerSQL::STARTUP_CONFIG_FILE:
        return "SELECT name FROM groups WHERE show_on_startup_offline_cfg = 1 ORDER BY rowid;";
    default:
        return nullptr;
    }
}

// A row read by column name, whatever columns the file's table has; a missing or NULL column
// gives the default.
class RowReader
{
public:
    // Keeps a reference, not a copy: the result set must outlive the reader, and values come from
    // the row it stands on at the time of the call.
    explicit RowReader(wxSQLite3ResultSet& rows) : m_rows(rows)
    {
        for (int i = 0; i < rows.GetColumnCount(); ++i)
            m_columns[rows.GetColumnName(i)] = i;
    }
    int integer(const wxString& name, int defaultValue) const
    {
        const int at = index(name);
        return at < 0 || m_rows.IsNull(at) ? defaultValue : m_rows.GetInt(at);
    }
    wxString text(const wxString& name) const
    {
        const int at = index(name);
        return at < 0 || m_rows.IsNull(at) ? wxString() : wxSqliteHelper::ReadText(m_rows, at);
    }

private:
    int index(const wxString& name) const
    {
        const auto found = m_columns.find(name);
        return found != m_columns.end() ? found->second : -1;
    }
    wxSQLite3ResultSet& m_rows;
    std::map<wxString, int> m_columns;
};

// Stored geometry is the file author's: far beyond any screen, it is held where the sums
// below cannot overflow.
const int kGeometryLimit = 1 << 26;

// The limit is 67,108,864 either way. Two held values differ by at most twice that, 134,217,728,
// which fits a 32-bit int, so a gauge's place minus its page's origin cannot overflow. The value
// is held before the cast, because converting a double outside the range of int is undefined.
int limitGeometry(double value)
{
    return static_cast<int>(std::max<double>(-kGeometryLimit, std::min<double>(kGeometryLimit, value)));
}

// The value is held before the product and again after it, as a large ratio could carry it out of
// range once more. With a ratio of 1.5, 5 becomes 7.5 and then 8, and -5 becomes -8.
int toDisplayUnits(int value, double ratio)
{
    // Halves away from zero.
    return limitGeometry(std::round(limitGeometry(value) * ratio));
}

// The provider's size wins when it has a width; otherwise the display is measured. The ratio in
// openDatabase and the bounds in storedGaugeProperties both rest on this size, so the two have to
// go on sharing it.
wxSize displayPixels()
{
    const wxSize installed = DisplaySizeProvider::get();
    return installed.GetWidth() > 0 ? installed : wxGetDisplaySize();
}
// The group's row as a group is shown from it.
struct StoredGroup
{
    int id = -1;
    wxString hotkey;
    bool floated = false;
    int focusId = 0;
};

// Throws when no group has the name, so that buildGroup ends before it opens a window.
StoredGroup readStoredGroup(wxSQLite3Database& db, const wxString& groupName)
{
    wxSQLite3Statement select = db.PrepareStatement("SELECT * FROM groups WHERE name = ?;");
    select.Bind(1, groupName);
    wxSQLite3ResultSet row = select.ExecuteQuery();
    if (!row.NextRow())
        throw GroupManagerException(GroupManagerException::GGME_DB_EMPTY_GROUPS_DB, wxString());
    RowReader read(row);
    StoredGroup group;
    group.id = read.integer("id", -1);
    group.hotkey = read.text("hotkey");
    group.floated = read.integer("floated", 0) != 0;
    // A NULL is read as 0, not as -1, so it does not hand the focus to the first gauge.
    group.focusId = read.integer("settofocus_gaugeid", 0);
    return group;
}

// A gauge's row in display units, moved by the page's origin and held on the display, whatever
// screen the layout was made for.
GaugeProperties storedGaugeProperties(const RowReader& read, const wxPoint& origin, const wxSize& display,
                                      double ratio)
{
    // The origin is taken off in the file's units, before scaling. With an origin of 300 and a
    // ratio of 1.5, a gauge stored at x 500 lands at (500 - 300) * 1.5 = 300; writeGroupGeometry
    // turns that back as 300 / 1.5 + 300 = 500.
    GaugeProperties properties;
    properties.id = read.integer("id", -1);
    properties.x = toDisplayUnits(limitGeometry(read.integer("x", 0)) - origin.x, ratio);
    properties.y = toDisplayUnits(limitGeometry(read.integer("y", 0)) - origin.y, ratio);
    properties.width = toDisplayUnits(read.integer("width", 0), ratio);
    properties.height = toDisplayUnits(read.integer("height", 0), ratio);
    properties.name = read.text("name");
    properties.type = GaugeSetIO::typeIdFromName(read.text("type"));
    properties.theme = read.text("theme");
    properties.descriptor = read.text("descriptor");
    // On a display 1920 wide, a gauge 200 wide that would stand at 2000 moves to 1720, its right
    // edge on the display's.
    if (display.GetWidth() < properties.x)
        properties.x = display.GetWidth() - properties.width;
    if (display.GetHeight() < properties.y)
        properties.y = display.GetHeight() - properties.height;
    // A gauge wholly past the left edge returns to 0: with a width of 200, x -250 becomes 0, while
    // -150 stays and leaves 50 in view.
    if (properties.x < -properties.width)
        properties.x = 0;
    if (properties.y < -properties.height)
        properties.y = 0;
    return properties;
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(GaugeGroupManagerSQL, GaugeGroupManager);

// The dynamic-class macro needs a constructor without arguments to make objects by class name.
// While m_description is null, showGroup refuses with an exception.
GaugeGroupManagerSQL::GaugeGroupManagerSQL() : GaugeGroupManagerSQL(nullptr, nullptr, nullptr, nullptr)
{
}

GaugeGroupManagerSQL::GaugeGroupManagerSQL(wxWindow* mainFrame, wxMenu* viewMenu, MTConfigData* description,
                                           LogHistoryMgr* logHistory)
    : GaugeGroupManager(mainFrame, viewMenu, description), m_logHistory(logHistory)
{
}

// Hiding has to happen here, while m_db still exists: the members of this class are gone by the
// time the base destructor runs. Both exception types are logged, not passed on, since an
// exception leaving a destructor ends the program.
GaugeGroupManagerSQL::~GaugeGroupManagerSQL()
{
    // The layout of what is still shown is written while the connection is open.
    try
    {
        if (isDatabaseOpen())
            hideAllGroups();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.GetMessage());
    }
    catch (const GroupManagerException& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.getMessage());
    }
    if (m_db && m_db->IsOpen())
        m_db->Close();
}

void GaugeGroupManagerSQL::requireOpen() const
{
    if (!isDatabaseOpen())
        throw GroupManagerException(GroupManagerException::GGME_DB_NOT_FOUND, m_gaugesFile);
}

// Undoes what openDatabase did for each group. Unbind must name the same method, handler and id as
// the Bind there, or wxWidgets finds no match and the old handler stays connected.
void GaugeGroupManagerSQL::clearGroupMenu()
{
    for (int id : m_groupItems)
    {
        if (wxWindow* parent = m_parent.get())
            parent->Unbind(wxEVT_MENU, &GaugeGroupManager::OnGroupMenu, static_cast<GaugeGroupManager*>(this), id);
        if (m_groupMenu && m_groupMenu->FindItem(id))
            m_groupMenu->Destroy(id);
    }
    m_groupItems.clear();
}

// Replaces one device's groups by another's: the old menu items go first, then both files are
// checked, opened and read, and last the menu is filled. The menu is built after the try block
// from the rows gathered in it, so a failing read leaves no half-filled menu. Where it returns
// false, the connection is closed.
bool GaugeGroupManagerSQL::openDatabase(const wxString& gaugesFile, const wxString& groupsFile)
{
    clearGroupMenu();
    // A device without gauge files (no names) passes silently; named files that are missing
    // are reported. Either way the previous device's groups are not offered any more.
    if (gaugesFile.empty() || groupsFile.empty() || !wxSqliteHelper::CheckDbFile(gaugesFile) ||
        !wxSqliteHelper::CheckDbFile(groupsFile))
    {
        closeDatabase();
        return false;
    }
    m_gaugesFile = gaugesFile;
    m_groupsFile = groupsFile;
    try
    {
        // The check runs before the file is attached, so that later statements find the columns
        // they name, such as settofocus_gaugeid, in an older file too.
        wxSqliteHelper::DatabaseCheckFile(groupsFile, groupsSchema(), wxString());
        if (m_db && m_db->IsOpen())
            m_db->Close();
        m_db = std::make_unique<wxSQLite3Database>();
        wxSqliteHelper::StoreShape gauges;
        gauges.tables.Add("gauges");
        wxSqliteHelper::OpenStore(*m_db, gaugesFile, gauges);
        // Once attached, the groups tables can be named without a prefix and joined with gauges in
        // one statement.
        wxSqliteHelper::AttachDB(m_db.get(), "groupsdb", groupsFile);
        m_groupRows.clear();
        wxSQLite3ResultSet rows = m_db->ExecuteQuery("SELECT name, hotkey FROM groups ORDER BY name ASC;");
        while (rows.NextRow())
        {
            const wxString name = rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0);
            const wxString hotkey = rows.IsNull(1) ? wxString() : wxSqliteHelper::ReadText(rows, 1);
            m_groupRows.emplace_back(name, hotkey);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.GetMessage());
        closeDatabase();
        return false;
    }
    m_hotKeys.clear();
    for (const auto& group : m_groupRows)
    {
        // The map holds one group for a hot key. Of two groups with the same key the later by name
        // wins, and groups without a key share the empty entry.
        m_hotKeys[group.second] = group.first;
        if (m_groupMenu == nullptr)
            continue;
        wxMenuItem* item =
            m_groupMenu->AppendCheckItem(wxID_ANY, groupMenuLabel(group.first, group.second), wxEmptyString);
        m_groupItems.push_back(item->GetId());
        if (wxWindow* parent = m_parent.get())
            parent->Bind(wxEVT_MENU, &GaugeGroupManager::OnGroupMenu, static_cast<GaugeGroupManager*>(this),
                         item->GetId());
        item->Check(isGroupShown(group.first));
    }
    // The reference size comes from the file's name. A layout made for a width of 1280 on a
    // display 1920 wide gives 1920 / 1280 = 1.5; the cast keeps the division from losing its
    // fraction. The one ratio serves both directions, so gauges keep their proportions on a
    // display of another shape.
    const wxSize reference = DeviceConfigHelper::parseGaugesFileSize(wxFileName(gaugesFile).GetFullName());
    if (reference.GetWidth() > 0)
        m_displayRefRatio = static_cast<double>(displayPixels().GetWidth()) / reference.GetWidth();
    return true;
}

// Also forgets the rows and hot keys, which belong to the file just closed. Menu items are not
// touched; openDatabase has cleared them before it calls this.
void GaugeGroupManagerSQL::closeDatabase()
{
    if (m_db && m_db->IsOpen())
        m_db->Close();
    m_groupRows.clear();
    m_hotKeys.clear();
}

// The hot key follows a tab, which parts a menu label from its shortcut text in wxWidgets. "Main"
// with "Ctrl+1" gives "Main", a tab and "Ctrl + 1".
wxString GaugeGroupManagerSQL::groupMenuLabel(const wxString& name, const wxString& hotKey)
{
    wxString keys = hotKey;
    keys.Replace("+", " + ");
    return name + "\t" + keys;
}

bool GaugeGroupManagerSQL::isDatabaseOpen() const
{
    return m_db && m_db->IsOpen();
}

// Shows one group, the first that is marked for the mode. No marked group, a NULL name or an
// unknown mode ends quietly, while a closed database throws.
void GaugeGroupManagerSQL::showStartupGroups(int mode)
{
    requireOpen();
    const char* query = startupQuery(mode);
    if (!query)
        return;
    wxString first;
    {
        wxSQLite3ResultSet rows = m_db->ExecuteQuery(query);
        if (!rows.NextRow() || rows.IsNull(0))
            return;
        first = wxSqliteHelper::ReadText(rows, 0);
    }
    // Not throttled: a start-up group follows a new description, not a repeated request,
    // and must not be refused because another group was shown just before. A shown group has
    // its item checked already.
    showGroup(first, false);
}

// Returns true just when the page was changed. False covers no notebook, no such page and a page
// already in front; showGroup relies on the last to hide a front page that is asked for again.
// Pages are found by their title, which therefore has to be the group's name.
bool GaugeGroupManagerSQL::bringPageForward(const wxString& groupName)
{
    auto* docking = dynamic_cast<wxAuiMDIParentFrame*>(m_mainFrame);
    wxAuiNotebook* notebook = docking != nullptr ? docking->GetNotebook() : nullptr;
    if (notebook == nullptr)
        return false;
    const int selected = notebook->GetSelection();
    if (selected != wxNOT_FOUND && notebook->GetPageText(static_cast<size_t>(selected)) == groupName)
        return false;
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        if (notebook->GetPageText(page) == groupName)
        {
            notebook->SetSelection(page);
            return true;
        }
    return false;
}

wxString GaugeGroupManagerSQL::frontPageTitle() const
{
    auto* docking = dynamic_cast<wxAuiMDIParentFrame*>(m_mainFrame);
    wxAuiNotebook* notebook = docking != nullptr ? docking->GetNotebook() : nullptr;
    const int selected = notebook != nullptr ? notebook->GetSelection() : wxNOT_FOUND;
    return selected == wxNOT_FOUND ? wxString() : notebook->GetPageText(static_cast<size_t>(selected));
}

void GaugeGroupManagerSQL::hideAllGroups()
{
    // A second hiding before the restore finds no group page in front: the first one's stays.
    if (!m_groups.empty())
        m_frontPage = frontPageTitle();
    // Called after the title is read, because the pages go with their groups.
    GaugeGroupManager::hideAllGroups();
}

// With a remembered front page the groups are reopened here, not by the base class, so that one
// carrier and one widget can be picked out for the focus.
void GaugeGroupManagerSQL::restoreGroups()
{
    // Taken and cleared at once, so that a later restore does not favour a page remembered from an
    // earlier hiding.
    const wxString front = m_frontPage;
    m_frontPage.clear();
    if (front.empty())
    {
        GaugeGroupManager::restoreGroups();
        return;
    }
    // Each group shown takes the focus a moment later, and its page with it: only the page
    // that was in front may.
    GaugeCarrierBase* focusCarrier = nullptr;
    int focusWidget = -1;
    // Walks a copy, because showGroup registers groups, and can drop one again, while the loop
    // runs.
    for (const wxString& name : std::vector<wxString>(m_openGroups))
    {
        Logger::logMessage(0, "GaugeGroupManager::restoreGroups() - " + name);
        if (isGroupShown(name))
            continue;
        showGroup(name, false);
        if (name == front)
        {
            // showGroup leaves the focus of the group it just built in these two members, and the
            // next group overwrites them, so the front group's are set aside here. If the front
            // group is not rebuilt, null and -1 go back below and the other groups' requests are
            // dropped.
            focusCarrier = m_focusCarrier;
            focusWidget = m_focusWidgetId;
        }
    }
    m_focusCarrier = focusCarrier;
    m_focusWidgetId = focusWidget;
    bringPageForward(front);
}

// Works as a switch: a group already in view is hidden by a second call. Returns 1 when the group
// was built, -1 when it was hidden or brought forward, and -4 when the throttle refused. Failures
// leave as exceptions.
int GaugeGroupManagerSQL::showGroup(const wxString& groupName, bool throttled)
{
    // Done puts the former value back on each way out, exceptions included. It restores rather
    // than clears, so that a nested call does not end the building state of the outer one.
    const bool outer = m_buildingStoredPage;
    m_buildingStoredPage = true;
    const struct Done
    {
        bool& flag;
        bool was;
        ~Done() { flag = was; }
    } done{m_buildingStoredPage, outer};
    FunctionTimeLogger timer("GaugeGroupManagerSQL::showGroup", false);
    Logger::logMessage(0, " - new id = %i", static_cast<int>(wxNewId()));
    Logger::logMessage(0, "GaugeGroupManagerSQL::showGroup groupName=" + groupName);
    requireOpen();
    const wxDateTime now = wxDateTime::UNow();
    // m_lastShow is set below once a throttled show has succeeded, so a call that hides, fails or
    // is not throttled starts no new waiting time.
    if (throttled && m_lastShow.IsValid() && (now - m_lastShow).GetMilliseconds() < kThrottleMs)
    {
        Logger::logMessage(0, "take it easy!!!");
        return -4;
    }
    // Tested before anything is hidden, so that a refused request leaves the groups on screen as
    // they are.
    if (m_description == nullptr || !m_description->isLoaded())
    {
        // Markup of its own, so it goes as a message; the name is data and is escaped.
        const wxString html = "<b>Unable to show gauge group: " + StringHelper::escapeHtml(groupName) +
                              "! It has 2 reasons:</b><br></font><font>" +
                              "<ul><li>ECU not connected and project is not selected!</li>" +
                              "<li>ECU connected but the firmware is older than 1.0.73!</li></ul>";
        UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "gauge_group_not_shown",
                                        "Unable to show gauge group: " + groupName, html));
        throw GroupManagerException(GroupManagerException::GGME_DB_NOT_FOUND, wxString());
    }
    // Worked out before the code below hides groups or clears m_currentGroup. The first group
    // shown is no switch, since m_currentGroup is still empty then.
    m_groupSwitched = groupName != m_currentGroup && !m_currentGroup.empty();
    // In single-group mode the current group gives way to the new one unless it is sticked. When
    // the current group is itself the one asked for, hiding it completes the request.
    if (!isMultiGroupMode() && !m_currentGroup.empty() && !isSticked(m_currentGroup))
    {
        const wxString current = m_currentGroup;
        const int hidden = hideGroup(current, true);
        if (current == groupName && hidden == 1)
        {
            m_currentGroup.clear();
            return -1;
        }
    }
    if (isGroupShown(groupName))
    {
        // A docked group behind another page comes forward; otherwise showing it again hides it.
        if (!bringPageForward(groupName))
            hideGroup(groupName, true);
        return -1;
    }
    // 0, which also stands for a missing setting, means no limit. With a limit of 3 and three
    // entries in m_groups, one group is hidden before the new one is built.
    long maxOpen = 0;
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
        maxOpen = settings->read("/max_open_group", 0L);
    if (maxOpen > 0 && static_cast<long>(m_groups.size()) >= maxOpen)
    {
        // The one opened longest ago among those on screen.
        for (const wxString& open : std::vector<wxString>(m_openGroups))
            if (isGroupShown(open))
            {
                hideGroup(open, true);
                break;
            }
    }
    // Read before registerGroup, which would make the name found in any case. unregisterGroup
    // needs the earlier state to undo the registration after a failure.
    const bool wasOpen = std::find(m_openGroups.begin(), m_openGroups.end(), groupName) != m_openGroups.end();
    registerGroup(groupName);
    try
    {
        buildGroup(groupName);
    }
    catch (...)
    {
        // A group that could not be shown is not left listed as open.
        unregisterGroup(groupName, wasOpen);
        throw;
    }
    if (throttled)
        m_lastShow = now;
    announceShown(groupName);
    resetAllPeaks();
    // The new gauges show the current record at once, not with the next one.
    if (m_logHistory != nullptr)
        m_logHistory->redeliverCurrent();
    return 1;
}

// Makes the one frame that holds all gauges of a docked group and gives it its origin. buildGroup
// takes this origin off each gauge's place, and createGauge and writeGroupGeometry add it back to
// what they store.
GaugeCarrierAuiMDIChildFrame* GaugeGroupManagerSQL::openDockedCarrier(wxAuiMDIParentFrame* docking,
                                                                     const wxString& groupName, int groupId)
{
    auto* docked = new GaugeCarrierAuiMDIChildFrame(docking, m_context, wxNewId(), groupName);
    docked->setShowWidgets(true);
    docked->setCarrierOptionA(false);
    docked->setGroupStored(false);
    docked->setContext(m_context);
    // Listed at once, so that a failure below closes it with the group.
    appendCarrier(groupName, docked);
    wxSQLite3Statement bounds = m_db->PrepareStatement(
        "SELECT MIN(x), MIN(y), MAX(x + width), MAX(y + height) FROM gauges WHERE group_id = ?;");
    bounds.Bind(1, groupId);
    wxSQLite3ResultSet box = bounds.ExecuteQuery();
    // An aggregate query gives a row even for a group without gauges, with NULLs in it, and the
    // origin is then 0,0. Gauges at x 300 and 500 give an origin of 300, which puts the first at
    // the page's left edge.
    wxPoint origin(0, 0);
    if (box.NextRow())
        origin = wxPoint(box.IsNull(0) ? 0 : limitGeometry(box.GetInt(0)),
                         box.IsNull(1) ? 0 : limitGeometry(box.GetInt(1)));
    docked->setVirtualOrigin(origin);
    Logger::logMessage(0, "virtpos = %i,%i", origin.x, origin.y);
    return docked;
}

// Checks that both files hold the needed tables, settles whether the group floats or docks, then
// inserts its gauges in rowid order and notes which widget and carrier get the focus. It throws on
// a missing table or group, and showGroup then unregisters the group.
void GaugeGroupManagerSQL::buildGroup(const wxString& groupName)
{
    wxArrayString gaugesTables;
    gaugesTables.Add("gauges");
    wxArrayString groupsTables;
    groupsTables.Add("groups");
    groupsTables.Add("multigauge");
    if (!wxSqliteHelper::CheckDbTable(gaugesTables, m_gaugesFile) ||
        !wxSqliteHelper::CheckDbTable(groupsTables, m_groupsFile))
        throw GroupManagerException(GroupManagerException::GGME_DB_NOT_SUITABLE, wxString());

    const StoredGroup group = readStoredGroup(*m_db, groupName);
    int focusId = group.focusId;
    const int behaviour = getFloatBehaviour();
    // The setting outranks the row: 0 floats a group, 1 docks it, and other values leave the
    // choice to the floated column.
    bool floating = behaviour == 0 ? true : behaviour == 1 ? false : group.floated;
    auto* docking = dynamic_cast<wxAuiMDIParentFrame*>(m_mainFrame);
    if (!floating && docking == nullptr)
    {
        // Without a docking main window a group can only float.
        Logger::logMessage(0, "GaugeGroupManagerSQL::showGroup no main frame to dock into");
        floating = true;
    }
    Logger::logMessage(0, "isFloating=%i", floating ? 1 : 0);

    GaugeCarrierAuiMDIChildFrame* docked = floating ? nullptr : openDockedCarrier(docking, groupName, group.id);
    const wxPoint origin = docked != nullptr ? docked->getVirtualOrigin() : wxPoint(0, 0);
    const wxSize display = displayPixels();

    GaugeCarrierFrame* lastGaugeFrame = nullptr;
    GaugeCarrierFrame* lastTableFrame = nullptr;
    wxSQLite3Statement select = m_db->PrepareStatement("SELECT * FROM gauges WHERE group_id = ? ORDER BY rowid;");
    select.Bind(1, group.id);
    wxSQLite3ResultSet rows = select.ExecuteQuery();
    while (rows.NextRow())
    {
        GaugeProperties properties = storedGaugeProperties(RowReader(rows), origin, display, m_displayRefRatio);
        properties.groupName = groupName;
        properties.hotkey = group.hotkey;
        // Skipped before insertGauge, so such a row gets no window here and cannot take the focus.
        if (properties.name == "MULTIGAUGE")
            continue;
        if (properties.descriptor.empty())
            properties.descriptor = "defaultdesc";
        // A row without a height makes a square gauge: 200 wide and 0 high becomes 200 by 200.
        if (properties.height == 0)
            properties.height = properties.width;
        GaugeCarrierFrame* gaugeFrame = nullptr;
        GaugeCarrierFrame* tableFrame = nullptr;
        const int windowId = insertGauge(properties, docked, floating, &gaugeFrame, &tableFrame);
        if (gaugeFrame != nullptr)
        {
            gaugeFrame->showCarrier(true);
            lastGaugeFrame = gaugeFrame;
        }
        if (tableFrame != nullptr)
        {
            tableFrame->showCarrier(true);
            lastTableFrame = tableFrame;
        }
        // -1 gives the focus to this first gauge, and -2 then keeps later gauges from passing the
        // test. Any other value waits for the gauge with that row id; if none has it,
        // m_focusWidgetId keeps its former value.
        if (focusId == -1)
        {
            focusId = -2;
            m_focusWidgetId = windowId;
        }
        else if (properties.id == focusId)
        {
            m_focusWidgetId = windowId;
        }
    }
    // Shown after the loop, when the page has all its gauges, while floating frames are shown one
    // by one as they are made.
    if (docked != nullptr)
        docked->showCarrier(true);
    // Among floating frames the last table frame goes before the last gauge frame. A floating
    // group that made neither sets null.
    if (docked != nullptr)
        m_focusCarrier = docked;
    else if (lastTableFrame != nullptr)
        m_focusCarrier = lastTableFrame;
    else
        m_focusCarrier = lastGaugeFrame;
}

// Writes one group's geometry as a single transaction. A group not listed in m_groups gives false
// and writes nothing; an error is rolled back and passed on.
bool GaugeGroupManagerSQL::saveGroup(const wxString& groupName)
{
    forgetGoneCarriers();
    if (m_groups.find(groupName) == m_groups.end())
        return false;
    requireOpen();
    Logger::logMessage(0, "SAVE groupName=" + groupName);
    beginTransaction();
    try
    {
        writeGroupGeometry(groupName);
        commitTransaction();
    }
    catch (...)
    {
        // Nothing half-written stays open for the next writer.
        rollbackTransaction();
        throw;
    }
    // Comes after the commit, so that the reference rows match what the file now holds for good.
    adoptSavedRows(groupName);
    return true;
}

// Brings m_savedRows up to date for one group, so that hasUnsavedLayout no longer reports its
// changes while edits to other groups still count.
void GaugeGroupManagerSQL::adoptSavedRows(const wxString& groupName)
{
    if (!m_savedRowsTaken)
        return;
    // The group's rows as now stored are its last save; the other groups' stay as they were.
    const wxString groupId = wxString::Format("%d", getGroupWhere("name", groupName).getId());
    const auto ofGroup = [&](const std::vector<wxString>& row) { return row.size() == 10 && row[9] == groupId; };
    // The group's old rows are dropped and its current ones added, not matched one by one, so
    // gauges added to the group or removed from it are covered too.
    m_savedRows.erase(std::remove_if(m_savedRows.begin(), m_savedRows.end(), ofGroup), m_savedRows.end());
    for (const std::vector<wxString>& row : readGaugeRows())
        if (ofGroup(row))
            m_savedRows.push_back(row);
    // hasUnsavedLayout compares the lists in order, so the order of readGaugeRows has to be
    // restored. The ids are texts and are compared as numbers, since as text 10 would come before
    // 9.
    std::sort(m_savedRows.begin(), m_savedRows.end(), [](const std::vector<wxString>& a, const std::vector<wxString>& b) {
        long x = 0, y = 0;
        a[0].ToLong(&x);
        b[0].ToLong(&y);
        return x < y;
    });
}

// Turns the place of each gauge back into the file's units and updates its row. It opens no
// transaction of its own: saveGroup commits the writes, and hasUnsavedLayout rolls the same writes
// back.
void GaugeGroupManagerSQL::writeGroupGeometry(const wxString& groupName)
{
    const auto group = m_groups.find(groupName);
    if (group == m_groups.end())
        return;
    const std::vector<GaugeCarrierBase*> carriers = group->second;
    {
        // Prepared with the first gauge: a group without gauges writes nothing.
        wxSQLite3Statement update;
        bool prepared = false;
        const auto write = [&](int x, int y, int width, int height, int id) {
            if (!prepared)
            {
                update = m_db->PrepareStatement("UPDATE gauges SET x = ?, y = ?, width = ?, height = ? WHERE id = ?;");
                prepared = true;
            }
            update.Reset();
            update.Bind(1, x);
            update.Bind(2, y);
            update.Bind(3, width);
            update.Bind(4, height);
            update.Bind(5, id);
            update.ExecuteUpdate();
        };
        for (GaugeCarrierBase* carrier : carriers)
        {
            // Here the window itself gives the place and size of one gauge, and the row id comes
            // from m_floatCarriers. Without a recorded id or a window there is nothing to write.
            if (carrier->isGroupStored() || carrier->getCarrierOptionA())
            {
                const auto recorded = m_floatCarriers.find(carrier);
                if (recorded == m_floatCarriers.end() || carrier->m_parentWindow == nullptr)
                    continue;
                const wxRect frame = carrier->m_parentWindow->GetRect();
                int width = frame.GetWidth();
                int height = frame.GetHeight();
                // A needle gauge is stored square.
                if (carrier->getLastGaugeType() == 0)
                {
                    // The width decides and the height is overwritten: a frame 196 by 220 is
                    // written as 200 by 200 at a ratio of 1.
                    width += 4;
                    height = width;
                }
                // Screen coordinates are stored without an origin, which matches the 0,0 that
                // buildGroup uses for a floating group.
                write(static_cast<int>(frame.GetX() / m_displayRefRatio), static_cast<int>(frame.GetY() / m_displayRefRatio),
                      static_cast<int>(width / m_displayRefRatio), static_cast<int>(height / m_displayRefRatio),
                      recorded->second);
                continue;
            }
            const wxPoint origin = carrier->getVirtualOrigin();
            // The layout's own places: a page that fits its window shows them scaled.
            for (const auto& entry : carrier->getIDtoControls())
            {
                QuorControlBase* widget = entry.second;
                if (widget == nullptr)
                    continue;
                const wxRect place = carrier->layoutPlaceOf(widget);
                // Rounded, not cut, so that an unmoved gauge on an enlarged page gets its old
                // numbers back. At a ratio of 1.25 a stored 5 is shown at 6, and 6 / 1.25 = 4.8
                // gives 5 again, where cutting would give 4.
                write(static_cast<int>(std::lround(place.GetX() / m_displayRefRatio)) + origin.x,
                      static_cast<int>(std::lround(place.GetY() / m_displayRefRatio)) + origin.y,
                      static_cast<int>(std::lround(place.GetWidth() / m_displayRefRatio)),
                      static_cast<int>(std::lround(place.GetHeight() / m_displayRefRatio)),
                      widget->getGroupProperties().id);
            }
        }
    }
}

// Others rely on this column order: adoptSavedRows finds id at index 0 and group_id at 9, and
// dropLayoutChanges binds the values to its INSERT by position. The order by id lets two readings
// be compared as they stand.
std::vector<std::vector<wxString>> GaugeGroupManagerSQL::readGaugeRows()
{
    std::vector<std::vector<wxString>> rows;
    wxSQLite3ResultSet read = m_db->ExecuteQuery(
        "SELECT id, name, type, x, y, width, height, descriptor, theme, group_id FROM gauges ORDER BY id;");
    while (read.NextRow())
    {
        std::vector<wxString> row;
        for (int column = 0; column < read.GetColumnCount(); ++column)
            row.push_back(read.IsNull(column) ? wxString() : read.GetAsString(column));
        rows.push_back(row);
    }
    return rows;
}

void GaugeGroupManagerSQL::setEditMode(bool editMode)
{
    // The rows as the last save left them: what leaving edit mode compares with, or puts back.
    if (editMode && !isEditMode() && isDatabaseOpen())
    {
        // Taken on entering edit mode, not when it is set a second time, which would lose the
        // older reference. The base class is told afterwards, because isEditMode() is what shows
        // that this is an entry.
        m_savedRows = readGaugeRows();
        m_savedRowsTaken = true;
    }
    GaugeGroupManager::setEditMode(editMode);
}

// Begins a transaction of its own, so none may be in progress. Without reference rows, as before
// edit mode was first entered, or without an open database the answer is false.
bool GaugeGroupManagerSQL::hasUnsavedLayout()
{
    forgetGoneCarriers();
    if (!m_savedRowsTaken || !isDatabaseOpen())
        return false;
    // What a save would write, written and taken back: the rows then differ from the last
    // save's only where the user changed the layout.
    std::vector<std::vector<wxString>> now;
    beginTransaction();
    try
    {
        // writeGroupGeometry is called directly, as saveGroup would commit and make the current
        // places the last save.
        for (const auto& group : m_groups)
            writeGroupGeometry(group.first);
        now = readGaugeRows();
    }
    catch (...)
    {
        rollbackTransaction();
        throw;
    }
    rollbackTransaction();
    // All ten columns count, so a changed symbol, theme or descriptor and an added or removed
    // gauge are found as well as a moved one.
    return now != m_savedRows;
}

// A failed save leaves m_savedRows alone, so the changes still count as unsaved. After a full save
// the whole table is read again, which takes in the gauges of groups that are not on screen too.
bool GaugeGroupManagerSQL::saveLayout()
{
    if (!save(wxEmptyString))
        return false;
    if (m_savedRowsTaken && isDatabaseOpen())
        m_savedRows = readGaugeRows();
    return true;
}

void GaugeGroupManagerSQL::dropLayoutChanges()
{
    if (!m_savedRowsTaken || !isDatabaseOpen())
        return;
    // The pages go first (their hiding writes the edited places), then the rows of the last
    // save come back and the pages are built from them.
    const std::vector<std::vector<wxString>> saved = m_savedRows;
    hideAllGroups();
    // Saving a group during the hiding puts its edited rows into m_savedRows through
    // adoptSavedRows, so the reference is set back from the copy.
    m_savedRows = saved;
    beginTransaction();
    try
    {
        // The whole table is replaced, so gauges added since the last save go and removed ones
        // return. The delete and the inserts share one transaction: a failure takes both back and
        // the table is not left empty.
        m_db->ExecuteUpdate("DELETE FROM gauges;");
        wxSQLite3Statement insert = m_db->PrepareStatement(
            "INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
        for (const std::vector<wxString>& row : saved)
        {
            insert.Reset();
            // SQLite numbers parameters from 1. The id is inserted with the rest, so that a
            // group's settofocus_gaugeid still points to the same gauge.
            for (size_t column = 0; column < row.size(); ++column)
                insert.Bind(static_cast<int>(column) + 1, row[column]);
            insert.ExecuteUpdate();
        }
        commitTransaction();
    }
    catch (...)
    {
        rollbackTransaction();
        throw;
    }
    // Cleared before the rebuilding: the entries belong to the hidden frames and must not pair a
    // new carrier with an old row id.
    m_floatCarriers.clear();
    restoreGroups();
}

// Follows the same setting and column as buildGroup, but does not ask whether there is a main
// window to dock into. An unknown group or a NULL column counts as not floated.
bool GaugeGroupManagerSQL::isFloated(const wxString& groupName)
{
    requireOpen();
    const int behaviour = getFloatBehaviour();
    if (behaviour == 0)
        return true;
    if (behaviour == 1)
        return false;
    wxSQLite3Statement select = m_db->PrepareStatement("SELECT floated FROM groups WHERE name = ?;");
    select.Bind(1, groupName);
    wxSQLite3ResultSet row = select.ExecuteQuery();
    return row.NextRow() && !row.IsNull(0) && row.GetInt(0) != 0;
}

// A sticked group stays on screen when showGroup brings up another one in single-group mode. An
// unknown group or a NULL column counts as not sticked.
bool GaugeGroupManagerSQL::isSticked(const wxString& groupName)
{
    requireOpen();
    wxSQLite3Statement select = m_db->PrepareStatement("SELECT sticked FROM groups WHERE name = ?;");
    select.Bind(1, groupName);
    wxSQLite3ResultSet row = select.ExecuteQuery();
    return row.NextRow() && !row.IsNull(0) && row.GetInt(0) != 0;
}

void GaugeGroupManagerSQL::setSticked(const wxString& groupName, bool sticked)
{
    requireOpen();
    wxSQLite3Statement update = m_db->PrepareStatement("UPDATE groups SET sticked = ? WHERE name = ?;");
    update.Bind(1, sticked ? 1 : 0);
    update.Bind(2, groupName);
    update.ExecuteUpdate();
}

wxString GaugeGroupManagerSQL::getHotKey(const wxString& groupName)
{
    requireOpen();
    wxSQLite3Statement select = m_db->PrepareStatement("SELECT hotkey FROM groups WHERE name = ?;");
    select.Bind(1, groupName);
    wxSQLite3ResultSet row = select.ExecuteQuery();
    return row.NextRow() && !row.IsNull(0) ? wxSqliteHelper::ReadText(row, 0) : wxString();
}

// The row keeps the gauge's id, which outlives its window, for the next time buildGroup runs. The
// window id is taken over when exactly one row was changed, so m_focusWidgetId does not move for a
// group that is not stored.
void GaugeGroupManagerSQL::setFocusGauge(const wxString& groupName, int gaugeId, int windowId)
{
    requireOpen();
    wxSQLite3Statement update = m_db->PrepareStatement("UPDATE groups SET settofocus_gaugeid = ? WHERE name = ?;");
    update.Bind(1, gaugeId);
    update.Bind(2, groupName);
    if (update.ExecuteUpdate() == 1)
        m_focusWidgetId = windowId;
}

// Reads in rowid order, unlike openDatabase, so of two groups with the same key the one with the
// higher rowid wins.
void GaugeGroupManagerSQL::loadHotKeys()
{
    requireOpen();
    m_hotKeys.clear();
    wxSQLite3ResultSet rows = m_db->ExecuteQuery("SELECT name, hotkey FROM groups ORDER BY rowid;");
    while (rows.NextRow())
        m_hotKeys[rows.IsNull(1) ? wxString() : wxSqliteHelper::ReadText(rows, 1)] =
            rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0);
}

// SQLite does not nest transactions: a second begin on this connection fails. A caller has to
// commit or roll back before it calls a method that begins its own, such as saveGroup.
void GaugeGroupManagerSQL::beginTransaction()
{
    requireOpen();
    m_db->ExecuteUpdate("begin transaction");
}

void GaugeGroupManagerSQL::commitTransaction()
{
    requireOpen();
    m_db->ExecuteUpdate("commit transaction");
}

// Made for catch blocks: an SQLite error is logged here, not thrown, so that the caller's rethrow
// passes on the first failure.
void GaugeGroupManagerSQL::rollbackTransaction()
{
    try
    {
        // Auto-commit is off while a transaction is open. SQLite can have rolled back by itself
        // after some errors, and another rollback would then fail.
        if (isDatabaseOpen() && !m_db->GetAutoCommit())
            m_db->Rollback();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", signatureName(__PRETTY_FUNCTION__), __LINE__, e.GetMessage());
    }
}

// Reads the first group whose column equals the value. No match gives a record without properties,
// and a column outside the schema throws before a statement is built.
GaugeGroupDesc GaugeGroupManagerSQL::getGroupWhere(const wxString& column, const wxVariant& value)
{
    requireOpen();
    if (!isGroupsColumn(column))
        throw wxSQLite3Exception(WXSQLITE_ERROR, "no such column: " + column);
    const wxString bare = column.StartsWith("groups.") ? column.Mid(7) : column;
    // SQL cannot bind a column name as a parameter, so the name goes into the text, checked and
    // quoted, while the value is bound.
    wxSQLite3Statement select =
        m_db->PrepareStatement("SELECT * FROM groups WHERE " + wxSqliteHelper::QuoteIdentifier(bare) + " = ?;");
    // Numbers are bound as text too. SQLite converts the text when it compares it with an INTEGER
    // column, so "7" finds id 7.
    select.Bind(1, value.MakeString());
    wxSQLite3ResultSet row = select.ExecuteQuery();
    GaugeGroupDesc group;
    if (!row.NextRow())
        return group;
    wxSqliteHelper::ReadRowToHash(row, group.properties);
    // A NULL column is absent from the record.
    std::vector<wxString> nulls;
    // Keys are collected first and erased in a second loop, because erasing an entry during the
    // walk would invalidate the iterator.
    for (const auto& entry : group.properties)
        if (entry.second.IsNull())
            nulls.push_back(entry.first);
    for (const wxString& key : nulls)
        group.properties.erase(key);
    return group;
}

GaugeGroupDesc GaugeGroupManagerSQL::getGroupById(int id)
{
    return getGroupWhere("id", wxVariant(static_cast<long>(id)));
}

// The statement needs two parameters, first the value and then the gauge's id. It reaches SQLite
// as it stands, so it has to be a fixed text like those passed in this class.
void GaugeGroupManagerSQL::updateGaugeColumn(int gaugeId, const char* statement, const wxString& value)
{
    // A gauge that is not stored has no row to change.
    if (gaugeId < 0)
        return;
    requireOpen();
    wxSQLite3Statement update = m_db->PrepareStatement(statement);
    update.Bind(1, value);
    update.Bind(2, gaugeId);
    update.ExecuteUpdate();
}

void GaugeGroupManagerSQL::updateGaugeTheme(int gaugeId, const wxString& themeName)
{
    // Returns ahead of requireOpen, so that a gauge without a row causes no exception when no
    // database is open.
    if (gaugeId < 0)
        return;
    requireOpen();
    // Stays empty when the group has no theme or the gauge belongs to no group, and the chosen
    // theme is then stored as given. In a group with the theme "Gold", choosing "Gold" stores
    // empty text.
    wxString groupTheme;
    {
        wxSQLite3Statement select = m_db->PrepareStatement(
            "SELECT groups.theme FROM groups, gauges WHERE groups.id = gauges.group_id AND gauges.id = ?;");
        select.Bind(1, gaugeId);
        wxSQLite3ResultSet row = select.ExecuteQuery();
        if (row.NextRow() && !row.IsNull(0))
            groupTheme = wxSqliteHelper::ReadText(row, 0);
    }
    // The group's own theme is stored as none, so that the gauge follows the group's.
    updateGaugeColumn(gaugeId, "UPDATE gauges SET theme = ? WHERE id = ?;",
                      themeName == groupTheme ? wxString() : themeName);
}

// Gives empty text instead of throwing when no database is open, so that insertGauge can call it
// in any state.
wxString GaugeGroupManagerSQL::storedGroupTheme(const wxString& groupName)
{
    if (!isDatabaseOpen() || groupName.empty())
        return wxString();
    wxSQLite3Statement select = m_db->PrepareStatement("SELECT theme FROM groups WHERE name = ?;");
    select.Bind(1, groupName);
    wxSQLite3ResultSet row = select.ExecuteQuery();
    return row.NextRow() && !row.IsNull(0) ? wxSqliteHelper::ReadText(row, 0) : wxString();
}

int GaugeGroupManagerSQL::insertGauge(GaugeProperties& properties, GaugeCarrierBase* carrier, bool floated,
                                      GaugeCarrierFrame** gaugeFrame, GaugeCarrierFrame** tableFrame)
{
    // A gauge given its group's theme is stored without one (see updateGaugeTheme): it wears
    // the group's again, not the default, or it would change its look on the next start.
    if (properties.theme.empty())
        properties.theme = storedGroupTheme(properties.groupName);
    return GaugeGroupManager::insertGauge(properties, carrier, floated, gaugeFrame, tableFrame);
}

void GaugeGroupManagerSQL::setGaugeSymbol(int gaugeId, const wxString& symbolName)
{
    updateGaugeColumn(gaugeId, "UPDATE gauges SET name = ? WHERE id = ?;", symbolName);
}

void GaugeGroupManagerSQL::setGaugeDescriptor(int gaugeId, const wxString& descriptorName)
{
    updateGaugeColumn(gaugeId, "UPDATE gauges SET descriptor = ? WHERE id = ?;", descriptorName);
}

bool GaugeGroupManagerSQL::SaveSymbol(int gaugeId, const wxString& symbolName)
{
    setGaugeSymbol(gaugeId, symbolName);
    return true;
}

void GaugeGroupManagerSQL::setMultiGaugeName(int id, const wxString& name)
{
    requireOpen();
    wxSQLite3Statement update = m_db->PrepareStatement("UPDATE multigauge SET name = ? WHERE id = ?;");
    update.Bind(1, name);
    update.Bind(2, id);
    update.ExecuteUpdate();
}

// Adds a gauge in two steps: its row is inserted first, and the new row id then goes to addGauge,
// which gives back the gauge's carrier. Without a group name nothing is done. Once the gauge is
// placed, properties holds the place used, in display units.
void GaugeGroupManagerSQL::createGauge(GaugeProperties& properties)
{
    requireOpen();
    if (properties.groupName.empty())
        return;
    const wxString typeName = GaugeSetIO::typeName(properties.type);
    // The type's symbol, descriptor and size where the record still has the defaults.
    GaugeProperties record = properties;
    // The defaults go into a copy, so that the caller's properties keep their own symbol,
    // descriptor and size.
    GaugeSetIO::applyNewGaugeDefaults(record);
    // Both table types get a fixed symbol here. It is also what tells them apart in the file,
    // where storedType below is "table" for either.
    wxString symbol = record.name;
    if (typeName == "table")
        symbol = "veTableTbl";
    else if (typeName == "table3d")
        symbol = "veTableMap";
    const wxSize size(record.width, record.height);

    const int windowId = wxNewId();
    const wxString theme = properties.theme.empty() ? wxString("Gold") : properties.theme;
    const wxString descriptor = record.descriptor;
    const wxString storedType = typeName == "table3d" ? wxString("table") : typeName;

    Logger::logMessage(0, "m_displayRefRatio=%0.2f", m_displayRefRatio);
    // Without a carrier for the group the origin is 0,0 and an asked place is used unchanged.
    GaugeCarrierBase* groupWindow = findGroupCarrier(properties.groupName);
    const wxPoint origin = groupWindow != nullptr ? groupWindow->getVirtualOrigin() : wxPoint(0, 0);
    // Added where the pointer was, pasted or dropped: wholly on the page it goes to; added
    // from a gauge's own menu, which names no place: where it lies over no other gauge.
    const bool placeAsked = wxPoint(properties.x, properties.y) != wxDefaultPosition;
    // wxDefaultPosition is -1,-1, and just that pair counts as no place asked; -1 in one
    // coordinate alone is still a place.
    wxPoint placed = placeAsked ? wxPoint(properties.x, properties.y) : wxPoint(0, 0);
    if (groupWindow != nullptr)
        placed = placeAsked ? groupWindow->placeOnPage(placed, size) : groupWindow->freePlaceOnPage(size);
    properties.x = placed.x;
    properties.y = placed.y;
    Logger::logMessage(0, "addgauge ori y=%i", properties.y + origin.y);

    // Cut toward zero: a gauge added on screen lands on the reference unit at or before it.
    const int storedY = static_cast<int>(properties.y / m_displayRefRatio) + origin.y;
    // At a ratio of 1.5, x 100 on a page with the origin 300 is stored as 100 / 1.5 = 66.67, cut
    // to 66, plus 300 = 366. The inner SELECT turns the group's name into its id and gives NULL
    // for an unknown name.
    wxSQLite3Statement insert = m_db->PrepareStatement(
        "INSERT INTO gauges (name, type, x, y, width, height, descriptor, theme, group_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, (SELECT id FROM groups WHERE name = ?));");
    insert.Bind(1, symbol);
    insert.Bind(2, storedType);
    insert.Bind(3, static_cast<int>(properties.x / m_displayRefRatio) + origin.x);
    insert.Bind(4, storedY);
    insert.Bind(5, static_cast<int>(size.GetWidth() / m_displayRefRatio));
    insert.Bind(6, static_cast<int>(size.GetHeight() / m_displayRefRatio));
    insert.Bind(7, descriptor);
    insert.Bind(8, theme);
    insert.Bind(9, properties.groupName);
    insert.ExecuteUpdate();
    // Read before another insert on this connection can replace it. This id ties the gauge on
    // screen to its row for later updates, saves and removal.
    const int rowId = static_cast<int>(m_db->GetLastRowId().ToLong());
    Logger::logMessage(0, "addgauge %i modded y=%i", rowId, storedY);

    GaugeCarrierBase* carrier = addGauge(windowId, properties.groupName, typeName, symbol,
                                         wxPoint(properties.x, properties.y), size, theme, descriptor, rowId);
    if (carrier == nullptr)
        return;
    // writeGroupGeometry and DoRemoveGauge find the row of such a carrier through this entry
    // alone.
    if (carrier->isGroupStored())
        m_floatCarriers[carrier] = rowId;
    carrier->showCarrier(true);
}

void GaugeGroupManagerSQL::addGaugeFromMenu(const wxString& groupName, const wxString& typeName,
                                            const wxPoint& position)
{
    GaugeProperties properties = defaultGaugeProperties;
    properties.x = position.x;
    properties.y = position.y;
    properties.type = GaugeSetIO::typeIdFromName(typeName);
    properties.groupName = groupName;
    createGauge(properties);
}

// Stores a gauge without showing it. The numbers go in unconverted, so place and size must already
// be in the file's units. The new row id comes back in properties.id.
bool GaugeGroupManagerSQL::insertGaugeRecord(GaugeProperties& properties)
{
    requireOpen();
    wxSQLite3Statement insert = m_db->PrepareStatement(
        "INSERT INTO gauges (name, type, x, y, width, height, descriptor, theme, group_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, (SELECT id FROM groups WHERE name = ?));");
    insert.Bind(1, properties.name);
    insert.Bind(2, GaugeSetIO::typeName(properties.type));
    insert.Bind(3, properties.x);
    insert.Bind(4, properties.y);
    insert.Bind(5, properties.width);
    insert.Bind(6, properties.height);
    insert.Bind(7, properties.descriptor);
    insert.Bind(8, properties.theme);
    insert.Bind(9, properties.groupName);
    insert.ExecuteUpdate();
    properties.id = static_cast<int>(m_db->GetLastRowId().ToLong());
    return true;
}

// Removes a gauge by its frame. The row id is known through m_floatCarriers; a frame without an
// entry there is closed and no row is deleted.
void GaugeGroupManagerSQL::DoRemoveGauge(GaugeCarrierFrame* frame)
{
    requireOpen();
    if (frame == nullptr)
        return;
    GaugeCarrierBase* carrier = frame;
    const auto recorded = m_floatCarriers.find(carrier);
    if (recorded != m_floatCarriers.end())
    {
        wxSQLite3Statement remove = m_db->PrepareStatement("DELETE FROM gauges WHERE id = ?;");
        remove.Bind(1, recorded->second);
        remove.ExecuteUpdate();
    }
    Logger::logMessage(0, "GaugeGroupManagerSql::DoRemoveGauge GaugeCarrierFrame");
    // Dropped before Close, so that a save started by the closing would skip this frame.
    // Close(false) lets a close handler refuse.
    m_floatCarriers.erase(carrier);
    frame->Close(false);
}

// Removes a gauge by its row id, which also works for one that is not on screen: without a carrier
// the work ends after the delete.
void GaugeGroupManagerSQL::DoRemoveGauge(GaugeProperties& properties)
{
    requireOpen();
    {
        wxSQLite3Statement remove = m_db->PrepareStatement("DELETE FROM gauges WHERE id = ?;");
        remove.Bind(1, properties.id);
        remove.ExecuteUpdate();
    }
    Logger::logMessage(0, "GaugeGroupManagerSql::DoRemoveGauge GaugeProperties");
    GaugeCarrierBase* carrier = findGroupCarrier(properties.groupName);
    if (carrier == nullptr)
        return;
    // Here the carrier stays and just the widget with this window id is closed. In the other case
    // the carrier goes together with its gauge.
    if (!carrier->getCarrierOptionA())
    {
        carrier->CloseGauge(properties.windowId, true);
        return;
    }
    // CloseCarrier comes last, because the carrier should not be used any more once it is closing.
    forgetCarrier(carrier);
    carrier->unregisterWidgetIfActive();
    carrier->CloseCarrier();
}

void GaugeGroupManagerSQL::removeGauge(GroupMemberObject* object)
{
    if (object == nullptr)
        return;
    GaugeProperties properties = defaultGaugeProperties;
    properties.groupName = object->getGroupName();
    properties.id = object->getGaugeId();
    properties.windowId = object->getWindowId();
    DoRemoveGauge(properties);
}

// Gathers gauges under their group's name, in rowid order; the join leaves out a gauge whose
// group_id matches no group. A column that both tables have, such as id or theme, needs its
// table's prefix, as SQLite refuses an ambiguous name. An SQLite error is logged and gives false,
// while a closed database throws.
bool GaugeGroupManagerSQL::getGaugesWhere(std::map<wxString, std::vector<wxVariantHash>>& result,
                                          const wxString& column, const wxVariant& value)
{
    requireOpen();
    // Filled apart from result, so that an error halfway through leaves the caller's map
    // untouched.
    std::map<wxString, std::vector<wxVariantHash>> found;
    try
    {
        if (!isGaugesOrGroupsColumn(column))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no such column: " + column);
        // "gauges.theme" is split and its column part alone quoted; quoted whole, it would be one
        // name with a dot in it.
        const wxString table = column.Contains(".") ? column.BeforeFirst('.') : wxString();
        const wxString bare = column.Contains(".") ? column.AfterFirst('.') : column;
        const wxString target = table.empty() ? wxSqliteHelper::QuoteIdentifier(bare)
                                              : table + "." + wxSqliteHelper::QuoteIdentifier(bare);
        wxSQLite3Statement select =
            m_db->PrepareStatement("SELECT gauges.*, groups.name AS groups_name, groups.id AS groups_id FROM gauges "
                                   "JOIN groups ON gauges.group_id = groups.id WHERE " +
                                   target + " = ? ORDER BY gauges.rowid;");
        select.Bind(1, value.MakeString());
        wxSQLite3ResultSet rows = select.ExecuteQuery();
        while (rows.NextRow())
        {
            wxVariantHash row;
            for (int i = 0; i < rows.GetColumnCount(); ++i)
            {
                const wxString name = rows.GetColumnName(i);
                // SQLite types each value, not each column, so the type is asked row by row. NULL
                // and blob values get no entry in the row's map.
                switch (rows.GetColumnType(i))
                {
                case WXSQLITE_INTEGER: row[name] = static_cast<long>(rows.GetInt64(i).ToLong()); break;
                case WXSQLITE_FLOAT: row[name] = rows.GetDouble(i); break;
                case WXSQLITE_TEXT: row[name] = wxSqliteHelper::ReadText(rows, i); break;
                default: break;
                }
            }
            found[wxSqliteHelper::ReadText(rows, "groups_name")].push_back(row);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "wrong query:" + e.GetMessage());
        return false;
    }
    for (auto& group : found)
    {
        // Appends to what the map already holds, so several calls can gather into one result.
        std::vector<wxVariantHash>& list = result[group.first];
        list.insert(list.end(), group.second.begin(), group.second.end());
    }
    return true;
}
