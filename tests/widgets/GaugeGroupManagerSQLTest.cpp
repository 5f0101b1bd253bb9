#include "widgets/GaugeGroupManagerSQL.h"

#include "common/GroupManagerException.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

namespace
{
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
    explicit GroupFiles(const std::vector<GroupRow>& rows, bool fullSchema = true)
    {
        gauges = dir.file("gauges-1280x1024.db");
        groups = dir.file("k5groups.db");
        {
            wxSQLite3Database db;
            db.Open(gauges);
            db.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, group_id INTEGER, name VARCHAR(64));");
        }
        wxSQLite3Database db;
        db.Open(groups);
        if (fullSchema)
            db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey "
                             "VARCHAR(16), show_on_startup INTEGER(1) DEFAULT '0', show_on_startup_offline_cfg "
                             "INTEGER(1) DEFAULT '0', show_on_startup_online INTEGER(1) DEFAULT '0');");
        else
            // A file of an older program: the start-up columns come with the schema check.
            db.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey "
                             "VARCHAR(16));");
        for (const GroupRow& row : rows)
        {
            wxSQLite3Statement insert =
                fullSchema ? db.PrepareStatement("INSERT INTO groups (name, hotkey, show_on_startup_online, "
                                                 "show_on_startup, show_on_startup_offline_cfg) VALUES (?, ?, ?, ?, ?);")
                           : db.PrepareStatement("INSERT INTO groups (name, hotkey) VALUES (?, ?);");
            insert.Bind(1, wxString::FromUTF8(row.name));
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

    TempDir dir;
    wxString gauges;
    wxString groups;
};

class GaugeGroupManagerSQLTest : public ::testing::Test
{
protected:
    GaugeGroupManagerSQLTest() : frame(new wxFrame(nullptr, wxID_ANY, "groups")), view(new wxMenu)
    {
        auto* bar = new wxMenuBar;
        bar->Append(view, "&View");
        frame->SetMenuBar(bar);
        manager.reset(new GaugeGroupManagerSQL(frame, view, nullptr, nullptr));
    }
    ~GaugeGroupManagerSQLTest() override
    {
        manager.reset();
        frame->Destroy();
    }
    std::vector<wxString> menuLabels() const
    {
        std::vector<wxString> labels;
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            labels.push_back(item->GetItemLabel());
        return labels;
    }
    bool checked(const wxString& name) const
    {
        for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
            if (item->GetItemLabelText() == name)
                return item->IsChecked();
        return false;
    }

    wxFrame* frame;
    wxMenu* view;
    std::unique_ptr<GaugeGroupManagerSQL> manager;
};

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
        ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
        EXPECT_FALSE(manager->openDatabases(paths.first, paths.second));
        EXPECT_FALSE(manager->isDatabaseOpen());
        EXPECT_TRUE(manager->getGroups().empty());
        EXPECT_TRUE(menuLabels().empty());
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

    // Opening again builds the menu anew, not twice.
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_EQ(menuLabels().size(), 4u);
}

TEST_F(GaugeGroupManagerSQLTest, StartupGroupIsTheFirstFlaggedRowOfTheMode)
{
    struct Case
    {
        int mode;
        const char* shown;
    } cases[] = {{1, "Alpha"}, {2, "Zeta"}, {3, "Mid"}, {0, nullptr}, {4, nullptr}, {-1, nullptr}};
    GroupFiles files(kRows);
    for (const Case& c : cases)
    {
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

TEST_F(GaugeGroupManagerSQLTest, OlderGroupsFileGetsTheStartupColumns)
{
    GroupFiles files({{"Old", "", 0, 0, 0}}, false);
    ASSERT_TRUE(manager->openDatabases(files.gauges, files.groups));
    EXPECT_NO_THROW(manager->showStartupGroup(1));
    EXPECT_TRUE(manager->getOpenGroups().empty()) << "the added columns default to 0";
}

TEST_F(GaugeGroupManagerSQLTest, HideCloseAndRestoreKeepOrForgetTheOpenGroups)
{
    EXPECT_EQ(manager->showGroup("A"), 1);
    EXPECT_EQ(manager->showGroup("B"), 1);
    EXPECT_EQ(manager->showGroup("A"), -1) << "open already";
    const std::vector<wxString> both = {"A", "B"};
    EXPECT_EQ(manager->getOpenGroups(), both);

    manager->hideAllGroups();
    EXPECT_EQ(manager->getOpenGroups(), both) << "the list stays";
    EXPECT_FALSE(manager->isGroupShown("A"));
    EXPECT_FALSE(manager->isGroupShown("B"));
    // Showing one hidden group does not bring back the others.
    manager->showGroup("B");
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
    wxMenuItem* mid = nullptr;
    for (wxMenuItem* item : manager->getGroupMenu()->GetMenuItems())
        if (item->GetItemLabelText() == "Mid")
            mid = item;
    ASSERT_NE(mid, nullptr);
    for (bool shown : {true, false, true})
    {
        wxCommandEvent event(wxEVT_MENU, mid->GetId());
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(manager->isGroupShown("Mid"), shown);
        EXPECT_EQ(mid->IsChecked(), shown);
    }
}
