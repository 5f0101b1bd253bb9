/*
 * Tests a store of recently opened files that keeps its rows in an SQLite file and its lists in
 * memory, one for logs and one for configurations. The store's state is static and shared by every
 * test, so each one points it at a temporary folder and resets the folder before finishing. Most
 * tests write rows through a separate connection and then refresh or update the store, because its
 * lists do not follow changes made behind them. The later tests use forked processes and a
 * sync-counting file layer to check concurrent creation, disk waits and survival of a killed
 * process.
 */
#include "foundation/sqlite/RecentQuorFiles.h"

#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include "support/CountingVfs.h"
#include "support/ForkedTogether.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <vector>

namespace
{
class RecentQuorFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This must come first, as the helpers below insert into a table they do not create
        // themselves.
        RecentQuorFiles::setDatabaseDir(dir.path() + "/");
        // Fixes the remembered count at 10, so later calls to list() with the default count are
        // answered from memory.
        RecentQuorFiles::getList(true, 10);
    }
    // Runs before the dir member is destroyed, so the store has let go of the folder by the time
    // it goes away.
    void TearDown() override { RecentQuorFiles::setDatabaseDir(""); }

    // The test's own connection, to fill or change the file behind the store.
    void sql(const wxString& statement)
    {
        wxSQLite3Database db;
        db.Open(dir.file("recentfiles.db"));
        db.ExecuteUpdate(statement);
    }
    // Writes past the store, with a time the test chooses; the lists in memory show the row only
    // after they are read again.
    void addRow(const wxString& path, const char* kind, long when)
    {
        sql(wxString::Format("INSERT INTO recentfiles (fname, ftype, flastopen) VALUES ('%s', '%s', %ld)", path, kind, when));
    }
    // Counts what is in the file, which can differ from the list in memory.
    int rows(const char* kind)
    {
        wxSQLite3Database db;
        db.Open(dir.file("recentfiles.db"));
        return db.ExecuteScalar(wxString::Format("SELECT count(*) FROM recentfiles WHERE ftype='%s'", kind));
    }
    // Returns a copy, because getList() hands out a reference whose contents a later call may
    // change.
    static std::vector<wxString> list(bool isLog, int count = 10)
    {
        const wxArrayString& l = RecentQuorFiles::getList(isLog, count);
        return std::vector<wxString>(l.begin(), l.end());
    }

    TempDir dir;
};
}

TEST_F(RecentQuorFilesTest, TheTableHasTheStoredSchema)
{
    wxSQLite3Database db;
    db.Open(dir.file("recentfiles.db"));
    wxSQLite3ResultSet info = db.ExecuteQuery("PRAGMA table_info(recentfiles)");
    std::vector<wxString> columns;
    while (info.NextRow())
        columns.push_back(info.GetString("name") + " " + info.GetString("type"));
    EXPECT_EQ(columns, (std::vector<wxString>{"fname VARCHAR(255)", "ftype VARCHAR(3)", "flastopen INTEGER"}));
    wxSQLite3ResultSet master = db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE name='recentfiles'");
    ASSERT_TRUE(master.NextRow());
    // The statement is put in upper case so that the spelling of the keyword does not matter. The
    // rule itself matters because a replacing insert relies on it to find the old row.
    EXPECT_NE(master.GetAsString(0).Upper().Find("UNIQUE"), wxNOT_FOUND);
}

TEST_F(RecentQuorFilesTest, TheEleventhFileOfAKindPushesOutTheOldest)
{
    // The times run from 1000 to 1009, so run0 is the oldest and the one the eleventh file must
    // push out.
    for (long i = 0; i < 10; ++i)
        addRow(wxString::Format("/logs/run%ld.quorlog", i), "log", 1000 + i);
    // Both times are older than any log's, so a trim that ignored the kind would delete these two
    // rows first.
    addRow("/cfg/a.quorcfg", "cfg", 900);
    addRow("/cfg/b.quorcfg", "cfg", 901);

    RecentQuorFiles::updateFile("/logs/new.quorlog", true);
    EXPECT_EQ(rows("log"), 10);
    EXPECT_EQ(rows("cfg"), 2);
    const std::vector<wxString> logs = list(true);
    ASSERT_EQ(logs.size(), 10u);
    EXPECT_EQ(logs.front(), "/logs/new.quorlog");
    EXPECT_EQ(logs[1], "/logs/run9.quorlog");
    EXPECT_EQ(logs.back(), "/logs/run1.quorlog");
    // Recording a log reads only the log list again, so the two rows added behind the store need
    // this refresh to appear.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_CONFIG);
    EXPECT_EQ(list(false), (std::vector<wxString>{"/cfg/b.quorcfg", "/cfg/a.quorcfg"}));
}

TEST_F(RecentQuorFilesTest, OpeningAFileAgainMovesItToTheTopWithoutASecondRow)
{
    addRow("/logs/a.quorlog", "log", 1000);
    addRow("/logs/b.quorlog", "log", 1001);
    // This is the older of the two rows, so only a new time can bring it to the front.
    RecentQuorFiles::updateFile("/logs/a.quorlog", true);
    EXPECT_EQ(rows("log"), 2);
    EXPECT_EQ(list(true), (std::vector<wxString>{"/logs/a.quorlog", "/logs/b.quorlog"}));
}

TEST_F(RecentQuorFilesTest, FilesOpenedWithinOneSecondListNewestFirst)
{
    // Recorded as one second: the list still shows them in the order they were opened.
    addRow("/logs/old.quorlog", "log", 1000);
    for (const char* path : {"/logs/a.quorlog", "/logs/b.quorlog", "/logs/c.quorlog"})
        addRow(path, "log", 2000);
    // Three rows share the time 2000, so sorting by time alone would leave their order open; the
    // one inserted last has to come first.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG);
    EXPECT_EQ(list(true), (std::vector<wxString>{"/logs/c.quorlog", "/logs/b.quorlog", "/logs/a.quorlog",
                                                 "/logs/old.quorlog"}));
    // Opened again in that second, the first comes back to the top.
    sql("INSERT OR REPLACE INTO recentfiles (fname, ftype, flastopen) VALUES ('/logs/a.quorlog', 'log', 2000)");
    // REPLACE removes the old row and inserts a new one, so the file counts as the last inserted
    // although its time is unchanged.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG);
    EXPECT_EQ(list(true).front(), "/logs/a.quorlog");
}

TEST_F(RecentQuorFilesTest, APathKeepsOneRowWhateverItsKind)
{
    RecentQuorFiles::updateFile("/files/both", true);
    EXPECT_EQ(list(true), (std::vector<wxString>{"/files/both"}));
    // Recording the same path as a configuration replaces its log row instead of adding a second
    // one.
    RecentQuorFiles::updateFile("/files/both", false);
    EXPECT_EQ(rows("log"), 0);
    EXPECT_EQ(rows("cfg"), 1);
    EXPECT_EQ(list(false), (std::vector<wxString>{"/files/both"}));
    // Only the list of the kind recorded was read again.
    EXPECT_EQ(list(true), (std::vector<wxString>{"/files/both"}));
    // Reading the log list again drops the entry that was left only in memory.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG);
    EXPECT_TRUE(list(true).empty());
}

TEST_F(RecentQuorFilesTest, RowsTiedWithTheTenthNewestAllStay)
{
    // With the file recorded below, the tenth newest row is one of the three at 1500: one new
    // record, eight from 2001 to 2008, then a tied one. Only rows older than 1500 are trimmed, so
    // of 13 rows just the one at 1000 goes.
    for (long i = 1; i <= 8; ++i)
        addRow(wxString::Format("/logs/new%ld", i), "log", 2000 + i);
    for (int i = 0; i < 3; ++i)
        addRow(wxString::Format("/logs/tied%d", i), "log", 1500);
    addRow("/logs/old", "log", 1000);

    RecentQuorFiles::updateFile("/logs/now", true);
    EXPECT_EQ(rows("log"), 12);
    // The list keeps to its count of 10 even though 12 rows stay in the file.
    EXPECT_EQ(list(true).size(), 10u);
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG);
    for (const wxString& f : list(true))
        EXPECT_NE(f, "/logs/old");
}

TEST_F(RecentQuorFilesTest, AnotherCountReadsBothListsAgainTheSameCountReadsNothing)
{
    for (long i = 0; i < 8; ++i)
    {
        addRow(wxString::Format("/logs/%ld", i), "log", 1000 + i);
        addRow(wxString::Format("/cfg/%ld", i), "cfg", 1000 + i);
    }
    // Brings both lists up to date at the count of 10, so that the change to 5 below is what
    // triggers the next read.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG | RecentQuorFiles::LIST_CONFIG);
    EXPECT_EQ(list(true).size(), 8u);

    EXPECT_EQ(list(true, 5).size(), 5u);
    EXPECT_EQ(list(false, 5).size(), 5u);
    addRow("/logs/behind", "log", 5000);
    // The count is still 5, so the list comes from memory and the newer row stays unseen; the
    // front is the file stamped 1007.
    EXPECT_EQ(list(true, 5).front(), "/logs/7");
    // Going from 5 to 1 forces a read, which finds the row added behind the store.
    EXPECT_EQ(list(true, 1), (std::vector<wxString>{"/logs/behind"}));
}

TEST_F(RecentQuorFilesTest, ForgettingAFileRemovesItsRowOfEitherKind)
{
    RecentQuorFiles::updateFile("/cfg/x.quorcfg", false);
    // The file was recorded as a configuration but is forgotten as a log, and its row goes all the
    // same: the path alone decides which row is deleted.
    RecentQuorFiles::deleteFile("/cfg/x.quorcfg", true);
    EXPECT_EQ(rows("cfg"), 0);
    // A path without a row changes nothing; the list is read again all the same.
    addRow("/logs/behind", "log", 5000);
    RecentQuorFiles::deleteFile("/nowhere", true);
    EXPECT_EQ(list(true), (std::vector<wxString>{"/logs/behind"}));
}

TEST_F(RecentQuorFilesTest, DatabaseErrorsAreLoggedAndStopTheOperation)
{
    RecentQuorFiles::updateFile("/logs/kept", true);
    // The two triggers make every insert and delete on the table fail, while reads still work.
    sql("CREATE TRIGGER refuse_insert BEFORE INSERT ON recentfiles BEGIN SELECT RAISE(ABORT, 'refused'); END");
    sql("CREATE TRIGGER refuse_delete BEFORE DELETE ON recentfiles BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        LogCapture log;
        RecentQuorFiles::updateFile("/logs/refused", true);
        EXPECT_TRUE(log.contains("RecentQuorFiles::updateFile() - could not update database"));
        RecentQuorFiles::deleteFile("/logs/kept", true);
        EXPECT_TRUE(log.contains("RecentQuorFiles::deleteFile() - could not update database"));
    }
    // Neither failed call changed the list: the refused path is absent and the kept one is still
    // there.
    EXPECT_EQ(list(true), (std::vector<wxString>{"/logs/kept"}));

    // Without the table both reads fail. Two separate messages show that the failure for logs does
    // not stop the attempt for configurations.
    sql("DROP TABLE recentfiles");
    LogCapture log;
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG | RecentQuorFiles::LIST_CONFIG);
    EXPECT_TRUE(log.contains("RecentQuorFiles::refreshList() - could not refresh list of recent log files"));
    EXPECT_TRUE(log.contains("RecentQuorFiles::refreshList() - could not refresh list of recent config files"));
    // After a failed read the list is empty, not left with its old entries.
    EXPECT_TRUE(list(true).empty());
}

TEST_F(RecentQuorFilesTest, ARefusedTrimTakesBackTheInsertAndLeavesTheStoreUsable)
{
    for (long i = 0; i < 10; ++i)
        addRow(wxString::Format("/logs/run%ld.quorlog", i), "log", 1000 + i);
    // Only deletes are refused, so the insert of the eleventh file succeeds and the trim after it
    // fails.
    sql("CREATE TRIGGER refuse_delete BEFORE DELETE ON recentfiles BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        LogCapture log;
        RecentQuorFiles::updateFile("/logs/eleventh.quorlog", true);
        EXPECT_TRUE(log.contains("RecentQuorFiles::updateFile() - could not update database"));
    }
    // Eleven rows here would mean that the insert had been kept without its trim.
    EXPECT_EQ(rows("log"), 10);

    // No transaction is left open behind the failure.
    sql("DROP TRIGGER refuse_delete");
    RecentQuorFiles::updateFile("/logs/eleventh.quorlog", true);
    EXPECT_EQ(rows("log"), 10);
    EXPECT_EQ(list(true).front(), "/logs/eleventh.quorlog");
}

TEST_F(RecentQuorFilesTest, WithoutADatabaseFolderNothingIsRecorded)
{
    RecentQuorFiles::setDatabaseDir("");
    LogCapture log;
    RecentQuorFiles::updateFile("/logs/a", true);
    // Pointing the store at no folder leaves an empty list, and the update before this adds
    // nothing to it.
    EXPECT_TRUE(list(true).empty());
    EXPECT_TRUE(log.contains("RecentQuorFiles::updateFile() - no database folder set: /logs/a"));
}

TEST_F(RecentQuorFilesTest, AFolderThatCannotHoldTheFileLeavesWithItsPath)
{
    try
    {
        // SQLite creates a missing file but not a missing folder, so opening fails. The path is
        // given without a trailing slash, and the name in the exception shows that one is put in.
        RecentQuorFiles::setDatabaseDir(dir.file("missing"));
        FAIL() << "no exception";
    }
    catch (const wxSQLite3ExceptionEx& e)
    {
        EXPECT_EQ(e.GetDatabaseName(), dir.file("missing/recentfiles.db"));
    }
}

namespace
{
// In memory where the system has such a folder: on a disk the syncs of some thousand commits
// would take most of the time the test may have.
std::unique_ptr<TempDir> memoryTempDir()
{
    // TMPDIR is changed only while the folder is created. Afterwards it gets its old value back,
    // or is unset if it had none, since an empty value is not the same as no variable.
    wxString previous;
    const bool hadPrevious = wxGetEnv("TMPDIR", &previous);
    if (wxDirExists("/dev/shm"))
        wxSetEnv("TMPDIR", "/dev/shm");
    auto dir = std::make_unique<TempDir>();
    if (hadPrevious)
        wxSetEnv("TMPDIR", previous);
    else
        wxUnsetEnv("TMPDIR");
    return dir;
}
}

TEST(RecentQuorFilesRaceTest, TwoProgramsOpeningOneFreshStoreAtOnceBothRecord)
{
    // No connection of this process may be carried into the children.
    RecentQuorFiles::setDatabaseDir("");
    const std::unique_ptr<TempDir> rootDir = memoryTempDir();
    const TempDir& root = *rootDir;
    const auto started = std::chrono::steady_clock::now();
    int failedRounds = 0;
    // Only the first opening of a store has to create the file and its table, so each round uses a
    // new folder to give the two processes that moment again.
    for (int round = 0; round < 200; ++round)
    {
        const wxString folder = root.file(wxString::Format("round%d", round));
        ASSERT_TRUE(wxMkdir(folder));
        const std::vector<int> statuses = runForkedTogether(
            2,
            [&] {
                // The process id gives each child a path of its own, so two successful records
                // must leave two rows.
                const wxString mine = wxString::Format("/logs/%d.quorlog", static_cast<int>(getpid()));
                try
                {
                    RecentQuorFiles::setDatabaseDir(folder);
                    RecentQuorFiles::updateFile(mine, true);
                    const wxArrayString& logs = RecentQuorFiles::getList(true, 10);
                    // A child only looks for its own record, since the other one may not have been
                    // written yet. Its result tells a lost record (1) from a database error (2).
                    return logs.Index(mine) == wxNOT_FOUND ? 1 : 0;
                }
                catch (const wxSQLite3Exception&)
                {
                    return 2;
                }
            },
            std::chrono::milliseconds(10000));
        ASSERT_EQ(statuses.size(), 2u);
        // Failures are counted instead of ending the test, so the total shows how often the race
        // was lost.
        if (statuses != std::vector<int>{0, 0})
            ++failedRounds;
        wxSQLite3Database db;
        db.Open(folder + "/recentfiles.db");
        EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM recentfiles;"), 2) << "round " << round;
    }
    EXPECT_EQ(failedRounds, 0);
    // The sanitized build forks and opens several times slower.
#ifdef TUNEBENCH_SANITIZED
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
#else
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
#endif
}

namespace
{
// Counts the rows of both kinds through a connection of its own, so it sees only what has reached
// the file.
int countRows(const wxString& file)
{
    wxSQLite3Database db;
    db.Open(file);
    return db.ExecuteScalar("SELECT count(*) FROM recentfiles;");
}
} // namespace

// A record is the GUI thread's: it must not wait for the disk, yet it is in the file for any
// other reader the moment it returns. Other connections to the file keep their syncs.
TEST(RecentQuorFilesDiskTest, ARecordWaitsForNoSyncAndIsInTheFileAtOnce)
{
    RecentQuorFiles::setDatabaseDir("");
    // Has to exist before the store opens its connection, because SQLite ties a connection to its
    // file layer at opening.
    const CountingVfs vfs;
    const TempDir dir;
    RecentQuorFiles::setDatabaseDir(dir.path());
    // The second pass checks that a connection opened after close() behaves like the first.
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE(opening == 0 ? "first connection" : "connection opened again");
        // Discards the syncs counted so far, such as those of creating the table. In the second
        // pass the store opens its file again after this line, so that opening must cause no sync
        // either.
        CountingVfs::takeSyncs();
        RecentQuorFiles::updateFile(wxString::Format("/logs/%d.quorlog", opening), true);
        RecentQuorFiles::updateFile(wxString::Format("/cfg/%d.quorcfg", opening), false);
        RecentQuorFiles::deleteFile("/cfg/0.quorcfg", false);
        EXPECT_EQ(CountingVfs::takeSyncs(), 0);
        // The first pass adds a log and a configuration and deletes the latter, leaving 1 row. The
        // second adds two more and its delete finds nothing, giving 3.
        EXPECT_EQ(countRows(dir.file("recentfiles.db")), opening == 0 ? 1 : 3);
        RecentQuorFiles::close();
    }
    {
        wxSQLite3Database other;
        other.Open(dir.file("recentfiles.db"));
        CountingVfs::takeSyncs();
        other.ExecuteUpdate("INSERT INTO recentfiles (fname, ftype, flastopen) VALUES ('/logs/other', 'log', 1)");
        // An ordinary connection does sync, which also proves that the zero above did not come
        // from a counter that misses syncs.
        EXPECT_GT(CountingVfs::takeSyncs(), 0);
    }
    // Closes the store's connection before dir and vfs are destroyed.
    RecentQuorFiles::setDatabaseDir("");
}

// Two copies of the program on one tree: what one recorded the other reads, even when the
// first was killed before it could close the file.
TEST(RecentQuorFilesDiskTest, ARecordOfACopyKilledRightAfterItIsReadByTheOther)
{
    RecentQuorFiles::setDatabaseDir("");
    const TempDir dir;
    RecentQuorFiles::setDatabaseDir(dir.path());
    RecentQuorFiles::updateFile("/logs/first.quorlog", true);
    // No connection of this process may be carried into the child.
    RecentQuorFiles::close();
    // The folder stays set after close(), so the child opens a connection of its own with its
    // first record.
    const std::vector<int> statuses = runForkedTogether(
        1,
        [] {
            RecentQuorFiles::updateFile("/logs/killed.quorlog", true);
            RecentQuorFiles::updateFile("/cfg/killed.quorcfg", false);
            // SIGKILL cannot be caught, so no destructor or exit handler closes the database. The
            // return below only gives the lambda its result type.
            kill(getpid(), SIGKILL);
            return 0;
        },
        std::chrono::milliseconds(10000));
    // The child ended by a signal, so there is no return value and -1 stands in its place.
    EXPECT_EQ(statuses, std::vector<int>{-1});
    // The lists in this process were read before the child wrote, so both must be read again.
    RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG | RecentQuorFiles::LIST_CONFIG);
    const wxArrayString& logs = RecentQuorFiles::getList(true, 10);
    EXPECT_EQ(std::vector<wxString>(logs.begin(), logs.end()),
              (std::vector<wxString>{"/logs/killed.quorlog", "/logs/first.quorlog"}));
    EXPECT_EQ(RecentQuorFiles::getList(false, 10).Index("/cfg/killed.quorcfg"), 0);
    // And the file is sound for the next record.
    RecentQuorFiles::updateFile("/logs/after.quorlog", true);
    // Two rows from this process before and after the child, plus the child's log and
    // configuration.
    EXPECT_EQ(countRows(dir.file("recentfiles.db")), 4);
    RecentQuorFiles::setDatabaseDir("");
}
