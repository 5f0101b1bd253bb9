/*
 * Exercises the static WorkingDirDb against a real SQLite file, checking the table rows, the
 * folders made on disk, the paths DirHelper reports and the messages logged or shown. Each test
 * gets temporary directories for the database, the home folder and the working directory. The
 * store keeps its state between calls, so the fixture points it at the new database directory
 * first and closes it last. Where a test must see or alter what is really stored, it opens a
 * second connection to the same file.
 */
#include "shell/gui/WorkingDirDb.h"

#include "foundation/common/DirHelper.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Points HOME (and with it the documents folder) at a directory for one test.
class HomeGuard
{
public:
    explicit HomeGuard(const wxString& home)
    {
        save("HOME", m_home, m_hadHome);
        // The desktop's record of the documents folder lives under the config directory, so
        // changing HOME alone could still lead to the real user's folder.
        save("XDG_CONFIG_HOME", m_xdg, m_hadXdg);
        setenv("HOME", home.utf8_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").utf8_str(), 1);
    }
    ~HomeGuard()
    {
        restore("HOME", m_home, m_hadHome);
        restore("XDG_CONFIG_HOME", m_xdg, m_hadXdg);
    }

private:
    static void save(const char* name, std::string& value, bool& had)
    {
        const char* v = std::getenv(name);
        // Remembers unset apart from empty, as both would leave the same empty string; a null
        // pointer must not be assigned to a std::string either.
        had = v != nullptr;
        if (v)
            value = v;
    }
    static void restore(const char* name, const std::string& value, bool had)
    {
        // A variable that was unset is removed again, not set to an empty value, which programs
        // may treat differently.
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }

    std::string m_home, m_xdg;
    bool m_hadHome = false, m_hadXdg = false;
};

class WorkingDirDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WorkingDirDb::setDatabaseDir(config.path() + "/");
    }
    // Runs before the members are destroyed, so the connection is closed while the directory
    // holding its file still exists.
    void TearDown() override { WorkingDirDb::close(); }

    wxString dbPath() const { return config.file("workingdirs.db"); }

    // A connection of the test's own, to look at the file or change it behind the store.
    void sql(const wxString& statement)
    {
        // Local to the call, so the connection closes on return and holds no lock when the store
        // writes next.
        wxSQLite3Database db;
        db.Open(dbPath());
        db.ExecuteUpdate(statement);
    }
    int count(const wxString& query)
    {
        wxSQLite3Database db;
        db.Open(dbPath());
        return db.ExecuteScalar(query);
    }
    // Working directory with the store's folders in it.
    wxString useWorkingDir()
    {
        WorkingDirDb::setWorkingDir(work.path());
        return work.path();
    }

    // The order counts: homeGuard reads home.path() while being built, so home must come before
    // it. Destruction runs backwards, which restores the environment before the directories are
    // removed.
    TempDir config, home, work;
    HomeGuard homeGuard{home.path()};
};

// Lets a whole list, its order included, be compared with a braced vector in a single EXPECT_EQ.
std::vector<wxString> toVector(const wxArrayString& a)
{
    return std::vector<wxString>(a.begin(), a.end());
}
}

TEST_F(WorkingDirDbTest, FirstStartMakesTheDefaultFolderInTheDocumentsFolder)
{
    const wxString expected = home.file("QUOR_Files");
    EXPECT_EQ(WorkingDirDb::getLastPath(), expected);
    EXPECT_TRUE(wxDirExists(expected));
    // Asking for the last path is not a pure read: on an empty store it makes the folder and
    // records it as the first row.
    EXPECT_EQ(count("SELECT count(*) FROM workingdirs"), 1);
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU_ROOT), expected);
    // No ECU yet: the ECU folder is the working directory itself.
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU), expected);

    // Later calls read the recorded path and add nothing.
    EXPECT_EQ(WorkingDirDb::getLastPath(), expected);
    EXPECT_EQ(count("SELECT count(*) FROM workingdirs"), 1);
}

TEST_F(WorkingDirDbTest, TablesHaveTheStoredSchema)
{
    // Called only for its side effect: the first use creates the file and its tables, which the
    // second connection then inspects.
    WorkingDirDb::getLastECU();
    wxSQLite3Database db;
    db.Open(dbPath());
    struct Column
    {
        const char* table;
        int index;
        const char* name;
        const char* type;
        const char* defaultValue;
        int pk;
    };
    const Column expected[] = {
        {"workingdirs", 0, "id", "INTEGER", "", 1},
        {"workingdirs", 1, "path", "VARCHAR(255)", "", 0},
        {"serialnumber", 0, "tstamp", "DATETIME", "CURRENT_TIMESTAMP", 0},
        {"serialnumber", 1, "serialnum", "VARCHAR(255)", "", 0},
        {"serialnumber", 2, "name", "VARCHAR(255)", "", 0},
    };
    for (const Column& c : expected)
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery(wxString::Format("PRAGMA table_info(%s)", c.table));
        bool found = false;
        while (rows.NextRow())
        {
            // table_info gives one row per column; the loop picks the one at the expected
            // position, so a column that has moved fails on its name.
            if (rows.GetInt("cid") != c.index)
                continue;
            found = true;
            EXPECT_EQ(rows.GetString("name"), c.name);
            EXPECT_EQ(rows.GetString("type"), c.type);
            // A column without a default yields NULL here, which the second argument turns into
            // the empty string used in the table above.
            EXPECT_EQ(rows.GetString("dflt_value", ""), c.defaultValue) << c.name;
            EXPECT_EQ(rows.GetInt("pk"), c.pk) << c.name;
        }
        EXPECT_TRUE(found) << c.table << " " << c.name;
    }
    // table_info does not tell whether a key is AUTOINCREMENT, so that is looked up in the stored
    // CREATE statement.
    wxSQLite3ResultSet master = db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE name='workingdirs'");
    ASSERT_TRUE(master.NextRow());
    const wxString create = master.GetAsString(0);
    EXPECT_NE(create.Upper().Find("AUTOINCREMENT"), wxNOT_FOUND) << create;
}

TEST_F(WorkingDirDbTest, TheSamePathAddsNoRowAnotherSpellingDoes)
{
    WorkingDirDb::setWorkingDir(work.path());
    WorkingDirDb::setWorkingDir(work.path());
    EXPECT_EQ(count("SELECT count(*) FROM workingdirs"), 1);
    // Only the newest row is compared, and by exact spelling. The upper-case path therefore adds
    // row 2, and the first path adds row 3 although row 1 already holds it.
    WorkingDirDb::setWorkingDir(work.path().Upper());
    EXPECT_EQ(count("SELECT count(*) FROM workingdirs"), 2);
    WorkingDirDb::setWorkingDir(work.path());
    EXPECT_EQ(count("SELECT count(*) FROM workingdirs"), 3);
    EXPECT_EQ(WorkingDirDb::getLastPath(), work.path());
}

TEST_F(WorkingDirDbTest, AFolderFoundEcuCountsAsUsedOnlyOnceTouched)
{
    useWorkingDir();
    EXPECT_FALSE(WorkingDirDb::checkedForUsedECU());
    // The trailing 0 adds the ECU without a date: its folder is made, but it does not count as
    // used until touchECU() dates it.
    ASSERT_TRUE(WorkingDirDb::addECU("1234", "Track_car", 0));
    EXPECT_TRUE(wxDirExists(work.file("Track_car-1234")));
    {
        LogCapture log;
        EXPECT_FALSE(WorkingDirDb::checkedForUsedECU());
        EXPECT_TRUE(log.contains("checkedForUsedECU() num = 0"));
    }
    WorkingDirDb::touchECU("1234");
    EXPECT_TRUE(WorkingDirDb::checkedForUsedECU());
    EXPECT_EQ(WorkingDirDb::getLastECU(), "Track_car-1234");
}

// Two ECUs met within one second, as a swap on the cable or a second port can: the last ECU
// is the one met last, each time.
TEST_F(WorkingDirDbTest, TheLastEcuIsTheOneMetLastEvenWithinOneSecond)
{
    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU("14000", "bench"));
    ASSERT_TRUE(WorkingDirDb::addECU("14001", "spare"));
    // Both were added without the 0, so they are dated at once, and the later one has to win even
    // when the two times are equal to the second.
    EXPECT_EQ(WorkingDirDb::getLastECU(), "spare-14001");
    // Met in turn faster than a millisecond apart, as each stamp is written at once.
    for (int turn = 0; turn < 40; ++turn)
    {
        SCOPED_TRACE(turn);
        // Even turns touch bench, odd ones spare. Since spare was last before turn 0, the expected
        // answer changes on every turn and a stale one cannot pass.
        const bool bench = turn % 2 == 0;
        WorkingDirDb::touchECU(bench ? "14000" : "14001");
        ASSERT_EQ(WorkingDirDb::getLastECU(), bench ? "bench-14000" : "spare-14001");
    }
}

TEST_F(WorkingDirDbTest, TheLastEcuIfStoredMakesNoStoreButReadsOneThatIsThere)
{
    // This query must leave no trace: getLastECU() would create the database, while this one
    // answers with an empty string and no file appears.
    EXPECT_EQ(WorkingDirDb::getLastECUIfStored(), "");
    EXPECT_FALSE(wxFileExists(dbPath()));

    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU(77, "display", "r"));
    // Read again from the file, as the next start does.
    WorkingDirDb::close();
    // Serial 77 with prefix "r" gives the key R77, and name and key joined by a hyphen give the
    // entry display-R77.
    EXPECT_EQ(WorkingDirDb::getLastECUIfStored(), "display-R77");
}

TEST_F(WorkingDirDbTest, ListsPutDatedEcusBeforeFolderOnesAndHonourTheCount)
{
    useWorkingDir();
    // Here the prefix comes before the 0, as the serial is passed as a number and not as a
    // finished key.
    ASSERT_TRUE(WorkingDirDb::addECU(11, "found_a", "", 0));
    ASSERT_TRUE(WorkingDirDb::addECU(12, "found_b", "", 0));
    EXPECT_EQ(WorkingDirDb::getAllECUs().size(), 2u);
    // A count of 0 means no entries, not "no limit", even though two are stored.
    EXPECT_TRUE(WorkingDirDb::getECUList(0).empty());

    ASSERT_TRUE(WorkingDirDb::addECU(77, "display", "r"));
    const wxArrayString all = WorkingDirDb::getAllECUs();
    ASSERT_EQ(all.size(), 3u);
    // Added last yet listed first, because it has a date and the two found ones have none.
    EXPECT_EQ(all[0], "display-R77");
    EXPECT_EQ(WorkingDirDb::getECUList(1).size(), 1u);
    EXPECT_EQ(WorkingDirDb::getLastECU(), "display-R77");
    EXPECT_EQ(WorkingDirDb::getECUName(77, "r"), "display");
    EXPECT_EQ(WorkingDirDb::getECUName("999"), "");
}

TEST_F(WorkingDirDbTest, KeysTakeTheUpperCasePrefixLetter)
{
    struct Case
    {
        int serial;
        const char* prefix;
        const char* key;
    };
    // Only the first letter of the prefix is used, so "Orbel" and 1234 give O1234. An empty prefix
    // adds nothing, and serial 0 still gives "0", not an empty key.
    for (const Case& c : {Case{77, "r", "R77"}, Case{77, "", "77"}, Case{1234, "Orbel", "O1234"}, Case{0, "", "0"}})
        EXPECT_EQ(WorkingDirDb::makeECUKey(c.serial, c.prefix), c.key) << c.serial << c.prefix;
}

TEST_F(WorkingDirDbTest, FindsOnlyFoldersNamedForTheKey)
{
    useWorkingDir();
    // For the bare key 1234 three folders match. The name may hold hyphens itself, so my-car-1234
    // gives my-car; 12345 and R1234 are other keys, and the folder with a blank in its name is
    // left out.
    for (const char* folder : {"my-car-1234", "my car-1234", "car-12345", "car-R1234", ".spare-1234", "b_car-1234"})
        ASSERT_TRUE(wxMkdir(work.file(folder))) << folder;
    // Ends in the right key, but a plain file must not be taken for an ECU folder.
    TempDir::writeText(work.file("file-1234"), "not a folder");
    EXPECT_EQ(toVector(WorkingDirDb::findECUDirs(1234, "")), (std::vector<wxString>{".spare", "b_car", "my-car"}));
    EXPECT_EQ(toVector(WorkingDirDb::findECUDirs(1234, "r")), (std::vector<wxString>{"car"}));
    EXPECT_TRUE(WorkingDirDb::findECUDirs(99, "").empty());
}

TEST_F(WorkingDirDbTest, NamesThatWouldLeaveTheWorkingDirectoryAreRefused)
{
    useWorkingDir();
    // Covers separators of both kinds, the two dot names, the empty name and a control character.
    // Each must be refused before a row or a folder is made, which the checks after the loop
    // confirm.
    for (const char* name : {"../outside", "a/b", "..", ".", "", "back\\slash", "tab\there"})
    {
        LogCapture log;
        EXPECT_FALSE(WorkingDirDb::addECU("1234", name)) << name;
        EXPECT_TRUE(log.contains("WorkingDirDb::addECU() - refused ECU name: " + wxString(name)));
    }
    EXPECT_EQ(count("SELECT count(*) FROM serialnumber"), 0);
    EXPECT_FALSE(wxDirExists(work.file("../outside-1234")));
    EXPECT_FALSE(wxDirExists(work.file("a")));
    // Blanks and dots inside a name are fine.
    EXPECT_TRUE(WorkingDirDb::addECU("1234", "my car v1.2"));
    EXPECT_TRUE(wxDirExists(work.file("my car v1.2-1234")));
}

TEST_F(WorkingDirDbTest, AStoredEntryThatIsNoPlainFolderNameStaysInsideTheWorkingDirectory)
{
    // A row written by anything else than this store.
    WorkingDirDb::getLastECU();
    // Name and number join to ../../escape-1, which would climb two levels above the working
    // directory if used as a path.
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (CURRENT_TIMESTAMP, '1', '../../escape')");
    LogCapture log;
    WorkingDirDb::setWorkingDir(work.path());
    // With the entry refused, the ECU folder falls back to the working directory itself, as it
    // does when there is no ECU.
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU), work.path());
    EXPECT_FALSE(wxDirExists(work.file("../../escape-1")));
    EXPECT_TRUE(log.contains("WorkingDirDb: refused ECU folder name: ../../escape-1"));
}

TEST_F(WorkingDirDbTest, TheWorkingDirectoryPointsTheEcuFolderAtTheCurrentEcu)
{
    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", ""));
    TempDir other;
    WorkingDirDb::setWorkingDir(other.path());
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU_ROOT), other.path());
    EXPECT_EQ(DirHelper::getDir(DirHelper::DIR_ECU), other.file("race-5"));
    // The ECU was added under the first directory; switching makes its folder in the new one too,
    // so the path reported above exists.
    EXPECT_TRUE(wxDirExists(other.file("race-5")));
}

TEST_F(WorkingDirDbTest, AfterDroppingTheTablesEverythingStartsAgain)
{
    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", ""));
    WorkingDirDb::dropTables();
    // The next call has to recreate the tables by itself, and the recorded working directory is
    // gone too, so the default folder comes back.
    EXPECT_EQ(WorkingDirDb::getLastECU(), "");
    EXPECT_EQ(WorkingDirDb::getLastPath(), home.file("QUOR_Files"));
}

TEST_F(WorkingDirDbTest, RemovingForgetsEveryRowOfTheKeyAndKeepsTheFolder)
{
    useWorkingDir();
    // Key 5 is stored twice, first undated and then dated, so removing a single row would leave
    // race-5 in the list.
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", "", 0));
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", ""));
    ASSERT_TRUE(WorkingDirDb::addECU(6, "road", ""));
    EXPECT_TRUE(WorkingDirDb::removeECU(5, ""));
    EXPECT_EQ(toVector(WorkingDirDb::getAllECUs()), (std::vector<wxString>{"road-6"}));
    EXPECT_TRUE(wxDirExists(work.file("race-5")));
}

TEST_F(WorkingDirDbTest, DatabaseErrorsAreShownAndGiveTheFallback)
{
    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", ""));
    // Six triggers, one per table and kind of write, make each change fail with the text "refused"
    // while reads go on working. They must come after the setup above, which has to write its own
    // rows.
    for (const char* table : {"serialnumber", "workingdirs"})
        for (const char* what : {"INSERT", "UPDATE", "DELETE"})
            sql(wxString::Format("CREATE TRIGGER refuse_%s_%s BEFORE %s ON %s BEGIN SELECT RAISE(ABORT, 'refused'); END",
                                 what, table, what, table));

    struct Case
    {
        const char* name;
        std::function<bool()> call;
        // Whether the error also reaches the log: adding and touching show only the box, removing
        // and changing the directory do both.
        bool logged;
    };
    TempDir other;
    const Case cases[] = {
        {"add", [] { return !WorkingDirDb::addECU(6, "road", ""); }, false},
        {"touch", [] { WorkingDirDb::touchECU(5, ""); return true; }, false},
        {"remove", [] { return !WorkingDirDb::removeECU(5, ""); }, true},
        {"working dir",
         [&] {
             WorkingDirDb::setWorkingDir(other.path());
             // When the new path cannot be recorded, the old directory has to stay in force, so
             // store and DirHelper do not drift apart.
             return DirHelper::getDir(DirHelper::DIR_ECU_ROOT) == work.path();
         },
         true},
    };
    for (const Case& c : cases)
    {
        // New for each case, so exactly one box per failing call can be required.
        ModalRecorder boxes;
        LogCapture log;
        EXPECT_TRUE(c.call()) << c.name;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_NE(boxes.shown[0].message.Find("refused"), wxNOT_FOUND) << c.name;
        EXPECT_EQ(boxes.shown[0].caption, "Database error. Check workingdirs.db");
        EXPECT_TRUE(boxes.shown[0].style & wxOK);
        EXPECT_EQ(log.contains("Database error. Check/delete workingdirs.db"), c.logged) << c.name;
    }
    EXPECT_FALSE(wxDirExists(work.file("road-6")));
    // race-5 is still there: the refused removal took nothing away and the refused add left
    // neither row nor folder.
    EXPECT_EQ(count("SELECT count(*) FROM serialnumber"), 1);
}

TEST_F(WorkingDirDbTest, AFileThatCannotBeOpenedLeavesWithItsPath)
{
    // SQLite creates a database file but not its directory, so opening fails. Unlike the refused
    // writes, which end in a message box, this error reaches the caller as an exception.
    WorkingDirDb::setDatabaseDir(config.file("missing/"));
    try
    {
        WorkingDirDb::getLastECU();
        FAIL() << "no exception";
    }
    catch (const wxSQLite3ExceptionEx& e)
    {
        EXPECT_EQ(e.GetDatabaseName(), config.file("missing/workingdirs.db"));
    }
}

TEST_F(WorkingDirDbTest, RecentSlotsKeepWhatTheMenuStores)
{
    WorkingDirDb::setRecentECUSlot(0, {"race-5", 120});
    WorkingDirDb::setRecentECUSlot(9, {"road-6", 129});
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(0).entry, "race-5");
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(0).menuId, 120);
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(9).menuId, 129);
    // Slots run from 0 to 9, and one that was never set reads as menu id -1.
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(5).menuId, -1);
    LogCapture log;
    WorkingDirDb::setRecentECUSlot(10, {"x", 1});
    // Out of range on either side gives the same empty slot instead of touching memory; writing
    // there is only logged.
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(10).menuId, -1);
    EXPECT_EQ(WorkingDirDb::getRecentECUSlot(-1).entry, "");
    EXPECT_TRUE(log.contains("WorkingDirDb::setRecentECUSlot() - no slot 10"));
}

TEST_F(WorkingDirDbTest, AFileGoneWhileClosedIsMadeWithItsTablesAtTheNextUse)
{
    useWorkingDir();
    ASSERT_TRUE(WorkingDirDb::addECU(5, "race", ""));
    // Once closed, directly and by choosing another folder and coming back.
    for (const bool viaAnotherFolder : {false, true})
    {
        if (viaAnotherFolder)
        {
            TempDir other;
            WorkingDirDb::setDatabaseDir(other.path() + "/");
            EXPECT_EQ(WorkingDirDb::getLastECU(), "") << viaAnotherFolder;
            // Switched back before the inner directory is removed at the end of this block, so the
            // store does not point at a deleted folder.
            WorkingDirDb::setDatabaseDir(config.path() + "/");
        }
        // Must precede the removal: on Linux an open connection would go on using the deleted
        // file, and the old rows would still be found.
        WorkingDirDb::close();
        ASSERT_TRUE(wxRemoveFile(dbPath()));
        // An empty answer shows that the file is new: it held race-5 in the first round and road-6
        // in the second.
        EXPECT_EQ(WorkingDirDb::getLastECU(), "") << viaAnotherFolder;
        EXPECT_TRUE(WorkingDirDb::addECU(6, "road", "")) << viaAnotherFolder;
        EXPECT_EQ(WorkingDirDb::getLastECU(), "road-6") << viaAnotherFolder;
    }
}
