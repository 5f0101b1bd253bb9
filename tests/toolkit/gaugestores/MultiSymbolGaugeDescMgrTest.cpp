/*
 * Runs the gauge profile stores against real SQLite files in a temporary folder, with sqliteShell
 * preparing and inspecting the files independently of the stores. The fixture covers the two
 * configured stores that GaugeDescManager builds, and the last two tests cover
 * DiffGaugeDescManager, which reads the same kind of file. A successful load replaces the profiles
 * and the file name together, while a failed one leaves both as they were. The two kinds of store
 * report failures in opposite ways: for a file that cannot be opened the configured ones return
 * false and DiffGaugeDescManager throws, and for unreadable rows it is the reverse.
 */
#include "toolkit/gaugestores/DiffGaugeDescManager.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SetAsideCopies.h"
#include "support/TempDir.h"

#include "foundation/common/UserLog.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Names come back in the order the profile holds its symbols, so comparisons also check the order.
// Each symbol must have a "symbol_name" entry, since the result of find is used without a test for
// end.
std::vector<wxString> symbolNames(const MultiSymbolGaugeDesc& profile)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < profile.symbols.GetCount(); ++i)
        names.push_back(profile.symbols[i].find("symbol_name")->second.GetString());
    return names;
}

// Both configured stores as the descriptor manager builds them.
class ProfileStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recording window goes in before the stores are built, and TearDown takes it out
        // again while m_log still exists.
        UserLog::setWindow(&m_log, UserLog::kDefaultLevel);
        m_manager.createColumnsGaugeStore();
        m_manager.createDiffGaugeStore();
    }
    void TearDown() override { UserLog::clearWindow(); }

    // Both accessors dereference what the manager returns, so they depend on SetUp having created
    // the two stores.
    MultiSymbolGaugeDescMgr& columns() { return *m_manager.getColsGaugeDescMgr(); }
    MultiSymbolGaugeDescMgr& differential() { return *m_manager.getDiffGaugeDescMgr(); }

    // Two profiles, their rows out of id order, and a row of no profile.
    wxString twoProfiles(const wxString& name)
    {
        // Profile 3 gets symbols 20, 4 and 11 in that order, which a load should give back as 4,
        // 11, 20. Symbol 5 points to profile 99, which does not exist, and profile 8 has no
        // symbols and NULL limits.
        const wxString file = m_dir.file(name);
        sqliteShell(m_dir, file,
                    "create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), min_value FLOAT,"
                    " max_value FLOAT);"
                    "create table symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, profile_id INTEGER, symbol_name"
                    " VARCHAR(64), custom_symbol_title VARCHAR(64), color VARCHAR(32));"
                    "insert into profiles values (3, 'Boost', 0.5, 2.5), (8, 'Empty', NULL, NULL);"
                    "insert into symbols values (20, 3, 'map', 'Manifold', '#FF0000'), (4, 3, 'boost', NULL, NULL),"
                    " (11, 3, 'target', 'Target', NULL), (5, 99, 'orphan', NULL, NULL);");
        return file;
    }

    TempDir m_dir;
    RecordingUserLogWindow m_log;
    GaugeDescManager m_manager;
};
} // namespace

TEST_F(ProfileStoreTest, AMissingFileIsCreatedWithBothTablesAndNoProfiles)
{
    const wxString file = m_dir.file("cols.db");
    ASSERT_TRUE(columns().LoadFromFile(file, "/devices/k5/colsGaugeFile"));
    EXPECT_EQ(columns().fileName, file);
    EXPECT_TRUE(columns().descriptors.empty());
    // The shell prints one row per line with the fields joined by a bar, so the expected text
    // fixes the names, the types and the order of the columns.
    EXPECT_EQ(sqliteShell(m_dir, file, "select name, type from pragma_table_info('profiles');"),
              "id|INTEGER\nname|VARCHAR(64)\nmin_value|FLOAT\nmax_value|FLOAT\n");
    EXPECT_EQ(sqliteShell(m_dir, file, "select name, type from pragma_table_info('symbols');"),
              "id|INTEGER\nprofile_id|INTEGER\nsymbol_name|VARCHAR(64)\ncustom_symbol_title|VARCHAR(64)\n"
              "color|VARCHAR(32)\n");
    EXPECT_EQ(sqliteShell(m_dir, file, "select count(*) from profiles; select count(*) from symbols;"), "0\n0\n");

    // An unknown id yields the address of the default profile and never null. Only hasDescriptor
    // tells a caller whether the id was really loaded.
    for (int id : {0, 1, 42})
    {
        EXPECT_EQ(columns().getDescriptor(id), &columns().defaultDescriptor);
        EXPECT_FALSE(columns().hasDescriptor(id));
    }
    // The spelling is the name the code really uses and is compared as it stands, so changing it
    // in the stores breaks these tests.
    EXPECT_EQ(columns().getDescriptor(0)->getName(), "dafault");
    EXPECT_EQ(symbolNames(*columns().getDescriptor(7)), (std::vector<wxString>{"rpm", "throttle"}));
}

TEST_F(ProfileStoreTest, TheDefaultProfilesOfTheTwoStores)
{
    const wxVariant fallback(12.5);
    // The default profile of the columns store has no limits at all, so getValue hands back
    // whatever fallback the caller gave, 12.5 here and a null variant on the next line.
    EXPECT_DOUBLE_EQ(columns().getDescriptor(1)->getValue("min_value", fallback).GetDouble(), 12.5);
    EXPECT_TRUE(columns().getDescriptor(1)->getValue("max_value", wxVariant()).IsNull());

    MultiSymbolGaugeDesc* diff = differential().getDescriptorByName("none");
    EXPECT_EQ(diff->getId(), 0);
    EXPECT_EQ(diff->getName(), "dafault");
    EXPECT_DOUBLE_EQ(diff->getValue("min_value", fallback).GetDouble(), 0.7);
    EXPECT_DOUBLE_EQ(diff->getValue("max_value", fallback).GetDouble(), 1.3);
    EXPECT_EQ(symbolNames(*diff), (std::vector<wxString>{"lambdatarget", "lambda"}));
    const wxVariantHash& row = diff->symbols[0];
    // Default rows hold just id, profile_id and symbol_name. Code that reads a colour or a title
    // from them has to cope with the key being absent, unlike in loaded rows, where it is present
    // with a null value.
    EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(row.find("id")->second.GetLong(), 0);
    EXPECT_EQ(row.find("profile_id")->second.GetLong(), 0);
}

TEST_F(ProfileStoreTest, ProfilesLoadWithTheirRowsInIdOrderAndNamesMatchExactly)
{
    ASSERT_TRUE(differential().LoadFromFile(twoProfiles("diff.db"), wxString()));
    ASSERT_EQ(differential().descriptors.size(), 2u);
    MultiSymbolGaugeDesc* boost = differential().getDescriptor(3);
    EXPECT_EQ(boost->getName(), "Boost");
    EXPECT_DOUBLE_EQ(boost->getValue("max_value", wxVariant()).GetDouble(), 2.5);
    // Ordered by id the rows are 4, 11 and 20, hence boost, target, map, although 20 was inserted
    // first.
    EXPECT_EQ(symbolNames(*boost), (std::vector<wxString>{"boost", "target", "map"}));
    EXPECT_TRUE(boost->getSymbol(4).find("custom_symbol_title")->second.IsNull());
    EXPECT_EQ(boost->getSymbol(20).find("color")->second.GetString(), "#FF0000");
    // The orphan row belongs to profile 99, so asking profile 3 for it gives an empty hash.
    EXPECT_TRUE(boost->getSymbol(5).empty());
    EXPECT_TRUE(differential().getDescriptor(8)->symbols.IsEmpty());
    // A NULL column is stored as a null value under its key. The fallback 1.0 stands in only for a
    // missing key, so the result is null.
    EXPECT_TRUE(differential().getDescriptor(8)->getValue("min_value", wxVariant(1.0)).IsNull());

    EXPECT_EQ(differential().getDescriptorByName("Boost"), boost);
    EXPECT_TRUE(differential().hasDescriptorByName("Boost"));
    // Names are compared whole and with case. "boost" falls back to the default profile, and the
    // prefix "Boos" is not found either.
    EXPECT_EQ(differential().getDescriptorByName("boost"), &differential().defaultDescriptor);
    EXPECT_FALSE(differential().hasDescriptorByName("Boos"));
    // Asking for the default by its own name returns it, but only because every unknown name does.
    // It is not in the map, so the has check stays false.
    EXPECT_EQ(differential().getDescriptorByName("dafault"), &differential().defaultDescriptor);
    EXPECT_FALSE(differential().hasDescriptorByName("dafault"));
}

TEST_F(ProfileStoreTest, AnOlderFileGainsTheTitleColumnAndItsRowsCarryNull)
{
    const wxString file = m_dir.file("old.db");
    sqliteShell(m_dir, file,
                "create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), min_value FLOAT,"
                " max_value FLOAT);"
                "create table symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, profile_id INTEGER, symbol_name"
                " VARCHAR(64), color VARCHAR(32));"
                "insert into profiles values (1, 'Old', 0.8, 1.2);"
                "insert into symbols values (1, 1, 'lambda', '#00FF00');");
    ASSERT_TRUE(differential().LoadFromFile(file, wxString()));
    // Column numbers start at 0 and the old table used 0 to 3, so the title column is number 4,
    // added at the end of the existing file by the load itself.
    EXPECT_EQ(sqliteShell(m_dir, file, "select name from pragma_table_info('symbols') where cid = 4;"),
              "custom_symbol_title\n");
    const wxVariantHash& row = differential().getDescriptor(1)->getSymbol(1);
    // The key has to be in the row even though the file had no such column before, because readers
    // dereference the result of find directly.
    ASSERT_NE(row.find("custom_symbol_title"), row.end());
    EXPECT_TRUE(row.find("custom_symbol_title")->second.IsNull());
    EXPECT_EQ(row.find("color")->second.GetString(), "#00FF00");
}

TEST_F(ProfileStoreTest, ASecondLoadReplacesTheWholeMap)
{
    ASSERT_TRUE(columns().LoadFromFile(twoProfiles("first.db"), wxString()));
    const wxString second = m_dir.file("second.db");
    // This file has no symbols table, and loading it still succeeds.
    sqliteShell(m_dir, second,
                "create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), min_value FLOAT,"
                " max_value FLOAT); insert into profiles values (5, 'Other', NULL, NULL);");
    ASSERT_TRUE(columns().LoadFromFile(second, wxString()));
    EXPECT_EQ(columns().fileName, second);
    // Only profile 5 remains. The profiles of the first file are dropped and not merged with the
    // new ones.
    ASSERT_EQ(columns().descriptors.size(), 1u);
    EXPECT_TRUE(columns().hasDescriptor(5));
    EXPECT_FALSE(columns().hasDescriptor(3));
    EXPECT_FALSE(columns().hasDescriptorByName("Boost"));
}

TEST_F(ProfileStoreTest, AFileThatCannotBeOpenedIsToldAndTheOldProfilesStay)
{
    const wxString good = twoProfiles("good.db");
    ASSERT_TRUE(differential().LoadFromFile(good, wxString()));
    // The hint names the setting the path came from. When it is empty, the message ends after the
    // file name of the configuration, without empty brackets.
    const struct
    {
        wxString hint;
        wxString tail;
    } cases[] = {{"/devices/k5/diffGaugeFile", "k5gui.cfg! (/devices/k5/diffGaugeFile)"}, {"", "k5gui.cfg!"}};
    for (const auto& c : cases)
    {
        // Clearing per case keeps the check for exactly one line valid in the second round.
        m_log.clear();
        // SQLite can create a missing file but not missing folders, so opening this path is
        // certain to fail.
        const wxString missing = m_dir.file("no/such/folder/diff.db");
        EXPECT_FALSE(differential().LoadFromFile(missing, c.hint));
        ASSERT_EQ(m_log.m_lines.size(), 1u);
        EXPECT_EQ(m_log.m_lines[0].first, 2);
        EXPECT_EQ(m_log.m_lines[0].second.ToStdString(),
                  ("Database opening failed. Filename: " + missing + "<br>Please check the settings in " + c.tail).ToStdString());
        EXPECT_EQ(differential().fileName, good);
        EXPECT_EQ(differential().descriptors.size(), 2u);
        // The old profiles stay readable, yet checkDatabase is false after the failed load, so the
        // two must not be taken for the same thing.
        EXPECT_FALSE(differential().checkDatabase());
    }
}

TEST_F(ProfileStoreTest, ABrokenFileRaisesTheDatabaseErrorAndADamagedOneIsSetAside)
{
    const wxString good = twoProfiles("good.db");
    ASSERT_TRUE(columns().LoadFromFile(good, wxString()));
    // A "profiles" that is a view of nothing readable fails while the rows are read.
    const wxString broken = m_dir.file("broken.db");
    sqliteShell(m_dir, broken, "create table p (x); create view profiles as select * from p;"
                               "drop table p;");
    // The name "profiles" exists in the schema, so the failure comes only from the query. The
    // exception leaves LoadFromFile, and callers have to be ready for it.
    EXPECT_THROW(columns().LoadFromFile(broken, wxString()), wxSQLite3Exception);
    EXPECT_EQ(columns().fileName, good);
    EXPECT_EQ(columns().descriptors.size(), 2u);

    // A file that is no database is kept aside whole, and the store starts on a fresh one.
    const wxString foreign = m_dir.file("foreign.db");
    TempDir::writeText(foreign, std::string(4096, 'x'));
    EXPECT_TRUE(columns().LoadFromFile(foreign, wxString()));
    // The copy must hold the same 4096 bytes, and there must be just one. The original path then
    // belongs to the new, empty database.
    EXPECT_EQ(SetAsideCopies::onlyCopyOf(foreign), std::string(4096, 'x'));
    EXPECT_EQ(columns().fileName, foreign);
    EXPECT_TRUE(columns().descriptors.empty());
}

TEST(DiffGaugeDescManager, ReadsAProfileFileWithTitlesAndDefaultsUnknownIds)
{
    TempDir dir;
    const wxString file = dir.file("diff.db");
    {
        // Written by the configured differential store first.
        GaugeDescManager manager;
        manager.createDiffGaugeStore();
        ASSERT_TRUE(manager.getDiffGaugeDescMgr()->LoadFromFile(file, wxString()));
    }
    sqliteShell(dir, file,
                "insert into profiles values (2, 'Lambda', 0.6, 1.4);"
                "insert into symbols (id, profile_id, symbol_name, custom_symbol_title, color) values"
                " (9, 2, 'lambda', 'Measured', '#0000FF'), (3, 2, 'lambdatarget', 'Target', NULL);");

    DiffGaugeDescManager store;
    // There is nothing to check before the first load, so the result is false. After a load it
    // becomes true, as the next test shows.
    EXPECT_FALSE(store.checkDatabase());
    ASSERT_TRUE(store.LoadFromFile(file));
    EXPECT_EQ(store.fileName, file);
    ASSERT_TRUE(store.hasProfile(2));
    EXPECT_TRUE(store.hasProfile("Lambda"));
    EXPECT_FALSE(store.hasProfile("lambda"));
    DiffGaugeDesc* profile = store.getProfile(2);
    EXPECT_EQ(store.getProfile("Lambda"), profile);
    EXPECT_DOUBLE_EQ(profile->getMinValue(), 0.6);
    EXPECT_DOUBLE_EQ(profile->getMaxValue(), 1.4);
    ASSERT_EQ(profile->symbols.GetCount(), 2u);
    // Symbol 3 comes before 9 although it was inserted second, so index 0 carries "Target".
    EXPECT_EQ(profile->symbols[0].find("custom_symbol_title")->second.GetString(), "Target");
    EXPECT_EQ(profile->getSymbol(9).find("custom_symbol_title")->second.GetString(), "Measured");
    EXPECT_TRUE(profile->getSymbol(1).empty());

    DiffGaugeDesc* fallback = store.getProfile(77);
    // The fallback is the store's own member and not a new object, so it must not be deleted and a
    // change to it would show up in every later fallback.
    EXPECT_EQ(fallback, &store.defaultProfile);
    EXPECT_EQ(fallback->getName(), "dafault");
    EXPECT_DOUBLE_EQ(fallback->getMinValue(), 0.7);
    EXPECT_DOUBLE_EQ(fallback->getMaxValue(), 1.3);
    ASSERT_EQ(fallback->symbols.GetCount(), 2u);
    EXPECT_EQ(fallback->symbols[1].find("symbol_name")->second.GetString(), "lambda");
    EXPECT_EQ(store.getProfile("dafault"), fallback);
    EXPECT_FALSE(store.hasProfile("dafault"));
}

TEST(DiffGaugeDescManager, AMissingFileGetsTheFixedTablesAndABadOneKeepsTheOldProfiles)
{
    TempDir dir;
    const wxString file = dir.file("new.db");
    DiffGaugeDescManager store;
    ASSERT_TRUE(store.LoadFromFile(file));
    EXPECT_TRUE(store.checkDatabase());
    EXPECT_EQ(sqliteShell(dir, file, "select name from pragma_table_info('symbols');"),
              "id\nprofile_id\nsymbol_name\ncolor\n");
    // Values are given by position, which relies on the profiles table having exactly four
    // columns. The second load of the same path then has to pick up the new row.
    sqliteShell(dir, file, "insert into profiles values (1, 'One', 0, 2);");
    ASSERT_TRUE(store.LoadFromFile(file));
    ASSERT_TRUE(store.hasProfile(1));

    const wxString broken = dir.file("broken.db");
    sqliteShell(dir, broken, "create table p (x); create view profiles as select * from p; drop table p;");
    // Here unreadable rows give false instead of an exception, and the earlier file name and
    // profile 1 stay in place.
    EXPECT_FALSE(store.LoadFromFile(broken));
    EXPECT_EQ(store.fileName, file);
    EXPECT_TRUE(store.hasProfile(1));

    // A path in a missing folder throws, so callers of this store need a handler for opening,
    // while the profiles already loaded survive.
    EXPECT_THROW(store.LoadFromFile(dir.file("no/folder/x.db")), wxSQLite3Exception);
    EXPECT_TRUE(store.hasProfile(1));

    // A file that is no database is kept aside whole, and the store starts on a fresh one.
    const wxString foreign = dir.file("foreign.db");
    TempDir::writeText(foreign, std::string(4096, 'x'));
    EXPECT_TRUE(store.LoadFromFile(foreign));
    EXPECT_EQ(SetAsideCopies::onlyCopyOf(foreign), std::string(4096, 'x'));
    EXPECT_EQ(store.fileName, foreign);
    // Starting on a fresh file counts as a successful load, so profile 1 is gone, unlike after the
    // two failures above.
    EXPECT_FALSE(store.hasProfile(1));
}
