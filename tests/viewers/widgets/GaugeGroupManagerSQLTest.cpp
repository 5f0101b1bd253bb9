/*
 * Runs the SQLite group manager against real files: opening and upgrading them, the group menu and
 * hot keys, showing groups as floating frames or docked pages, and writing layouts and settings
 * back. GroupFiles makes a gauges file and a groups file; the fixture supplies the manager with a
 * frame, a menu, a description, a widget factory and a fixed display of 1280 by 1024. A test opens
 * the pair, shows a group by name and then compares frames, menu marks, return codes and rows.
 * Rows are read through separate connections, which see committed data alone. DockedGroupsTest
 * repeats the setup with a docking main window.
 */
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "ecu/eculink/SendObjectBase.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/GroupMemberObject.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "CatalogueMessage.h"
#include "PlainControl.h"
#include "RecordingSender.h"
#include "SqliteShell.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// One row of the groups table. The three flags go to show_on_startup_online, show_on_startup and
// show_on_startup_offline_cfg in this order, which matches the start-up modes 1, 2 and 3.
struct GroupRow
{
    const char* name;
    const char* hotkey;
    int online;
    int log;
    int config;
};

// A gauges file with one table and a groups file with the rows, in row id order.
class GroupFiles
{
public:
    explicit GroupFiles(const std::vector<GroupRow>& rows, bool fullSchema = true,
                        const char* gaugesName = "gauges-1280x1024.db")
    {
        // The size in the file name matters: the manager takes its display ratio from it, 1.0 for
        // the default name on this display.
        gauges = dir.file(gaugesName);
        groups = dir.file("k5groups.db");
        {
            // The inner block closes the gauges file before the groups file is opened.
            wxSQLite3Database db;
            db.Open(gauges);
            db.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x "
                             "INTEGER, y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme "
                             "VARCHAR(32), group_id INTEGER);");
        }
        wxSQLite3Database db;
        db.Open(groups);
        if (fullSchema)
            db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey "
                             "VARCHAR(16), show_on_startup INTEGER(1) DEFAULT '0', show_on_startup_offline_cfg "
                             "INTEGER(1) DEFAULT '0', show_on_startup_online INTEGER(1) DEFAULT '0');");
        else
            // A file of an older program: the other columns come with the schema check.
            db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey "
                             "VARCHAR(16));");
        for (const GroupRow& row : rows)
        {
            // Ids are given by the table, so the first row gets 1, the second 2 and so on;
            // addGauge() and the tests count on that.
            wxSQLite3Statement insert =
                fullSchema ? db.PrepareStatement("INSERT INTO groups (name, hotkey, show_on_startup_online, "
                                                 "show_on_startup, show_on_startup_offline_cfg) VALUES (?, ?, ?, ?, ?);")
                           : db.PrepareStatement("INSERT INTO groups (name, hotkey) VALUES (?, ?);");
            insert.Bind(1, wxString::FromUTF8(row.name));
            // Names are bound and not pasted into the SQL, so a name with quotes needs no
            // escaping. Bind positions start at 1.
            insert.Bind(2, wxString::FromUTF8(row.hotkey));
            if (fullSchema)
            {
                insert.Bind(3, row.online);
                insert.Bind(4, row.log);
                insert.Bind(5, row.config);
            }
            insert.ExecuteUpdate();
        }
    }

    // A gauge row of the group with that id.
    void addGauge(int groupId, const char* name, const char* type, int x, int y, int width, int height)
    {
        // Opened for this call and closed on return, so no connection of the test stays on the
        // file while the manager works with it.
        wxSQLite3Database db;
        db.Open(gauges);
        wxSQLite3Statement insert = db.PrepareStatement(
            "INSERT INTO gauges (name, type, x, y, width, height, group_id) VALUES (?, ?, ?, ?, ?, ?, ?);");
        insert.Bind(1, wxString(name));
        insert.Bind(2, wxString(type));
        insert.Bind(3, x);
        insert.Bind(4, y);
        insert.Bind(5, width);
        insert.Bind(6, height);
        insert.Bind(7, groupId);
        insert.ExecuteUpdate();
    }
    std::string gaugesSql(const std::string& sql) const { return sqliteShell(dir, gauges, sql); }
    std::string groupsSql(const std::string& sql) const { return sqliteShell(dir, groups, sql); }

    TempDir dir;
    wxString gauges;
    wxString groups;
};

// Builds a plain window of the record's size for every request, as a factory leaves it.
class SizedFactory : public WidgetFactoryBase
{
public:
    // Counts its peak resets in one static number shared by all controls. It lives on from test to
    // test, so a test sets it to 0 before it counts.
    class Control : public PlainControl
    {
    public:
        wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
        void resetPeaks() override { ++peakResets(); }
        static int& peakResets()
        {
            static int count = 0;
            return count;
        }
    };
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // The record is copied exactly as the manager passes it, which lets a test tell the
        // widget's coordinates from those stored in the file.
        records.push_back(properties);
        auto* control = new Control;
        control->Create(carrier->m_parentWindow, wxID_ANY, wxPoint(properties.x, properties.y),
                        wxSize(properties.width, properties.height));
        // The stored row id travels with the control; tests and the saving of a layout match
        // widgets to rows by it, not by the window id.
        control->getGroupProperties().id = properties.id;
        carrier->m_widgets[control->GetId()] = control;
        carrier->m_gaugeType = properties.type;
        return control;
    }
    std::vector<GaugeProperties> records;
};

class GaugeGroupManagerSQLTest : public ::testing::Test
{
protected:
    GaugeGroupManagerSQLTest() : frame(new wxFrame(nullptr, wxID_ANY, "groups")), view(new wxMenu)
    {
        GaugeSetIO::registerGaugeTypes();
        ensureMessage("db_table_error_1", "db_table_error_1: $table of $file ");
        ensureMessage("symbol_not_found_1", "symbol_not_found_1: $symbol ");
        // All expected ratios rest on this size: a file made for a width of 640 gives 1280 / 640 =
        // 2.
        DisplaySizeProvider::set([] { return wxSize(1280, 1024); });
        UserLog::setWindow(&userLog, 1);
        auto* bar = new wxMenuBar;
        // The frame owns the menu bar and the bar owns the menu, so `view` goes with the frame and
        // is not deleted here.
        bar->Append(view, "&View");
        frame->SetMenuBar(bar);
        description.setLoaded(true);
        factories.registerFactory("QuorWidgetBaseFactory", &gauges);
        factories.publish(&context);
        makeManager();
    }
    ~GaugeGroupManagerSQLTest() override
    {
        // The manager points to the frame and its menu, so it goes first. The log window and the
        // display size are process-wide and are put back, because `userLog` dies with this
        // fixture.
        manager.reset();
        frame->Destroy();
        EventPump::forMs(10);
        UserLog::clearWindow();
        DisplaySizeProvider::set({});
    }
    void makeManager()
    {
        // Emptied first, so the old manager is gone before the next one is built on the same frame
        // and menu; reset(new ...) alone would have both alive for a moment.
        manager.reset();
        manager.reset(new GaugeGroupManagerSQL(frame, view, &description, nullptr));
        manager->setContext(&context);
    }
    std::vector<wxString> menuLabels() const
    {
        std::vector<wxString> labels;
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            labels.push_back(item->GetItemLabel());
        return labels;
    }
    wxMenuItem* menuItem(const wxString& name) const
    {
        // The label holds the name, a tab and the key text, so the part before the tab is
        // compared.
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            if (item->GetItemLabel().BeforeFirst('\t') == name)
                return item;
        return nullptr;
    }
    bool checked(const wxString& name) const
    {
        wxMenuItem* item = menuItem(name);
        return item != nullptr && item->IsChecked();
    }
    // The frames of a shown floating group, in the order they were made.
    std::vector<GaugeCarrierFrame*> frames(const wxString& group)
    {
        std::vector<GaugeCarrierFrame*> found;
        // No carriers for an unknown or hidden group means an empty list; the cast leaves out
        // carriers that are not floating frames.
        if (const std::vector<GaugeCarrierBase*>* carriers = manager->getGroupCarriers(group))
            for (GaugeCarrierBase* carrier : *carriers)
                if (auto* frameCarrier = dynamic_cast<GaugeCarrierFrame*>(carrier))
                    found.push_back(frameCarrier);
        return found;
    }

    RecordingUserLogWindow userLog;
    SettingsDir settings;
    MTConfigData description;
    QuorContext context;
    SizedFactory gauges;
    WidgetFactoryManager factories;
    wxFrame* frame;
    wxMenu* view;
    std::unique_ptr<GaugeGroupManagerSQL> manager;
};

// The file order differs from the name order, so a test can tell which of the two a result
// follows. The last name has both kinds of quotes, for the SQL and for the HTML of messages.
const std::vector<GroupRow> kRows = {
    // name, hot key, online, log, config
    {"Zeta", "Ctrl+F2", 0, 1, 0},
    {"Alpha", "", 1, 0, 0},
    {"Mid", "F5", 1, 1, 1},
    {"O'Brien \"quoted\"", "", 0, 0, 1},
};
}

TEST_F(GaugeGroupManagerSQLTest, MissingOrForeignFilesOpenNothing)
{
    GroupFiles files(kRows);
    TempDir other;
    const wxString text = other.file("groups.txt");
    TempDir::writeText(text, "not a database");
    // In turn: a missing gauges file, a missing groups file, a text file, an empty path and a
    // directory.
    const std::pair<wxString, wxString> refused[] = {
        {other.file("none.db"), files.groups}, {files.gauges, other.file("none.db")}, {files.gauges, text},
        {wxString(), files.groups},            {files.gauges, other.path()}};
    for (const auto& paths : refused)
    {
        EXPECT_FALSE(manager->openDatabase(paths.first, paths.second)) << paths.first << " " << paths.second;
        EXPECT_FALSE(manager->isDatabaseOpen());
    }
    // Without a database there is no start-up group to look for, in any mode.
    for (int mode : {0, 1, 2, 3})
        EXPECT_THROW(manager->showStartupGroups(mode), GroupManagerException) << mode;
    // EXPECT_THROW shows the type of the exception alone; the second call is made to read its
    // error name.
    try
    {
        manager->showStartupGroups(2);
    }
    catch (const GroupManagerException& e)
    {
        EXPECT_EQ(e.getErrorName(), "GGME_DB_NOT_FOUND");
    }

    // A refused pair after a good one leaves nothing of the previous store: no groups of
    // another device are offered.
    for (const auto& paths : refused)
    {
        // The good pair is opened anew on each turn, so that each refusal has groups, menu items
        // and hot keys to clear away.
        ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
        EXPECT_FALSE(manager->openDatabase(paths.first, paths.second));
        EXPECT_FALSE(manager->isDatabaseOpen());
        EXPECT_TRUE(manager->getGroups().empty());
        EXPECT_TRUE(menuLabels().empty());
        EXPECT_FALSE(manager->toggleGroupByHotKey("F5")) << "nor their hot keys";
        EXPECT_THROW(manager->showStartupGroups(2), GroupManagerException);
    }
}

TEST_F(GaugeGroupManagerSQLTest, GroupsAreReadByNameWithTheirHotKeys)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // Sorted by name, though "Zeta" is the first row in the file.
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"Alpha", ""}, {"Mid", "F5"}, {"O'Brien \"quoted\"", ""}, {"Zeta", "Ctrl+F2"}};
    EXPECT_EQ(manager->getGroups(), expected);
    const std::vector<wxString> labels = menuLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].BeforeFirst('\t'), "Alpha");
    EXPECT_EQ(labels[3].BeforeFirst('\t'), "Zeta");

    EXPECT_FALSE(manager->toggleGroupByHotKey("Ctrl+F3"));
    EXPECT_TRUE(manager->getOpenGroups().empty());
    // The group opens by its key and its menu item is marked, just as if it had been picked from
    // the menu.
    EXPECT_TRUE(manager->toggleGroupByHotKey("Ctrl+F2"));
    EXPECT_TRUE(manager->isGroupShown("Zeta"));
    EXPECT_TRUE(checked("Zeta"));

    // Opening again builds the menu anew, not twice, and keeps the shown group's mark.
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    EXPECT_EQ(menuLabels().size(), 4u);
    EXPECT_TRUE(checked("Zeta"));
}

TEST_F(GaugeGroupManagerSQLTest, StartupGroupIsTheFirstFlaggedRowOfTheMode)
{
    struct Case
    {
        int mode;
        // Mode 1 skips Zeta, whose online flag is 0, and takes Alpha; mode 2 takes Zeta by its log
        // flag; mode 3 takes Mid, the first with the config flag. Any other mode shows nothing and
        // does not throw, unlike a call without a database.
        const char* shown;
    } cases[] = {{1, "Alpha"}, {2, "Zeta"}, {3, "Mid"}, {0, nullptr}, {4, nullptr}, {-1, nullptr}};
    GroupFiles files(kRows);
    for (const Case& c : cases)
    {
        // Groups stay shown across openDatabase(), so the one from the turn before has to be
        // closed first.
        manager->closeAllGroups();
        ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
        manager->showStartupGroups(c.mode);
        if (!c.shown)
        {
            EXPECT_TRUE(manager->getOpenGroups().empty()) << c.mode;
            continue;
        }
        EXPECT_EQ(manager->getOpenGroups(), std::vector<wxString>{c.shown}) << c.mode;
        EXPECT_TRUE(checked(c.shown)) << c.mode;
    }
    // A mode with no flagged group shows none.
    GroupFiles unflagged({{"Only", "", 0, 0, 0}});
    manager->closeAllGroups();
    ASSERT_TRUE(manager->openDatabase(unflagged.gauges, unflagged.groups));
    manager->showStartupGroups(2);
    EXPECT_TRUE(manager->getOpenGroups().empty());
}

TEST_F(GaugeGroupManagerSQLTest, OlderGroupsFileGainsTheMissingColumnsWithTheirDefaultsAndKeepsItsRows)
{
    // The short schema still has a hot key column; rebuilding the table from id and name drops
    // that as well.
    GroupFiles files({{"Old", "Ctrl+1", 0, 0, 0}, {"Older", "", 0, 0, 0}}, false);
    // Only id and name, as the oldest files have them.
    files.groupsSql("CREATE TABLE g2 AS SELECT id, name FROM groups; DROP TABLE groups; ALTER TABLE g2 RENAME TO "
                    "groups;");
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    EXPECT_EQ(files.groupsSql("SELECT name, dflt_value FROM pragma_table_info('groups') ORDER BY cid;"),
              "id|\nname|\nshort_name|\nhotkey|\nsticked|'0'\ntheme|\nshow_on_startup|'0'\n"
              "show_on_startup_offline_cfg|'0'\nshow_on_startup_online|'0'\nfloated|'1'\n"
              "settofocus_gaugeid|'-1'\n");
    // Rows that were there before take the defaults too: 1 for `floated`, -1 for the focus gauge
    // and 0 for the other flags.
    EXPECT_EQ(files.groupsSql("SELECT id, name, sticked, show_on_startup, show_on_startup_offline_cfg, "
                              "show_on_startup_online, floated, settofocus_gaugeid FROM groups ORDER BY id;"),
              "1|Old|0|0|0|0|1|-1\n2|Older|0|0|0|0|1|-1\n");
    EXPECT_EQ(files.groupsSql("SELECT name, type FROM pragma_table_info('multigauge') ORDER BY cid;"),
              "id|INTEGER\ngauge_id|INTEGER\ntype|VARCHAR(32)\nname|VARCHAR(32)\n");
    EXPECT_NO_THROW(manager->showStartupGroups(1));
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "the added columns default to 0";

    // An empty file gains both tables.
    TempDir empty;
    const wxString blank = empty.file("blank.db");
    // A file of zero length is a valid empty SQLite database, so it is opened and filled, where a
    // text file is refused.
    TempDir::writeText(blank, "");
    ASSERT_TRUE(manager->openDatabase(files.gauges, blank));
    EXPECT_EQ(sqliteShell(empty, blank, "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                        "('groups', 'multigauge') ORDER BY name;"),
              "groups\nmultigauge\n");
    EXPECT_EQ(sqliteShell(empty, blank, "SELECT count(*) FROM pragma_table_info('groups');"), "11\n");
}

TEST_F(GaugeGroupManagerSQLTest, DisplayRatioComesFromTheGaugesFileName)
{
    const struct
    {
        const char* file;
        double ratio;
    } cases[] = {{"gauges-1024x768.db", 1.25}, {"gauges-5x5.db", 1.0}, {"mygauges.db", 1.0}, {"gauges-1280x1024.db", 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A new manager on each turn, since the ratio of the file before would otherwise carry
        // over to one without a size.
        makeManager();
        GroupFiles files(kRows, true, c.file);
        ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
        EXPECT_DOUBLE_EQ(manager->getDisplayRefRatio(), c.ratio);
    }
    // A file without a size keeps the ratio the last sized one gave.
    makeManager();
    GroupFiles sized(kRows, true, "gauges-640x480.db");
    GroupFiles unsized(kRows, true, "mygauges.db");
    ASSERT_TRUE(manager->openDatabase(sized.gauges, sized.groups));
    ASSERT_TRUE(manager->openDatabase(unsized.gauges, unsized.groups));
    EXPECT_DOUBLE_EQ(manager->getDisplayRefRatio(), 2.0);
}

TEST_F(GaugeGroupManagerSQLTest, ShowingNeedsADescriptionTheTablesAndTheGroupsRow)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // Turns the outcome into a string: the error name when showing throws, "none" when it does
    // not. Exceptions of other types pass through and fail the test.
    const auto failure = [&](const wxString& group) {
        try
        {
            manager->showGroup(group, false);
        }
        catch (const GroupManagerException& e)
        {
            return e.getErrorName();
        }
        return wxString("none");
    };

    description.setLoaded(false);
    EXPECT_EQ(failure("O'Brien \"quoted\""), "GGME_DB_NOT_FOUND");
    // The apostrophe and the double quotes of the name arrive as HTML entities, since the message
    // is markup.
    EXPECT_EQ(userLog.countContaining("<b>Unable to show gauge group: O&#39;Brien &quot;quoted&quot;! It has 2 "
                                      "reasons:</b>"),
              1u)
        << "the name is escaped in the HTML";
    description.setLoaded(true);

    // The description is loaded again, so this failure comes from the missing row alone.
    EXPECT_EQ(failure("Nobody"), "GGME_DB_EMPTY_GROUPS_DB");
    EXPECT_FALSE(manager->isGroupShown("Nobody"));
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "a failed show is not left registered";

    // A gauges file without its table opens, but no group can be shown from it.
    files.gaugesSql("DROP TABLE gauges; CREATE TABLE other (id INTEGER);");
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    EXPECT_EQ(failure("Mid"), "GGME_DB_NOT_SUITABLE");
    EXPECT_EQ(userLog.countContaining("db_table_error_1: gauges of " + files.gauges), 1u);
    EXPECT_FALSE(manager->isGroupShown("Mid"));
    EXPECT_TRUE(manager->getOpenGroups().empty());
    // The menu must not claim a group that failed to open.
    EXPECT_FALSE(checked("Mid"));
}

TEST_F(GaugeGroupManagerSQLTest, ThrottledShowsWithinHalfASecondAreRefused)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // The codes used in these tests: 1 for shown, -1 when the group was already open, -4 when the
    // throttle refused the call.
    EXPECT_EQ(manager->showGroup("Alpha", true), 1);
    EXPECT_EQ(manager->showGroup("Mid", true), -4);
    EXPECT_FALSE(manager->isGroupShown("Mid"));
    EXPECT_EQ(manager->showGroup("Mid", false), 1) << "unthrottled it is carried out";
    // Longer than the half second and counted from the last show, so the throttled call for Zeta
    // passes again.
    EventPump::forMs(520);
    EXPECT_EQ(manager->showGroup("Zeta", true), 1);
    // Showing a shown group again closes it.
    EXPECT_EQ(manager->showGroup("Mid", false), -1);
    EXPECT_FALSE(manager->isGroupShown("Mid"));
    EXPECT_EQ(manager->getOpenGroups(), (std::vector<wxString>{"Alpha", "Zeta"}));
}

TEST_F(GaugeGroupManagerSQLTest, HideCloseAndRestoreKeepOrForgetTheOpenGroups)
{
    GroupFiles files({{"A", "", 0, 0, 0}, {"B", "", 0, 0, 0}});
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    EXPECT_EQ(manager->showGroup("A", false), 1);
    EXPECT_EQ(manager->showGroup("B", false), 1);
    const std::vector<wxString> both = {"A", "B"};
    EXPECT_EQ(manager->getOpenGroups(), both);

    // Hiding takes the windows and the menu marks away but leaves the names registered; closing
    // further down forgets the names too.
    manager->hideAllGroups();
    EXPECT_EQ(manager->getOpenGroups(), both) << "the list stays";
    EXPECT_FALSE(manager->isGroupShown("A"));
    EXPECT_FALSE(manager->isGroupShown("B"));
    EXPECT_FALSE(checked("A"));
    // Showing one hidden group does not bring back the others.
    manager->showGroup("B", false);
    EXPECT_TRUE(manager->isGroupShown("B"));
    EXPECT_FALSE(manager->isGroupShown("A"));

    // Works from the kept list: A gets its window back, and B, which is already visible, is not
    // toggled away.
    manager->restoreGroups();
    EXPECT_TRUE(manager->isGroupShown("A"));
    EXPECT_TRUE(manager->isGroupShown("B"));

    manager->closeAllGroups();
    EXPECT_TRUE(manager->getOpenGroups().empty());
    EXPECT_FALSE(manager->isGroupShown("A"));
    manager->restoreGroups();
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "closed groups do not come back";
}

TEST_F(GaugeGroupManagerSQLTest, GroupMenuItemShowsAndClosesItsGroup)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    wxMenuItem* mid = menuItem("Mid");
    ASSERT_NE(mid, nullptr);
    for (bool shown : {true, false, true})
    {
        // The toolkit checks the item before it sends the command.
        mid->Check(shown);
        wxCommandEvent event(wxEVT_MENU, mid->GetId());
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(manager->isGroupShown("Mid"), shown);
        EXPECT_EQ(mid->IsChecked(), shown);
        // Waits past the half second, so the next turn cannot be refused by the throttle.
        EventPump::forMs(520);
    }
}

TEST_F(GaugeGroupManagerSQLTest, FloatingGaugesAreShownOnTheDisplayAndTheirGeometryIsWrittenBack)
{
    // The gauges file was laid out for a screen 640 wide: everything doubles on 1280.
    GroupFiles files({{"Race", "", 0, 0, 0}}, true, "gauges-640x480.db");
    // The rows get the ids 1 to 5. Row 2 is a multi-gauge entry and row 5 belongs to group 2, so
    // rows 1, 3 and 4 get a widget, in this order.
    files.addGauge(1, "rpm", "Digital", 10, 20, 50, 40);
    files.addGauge(1, "MULTIGAUGE", "Digital", 0, 0, 50, 40);
    files.addGauge(1, "map", "QuorGauge", 700, 30, 100, 0);
    files.addGauge(1, "rpm", "Digital", -200, -10, 60, 0);
    files.addGauge(2, "rpm", "Digital", 0, 0, 10, 10);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // Rows 1 and 4 both name "rpm". An unknown symbol is reported, but the widget is still built.
    EXPECT_EQ(userLog.countContaining("symbol_not_found_1: rpm"), 2u) << "the description knows no symbol";
    ASSERT_EQ(gauges.records.size(), 3u) << "no widget for a multi-gauge row or another group's row";
    const std::vector<GaugeCarrierFrame*> shown = frames("Race");
    ASSERT_EQ(shown.size(), 3u);
    const struct
    {
        wxRect frame;
        int type;
    } expected[] = {
        {{20, 40, 100, 80}, 1},
        // Past the display's right edge: moved back by its width; a height of 0 is the width.
        {{1280 - 200, 60, 200, 200}, 0},
        // Wholly left of and above the display: at its edges (the height is still 0 then).
        {{0, 0, 120, 120}, 1},
    };
    for (size_t i = 0; i < shown.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->GetRect(), expected[i].frame);
        EXPECT_TRUE(shown[i]->IsShown());
        EXPECT_TRUE(shown[i]->isGroupStored());
        EXPECT_EQ(gauges.records[i].type, expected[i].type);
        // The frame carries the position on the screen, so the widget sits at the origin inside
        // it.
        EXPECT_EQ(wxPoint(gauges.records[i].x, gauges.records[i].y), wxPoint(0, 0));
        EXPECT_EQ(gauges.records[i].groupName, "Race");
        // The rows were added without a descriptor, and the record gets this default.
        EXPECT_EQ(gauges.records[i].descriptor, "defaultdesc");
    }

    // Row 1: 101, 61, 81, 41 halve to 50, 30, 40, 20 once the fraction is cut. Row 3, the needle
    // gauge: (200 + 4) / 2 = 102 for both sides, and the height of 180 is ignored. Row 4 was not
    // moved by the test but is stored at its corrected place.
    shown[0]->SetSize(wxRect(101, 61, 81, 41));
    shown[1]->SetSize(wxRect(300, 100, 200, 180));
    ASSERT_TRUE(manager->saveGroup("Race"));
    // Halved and cut toward zero; a needle gauge's frame is stored square, 4 wider.
    EXPECT_EQ(files.gaugesSql("SELECT id, x, y, width, height FROM gauges ORDER BY id;"),
              "1|50|30|40|20\n2|0|0|50|40\n3|150|50|102|102\n4|0|0|60|60\n5|0|0|10|10\n");
    EXPECT_FALSE(manager->saveGroup("Elsewhere")) << "a group that is not shown";

    // Hiding writes the layout first; the frames go.
    shown[2]->SetSize(wxRect(40, 40, 60, 60));
    // Hiding stores the frame first, 40 / 2 = 20 and 60 / 2 = 30, and destroys it after that; the
    // other way round there would be no geometry left to read.
    EXPECT_EQ(manager->hideGroup("Race", true), 1);
    EXPECT_EQ(files.gaugesSql("SELECT x, y, width, height FROM gauges WHERE id = 4;"), "20|20|30|30\n");
    EXPECT_TRUE(frames("Race").empty());
}

TEST_F(GaugeGroupManagerSQLTest, FocusGoesToTheStoredGaugeOrTheFirstOne)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    files.addGauge(1, "map", "Digital", 60, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    const struct
    {
        const char* stored;
        size_t focused;
    } cases[] = {{"-1", 0}, {"2", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        files.groupsSql(std::string("UPDATE groups SET settofocus_gaugeid = ") + c.stored + ";");
        // The stored value is read when the group is shown, so it has to be closed and shown again
        // after the update.
        manager->closeAllGroups();
        ASSERT_EQ(manager->showGroup("Race", false), 1);
        const std::vector<GaugeCarrierFrame*> shown = frames("Race");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(manager->getFocusWidgetId(), shown[c.focused]->getActiveWidget()->GetId());
    }
    // The second argument is the row id that goes to the file, the third the window id that is
    // remembered for this run. With an unknown group neither takes effect.
    manager->setFocusGauge("Race", 1, 4321);
    EXPECT_EQ(files.groupsSql("SELECT settofocus_gaugeid FROM groups;"), "1\n");
    EXPECT_EQ(manager->getFocusWidgetId(), 4321);
    manager->setFocusGauge("Nobody", 2, 99);
    EXPECT_EQ(manager->getFocusWidgetId(), 4321) << "no row changed";
}

TEST_F(GaugeGroupManagerSQLTest, GroupSettingsAndQueriesBindTheirValues)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    manager->setSticked("O'Brien \"quoted\"", true);
    EXPECT_TRUE(manager->isSticked("O'Brien \"quoted\""));
    EXPECT_FALSE(manager->isSticked("Mid"));
    EXPECT_FALSE(manager->isSticked("Nobody"));
    EXPECT_EQ(manager->getHotKey("Zeta"), "Ctrl+F2");
    EXPECT_EQ(manager->getHotKey("Nobody"), "");

    // The column may carry its table's name. The value is bound, while a column name cannot be
    // bound in SQL and therefore has to be checked before it enters the query.
    const GaugeGroupDesc mid = manager->getGroupWhere("groups.name", wxString("Mid"));
    EXPECT_EQ(mid.getName(), "Mid");
    EXPECT_EQ(mid.getHotkey(), "F5");
    EXPECT_EQ(manager->getGroupById(mid.getId()).getName(), "Mid");
    EXPECT_TRUE(manager->getGroupById(99).properties.empty());
    // Among them is "gauges.name", a real column but of another table: it throws like an invented
    // one. The row count below shows that no piece of the text ran as a statement.
    for (const char* column : {"nosuch", "name = name OR 1", "gauges.name", "id; DROP TABLE groups"})
        EXPECT_THROW(manager->getGroupWhere(column, wxString("Mid")), wxSQLite3Exception) << column;
    EXPECT_EQ(files.groupsSql("SELECT count(*) FROM groups;"), "4\n");

    // Floating by the setting, or by the group's own flag.
    files.groupsSql("UPDATE groups SET floated = 0 WHERE name = 'Mid';");
    EXPECT_EQ(GaugeGroupManager::getFloatBehaviour(), 0) << "not set";
    // An unset setting counts as 0, which floats a group even when its own flag is 0.
    EXPECT_TRUE(manager->isFloated("Mid"));
    const struct
    {
        long setting;
        bool floated;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        SettingsDir::settings()->write("/environment/gauge_groups_float_behav", c.setting);
        EXPECT_EQ(manager->isFloated("Mid"), c.floated);
    }
    // Read with the setting still at 2 from the last turn of the loop, so the flag decides.
    EXPECT_TRUE(manager->isFloated("Zeta")) << "its own flag, 1 by default";
    EXPECT_FALSE(manager->isFloated("Nobody"));
}

TEST_F(GaugeGroupManagerSQLTest, GaugeSymbolsThemesAndDescriptorsGoToTheirRows)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // The opening gave the groups table its theme column.
    files.groupsSql("UPDATE groups SET theme = 'Dark';");
    // The apostrophe checks that the text is bound to the statement and not pasted into it.
    manager->setGaugeSymbol(1, "map's");
    manager->setGaugeDescriptor(1, "pressure");
    manager->updateGaugeTheme(1, "Gold");
    EXPECT_EQ(files.gaugesSql("SELECT name, descriptor, theme FROM gauges;"), "map's|pressure|Gold\n");
    // Equal to the theme of the group, so the row is emptied and does not keep a copy of its own.
    manager->updateGaugeTheme(1, "Dark");
    EXPECT_EQ(files.gaugesSql("SELECT theme FROM gauges;"), "\n") << "the group's own theme is stored as none";
    // Writes the same column as setGaugeSymbol().
    manager->SaveSymbol(1, "tps");
    EXPECT_EQ(files.gaugesSql("SELECT name FROM gauges;"), "tps\n");
    // A gauge that is not stored has no row.
    manager->setGaugeSymbol(-1, "lost");
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges WHERE name = 'lost';"), "0\n");
}

TEST_F(GaugeGroupManagerSQLTest, TheManagerWritesTheLayoutOfShownGroupsWhenItGoes)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 10, 10, 50, 40);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    frames("Race").front()->SetSize(wxRect(70, 80, 90, 30));
    // The destructor is what saves here: the test calls neither saveGroup() nor hideGroup(). The
    // ratio is 1, so the frame's numbers arrive unchanged.
    manager.reset();
    EXPECT_EQ(files.gaugesSql("SELECT x, y, width, height FROM gauges;"), "70|80|90|30\n");
}

namespace
{
// The store with a docking main window, groups shown docked by the setting.
class DockedGroupsTest : public GaugeGroupManagerSQLTest
{
protected:
    DockedGroupsTest() : docking(new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(900, 700)))
    {
        docking->Show();
        // The base fixture built the manager on a plain frame, which has no notebook for docked
        // pages; from here on it uses the docking one.
        manager->setMainFrame(docking);
        manager->setToolbarSender(&sender);
        // With 1 the groups are docked, although their own `floated` column has the default 1.
        SettingsDir::settings()->write("/environment/gauge_groups_float_behav", 1L);
    }
    ~DockedGroupsTest() override
    {
        // The sender is a member of this class and is destroyed before the base destructor runs,
        // so the manager is detached from it and dropped here, and the main window goes after the
        // manager.
        manager->setToolbarSender(nullptr);
        manager->closeAllGroups();
        manager.reset();
        docking->Destroy();
        EventPump::forMs(20);
    }
    GaugeCarrierAuiMDIChildFrame* window(const wxString& group)
    {
        // Null when the group has no carrier or floats in frames of its own.
        return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(manager->findGroupCarrier(group));
    }
    // The group window's widgets by their stored row id.
    std::map<int, QuorControlBase*> widgets(const wxString& group)
    {
        // Keyed by row id, so a test can name a gauge by its number in the file. Reading a missing
        // id with [] gives a null pointer.
        std::map<int, QuorControlBase*> found;
        if (GaugeCarrierAuiMDIChildFrame* carrier = window(group))
            for (const auto& entry : carrier->getIDtoControls())
                found[entry.second->getGroupProperties().id] = entry.second;
        return found;
    }
    wxString selectedPage() const
    {
        wxAuiNotebook* notebook = docking->GetNotebook();
        return notebook->GetPageText(static_cast<size_t>(notebook->GetSelection()));
    }

    wxAuiMDIParentFrame* docking;
    RecordingSender sender;
    LogCapture log;
};

// Three groups made with the sqlite3 command; the gauges of "Race" lie at x 100 to 400.
GroupFiles& threeGroups(GroupFiles& files)
{
    // Race gets the rows 1 to 3 and Street row 4; Track stays empty. The top left corner of Race
    // is 100, 40, the smallest x and y of its rows.
    files.gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, theme, group_id) VALUES "
                    "(1, 'rpm', 'Digital', 100, 40, 100, 50, 'Dark', 1),"
                    "(2, 'map', 'QuorGauge', 300, 90, 100, 0, '', 1),"
                    "(3, 'MULTIGAUGE', 'Digital', 150, 60, 20, 20, '', 1),"
                    "(4, 'tps', 'Text', 10, 10, 30, 30, 'Dark', 2);");
    return files;
}
} // namespace

TEST_F(DockedGroupsTest, DockedGroupStartsAtItsOriginAndASecondShowSelectsOrClosesItsPage)
{
    GroupFiles files({{"Race", "F2", 0, 0, 0}, {"Street", "", 0, 0, 0}, {"Track", "", 0, 0, 0}});
    threeGroups(files);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // The file was laid out for this display: gauges-1280x1024.db on 1280.
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    GaugeCarrierAuiMDIChildFrame* race = window("Race");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->getGroupName(), "Race");
    // Docked widgets are placed relative to this origin: row 2 at 300, 90 goes to 300 - 100 = 200
    // and 90 - 40 = 50.
    EXPECT_EQ(race->getVirtualOrigin(), wxPoint(100, 40));
    std::map<int, QuorControlBase*> shown = widgets("Race");
    ASSERT_EQ(shown.size(), 2u) << "no widget for the multi-gauge row";
    // The places of the layout; the page shows them scaled to its size.
    EXPECT_EQ(race->layoutPlaceOf(shown[1]), wxRect(0, 0, 100, 50));
    EXPECT_EQ(race->layoutPlaceOf(shown[2]), wxRect(200, 50, 100, 100)) << "a height of 0 is the width";
    // The toolbar is told about the group: the last message is 16 with its name after a show and
    // 17 after a close.
    EXPECT_EQ(sender.sent.back(), std::make_pair(16, wxString("Race")));
    EXPECT_TRUE(checked("Race"));
    EXPECT_TRUE(log.contains("virtpos = 100,40"));
    EXPECT_TRUE(log.contains("isFloating=0"));

    ASSERT_EQ(manager->showGroup("Street", false), 1);
    EXPECT_EQ(selectedPage(), "Street");
    // Open behind another page: brought forward.
    EXPECT_EQ(manager->showGroup("Race", false), -1);
    EXPECT_EQ(selectedPage(), "Race");
    EXPECT_TRUE(manager->isGroupShown("Race"));
    // Open in the selected page: closed.
    EXPECT_EQ(manager->showGroup("Race", false), -1);
    EXPECT_FALSE(manager->isGroupShown("Race"));
    EXPECT_EQ(sender.sent.back(), std::make_pair(17, wxString("Race")));
    // Its layout was written on the way: the origin comes back.
    EXPECT_EQ(files.gaugesSql("SELECT id, x, y, width, height FROM gauges WHERE group_id = 1 ORDER BY id;"),
              "1|100|40|100|50\n2|300|90|100|100\n3|150|60|20|20\n");
}

TEST_F(DockedGroupsTest, OneGroupModeAndTheOpenGroupLimitCloseGroups)
{
    GroupFiles files({{"Race", "", 0, 0, 0}, {"Street", "", 0, 0, 0}, {"Track", "", 0, 0, 0}});
    threeGroups(files);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));

    // With a limit of two, showing a third group closes the oldest one.
    SettingsDir::settings()->write("/max_open_group", 2L);
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    ASSERT_EQ(manager->showGroup("Track", false), 1);
    EXPECT_FALSE(manager->isGroupShown("Race")) << "the one opened first goes";
    EXPECT_TRUE(manager->isGroupShown("Street"));
    EXPECT_TRUE(manager->isGroupShown("Track"));
    // Put back, so that the limit of two plays no part in the checks of the one-group mode.
    SettingsDir::settings()->write("/max_open_group", 0L);
    manager->closeAllGroups();

    SettingsDir::settings()->write("/environment/gauge_groups_behav", wxString("single"));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    EXPECT_FALSE(manager->isGroupShown("Race")) << "one group at a time";
    // A second show of the current group closes it and leaves no current group behind.
    EXPECT_EQ(manager->showGroup("Street", false), -1) << "the current group closes";
    EXPECT_FALSE(manager->isGroupShown("Street"));
    EXPECT_TRUE(manager->getCurrentGroup().empty());
    // A sticked current group stays.
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // The mark keeps Race open when the next group is shown, even in one-group mode.
    manager->setSticked("Race", true);
    ASSERT_EQ(manager->showGroup("Track", false), 1);
    EXPECT_TRUE(manager->isGroupShown("Race"));
    SettingsDir::settings()->write("/environment/gauge_groups_behav", wxString("multi"));
}

TEST_F(DockedGroupsTest, AddedGaugesAreStoredInReferenceUnitsWithTheirTypesDefaults)
{
    // Laid out for 1024: on 1280 everything is 1.25 times as large.
    GroupFiles files({{"Race", "", 0, 0, 0}}, true, "gauges-1024x768.db");
    files.gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                    "(1, 'rpm', 'Digital', 100, 40, 80, 40, 1);");
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // The rows expected below depend on these defaults of the types, such as the theme "Gold",
    // which the test does not set on its records.
    GaugeSetIO::registerDefaultProperties();
    EXPECT_DOUBLE_EQ(manager->getDisplayRefRatio(), 1.25);
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // The origin is in the units of the file and is not multiplied by 1.25.
    ASSERT_EQ(window("Race")->getVirtualOrigin(), wxPoint(100, 40));

    const struct
    {
        const char* type;
        const char* symbol;
        wxRect place;
        const char* stored;
        const char* widgetSymbol;
    } cases[] = {
        // type, symbol, window place, stored row (name|type|x|y|width|height|descriptor|theme)
        {"Digital", "map", {250, 50, 200, 200}, "map|Digital|300|80|160|160|defaultdesc|Gold", "map"},
        // Cut toward zero on the way to the file.
        {"Digital", "map", {251, 51, 201, 199}, "map|Digital|300|80|160|159|defaultdesc|Gold", "map"},
        // No size: the type's, the height by its side ratio.
        {"QuorGauge", "map", {0, 0, -1, -1}, "map|QuorGauge|100|40|160|160|defaultdesc|Gold", "map"},
        {"Flag", "rpm", {0, 0, -1, -1}, "isRunning|Flag|100|40|160|40|defaultdesc|Gold", "isRunning"},
        {"Differ", "tps", {0, 0, 100, 100}, "tps|Differ|100|40|80|80|1|Gold", "tps"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Emptied so that records[0] is the gauge of this turn.
        gauges.records.clear();
        GaugeProperties properties;
        properties.groupName = "Race";
        properties.type = GaugeSetIO::typeIdFromName(c.type);
        properties.name = c.symbol;
        properties.x = c.place.x;
        properties.y = c.place.y;
        properties.width = c.place.width;
        properties.height = c.place.height;
        manager->createGauge(properties);
        EXPECT_EQ(files.gaugesSql("SELECT name, type, x, y, width, height, descriptor, theme FROM gauges "
                                  "ORDER BY id DESC LIMIT 1;"),
                  std::string(c.stored) + "\n");
        EXPECT_EQ(files.gaugesSql("SELECT group_id FROM gauges ORDER BY id DESC LIMIT 1;"), "1\n");
        ASSERT_EQ(gauges.records.size(), 1u);
        EXPECT_EQ(gauges.records[0].name, c.widgetSymbol);
        EXPECT_EQ(gauges.records[0].x, c.place.x) << "the widget sits where it was asked for";
        // The record already has its row id when the factory gets it, so the row is inserted
        // before the widget is built.
        EXPECT_EQ(std::to_string(gauges.records[0].id) + "\n", files.gaugesSql("SELECT max(id) FROM gauges;"));
    }

    // A gauge of the menu starts from the default record at the click.
    gauges.records.clear();
    // The click at 125, 50 gives 100 + 100 = 200 and 40 + 40 = 80; symbol and size come from the
    // default record.
    manager->addGaugeFromMenu("Race", "Text", wxPoint(125, 50));
    EXPECT_EQ(files.gaugesSql("SELECT name, type, x, y, width, height FROM gauges ORDER BY id DESC LIMIT 1;"),
              "rpm|Text|200|80|160|160\n");
    // No group, no row.
    GaugeProperties nameless;
    nameless.type = 1;
    manager->createGauge(nameless);
    // One row from the start, five from the cases and one from the menu; the record without a
    // group added none.
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges;"), "7\n");

    // The docked group's widgets are written back from their window places; the fitted page
    // keeps a strip of 6 pixels free all round, so the window at 125, 63 stands at 119, 57 of
    // the layout.
    std::map<int, QuorControlBase*> shown = widgets("Race");
    ASSERT_EQ(shown.size(), 7u);
    // 119 / 1.25 = 95.2 gives 95 and 57 / 1.25 = 45.6 gives 46, plus the origin 195 and 86. The
    // height 251 / 1.25 = 200.8 is stored as 201: the docked save rounds to the nearest number,
    // where createGauge() cuts.
    shown[1]->SetSize(wxRect(125, 63, 250, 251));
    ASSERT_TRUE(manager->saveGroup("Race"));
    EXPECT_EQ(files.gaugesSql("SELECT x, y, width, height FROM gauges WHERE id = 1;"), "195|86|200|201\n");
}

TEST_F(DockedGroupsTest, TablesAreStoredAsTablesUnderTheirTableNames)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // A table factory that records what it is asked to build.
    SizedFactory tables;
    // Tables are built by a factory registered under a name of its own, so their records end up
    // here and not in `gauges`.
    factories.registerFactory("TableEditorFactory", &tables);
    const struct
    {
        const char* type;
        const char* stored;
        const char* built;
    } cases[] = {
        {"table3d", "veTableMap|table", "veTableMap"},
        {"table", "veTableTbl|table", "veTableTbl"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        tables.records.clear();
        GaugeProperties properties;
        properties.groupName = "Race";
        properties.type = GaugeSetIO::typeIdFromName(c.type);
        properties.width = 100;
        properties.height = 100;
        manager->createGauge(properties);
        EXPECT_EQ(files.gaugesSql("SELECT name, type FROM gauges ORDER BY id DESC LIMIT 1;"),
                  std::string(c.stored) + "\n");
        ASSERT_EQ(tables.records.size(), 1u);
        EXPECT_EQ(tables.records[0].name, c.built);
        EXPECT_EQ(tables.records[0].type, GaugeSetIO::typeIdFromName(c.type)) << "built as its own type";
    }
    EXPECT_TRUE(manager->saveGroup("Race"));
    // Closed while the local factory still exists, since the registry of factories keeps pointing
    // to it.
    manager->closeAllGroups();
}

TEST_F(DockedGroupsTest, RemovedGaugesLoseTheirRowAndTheirWidget)
{
    GroupFiles files({{"Race", "", 0, 0, 0}, {"Street", "", 0, 0, 0}, {"Track", "", 0, 0, 0}});
    threeGroups(files);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    QuorControlBase* rpm = widgets("Race")[1];
    ASSERT_NE(rpm, nullptr);
    // Names the gauge in both ways: row id 1 for the delete statement and the window id for
    // finding the widget.
    GroupMemberObject object(window("Race"), "Race", "Digital", 1, rpm->GetId());
    manager->removeGauge(&object);
    EXPECT_EQ(files.gaugesSql("SELECT id FROM gauges ORDER BY id;"), "2\n3\n4\n");
    // The widget is hidden and taken out of the carrier's map, but its pointer can still be read
    // here.
    EXPECT_FALSE(rpm->IsShown());
    // Of the two widgets of Race the one of row 2 is left; row 3 had none from the beginning.
    EXPECT_EQ(widgets("Race").size(), 1u);
    EXPECT_TRUE(log.contains("GaugeGroupManagerSql::DoRemoveGauge GaugeProperties"));
    manager->closeAllGroups();

    // A floating gauge goes with its frame.
    SettingsDir::settings()->write("/environment/gauge_groups_float_behav", 0L);
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    std::vector<GaugeCarrierFrame*> shown = frames("Street");
    ASSERT_EQ(shown.size(), 1u);
    manager->DoRemoveGauge(shown[0]);
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges WHERE id = 4;"), "0\n");
    EXPECT_TRUE(log.contains("GaugeGroupManagerSql::DoRemoveGauge GaugeCarrierFrame"));
    // Its frame is no longer written back with the group.
    shown[0]->SetSize(wxRect(5, 5, 40, 40));
    ASSERT_TRUE(manager->saveGroup("Street"));
    // The rows 2 and 3 remain. Saving the group with no gauge left succeeds and does not write the
    // removed row again.
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges;"), "2\n");
}

TEST_F(DockedGroupsTest, GaugeQueriesNameRealColumnsAndRecordsGoInUnchanged)
{
    GroupFiles files({{"Race", "", 0, 0, 0}, {"Street", "", 0, 0, 0}, {"Track", "", 0, 0, 0}});
    threeGroups(files);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    std::map<wxString, std::vector<wxVariantHash>> found;
    // The result maps a group name to its matching rows. Each row is a hash of the gauge's columns
    // together with the group's id and name under "groups_id" and "groups_name".
    ASSERT_TRUE(manager->getGaugesWhere(found, "gauges.theme", wxString("Dark")));
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found["Race"].size(), 1u);
    EXPECT_EQ(found["Street"].size(), 1u);
    EXPECT_EQ(found["Race"][0]["groups_name"].GetString(), "Race");
    EXPECT_EQ(found["Race"][0]["groups_id"].GetLong(), 1);
    EXPECT_EQ(found["Race"][0]["x"].GetLong(), 100);
    EXPECT_EQ(found["Street"][0]["name"].GetString(), "tps");
    EXPECT_EQ(found["Race"][0].count("descriptor"), 0u) << "a missing value is left out";
    // The map is not emptied first: Street had one row from the query before and now holds the
    // same gauge twice.
    ASSERT_TRUE(manager->getGaugesWhere(found, "group_id", 2L));
    EXPECT_EQ(found["Street"].size(), 2u) << "added to what the result held";

    for (const char* column : {"nosuch", "gauges.nosuch", "groups.x", "x = x OR 1", "theme; DROP TABLE gauges"})
    {
        SCOPED_TRACE(column);
        // The copy records the size before the refused query, so a group added by it would show.
        std::map<wxString, std::vector<wxVariantHash>> before = found;
        // Refusal is a return value and a log line here, where getGroupWhere() throws for a bad
        // column.
        EXPECT_FALSE(manager->getGaugesWhere(found, column, wxString("Dark")));
        EXPECT_EQ(found.size(), before.size());
        EXPECT_EQ(found["Street"].size(), 2u) << "the result keeps what it had";
    }
    // One log line for each of the five refused columns.
    EXPECT_EQ(log.countContaining("wrong query:"), 5u);
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges;"), "4\n");

    GaugeProperties record;
    record.groupName = "Track";
    record.type = GaugeSetIO::typeIdFromName("Text");
    record.name = "lambda";
    record.x = 7;
    record.y = -3;
    record.width = 33;
    record.height = 0;
    record.theme = "Dark";
    // Unlike createGauge(), this neither scales nor fills in: y stays -3, the height stays 0 and
    // the descriptor stays empty. The group's name is turned into its id, 3 for Track, and the new
    // row id is written back to the record.
    EXPECT_TRUE(manager->insertGaugeRecord(record));
    EXPECT_EQ(record.id, 5);
    EXPECT_EQ(files.gaugesSql("SELECT name, type, x, y, width, height, descriptor, theme, group_id FROM gauges "
                              "WHERE id = 5;"),
              "lambda|Text|7|-3|33|0||Dark|3\n");
}

TEST_F(DockedGroupsTest, AFailedSaveRollsBackAndLaterWritesAreCommitted)
{
    GroupFiles files({{"Race", "", 0, 0, 0}, {"Street", "", 0, 0, 0}, {"Track", "", 0, 0, 0}});
    threeGroups(files);
    // The second gauge's row refuses every change of its place.
    files.gaugesSql("CREATE TRIGGER refuse BEFORE UPDATE OF x ON gauges WHEN NEW.id = 2 "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    for (auto& entry : widgets("Race"))
        entry.second->Move(entry.second->GetPosition() + wxPoint(8, 8));
    EXPECT_THROW(manager->saveGroup("Race"), wxSQLite3Exception);
    EXPECT_EQ(files.gaugesSql("SELECT x FROM gauges WHERE id = 1;"), "100\n") << "nothing half-written";
    // The next write is not swallowed by a transaction left open.
    manager->setGaugeSymbol(4, "clt");
    EXPECT_EQ(files.gaugesSql("SELECT name FROM gauges WHERE id = 4;"), "clt\n");
    files.gaugesSql("DROP TRIGGER refuse;");
    EXPECT_TRUE(manager->saveGroup("Race"));
    // The widgets kept their moved places through the failure: 100 + 8 = 108.
    EXPECT_EQ(files.gaugesSql("SELECT x FROM gauges WHERE id = 1;"), "108\n");
    manager->closeAllGroups();
}

TEST_F(DockedGroupsTest, OpeningReadsNameTabAndSpacedHotKeyKeepsGroupThemeAndTheLaterNameTakesASharedKey)
{
    GroupFiles files({{"Beta", "Ctrl+Shift+F3", 0, 0, 0}, {"Alpha", "Ctrl+Shift+F3", 0, 0, 0}, {"Gamma", "", 0, 0, 0}});
    // Added to the menu before the opening, which clears the group items; this one is not a group
    // and has to survive that.
    wxMenuItem* theme = manager->getGroupMenu()->Append(wxID_ANY, "Group Theme");
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    std::vector<wxString> names;
    for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
        if (item != theme)
            names.push_back(item->GetItemLabel().BeforeFirst('\t'));
    EXPECT_EQ(names, (std::vector<wxString>{"Alpha", "Beta", "Gamma"}));
    // The toolkit keeps the key text only when it reads it as an accelerator, so the label
    // is checked as it is made.
    EXPECT_EQ(GaugeGroupManagerSQL::groupMenuLabel("Beta", "Ctrl+Shift+F3"), "Beta\tCtrl + Shift + F3");
    EXPECT_EQ(GaugeGroupManagerSQL::groupMenuLabel("Gamma", ""), "Gamma\t");
    EXPECT_NE(manager->getGroupMenu()->FindItem(theme->GetId()), nullptr) << "\"Group Theme\" stays";
    // Read by name: "Beta" comes last and keeps the key.
    EXPECT_TRUE(manager->toggleGroupByHotKey("Ctrl+Shift+F3"));
    EXPECT_TRUE(manager->isGroupShown("Beta"));
    EXPECT_FALSE(manager->isGroupShown("Alpha"));
    manager->closeAllGroups();

    // Emptied so that the two messages below are counted from zero.
    userLog.clear();
    TempDir other;
    const wxString text = other.file("groups.txt");
    TempDir::writeText(text, "not a database");
    // The two refusals have different messages: one for a file that is not there, one for a file
    // that exists but is not a database.
    EXPECT_FALSE(manager->openDatabase(files.gauges, other.file("none.db")));
    EXPECT_EQ(userLog.countContaining("File not found! "), 1u);
    EXPECT_FALSE(manager->openDatabase(files.gauges, text));
    EXPECT_EQ(userLog.countContaining("Wrong database file! It must be *.db or *.s3db"), 1u);
    ASSERT_EQ(manager->getGroupMenu()->GetMenuItemCount(), 1u) << "only \"Group Theme\" is left";
    EXPECT_EQ(manager->getGroupMenu()->FindItemByPosition(0), theme);
}

TEST_F(DockedGroupsTest, AThrottledShowRightAfterAnotherIsRefusedAndAStartupKindShowsOnlyItsFirstGroup)
{
    GroupFiles files({{"Zeta", "", 1, 0, 0}, {"Alpha", "", 1, 0, 0}, {"Mid", "", 0, 0, 0}});
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    // Both Zeta and Alpha have the online flag. Zeta is the earlier row although Alpha comes first
    // by name, so the start-up group follows the file order.
    manager->showStartupGroups(1);
    EXPECT_TRUE(manager->isGroupShown("Zeta")) << "the first row flagged online";
    EXPECT_FALSE(manager->isGroupShown("Alpha"));
    EXPECT_TRUE(checked("Zeta"));

    manager->closeAllGroups();
    // Lets the half second pass, so that the next throttled call is not refused because of the
    // start-up show.
    EventPump::forMs(520);
    ASSERT_EQ(manager->showGroup("Alpha", true), 1);
    // Well within the half second, so the call for Mid is still too early.
    EventPump::forMs(100);
    EXPECT_EQ(manager->showGroup("Mid", true), -4);
    EXPECT_TRUE(log.contains("take it easy!!!"));
    EXPECT_FALSE(manager->isGroupShown("Mid"));
}

namespace
{
// Counts what the live-data manager hands over.
class CountingViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash*) override { ++pushes; }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}
    int pushes = 0;
};
} // namespace

TEST_F(GaugeGroupManagerSQLTest, AShownGroupStartsWithResetPeaksAndTheCurrentRecordShownAgain)
{
    LogHistoryTestSupport::HistoryRig rig;
    CountingViewer viewer;
    rig.rt.registerViewer(&viewer);
    // Asks for "rpm" before the log is loaded, so the viewer side has a symbol in use.
    rig.request({"rpm"});
    TempDir dir;
    const wxString log = dir.file("run.quorlog");
    LogHistoryTestSupport::writeLog(log, LogHistoryTestSupport::evenLog(4, 100));
    ASSERT_TRUE(rig.history.loadFromFile(log));
    rig.history.setCursor(2, false);
    // Replaces the fixture's manager, which was given no history, by one that can show the current
    // record again.
    manager.reset(new GaugeGroupManagerSQL(frame, view, &description, &rig.history));
    manager->setContext(&context);

    GroupFiles files({{"Race", "", 0, 0, 0}, {"Street", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    files.addGauge(2, "map", "Digital", 0, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // Both counters are cleared after the first show, so they measure the second show alone.
    SizedFactory::Control::peakResets() = 0;
    viewer.pushes = 0;
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    // Race and Street have one gauge each. Showing Street resets the one of Race as well, which
    // makes two.
    EXPECT_EQ(SizedFactory::Control::peakResets(), 2) << "the gauges of every shown group";
    EXPECT_EQ(viewer.pushes, 1) << "the current record once more";

    // Without a current record nothing is shown again.
    rig.history.clear();
    manager->closeAllGroups();
    viewer.pushes = 0;
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    EXPECT_EQ(viewer.pushes, 0);
    // The manager points to the local history, and locals die before the fixture's destructor
    // runs. So the groups are closed, the viewer is unregistered and the manager is dropped while
    // the rig still exists.
    manager->closeAllGroups();
    rig.rt.unregisterViewer(&viewer);
    manager.reset();
}

TEST_F(GaugeGroupManagerSQLTest, AGroupWithoutAFocusGaugeLeavesTheFocusWhereItWas)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabase(files.gauges, files.groups));
    manager->setFocusGauge("Race", 1, 777);
    // 0 names no gauge: no row has it.
    files.groupsSql("UPDATE groups SET settofocus_gaugeid = 0;");
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    EXPECT_EQ(manager->getFocusWidgetId(), 777);
    manager->closeAllGroups();
}

TEST(GaugeGroupFloatSetting, AWritableTreeOfItsOwnFollowsTheShippedChoiceUntilTheUserMakesOne)
{
    TempDir program;
    TempDir writable;
    ASSERT_TRUE(wxFileName::Mkdir(program.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(writable.file("config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const struct
    {
        const char* shipped;  // nullptr: no shipped settings file
        const char* own;
        int behaviour;
    } cases[] = {
        {"[environment]\ngauge_groups_float_behav=2\n", "port=COM2\n", 2},
        {"[environment]\ngauge_groups_float_behav=2\n", "[environment]\ngauge_groups_float_behav=1\n", 1},
        {"[environment]\ngauge_groups_float_behav=2\n", "[environment]\ngauge_groups_float_behav=0\n", 0},
        {"port=COM2\n", "port=COM2\n", 0},
        {nullptr, "port=COM2\n", 0},
    };
    // Gives the user's settings a directory apart from the program's, so the two files can differ.
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(program.path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.shipped ? c.shipped : "(none)") + " / " + c.own);
        if (c.shipped)
            TempDir::writeText(program.file("config/k5gui.cfg"), c.shipped);
        else
            wxRemoveFile(program.file("config/k5gui.cfg"));
        TempDir::writeText(writable.file("config/k5gui.cfg"), c.own);
        // Registered settings files are dropped and registered again, so that this turn reads the
        // two files just written.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        EXPECT_EQ(GaugeGroupManager::getFloatBehaviour(), c.behaviour);
    }
    // The registered files and the variable belong to the whole process, so both are cleared for
    // the tests that follow.
    ConfigBase::destroyConfigFiles();
    wxUnsetEnv("QUORDIR_RW");
}
