/*
 * Checks how a folder of log and configuration files becomes rows of a SQLite details file, and
 * how those rows are listed, searched, corrected and cleaned up. The tests write small fake
 * documents into a temporary folder, call setDirectory() to scan them, then compare the public
 * results with the rows read straight from the database. The scan has to come first, since the
 * listing, the stored figures and the clean-up work on rows it created. The second fixture builds
 * a tree in which each folder is scanned into a database of its own, which searchFiles() then
 * walks.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tools/filebrowser/FileOpenSQL.h"
#include "foundation/events/GeneralEvent.h"

#include "support/SqlScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Keeps the progress values in the order they arrive, so a test can check steps and closing value
// together. The tests declare it before the object it observes, so it is destroyed after it.
class ProgressLog : public ObserverBase
{
public:
    void notify(int value) override { values.push_back(value); }
    std::vector<int> values;
};

// Records the text of the general events sent to it. The tests read texts straight after
// cleanDatabase() without running an event loop, so they rely on delivery during the call.
class CleanEvents : public wxEvtHandler
{
public:
    CleanEvents() { Bind(wxEVT_GENERAL, &CleanEvents::onEvent, this); }
    std::vector<std::string> texts;

private:
    void onEvent(GeneralEvent& event) { texts.push_back(event.getText().ToStdString()); }
};

// A folder of documents and a look at its details table.
class FileOpenSQLTest : public ::testing::Test
{
protected:
    // A log or trigger log whose 512-byte header holds the version text (none: no key).
    wxString log(const wxString& folder, const wxString& name, const char* version, size_t dataBytes = 4)
    {
        // A header without a "Version=" line still has some key, which separates "no version
        // named" from an empty header.
        std::string text = version ? std::string("Version=") + version + "\n" : std::string("Other=1\n");
        // Padding to 512 makes the file size predictable: with the default four data bytes it is
        // 516, and with dataBytes = 200 it is 712.
        text.resize(512, ' ');
        text += std::string(dataBytes, 'd');
        const wxString path = folder + "/" + name;
        TempDir::writeText(path, text);
        return path;
    }
    wxString log(const wxString& name, const char* version, size_t dataBytes = 4)
    {
        return log(dir.path(), name, version, dataBytes);
    }

    // The columns of every row as "|"-joined text, by name.
    static std::vector<std::string> rows(const wxString& folder, const char* columns)
    {
        // Reads through SqlScript rather than the class under test, so a fault in the listing
        // cannot hide a wrong row. The order by name makes row indexes such as [0] meaningful.
        return SqlScript::rows(folder + "/" + FileInfo::kDatabaseName,
                               std::string("SELECT ") + columns + " FROM files ORDER BY fname");
    }
    std::vector<std::string> rows(const char* columns) const { return rows(dir.path(), columns); }

    // Changes the details file behind the browser's back. The connection is local, so it is closed
    // before the next statement of the test reads the file.
    static void execute(const wxString& folder, const wxString& sql)
    {
        wxSQLite3Database connection;
        connection.Open(folder + "/" + FileInfo::kDatabaseName);
        connection.ExecuteUpdate(sql);
    }

    static std::vector<std::string> names(const FileInfoArray& files)
    {
        std::vector<std::string> result;
        for (const auto& file : files)
            result.push_back(file->fname.ToStdString());
        return result;
    }

    // GoogleTest builds a new fixture for each test, so no documents or database carry over from
    // one test to another.
    TempDir dir;
};
}

TEST_F(FileOpenSQLTest, AFolderWithoutDocumentsGetsNoDatabase)
{
    TempDir::writeText(dir.file("notes.txt"), "text");
    // One letter more than a known extension: a match on the beginning of the extension would
    // wrongly take this as a document.
    TempDir::writeText(dir.file("almost.quorlogx"), "text");
    ProgressLog progress;
    FileOpenSQL details;
    details.addObserver(&progress);
    EXPECT_FALSE(details.setDirectory(dir.path()));
    // The closing 100 is sent even when there is nothing to scan, so a progress display always
    // gets its end.
    EXPECT_EQ(progress.values, std::vector<int>{100});
    EXPECT_FALSE(wxFileExists(dir.file(FileInfo::kDatabaseName)));
    EXPECT_TRUE(details.getFiles(0, 0, true).empty());
}

// Covers the version parsing, the matching of extensions regardless of case, and what a second
// scan of the same folder does.
TEST_F(FileOpenSQLTest, NewDocumentsGetTheirRowsOnceWithTheVersionTheyName)
{
    // The numbers may stand inside other text ("fw 1.1.73 beta"), a missing third part becomes 0
    // ("1.2" gives 1, 2, 0) and a fourth part is ignored. A null row means that the document gets
    // no row, because no version could be read.
    const struct
    {
        const char* name;
        const char* version;
        const char* row;
    } cases[] = {
        {"a.quorlog", "1.2", "a.quorlog|QUORLOG file|1|2|0"},
        {"b.QUORLOG", "fw 1.1.73 beta", "b.QUORLOG|QUORLOG file|1|1|73"},
        {"c.TriggerLog", "1.2.3.4", "c.TriggerLog|QUOR trigger log|1|2|3"},
        {"d.quorlog", "300.1.2", "d.quorlog|QUORLOG file|300|1|2"},
        {"e's 100%.quorlog", "2.0.1", "e's 100%.quorlog|QUORLOG file|2|0|1"},
        {"f.quorlog", "none", nullptr},
        {"g.quorlog", nullptr, nullptr},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases)
    {
        log(c.name, c.version);
        if (c.row)
            expected.push_back(c.row);
    }
    // The version of a configuration is its "Version:" line, never a log header.
    TempDir::writeText(dir.file("h.QuorCfg"), "# Version: K5 0.10.73\nVersion=9.9.9\n");
    // The position does not matter for the result, as the list is sorted before it is compared.
    expected.insert(expected.begin() + 4, "h.QuorCfg|QUORCFG file|0|10|73");
    const wxDateTime past(static_cast<time_t>(1000000000));
    // A fixed modification time makes fdate predictable. The file sorts first by name, so its
    // values are found at index 0 below.
    wxFileName(dir.file("a.quorlog")).SetTimes(nullptr, &past, nullptr);

    ProgressLog progress;
    FileOpenSQL details;
    details.addObserver(&progress);
    // The trailing separator is added on purpose; the next check expects it to be gone from the
    // stored directory.
    ASSERT_TRUE(details.setDirectory(dir.path() + "/"));
    EXPECT_EQ(details.getDirectory(), dir.path());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows("fname, ftype, fw_major, fw_minor, fw_build"), expected);
    EXPECT_EQ(rows("fsize")[0], "516");
    EXPECT_EQ(rows("fdate")[0], "1000000000");
    // The scan fills in name, type, version, size and date. The measured figures stay NULL until
    // an analysis stores them.
    EXPECT_EQ(rows("rpmmax, mapmax, trigerr, hasGPS, isgpsdatechk")[0], "NULL|NULL|NULL|NULL|NULL");
    // Eight documents, a progress step for each, and the closing 100.
    EXPECT_EQ(progress.values, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100, 100}));
    EXPECT_TRUE(details.hasFile("e's 100%.quorlog"));

    // Known names are passed over without a step; the unreadable versions are tried again.
    progress.values.clear();
    FileOpenSQL again;
    again.addObserver(&progress);
    ASSERT_TRUE(again.setDirectory(dir.path()));
    EXPECT_EQ(rows("id").size(), expected.size());
    // Steps are cut to whole percent of the eight documents: 5/8 gives 62 and 6/8 gives 75. That
    // fits f and g being fifth and sixth, with the .quorlog files taken before the other two
    // types.
    EXPECT_EQ(progress.values, (std::vector<int>{62, 75, 100}));
    // Once the header names a version, the same file gets its row on the next scan; an earlier
    // failure is not remembered.
    log("g.quorlog", "4.5");
    ASSERT_TRUE(FileOpenSQL().setDirectory(dir.path()));
    EXPECT_EQ(rows("id").size(), expected.size() + 1);

    // A version part of 300 is stored whole but read back in eight bits.
    const FileInfoArray files = again.getFiles(0, 0, true);
    for (const auto& file : files)
    {
        if (file->fname == "d.quorlog")
        {
            // 300 - 256 = 44, the low eight bits of the stored number.
            EXPECT_EQ(file->fw_major, 44);
        }
    }
    // The apostrophe would end an SQL string and the percent sign could be taken for a format, so
    // this name shows that both lookup and deletion treat it as plain data.
    again.deleteFile("e's 100%.quorlog");
    EXPECT_FALSE(again.hasFile("e's 100%.quorlog"));
}

TEST_F(FileOpenSQLTest, OnlyOneTrailingSeparatorIsDropped)
{
    FileOpenSQL details;
    // Two separators leave one behind, which tells removing a single character apart from trimming
    // them all.
    details.setDirectory(dir.path() + "//");
    EXPECT_EQ(details.getDirectory(), dir.path() + "/");
    details.setDirectory(dir.path());
    EXPECT_EQ(details.getDirectory(), dir.path());
}

TEST_F(FileOpenSQLTest, ASizeBeyondFourGigabytesKeepsItsLowThirtyTwoBits)
{
    const wxString path = log("big.quorlog", "1.0.0");
    // 3 GiB is 3221225472, above the signed 32-bit maximum of 2147483647. Read as a signed 32-bit
    // number it becomes 3221225472 - 4294967296 = -1073741824.
    std::filesystem::resize_file(std::string(path.fn_str()), 3ULL << 30);
    ASSERT_TRUE(FileOpenSQL().setDirectory(dir.path()));
    EXPECT_EQ(rows("fsize"), std::vector<std::string>{"-1073741824"});
}

TEST_F(FileOpenSQLTest, AFolderWhereNoDatabaseCanBeKeptSaysSoAndListsNothing)
{
    log("a.quorlog", "1.0.0");
    // A folder in the database's place: the file cannot be made.
    wxMkdir(dir.file(FileInfo::kDatabaseName));
    ProgressLog progress;
    FileOpenSQL details;
    details.addObserver(&progress);
    EXPECT_FALSE(details.setDirectory(dir.path()));
    EXPECT_FALSE(details.getError().empty());
    // Only the last value is checked: the failure must still end the progress display, whatever
    // steps came before it.
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_TRUE(details.getFiles(0, 0, true).empty());
}

TEST_F(FileOpenSQLTest, TheListingFiltersSortsAndDropsVanishedFiles)
{
    // Versions 1.1.0, 1.0.9 and 1.0.10 tell a numeric order from a text order, in which 1.0.10
    // would come before 1.0.9. The sizes come to 542, 522 and 532 bytes.
    log("b.quorlog", "1.1.0", 30);
    log("a.quorlog", "1.0.9", 10);
    log("c.triggerlog", "1.0.10", 20);
    TempDir::writeText(dir.file("d.quorcfg"), "# Version: 2.0.0\n");
    FileOpenSQL details;
    ASSERT_TRUE(details.setDirectory(dir.path()));
    // The figures put a and b in opposite orders from column to column: a is lower in rpmmax and
    // hasGPS, b in mapmax, trigerr and fdate. The other two files keep NULL.
    execute(dir.path(), "UPDATE files SET rpmmax = 7000, mapmax = 90, trigerr = 2, hasGPS = 1 WHERE fname = 'b.quorlog'");
    execute(dir.path(), "UPDATE files SET rpmmax = 6000, mapmax = 120, trigerr = 5, hasGPS = 0 WHERE fname = 'a.quorlog'");
    execute(dir.path(), "UPDATE files SET fdate = 100 WHERE fname = 'b.quorlog'");
    execute(dir.path(), "UPDATE files SET fdate = 200 WHERE fname = 'a.quorlog'");

    // Filters 1, 2 and 4 each pick one document type, but they are not bits to combine: 3 lists
    // all types, just as 0 does. Key 9 falls back to the order by name and still obeys the
    // direction. Key 4 compares the version part by part, giving 1.0.9, 1.0.10, 1.1.0, 2.0.0.
    const struct
    {
        int filter;
        int key;
        bool ascending;
        std::vector<std::string> names;
    } cases[] = {
        {1, 0, true, {"a.quorlog", "b.quorlog"}},
        {2, 0, true, {"d.quorcfg"}},
        {4, 0, true, {"c.triggerlog"}},
        {0, 0, true, {"a.quorlog", "b.quorlog", "c.triggerlog", "d.quorcfg"}},
        {3, 9, false, {"d.quorcfg", "c.triggerlog", "b.quorlog", "a.quorlog"}},
        {1, 1, true, {"a.quorlog", "b.quorlog"}},
        {1, 1, false, {"b.quorlog", "a.quorlog"}},
        {0, 3, true, {"c.triggerlog", "d.quorcfg", "a.quorlog", "b.quorlog"}},
        {0, 4, true, {"a.quorlog", "c.triggerlog", "b.quorlog", "d.quorcfg"}},
        {0, 4, false, {"d.quorcfg", "b.quorlog", "c.triggerlog", "a.quorlog"}},
        {1, 2, true, {"b.quorlog", "a.quorlog"}},
        {1, 2, false, {"a.quorlog", "b.quorlog"}},
        {1, 5, true, {"a.quorlog", "b.quorlog"}},
        {1, 5, false, {"b.quorlog", "a.quorlog"}},
        {1, 6, true, {"b.quorlog", "a.quorlog"}},
        {1, 6, false, {"a.quorlog", "b.quorlog"}},
        {1, 7, true, {"b.quorlog", "a.quorlog"}},
        {1, 7, false, {"a.quorlog", "b.quorlog"}},
        {1, 8, true, {"a.quorlog", "b.quorlog"}},
        {1, 8, false, {"b.quorlog", "a.quorlog"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(details.getFiles(c.filter, c.key, c.ascending)), c.names)
            << "filter " << c.filter << " key " << c.key << (c.ascending ? " up" : " down");

    const FileInfoArray logs = details.getFiles(4, 0, true);
    ASSERT_EQ(logs.size(), 1u);
    // A NULL figure is read back as -1, which keeps "not analysed" apart from a measured 0.
    EXPECT_EQ(logs[0]->rpmmax, -1);
    EXPECT_EQ(logs[0]->hasGPS, -1);
    EXPECT_EQ(logs[0]->fw_build, 10);

    // A folder whose documents all have rows sends the closing step alone.
    ProgressLog progress;
    FileOpenSQL again;
    again.addObserver(&progress);
    ASSERT_TRUE(again.setDirectory(dir.path()));
    EXPECT_EQ(progress.values, std::vector<int>{100});

    wxRemoveFile(dir.file("a.quorlog"));
    // The listing both hides the vanished file and deletes its row, so four rows become three.
    EXPECT_EQ(names(details.getFiles(1, 0, true)), std::vector<std::string>{"b.quorlog"});
    EXPECT_EQ(rows("fname").size(), 3u);
}

// Follows a row from scanned to analysed. The figures are written into the row the scan made, so
// its version must survive.
TEST_F(FileOpenSQLTest, AScannedLogIsAnalysedOnlyOnceItsFiguresAreStored)
{
    const wxString scanned = log("scanned.quorlog", "1.0.0");
    const wxString empty = log("empty.quorlog", "1.0.0");
    ASSERT_TRUE(FileOpenSQL().setDirectory(dir.path()));
    EXPECT_FALSE(FileAnalyzeSQL::isAnalyzed(scanned));
    FileInfo figures;
    figures.rpmmax = 6000;
    figures.mapmax = 100;
    figures.trigerr = 1;
    // hasGPS is stored as a flag: the 5 comes back as 1 in the last check.
    figures.hasGPS = 5;
    ASSERT_TRUE(FileAnalyzeSQL::addData(scanned, figures));
    EXPECT_TRUE(FileAnalyzeSQL::isAnalyzed(scanned));
    FileInfo zeros;
    // Measured zeros must count as analysed. A test for non-zero figures would take such a log for
    // a new one again and again.
    zeros.rpmmax = zeros.mapmax = zeros.trigerr = zeros.hasGPS = 0;
    ASSERT_TRUE(FileAnalyzeSQL::addData(empty, zeros));
    EXPECT_TRUE(FileAnalyzeSQL::isAnalyzed(empty));
    // The static functions of FileAnalyzeSQL share state between calls; it is released here before
    // the rows are read over another connection.
    FileAnalyzeSQL::close();
    EXPECT_EQ(rows("fname, fw_major, rpmmax, hasGPS"),
              (std::vector<std::string>{"empty.quorlog|1|0|0", "scanned.quorlog|1|6000|1"}));
}

// A row's name must be a plain name inside the folder. Rows that point elsewhere are neither
// listed nor acted on by the clean-up.
TEST_F(FileOpenSQLTest, PlantedNamesThatLeaveTheFolderAreNeverUsed)
{
    log("a.quorlog", "1.0.0");
    FileOpenSQL details;
    ASSERT_TRUE(details.setDirectory(dir.path()));
    wxMkdir(dir.file("sub"));
    // This file really exists, so its absence from the listing comes from the separator in its
    // name and not from a missing file.
    log(dir.file("sub"), "in.quorlog", "1.0.0");
    execute(dir.path(), "INSERT INTO files (fname, ftype) VALUES ('sub/in.quorlog', 'QUORLOG file'), "
                        "('../a.quorlog', 'QUORLOG file'), ('..', 'QUORLOG file')");
    EXPECT_EQ(names(details.getFiles(0, 0, true)), std::vector<std::string>{"a.quorlog"});
    CleanEvents events;
    details.m_eventHandler = &events;
    details.cleanDatabase();
    // All four rows, the real one and the three planted ones, are still there: the clean-up does
    // not treat the odd names as vanished files.
    EXPECT_EQ(rows("fname").size(), 4u);
    EXPECT_TRUE(wxFileExists(dir.file("sub/in.quorlog")));
}

// Another person's SD card may carry a details file with a trigger that fires on the rows
// the browser adds.
TEST_F(FileOpenSQLTest, APlantedTriggerOfABrowsedFolderNeverRuns)
{
    log("a.quorlog", "1.0.0");
    {
        // The inner block closes this connection before the scan opens the same file.
        wxSQLite3Database planter;
        planter.Open(dir.file(FileInfo::kDatabaseName));
        // The ran table is the witness: a row in it would prove that the trigger fired.
        planter.ExecuteUpdate("CREATE TABLE files (fname TEXT, ftype TEXT); CREATE TABLE ran (n INTEGER);");
        planter.ExecuteUpdate("CREATE TRIGGER t AFTER INSERT ON files BEGIN INSERT INTO ran VALUES (1); END;");
    }
    FileOpenSQL details;
    ASSERT_TRUE(details.setDirectory(dir.path()));
    EXPECT_EQ(names(details.getFiles(0, 0, true)), std::vector<std::string>{"a.quorlog"});
    // The database now in place has no trigger at all, because a fresh file has replaced the
    // planted one.
    EXPECT_EQ(
        SqlScript::rows(dir.file(FileInfo::kDatabaseName), "SELECT name FROM sqlite_master WHERE type = 'trigger'"),
        std::vector<std::string>{});
    wxArrayString aside;
    wxDir::GetAllFiles(dir.path(), &aside, wxString(FileInfo::kDatabaseName) + "-*.bak", wxDIR_FILES);
    ASSERT_EQ(aside.size(), 1u) << "the planted file is kept aside";
    // The count is taken in the file set aside, where the trigger and its table still exist. Zero
    // means that no row was inserted there before the move.
    EXPECT_EQ(SqlScript::rows(aside[0], "SELECT COUNT(*) FROM ran"), std::vector<std::string>{"0"});
}

TEST_F(FileOpenSQLTest, TheCleanUpReportsEveryRowAndCompactsTheFile)
{
    log("kept.quorlog", "1.0.0");
    FileOpenSQL details;
    ASSERT_TRUE(details.setDirectory(dir.path()));
    {
        wxSQLite3Database connection;
        connection.Open(dir.file(FileInfo::kDatabaseName));
        // One transaction for all inserts spares a separate commit to disk for each row.
        connection.Begin();
        // With the kept file this makes 500 rows. The 200 characters of padding spread them over
        // many pages, so deleting them leaves free pages for the compaction to remove.
        for (int i = 0; i < 499; ++i)
            connection.ExecuteUpdate(wxString::Format(
                "INSERT INTO files (fname, ftype) VALUES ('gone%d.quorlog', '%s')", i, std::string(200, 'x')));
        connection.Commit();
    }
    CleanEvents events;
    details.m_eventHandler = &events;
    details.cleanDatabase();
    // 500 progress events, one per row whether kept or deleted, and one closing event make 501.
    ASSERT_EQ(events.texts.size(), 501u);
    EXPECT_EQ(std::count(events.texts.begin(), events.texts.end(), "CLEANDB_P"), 500);
    EXPECT_EQ(events.texts.back(), "CLEANDB_D");
    EXPECT_EQ(rows("fname"), std::vector<std::string>{"kept.quorlog"});
    wxSQLite3Database connection;
    connection.Open(dir.file(FileInfo::kDatabaseName));
    // SQLite keeps the pages of deleted rows on a free list until the file is rebuilt, so 0 shows
    // that the space was given back.
    EXPECT_EQ(connection.ExecuteScalar("PRAGMA freelist_count;"), 0);

    // A folder that is gone still closes the progress window before the failure leaves.
    FileOpenSQL lost(&events);
    events.texts.clear();
    lost.setDirectory(dir.file("missing"));
    // The exception still reaches the caller, but the closing event has to be sent before it does.
    EXPECT_THROW(lost.cleanDatabase(), wxSQLite3Exception);
    EXPECT_EQ(events.texts, std::vector<std::string>{"CLEANDB_D"});
}

namespace
{
// A QUOR_Files tree of scanned folders: the root itself, a/, a/b/ and c/.
class FileSearchTest : public FileOpenSQLTest
{
protected:
    void SetUp() override
    {
        // Cleared before DirHelper is initialised, so that the paths do not depend on the
        // environment the tests run in.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(dir.path());
        root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT);
        // With an empty root the folders below would be created at the top of the file system, so
        // the set-up stops here.
        ASSERT_FALSE(root.empty());
        for (const char* folder : {"", "/a", "/a/b", "/c"})
            wxFileName::Mkdir(root + folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Sizes are 512 bytes of header plus the last argument: 612, 712, 812, 912, 912 and 612.
        // The size criteria below rely on them.
        log(root + "/a", "v1073.quorlog", "1.0.73", 100);
        log(root + "/a", "v0.10.73.quorlog", "0.10.73", 200);
        log(root + "/a/b", "v1173.quorlog", "1.1.73", 300);
        log(root + "/c", "v2000.quorlog", "2.0.0", 400);
        log(root + "/c", "gone.quorlog", "2.0.0", 400);
        log(root, "top.quorlog", "1.0.73", 100);
        // A scan covers one folder and not its subfolders, hence one call for each.
        for (const char* folder : {"", "/a", "/a/b", "/c"})
            FileOpenSQL().setDirectory(root + folder);
        // Without a WHERE clause this sets both rows of the folder. The rows in the root and in c
        // keep NULL figures.
        execute(root + "/a", "UPDATE files SET hasGPS = 1, rpmmax = 6000, mapmax = 100, trigerr = 0");
        execute(root + "/a/b", "UPDATE files SET hasGPS = 0, rpmmax = 7000, mapmax = 150, trigerr = 3");
        // Removed after the scan, so its row remains without a file.
        wxRemoveFile(root + "/c/gone.quorlog");
    }

    // A search returns names with their full path, unlike the listing of one folder. Cutting off
    // the root leaves paths such as "/a/b/v1173.quorlog".
    std::vector<std::string> found(const FileSearchCriteria& criteria) const
    {
        std::vector<std::string> result;
        for (const std::string& name : names(FileOpenSQL::searchFiles(criteria)))
            result.push_back(name.substr(root.length()));
        return result;
    }

    wxString root;
};
}

TEST_F(FileSearchTest, CriteriaSelectAcrossTheTreeFolderByFolder)
{
    const std::string v1073 = "/a/v1073.quorlog", v01073 = "/a/v0.10.73.quorlog", v1173 = "/a/b/v1173.quorlog",
                      v2000 = "/c/v2000.quorlog", top = "/top.quorlog";
    // Bounds are inclusive and -1 leaves a side open; with both sides open the criterion drops
    // out, so rows with NULL figures stay in. Any real bound excludes NULL. The firmware number
    // fits major * 1000 + minor * 100 + build: 1.0.73 and 0.10.73 both give 1073, 1.1.73 gives
    // 1173. Results come folder by folder, the root first, sorted by name within a folder.
    const struct
    {
        FileSearchCriteria criteria;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {top, v01073, v1073, v1173, v2000}},
        {{{"fsize", {-1, -1}}, {"hasGPS", {-1, -1}}}, {top, v01073, v1073, v1173, v2000}},
        {{{"firmware", {1073, 1073}}}, {top, v01073, v1073}},
        {{{"firmware", {1100, -1}}}, {v1173, v2000}},
        {{{"firmware", {-1, 1173}}}, {top, v01073, v1073, v1173}},
        {{{"hasGPS", {1, -1}}}, {v01073, v1073}},
        {{{"hasGPS", {0, 0}}}, {v1173}},
        {{{"fsize", {712, 712}}}, {v01073}},
        {{{"fsize", {700, 812}}}, {v01073, v1173}},
        {{{"rpmmax", {6500, -1}}}, {v1173}},
        {{{"mapmax", {-1, 120}}}, {v01073, v1073}},
        {{{"trigerr", {3, 3}}}, {v1173}},
        {{{"fdate", {0, -1}}, {"trigerr", {0, 0}}}, {v01073, v1073}},
        // A key that is no column never reaches the statement.
        {{{"fsize) OR (1=1", {5, 5}}}, {top, v01073, v1073, v1173, v2000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.criteria), c.names) << c.criteria.size();
    // The vanished file's row stays for the listing to drop.
    EXPECT_EQ(rows(root + "/c", "fname").size(), 2u);
}

TEST_F(FileSearchTest, AFolderWhoseDatabaseLacksTheTableGivesNothing)
{
    // The database file is still there but cannot answer the query. The search has to pass over
    // this folder and still go down into a/b.
    execute(root + "/a", "DROP TABLE files");
    EXPECT_EQ(found({}), (std::vector<std::string>{"/top.quorlog", "/a/b/v1173.quorlog", "/c/v2000.quorlog"}));
}

// The browser opens in QUOR_Files itself until an ECU is known; a search that left out that
// folder found nothing there, even with no criteria at all.
TEST_F(FileSearchTest, TheRootFolderItselfIsSearchedNotOnlyItsSubFoldersEvenWithNoCriteria)
{
    // With the other databases gone, whatever is found must come from the root's own.
    wxRemoveFile(root + "/a/" + FileInfo::kDatabaseName);
    wxRemoveFile(root + "/a/b/" + FileInfo::kDatabaseName);
    wxRemoveFile(root + "/c/" + FileInfo::kDatabaseName);
    log(root, "second.quorlog", "1.1.0", 10);
    FileOpenSQL().setDirectory(root);
    EXPECT_EQ(found({}), (std::vector<std::string>{"/second.quorlog", "/top.quorlog"}));
    EXPECT_EQ(found({{"hasGPS", {-1, -1}}, {"fdate", {0, -1}}}), (std::vector<std::string>{"/second.quorlog", "/top.quorlog"}));
    // Version 1.1.0 counts as 1100 and is matched; top.quorlog counts as 1073 and is left out.
    EXPECT_EQ(found({{"firmware", {1100, 1100}}}), std::vector<std::string>{"/second.quorlog"});
}
