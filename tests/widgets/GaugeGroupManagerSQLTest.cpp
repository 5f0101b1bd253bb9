/*
 * Runs the group manager on real SQLite files in a temporary directory and checks its results, the
 * frames and menu items it makes and the rows it writes. A test builds GroupFiles, opens them
 * through the fixture's manager, shows, hides or saves groups, and then reads the files back with
 * a separate shell helper, so the manager's writing is not judged by its own reading. The fixture
 * sets the display to 1280 by 1024 and supplies a factory that records the gauges requested.
 * Databases have to be opened before a group can be shown. Showing a group that is already shown
 * closes it, so many tests close all groups between cases.
 */
#include "widgets/GaugeGroupManagerSQL.h"

#include "common/GroupManagerException.h"
#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "common/UserLog.h"
#include "config/DisplaySizeProvider.h"
#include "parsers/MTConfigData.h"
#include "widgets/GaugeCarrierFrame.h"
#include "widgets/GaugeProperties.h"
#include "widgets/GaugeSetIO.h"
#include "widgets/QuorControlBase.h"
#include "widgets/WidgetFactoryBase.h"
#include "widgets/WidgetFactoryManager.h"

#include "SqliteShell.h"
#include "support/EventPump.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

namespace
{
// The flags mark a group for the start-up modes: online for mode 1, log for mode 2 and config for
// mode 3. They go to show_on_startup_online, show_on_startup and show_on_startup_offline_cfg.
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
    // With fullSchema false the flags of the rows are dropped, as the table has no columns for
    // them. The gauges file name matters, because the manager takes the screen width of the layout
    // from it; the default name fits the fixture's display and gives a ratio of 1.
    explicit GroupFiles(const std::vector<GroupRow>& rows, bool fullSchema = true,
                        const char* gaugesName = "gauges-1280x1024.db")
    {
        gauges = dir.file(gaugesName);
        groups = dir.file("k5groups.db");
        {
            // The connection ends with its block, and the one to the groups file with the
            // constructor, so neither is open when the manager opens the files.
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
        // The ids are assigned by the database in insertion order starting at 1, and tests use
        // them as group ids in addGauge.
        for (const GroupRow& row : rows)
        {
            wxSQLite3Statement insert =
                fullSchema ? db.PrepareStatement("INSERT INTO groups (name, hotkey, show_on_startup_online, "
                                                 "show_on_startup, show_on_startup_offline_cfg) VALUES (?, ?, ?, ?, ?);")
                           : db.PrepareStatement("INSERT INTO groups (name, hotkey) VALUES (?, ?);");
            insert.Bind(1, wxString::FromUTF8(row.name));
            insert.Bind(2, wxString::FromUTF8(row.hotkey));
            // Parameters 3 to 5 exist in the longer statement alone; binding them to the short one
            // would fail.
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
        wxSQLite3Database db;
        db.Open(gauges);
        // Descriptor and theme are left null. The manager turns the missing descriptor into
        // "defaultdesc" when it shows the gauge.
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
    // The result is text with one line per row and a bar between columns, such as "70|80|90|30",
    // which the tests compare as a whole.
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
    class Control : public QuorControlBase
    {
    public:
        wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
        wxRegion GetBorderRegion() override { return wxRegion(); }
        void onGroupCommand(wxVariantHash&) override {}
        void applyTheme(const WidgetThemeTable*) override {}
        void storeThemeName(const wxString&) override {}
    };
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // Stores a copy of the request as it arrived, so later changes to the properties do not
        // alter the record.
        records.push_back(properties);
        auto* control = new Control;
        // The control becomes a child of the carrier's window and is destroyed with it, so nobody
        // deletes it here.
        control->Create(carrier->m_parentWindow, wxID_ANY, wxPoint(properties.x, properties.y),
                        wxSize(properties.width, properties.height));
        control->getGroupProperties().id = properties.id;
        // The window id is assigned by Create because wxID_ANY was passed, so the control can be
        // entered under it only now.
        carrier->m_widgets[control->GetId()] = control;
        carrier->m_gaugeType = properties.type;
        return control;
    }
    std::vector<GaugeProperties> records;
};

// Makes the registry and the catalogue on first need and leaves both in place for later tests. A
// message whose name is already there keeps its text, so repeated calls from the fixture add
// nothing.
void ensureMessage(const char* name, const char* content)
{
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    // The cast gives null for a missing object as well as for one of another type, and both lead
    // to a new catalogue.
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::getObject("QuorMessageHashClass"));
    // The catalogue lives as long as the program's registry, as the program's does.
    if (catalogue == nullptr)
    {
        catalogue = new QuorMessageHashClass;
        QuorContextHelper::setObject("QuorMessageHashClass", catalogue);
    }
    if (catalogue->find(name) == catalogue->end())
        catalogue->put(new QuorMessage(QuorMessage::MSG_ERROR, name, name, content));
}

class GaugeGroupManagerSQLTest : public ::testing::Test
{
protected:
    GaugeGroupManagerSQLTest() : frame(new wxFrame(nullptr, wxID_ANY, "groups")), view(new wxMenu)
    {
        GaugeSetIO::registerGaugeTypes();
        // The manager fills in the $ fields before logging: "$table of $file" appears in the log
        // as "gauges of" and the path. Tests count these finished texts, so changed wording here
        // breaks them.
        ensureMessage("db_table_error_1", "db_table_error_1: $table of $file ");
        ensureMessage("symbol_not_found_1", "symbol_not_found_1: $symbol ");
        // Makes ratios and edge positions independent of the real screen. The expected numbers
        // below are worked out from 1280.
        DisplaySizeProvider::set([] { return wxSize(1280, 1024); });
        UserLog::setWindow(&userLog, 1);
        // The menu bar takes over the menu and the frame takes over the bar, so view is valid as
        // long as the frame and is not deleted separately.
        auto* bar = new wxMenuBar;
        bar->Append(view, "&View");
        frame->SetMenuBar(bar);
        // Showing a group needs a loaded description. This one is marked loaded but holds no
        // symbols, which is why gauges are reported with symbol_not_found_1.
        description.setLoaded(true);
        factories.registerFactory("QuorWidgetBaseFactory", &gauges);
        factories.publish(&context);
        makeManager();
    }
    ~GaugeGroupManagerSQLTest() override
    {
        // The manager goes first, because its destructor still writes the layout of shown groups
        // and it works on the frame and its menu.
        manager.reset();
        frame->Destroy();
        // Destroy only schedules the deletion of a top-level window; the event loop has to run for
        // it to happen.
        EventPump::forMs(10);
        // The log window and the display size are shared by the whole process, and the window is a
        // member of this fixture, so both are given back before it goes.
        UserLog::clearWindow();
        DisplaySizeProvider::set({});
    }
    void makeManager()
    {
        // Without this first reset the new manager would be built while the old one still lives,
        // and both would work on the same View menu.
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
        // A label may carry the hot key behind a tab, as in "Zeta", tab, "Ctrl+F2". Comparing the
        // part before the tab finds the item with or without a key.
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            if (item->GetItemLabel().BeforeFirst('\t') == name)
                return item;
        return nullptr;
    }
    bool checked(const wxString& name) const
    {
        // A name without an item also reads as unchecked.
        wxMenuItem* item = menuItem(name);
        return item != nullptr && item->IsChecked();
    }
    // The frames of a shown floating group, in the order they were made.
    std::vector<GaugeCarrierFrame*> frames(const wxString& group)
    {
        // Stays empty when the manager has no carriers for the group, and carriers that are not
        // frames are left out.
        std::vector<GaugeCarrierFrame*> found;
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

// The row ids follow this order, Zeta 1 to O'Brien 4, and differ from the order by name. A lookup
// by name order and one by id therefore give different results: in mode 2 Zeta comes first by id,
// but Mid would by name. The quotes in the last name test bound values and HTML escaping.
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
    // SQLite's usual way of opening creates a missing file, so the none.db pairs also show that no
    // empty database is accepted in its place. The other pairs try a text file, an empty path and
    // a directory.
    const std::pair<wxString, wxString> refused[] = {
        {other.file("none.db"), files.groups}, {files.gauges, other.file("none.db")}, {files.gauges, text},
        {wxString(), files.groups},            {files.gauges, other.path()}};
    for (const auto& paths : refused)
    {
        EXPECT_FALSE(manager->openDatabases(paths.first, paths.second)) << paths.first << " " << paths.second;
        EXPECT_FALSE(manager->isDatabaseOpen());
    }
    // Without a database there is no start-up group to look for, in any mode.
    for (int mode : {0, 1, 2, 3})
        EXPECT_THROW(manager->showStartupGroup(mode), GroupManagerException) << mode;
    // Caught by hand because EXPECT_THROW does not give access to the error name.
    try
    {
        manager->showStartupGroup(2);
    }
    catch (const GroupManagerException& e)
    {
        EXPECT_EQ(e.getErrorName(), "GGME_DB_NOT_FOUND");
    }

    // A refused pair after a good one leaves nothing of the previous store: no groups of
    // another device are offered.
    for (const auto& paths : refused)
    {
        // Opened afresh in each round, so that every refused pair has groups, a menu and hot keys
        // to clear away.
        ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
        EXPECT_FALSE(manager->openDatabases(paths.first, paths.second));
        EXPECT_FALSE(manager->isDatabaseOpen());
        EXPECT_TRUE(manager->getGroups().empty());
        EXPECT_TRUE(menuLabels().empty());
        EXPECT_FALSE(manager->toggleGroupByHotKey("F5")) << "nor their hot keys";
        EXPECT_THROW(manager->showStartupGroup(2), GroupManagerException);
    }
}

TEST_F(GaugeGroupManagerSQLTest, GroupsAreReadByNameWithTheirHotKeys)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"Alpha", ""}, {"Mid", "F5"}, {"O'Brien \"quoted\"", ""}, {"Zeta", "Ctrl+F2"}};
    EXPECT_EQ(manager->getGroups(), expected);
    const std::vector<wxString> labels = menuLabels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].BeforeFirst('\t'), "Alpha");
    EXPECT_EQ(labels[3].BeforeFirst('\t'), "Zeta");

    // A key that no group has reports false and opens nothing.
    EXPECT_FALSE(manager->toggleGroupByHotKey("Ctrl+F3"));
    EXPECT_TRUE(manager->getOpenGroups().empty());
    EXPECT_TRUE(manager->toggleGroupByHotKey("Ctrl+F2"));
    EXPECT_TRUE(manager->isGroupShown("Zeta"));
    EXPECT_TRUE(checked("Zeta"));

    // Opening again builds the menu anew, not twice, and keeps the shown group's mark.
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(menuLabels().size(), 4u);
    EXPECT_TRUE(checked("Zeta"));
}

TEST_F(GaugeGroupManagerSQLTest, StartupGroupIsTheFirstFlaggedRowOfTheMode)
{
    // Modes 1 to 3 read one flag each, and the lowest row id wins: in mode 3 Mid (id 3) comes
    // before O'Brien (id 4). Other numbers show nothing and do not throw once the files are open.
    struct Case
    {
        int mode;
        const char* shown;
    } cases[] = {{1, "Alpha"}, {2, "Zeta"}, {3, "Mid"}, {0, nullptr}, {4, nullptr}, {-1, nullptr}};
    GroupFiles files(kRows);
    for (const Case& c : cases)
    {
        // Open groups survive a new opening of the files, so the group of the case before would
        // still be listed.
        manager->closeAllGroups();
        ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
        manager->showStartupGroup(c.mode);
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
    ASSERT_TRUE(manager->openDatabases(unflagged.gauges, unflagged.groups));
    manager->showStartupGroup(2);
    EXPECT_TRUE(manager->getOpenGroups().empty());
}

TEST_F(GaugeGroupManagerSQLTest, OlderGroupsFileGainsTheMissingColumnsWithTheirDefaultsAndKeepsItsRows)
{
    GroupFiles files({{"Old", "Ctrl+1", 0, 0, 0}, {"Older", "", 0, 0, 0}}, false);
    // Only id and name, as the oldest files have them.
    files.groupsSql("CREATE TABLE g2 AS SELECT id, name FROM groups; DROP TABLE groups; ALTER TABLE g2 RENAME TO "
                    "groups;");
    // Opening is what completes the schema: the table enters with two columns and leaves with
    // eleven.
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(files.groupsSql("SELECT name, dflt_value FROM pragma_table_info('groups') ORDER BY cid;"),
              "id|\nname|\nshort_name|\nhotkey|\nsticked|'0'\ntheme|\nshow_on_startup|'0'\n"
              "show_on_startup_offline_cfg|'0'\nshow_on_startup_online|'0'\nfloated|'1'\n"
              "settofocus_gaugeid|'-1'\n");
    // Rows that were there before take the defaults too, so an old group floats (1) and has no
    // gauge chosen for the focus (-1).
    EXPECT_EQ(files.groupsSql("SELECT id, name, sticked, show_on_startup, show_on_startup_offline_cfg, "
                              "show_on_startup_online, floated, settofocus_gaugeid FROM groups ORDER BY id;"),
              "1|Old|0|0|0|0|1|-1\n2|Older|0|0|0|0|1|-1\n");
    EXPECT_EQ(files.groupsSql("SELECT name, type FROM pragma_table_info('multigauge') ORDER BY cid;"),
              "id|INTEGER\ngauge_id|INTEGER\ntype|VARCHAR(32)\nname|VARCHAR(32)\n");
    EXPECT_NO_THROW(manager->showStartupGroup(1));
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "the added columns default to 0";

    // An empty file gains both tables.
    TempDir empty;
    const wxString blank = empty.file("blank.db");
    // A file of length 0 is a valid empty database for SQLite, unlike the text file that is
    // refused in the first test.
    TempDir::writeText(blank, "");
    ASSERT_TRUE(manager->openDatabases(files.gauges, blank));
    // The name filter keeps out tables that SQLite makes for itself, such as the one behind
    // AUTOINCREMENT.
    EXPECT_EQ(sqliteShell(empty, blank, "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                        "('groups', 'multigauge') ORDER BY name;"),
              "groups\nmultigauge\n");
    EXPECT_EQ(sqliteShell(empty, blank, "SELECT count(*) FROM pragma_table_info('groups');"), "11\n");
}

TEST_F(GaugeGroupManagerSQLTest, DisplayRatioComesFromTheGaugesFileName)
{
    // The ratio is the display's width over the width in the name: 1280 / 1024 = 1.25, where the
    // heights would give 1.33. A size of 5x5 is not taken, or the ratio would be 256.
    const struct
    {
        const char* file;
        double ratio;
    } cases[] = {{"gauges-1024x768.db", 1.25}, {"gauges-5x5.db", 1.0}, {"mygauges.db", 1.0}, {"gauges-1280x1024.db", 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A manager carries its ratio over to the next file without a size, so each row needs a
        // new one.
        makeManager();
        GroupFiles files(kRows, true, c.file);
        ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
        EXPECT_DOUBLE_EQ(manager->getDisplayRefRatio(), c.ratio);
    }
    // A file without a size keeps the ratio the last sized one gave.
    makeManager();
    GroupFiles sized(kRows, true, "gauges-640x480.db");
    GroupFiles unsized(kRows, true, "mygauges.db");
    ASSERT_TRUE(manager->openDatabases(sized.gauges, sized.groups));
    ASSERT_TRUE(manager->openDatabases(unsized.gauges, unsized.groups));
    EXPECT_DOUBLE_EQ(manager->getDisplayRefRatio(), 2.0);
}

TEST_F(GaugeGroupManagerSQLTest, ShowingNeedsADescriptionTheTablesAndTheGroupsRow)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    // Gives the name of the error a show ends with, or "none" if it goes through, so a missing
    // exception fails the comparison with a readable text.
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
    EXPECT_EQ(userLog.countContaining("<b>Unable to show gauge group: O&#39;Brien &quot;quoted&quot;! It has 2 "
                                      "reasons:</b>"),
              1u)
        << "the name is escaped in the HTML";
    description.setLoaded(true);

    EXPECT_EQ(failure("Nobody"), "GGME_DB_EMPTY_GROUPS_DB");
    EXPECT_FALSE(manager->isGroupShown("Nobody"));
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "a failed show is not left registered";

    // A gauges file without its table opens, but no group can be shown from it.
    files.gaugesSql("DROP TABLE gauges; CREATE TABLE other (id INTEGER);");
    // The missing table does not stop the opening. It is noticed when a group is shown, with one
    // line in the log and an exception.
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(failure("Mid"), "GGME_DB_NOT_SUITABLE");
    EXPECT_EQ(userLog.countContaining("db_table_error_1: gauges of " + files.gauges), 1u);
    EXPECT_FALSE(manager->isGroupShown("Mid"));
    EXPECT_TRUE(manager->getOpenGroups().empty());
    EXPECT_FALSE(checked("Mid"));
}

TEST_F(GaugeGroupManagerSQLTest, ThrottledShowsWithinHalfASecondAreRefused)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(manager->showGroup("Alpha", true), 1);
    // The throttled show of Alpha has just been carried out, so this one falls within the half
    // second and gets -4.
    EXPECT_EQ(manager->showGroup("Mid", true), -4);
    EXPECT_FALSE(manager->isGroupShown("Mid"));
    EXPECT_EQ(manager->showGroup("Mid", false), 1) << "unthrottled it is carried out";
    // A little over the half second, so that the next throttled show is accepted.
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
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(manager->showGroup("A", false), 1);
    EXPECT_EQ(manager->showGroup("B", false), 1);
    const std::vector<wxString> both = {"A", "B"};
    EXPECT_EQ(manager->getOpenGroups(), both);

    manager->hideAllGroups();
    // Hiding takes the frames away but keeps the names, and restoreGroups works from that list.
    // closeAllGroups empties it, so a later restore finds nothing.
    EXPECT_EQ(manager->getOpenGroups(), both) << "the list stays";
    EXPECT_FALSE(manager->isGroupShown("A"));
    EXPECT_FALSE(manager->isGroupShown("B"));
    EXPECT_FALSE(checked("A"));
    // Showing one hidden group does not bring back the others.
    manager->showGroup("B", false);
    // B was still listed as open, yet the call showed it instead of closing it: the switch goes by
    // what is visible and not by the list.
    EXPECT_TRUE(manager->isGroupShown("B"));
    EXPECT_FALSE(manager->isGroupShown("A"));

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
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    wxMenuItem* mid = menuItem("Mid");
    ASSERT_NE(mid, nullptr);
    for (bool shown : {true, false, true})
    {
        // The toolkit checks the item before it sends the command.
        mid->Check(shown);
        wxCommandEvent event(wxEVT_MENU, mid->GetId());
        // The event is processed before the call returns, so the state can be read on the next
        // line without pumping.
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(manager->isGroupShown("Mid"), shown);
        EXPECT_EQ(mid->IsChecked(), shown);
        // Keeps the next round clear of the half second in which throttled shows are refused.
        EventPump::forMs(520);
    }
}

TEST_F(GaugeGroupManagerSQLTest, FloatingGaugesAreShownOnTheDisplayAndTheirGeometryIsWrittenBack)
{
    // The gauges file was laid out for a screen 640 wide: everything doubles on 1280.
    GroupFiles files({{"Race", "", 0, 0, 0}}, true, "gauges-640x480.db");
    // Doubled, 10, 20, 50, 40 becomes the frame 20, 40, 100, 80. The rows get the ids 1 to 5 in
    // the order of these calls, and the three frames belong to ids 1, 3 and 4.
    files.addGauge(1, "rpm", "Digital", 10, 20, 50, 40);
    files.addGauge(1, "MULTIGAUGE", "Digital", 0, 0, 50, 40);
    // Doubled, x is 1400 and the width 200. That lies beyond 1280, so x becomes 1280 - 200 = 1080.
    files.addGauge(1, "map", "QuorGauge", 700, 30, 100, 0);
    // Doubled, the frame spans x from -400 to -280 and starts at y -20 with height 0, so it is
    // moved to 0, 0. With the final height of 120 already set it would have reached down to y 100.
    files.addGauge(1, "rpm", "Digital", -200, -10, 60, 0);
    files.addGauge(2, "rpm", "Digital", 0, 0, 10, 10);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // Rows 1 and 4 ask for rpm in this group. Row 5 asks for it as well but belongs to group 2 and
    // is not read.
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
        // The position of the record went to the frame, and the widget sits in the frame's corner.
        EXPECT_EQ(wxPoint(gauges.records[i].x, gauges.records[i].y), wxPoint(0, 0));
        EXPECT_EQ(gauges.records[i].groupName, "Race");
        EXPECT_EQ(gauges.records[i].descriptor, "defaultdesc");
    }

    // The odd numbers show the cut when halving: 101, 61, 81, 41 are stored as 50, 30, 40, 20.
    shown[0]->SetSize(wxRect(101, 61, 81, 41));
    // This gauge has type 0 and is stored square from its width: (200 + 4) / 2 = 102 for both
    // sides. The height of 180 is not used.
    shown[1]->SetSize(wxRect(300, 100, 200, 180));
    // Row 4 is saved at 0, 0 although its frame was not touched, so the corrected position
    // replaces the -200, -10 of the file.
    ASSERT_TRUE(manager->saveGroup("Race"));
    // Halved and cut toward zero; a needle gauge's frame is stored square, 4 wider.
    EXPECT_EQ(files.gaugesSql("SELECT id, x, y, width, height FROM gauges ORDER BY id;"),
              "1|50|30|40|20\n2|0|0|50|40\n3|150|50|102|102\n4|0|0|60|60\n5|0|0|10|10\n");
    EXPECT_FALSE(manager->saveGroup("Elsewhere")) << "a group that is not shown";

    // Hiding writes the layout first; the frames go.
    shown[2]->SetSize(wxRect(40, 40, 60, 60));
    EXPECT_EQ(manager->hideGroup("Race", true), 1);
    // Row 4 is of type 1, so its 60 by 60 is simply halved to 30 by 30, without the extra 4.
    EXPECT_EQ(files.gaugesSql("SELECT x, y, width, height FROM gauges WHERE id = 4;"), "20|20|30|30\n");
    EXPECT_TRUE(frames("Race").empty());
}

TEST_F(GaugeGroupManagerSQLTest, FocusGoesToTheStoredGaugeOrTheFirstOne)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    files.addGauge(1, "map", "Digital", 60, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    // The stored value is a gauge's row id: -1 matches no gauge and gives the first one, and 2
    // gives the second.
    const struct
    {
        const char* stored;
        size_t focused;
    } cases[] = {{"-1", 0}, {"2", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Written past the manager while it has the file open. The next show must pick the value
        // up without a new opening.
        files.groupsSql(std::string("UPDATE groups SET settofocus_gaugeid = ") + c.stored + ";");
        // Needed before the second case, where the show would otherwise close the group.
        manager->closeAllGroups();
        ASSERT_EQ(manager->showGroup("Race", false), 1);
        const std::vector<GaugeCarrierFrame*> shown = frames("Race");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(manager->getFocusWidgetId(), shown[c.focused]->getActiveWidget()->GetId());
    }
    // The row id 1 goes to the file, while the window id 4321 is remembered in the manager only.
    manager->setFocusGauge("Race", 1, 4321);
    EXPECT_EQ(files.groupsSql("SELECT settofocus_gaugeid FROM groups;"), "1\n");
    EXPECT_EQ(manager->getFocusWidgetId(), 4321);
    manager->setFocusGauge("Nobody", 2, 99);
    EXPECT_EQ(manager->getFocusWidgetId(), 4321) << "no row changed";
}

TEST_F(GaugeGroupManagerSQLTest, GroupSettingsAndQueriesBindTheirValues)
{
    GroupFiles files(kRows);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    // The name holds both kinds of quotes, so it would break a statement that was put together
    // from text.
    manager->setSticked("O'Brien \"quoted\"", true);
    EXPECT_TRUE(manager->isSticked("O'Brien \"quoted\""));
    EXPECT_FALSE(manager->isSticked("Mid"));
    EXPECT_FALSE(manager->isSticked("Nobody"));
    EXPECT_EQ(manager->getHotKey("Zeta"), "Ctrl+F2");
    EXPECT_EQ(manager->getHotKey("Nobody"), "");

    // The column becomes part of the statement, as a name cannot be bound like a value. A column
    // may be written with the groups table in front, but not with another table.
    const GaugeGroupDesc mid = manager->getGroupWhere("groups.name", wxString("Mid"));
    EXPECT_EQ(mid.getName(), "Mid");
    EXPECT_EQ(mid.getHotkey(), "F5");
    EXPECT_EQ(manager->getGroupById(mid.getId()).getName(), "Mid");
    EXPECT_TRUE(manager->getGroupById(99).properties.empty());
    for (const char* column : {"nosuch", "name = name OR 1", "gauges.name", "id; DROP TABLE groups"})
        EXPECT_THROW(manager->getGroupWhere(column, wxString("Mid")), wxSQLite3Exception) << column;
    // All four rows are still there, so the DROP TABLE text was not carried out.
    EXPECT_EQ(files.groupsSql("SELECT count(*) FROM groups;"), "4\n");

    // Floating by the setting, or by the group's own flag.
    files.groupsSql("UPDATE groups SET floated = 0 WHERE name = 'Mid';");
    EXPECT_EQ(GaugeGroupManager::getFloatBehaviour(), 0) << "not set";
    EXPECT_TRUE(manager->isFloated("Mid"));
    // Setting 0 floats groups whatever their flag says. With 1 or 2 the group's own flag decides,
    // and Mid's was just set to 0.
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
    // The setting is still 2 from the last case, so the flag decides here.
    EXPECT_TRUE(manager->isFloated("Zeta")) << "its own flag, 1 by default";
    EXPECT_FALSE(manager->isFloated("Nobody"));
}

TEST_F(GaugeGroupManagerSQLTest, GaugeSymbolsThemesAndDescriptorsGoToTheirRows)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 0, 0, 50, 40);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    // The opening gave the groups table its theme column.
    files.groupsSql("UPDATE groups SET theme = 'Dark';");
    // The apostrophe must reach the row unchanged, which shows that the symbol is bound and not
    // pasted into the statement.
    manager->setGaugeSymbol(1, "map's");
    manager->setGaugeDescriptor(1, "pressure");
    manager->updateGaugeTheme(1, "Gold");
    EXPECT_EQ(files.gaugesSql("SELECT name, descriptor, theme FROM gauges;"), "map's|pressure|Gold\n");
    manager->updateGaugeTheme(1, "Dark");
    // The group's theme was set to Dark above. The shell prints an empty or null value as an empty
    // line.
    EXPECT_EQ(files.gaugesSql("SELECT theme FROM gauges;"), "\n") << "the group's own theme is stored as none";
    // Writes the same name column as setGaugeSymbol.
    manager->saveSymbolName(1, "tps");
    EXPECT_EQ(files.gaugesSql("SELECT name FROM gauges;"), "tps\n");
    // A gauge that is not stored has no row.
    manager->setGaugeSymbol(-1, "lost");
    EXPECT_EQ(files.gaugesSql("SELECT count(*) FROM gauges WHERE name = 'lost';"), "0\n");
}

TEST_F(GaugeGroupManagerSQLTest, TheManagerWritesTheLayoutOfShownGroupsWhenItGoes)
{
    GroupFiles files({{"Race", "", 0, 0, 0}});
    files.addGauge(1, "rpm", "Digital", 10, 10, 50, 40);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    ASSERT_EQ(manager->showGroup("Race", false), 1);
    // The gauges file is named for 1280, so the ratio is 1 and the numbers are stored as they are.
    // The gauge is of type 1 and keeps its own height.
    frames("Race").front()->SetSize(wxRect(70, 80, 90, 30));
    // Destroying the manager is the step under test. It happens while the files still exist, and
    // the fixture's own reset later finds nothing to delete.
    manager.reset();
    EXPECT_EQ(files.gaugesSql("SELECT x, y, width, height FROM gauges;"), "70|80|90|30\n");
}
