#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

namespace
{
// A fresh settings folder for the store of each test.
class FileDialogSettingsSQLTest : public ::testing::Test
{
protected:
    FileDialogSettingsSQLTest()
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(root.path());
        wxMkdir(DirHelper::getDir(DirHelper::DIR_CONFIG));
    }
    ~FileDialogSettingsSQLTest() override { FileDialogSettingsSQL::close(); }

    static wxString file() { return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + FileDialogSettingsSQL::kFileName; }
    static void execute(const wxString& sql)
    {
        wxSQLite3Database db;
        db.Open(file());
        db.ExecuteUpdate(sql);
    }
    static std::vector<std::string> columnNames(bool visibleOnly)
    {
        std::vector<std::string> names;
        for (const auto& column : FileDialogSettingsSQL::getColumns(visibleOnly))
            names.push_back(column->name.ToStdString());
        return names;
    }

    TempDir root;
};

const std::vector<std::string> kNine = {"Name",    "Size",    "Type",  "Date Modified", "Firmware Version",
                                        "RPM Max", "MAP Max", "No.of trigger errors", "GPS data"};
}

TEST_F(FileDialogSettingsSQLTest, AMissingFileStartsWithTheNineColumnsAndNoSize)
{
    ASSERT_FALSE(wxFileExists(file()));
    const auto columns = FileDialogSettingsSQL::getColumns(false);
    ASSERT_EQ(columns.size(), 9u);
    const float widths[] = {0.375f, 0.114f, 0.136f, 0.217f, 0.158f, 0.1f, 0.1f, 0.15f, 0.15f};
    for (size_t i = 0; i < columns.size(); ++i)
    {
        EXPECT_EQ(columns[i]->name.ToStdString(), kNine[i]);
        EXPECT_TRUE(columns[i]->visible);
        EXPECT_EQ(columns[i]->order, static_cast<int>(i));
        EXPECT_FLOAT_EQ(columns[i]->relativeWidth, widths[i]);
        EXPECT_EQ(columns[i]->width, -1);
    }
    EXPECT_EQ(FileDialogSettingsSQL::getColumnWidths(), std::vector<int32_t>(9, -1));
    EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(-1, -1));
    uint8_t column = 7;
    bool ascending = false;
    FileDialogSettingsSQL::getDefaultSort(column, ascending);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(ascending);
}

TEST_F(FileDialogSettingsSQLTest, WhatIsWrittenIsReadBack)
{
    FileDialogSettingsSQL::setDialogSize(wxSize(800, 600));
    EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(800, 600));
    FileDialogSettingsSQL::setDefaultSort(3, false);
    uint8_t column = 0;
    bool ascending = true;
    FileDialogSettingsSQL::getDefaultSort(column, ascending);
    EXPECT_EQ(column, 3);
    EXPECT_FALSE(ascending);
    FileDialogSettingsSQL::setColumnWidths({{"Name", 240}, {"GPS data", 60}, {"No such", 5}});
    FileDialogSettingsSQL::setColumnWidths({});
    EXPECT_EQ(FileDialogSettingsSQL::getColumnWidths(), (std::vector<int32_t>{240, -1, -1, -1, -1, -1, -1, -1, 60}));

    // Order -1 leaves the position; a name no row has changes nothing.
    FileDialogSettingsSQL::setColumnVisible("Size", false);
    FileDialogSettingsSQL::setColumnVisible("Type", true, 12);
    FileDialogSettingsSQL::setColumnVisible("No such", false, 0);
    std::vector<std::string> shown = {"Name", "Date Modified", "Firmware Version", "RPM Max", "MAP Max",
                                      "No.of trigger errors", "GPS data", "Type"};
    EXPECT_EQ(columnNames(true), shown);
    EXPECT_EQ(FileDialogSettingsSQL::getColumns(false)[1]->order, 1);
    EXPECT_EQ(FileDialogSettingsSQL::getColumnWidths().size(), 8u);

    execute("UPDATE defaultsort SET defcol = 300");
    FileDialogSettingsSQL::getDefaultSort(column, ascending);
    EXPECT_EQ(column, 44);
}

TEST_F(FileDialogSettingsSQLTest, TheFileHealsItself)
{
    FileDialogSettingsSQL::setDialogSize(wxSize(800, 600));
    // A table of an older program without the pixel widths.
    execute("DROP TABLE columns");
    execute("CREATE TABLE columns (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), visible TINYINT "
            "DEFAULT '1', c_order TINYINT, colwidth DOUBLE)");
    execute("INSERT INTO columns (name, visible, c_order, colwidth) VALUES ('Name', 1, 0, 0.5), ('Own', 1, 1, 0.2)");
    const std::vector<int32_t> widths = FileDialogSettingsSQL::getColumnWidths();
    ASSERT_EQ(widths.size(), 10u);
    EXPECT_EQ(widths[0], 0);
    EXPECT_EQ(widths[1], 0);
    EXPECT_EQ(columnNames(false)[1], "Own");

    // A column deleted by hand comes back last, shown.
    execute("DELETE FROM columns WHERE name = 'GPS data'");
    const auto columns = FileDialogSettingsSQL::getColumns(false);
    EXPECT_EQ(columns.back()->name, "GPS data");
    EXPECT_EQ(columns.back()->order, 8);
    EXPECT_TRUE(columns.back()->visible);

    // The whole file removed under the kept connection.
    ASSERT_TRUE(wxRemoveFile(file()));
    EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(-1, -1));
    FileDialogSettingsSQL::setDialogSize(wxSize(640, 480));
    FileDialogSettingsSQL::close();
    EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(640, 480));
    EXPECT_EQ(columnNames(false), kNine);
}

// A table of an older program whose rows hold a number past their columns: the heal adds the
// name column, the number shows in it, and SQLite's own check then fails the file, which is
// set aside and replaced by an empty one as the store opens it. The tables had been made in the
// old file, so the first read found none and the browser got no columns.
TEST_F(FileDialogSettingsSQLTest, AFileTheHealLeavesUnreadableIsSetAsideAndTheFirstReadGivesEveryColumn)
{
    execute("CREATE TABLE columns (id INTEGER PRIMARY KEY, visible TINYINT, name)");
    execute("INSERT INTO columns (visible, name) VALUES (1, 1)");
    execute("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE columns (id INTEGER PRIMARY "
            "KEY, visible TINYINT)' WHERE name = 'columns';");

    EXPECT_EQ(columnNames(false), kNine);
    wxArrayString kept;
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_CONFIG), &kept,
                       wxString(FileDialogSettingsSQL::kFileName) + "-*.bak");
    EXPECT_EQ(kept.size(), 1u) << "the unreadable file is kept aside";
    FileDialogSettingsSQL::setDialogSize(wxSize(700, 500));
    FileDialogSettingsSQL::close();
    EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(700, 500));
}

// Files whose tables the heal cannot bring to the store's: a column SQLite refuses to add, a
// table it can neither see nor make again. They are set aside and the browser gets every
// column; a file that only spells a column in another case is kept, with its rows.
TEST_F(FileDialogSettingsSQLTest, AFileTheHealCannotMendIsSetAsideOneItCanIsKept)
{
    const struct Case
    {
        const char* name;
        std::vector<const char*> sql;
        bool setAside;
    } cases[] = {
        {"no id column, which ALTER TABLE cannot add as the key",
         {"CREATE TABLE columns (vi INTEGER PRIMARY KEY, name VARCHAR(255), visible TINYINT DEFAULT 1, c_order "
          "TINYINT, colwidth DOUBLE, columnwidth INTEGER)",
          "INSERT INTO columns (name, c_order, columnwidth) VALUES ('Name', 0, 99)"},
         true},
        {"the table listed under a type SQLite's own check does not name",
         {"CREATE TABLE columns (id INTEGER PRIMARY KEY, name VARCHAR(255), visible TINYINT DEFAULT 1, c_order "
          "TINYINT, colwidth DOUBLE, columnwidth INTEGER)",
          "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'tAble' WHERE name = 'columns';"},
         true},
        {"a column spelled in another case",
         {"CREATE TABLE columns (id INTEGER PRIMARY KEY, nAme VARCHAR(255), visible TINYINT DEFAULT 1, c_order "
          "TINYINT, colwidth DOUBLE, columnwidth INTEGER)",
          "INSERT INTO columns (name, c_order, columnwidth) VALUES ('Name', 0, 99)"},
         false},
    };
    for (const Case& c : cases)
    {
        FileDialogSettingsSQL::close();
        wxRemoveFile(file());
        wxArrayString old;
        wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_CONFIG), &old, "*.bak");
        for (const wxString& copy : old)
            wxRemoveFile(copy);
        for (const char* sql : c.sql)
            execute(sql);

        EXPECT_EQ(columnNames(false), kNine) << c.name;
        wxArrayString kept;
        wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_CONFIG), &kept,
                           wxString(FileDialogSettingsSQL::kFileName) + "-*.bak");
        EXPECT_EQ(kept.size(), c.setAside ? 1u : 0u) << c.name;
        const std::vector<int32_t> widths = FileDialogSettingsSQL::getColumnWidths();
        ASSERT_EQ(widths.size(), 9u) << c.name;
        EXPECT_EQ(widths[0], c.setAside ? -1 : 99) << c.name << ": the kept file's row is read";
        FileDialogSettingsSQL::setDialogSize(wxSize(700, 500));
        FileDialogSettingsSQL::close();
        EXPECT_EQ(FileDialogSettingsSQL::getDialogSize(), wxSize(700, 500)) << c.name;
    }
}
