/*
 * Checks the table of log details that is kept beside the logs in each folder: what the first
 * write stores, what a second one changes, when nothing is written, and how calls from two threads
 * share it. Small files are written into a temporary directory, the static functions are called on
 * them, and the rows are then read back with plain SQL. The connection stays open between calls,
 * so it is closed before a direct read and again when a test ends.
 */
#include "tools/filebrowser/FileAnalyzeSQL.h"

#include "support/LogCapture.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
// A log directory and a look at its file-details table.
class FileAnalyzeSQLTest : public ::testing::Test
{
protected:
    // Runs before the member dir is destroyed, so the database is closed while its directory still
    // exists.
    ~FileAnalyzeSQLTest() override { FileAnalyzeSQL::close(); }

    // A log whose 512-byte header holds the version text, or no header at all.
    wxString log(const char* name, const char* version = nullptr)
    {
        std::string text = version ? std::string("Version=") + version + "\n" : std::string();
        // With a version the text is padded to 512 bytes and the file is 516 bytes long with
        // "data"; without one it is 40 times 'x' plus "data", 44 bytes and so shorter than a
        // header.
        text.resize(version ? 512 : 40, version ? ' ' : 'x');
        const wxString path = dir.file(name);
        TempDir::writeText(path, text + "data");
        return path;
    }

    static FileInfo figures(int rpm, int map, int errors, int gps)
    {
        FileInfo info;
        info.rpmmax = rpm;
        info.mapmax = map;
        info.trigerr = errors;
        info.hasGPS = gps;
        return info;
    }

    // The columns of the named file's rows, as text, "|"-joined; one string per row.
    std::vector<std::string> rows(const wxString& name, const char* columns)
    {
        FileAnalyzeSQL::close();
        // The name is bound to the "?" and not pasted into the SQL, so a name with an apostrophe
        // such as check's.quorlog works as well.
        return SqlScript::rows(FileAnalyzeSQL::databasePath(dir.path()),
                               std::string("SELECT ") + columns + " FROM files WHERE fname = ?", name, true);
    }

    TempDir dir;
};
}

TEST_F(FileAnalyzeSQLTest, ANewLogGetsAWholeRowWithTheVersionOfItsHeader)
{
    // Letters before the digits are passed over and a missing part counts as 0, so "v2.5 beta"
    // gives 2|5|0. A header without digits and a file without a header both end at 0|0|0.
    const struct
    {
        const char* header;
        const char* version;
    } cases[] = {
        {"1.0.73", "1|0|73"}, {"v2.5 beta", "2|5|0"}, {"none", "0|0|0"}, {nullptr, "0|0|0"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const wxString name = wxString::Format("log%d.quorlog", n++);
        const wxString path = log(name.c_str(), c.header);
        LogCapture capture;
        ASSERT_TRUE(FileAnalyzeSQL::addData(path, figures(6500, 180, 2, 7)));
        // One message per call is expected, even where the version reads well; the next test hands
        // in type and version and expects none.
        EXPECT_EQ(capture.countContaining("static bool FileAnalyzeSQL::addData() in line:"), 1u);
        // The GPS figure goes in as 7 and is stored as 1, and a new row starts with its GPS date
        // unchecked.
        EXPECT_EQ(rows(name, "ftype, fw_major, fw_minor, fw_build, rpmmax, mapmax, trigerr, hasGPS, isgpsdatechk"),
                  std::vector<std::string>{std::string("QUORLOG file|") + c.version + "|6500|180|2|1|0"})
            << (c.header ? c.header : "no header");
        EXPECT_EQ(rows(name, "fsize"), std::vector<std::string>{std::to_string(wxFileName::GetSize(path).GetValue())});
    }
}

// The header says 9.9.9, so 1|0|4 in the row can only come from the given FileInfo; the minor
// number is not set here and is stored as 0.
TEST_F(FileAnalyzeSQLTest, AGivenVersionAndTypeAreTakenAsTheyAre)
{
    const wxString path = log("given.quorlog", "9.9.9");
    FileInfo info = figures(1, 2, 3, 0);
    info.ftype = "QUOR trigger log";
    info.fw_major = 1;
    info.fw_build = 4;
    LogCapture capture;
    ASSERT_TRUE(FileAnalyzeSQL::addData(path, info));
    EXPECT_EQ(capture.countContaining("FileAnalyzeSQL::addData"), 0u);
    EXPECT_EQ(rows("given.quorlog", "ftype, fw_major, fw_minor, fw_build, hasGPS"),
              std::vector<std::string>{"QUOR trigger log|1|0|4|0"});
    const std::vector<std::string> date = rows("given.quorlog", "fdate");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_NEAR(std::stoll(date[0]), wxDateTime::Now().GetTicks(), 120);
}

TEST_F(FileAnalyzeSQLTest, ASecondAnalysisUpdatesTheFiguresOnly)
{
    const wxString path = log("again.quorlog", "1.2.3");
    ASSERT_TRUE(FileAnalyzeSQL::addData(path, figures(5000, 150, 0, 1)));
    FileInfo other = figures(7000, 200, 9, 0);
    other.ftype = "QUORCFG file";
    other.fw_major = 4;
    // The file shrinks to 11 bytes, but the row must keep the 516 bytes of the first call.
    TempDir::writeText(path, "grown since");
    ASSERT_TRUE(FileAnalyzeSQL::addData(path, other));
    // Type, version and size are from the first call, the last four columns from the second. The
    // GPS flag falls from 1 to 0, so the figures are replaced and not merged.
    const std::vector<std::string> before = {"QUORLOG file|1|2|3|" + std::to_string(512 + 4) + "|7000|200|9|0"};
    EXPECT_EQ(rows("again.quorlog", "ftype, fw_major, fw_minor, fw_build, fsize, rpmmax, mapmax, trigerr, hasGPS"),
              before);
}

TEST_F(FileAnalyzeSQLTest, NothingIsWrittenForAnUnknownTypeOrAMissingFile)
{
    const wxString text = dir.file("notes.txt");
    TempDir::writeText(text, "no log");
    EXPECT_FALSE(FileAnalyzeSQL::addData(text, figures(1, 1, 1, 1)));
    EXPECT_TRUE(rows("notes.txt", "id").empty());
    EXPECT_FALSE(FileAnalyzeSQL::addData(dir.file("gone.quorlog"), figures(1, 1, 1, 1)));
    EXPECT_TRUE(rows("gone.quorlog", "id").empty());
}

TEST_F(FileAnalyzeSQLTest, TheAnalysedCheckWantsAllFourFigures)
{
    const wxString path = log("check's.quorlog", "1.0.0");
    EXPECT_FALSE(FileAnalyzeSQL::isAnalyzed(path));
    // Zero is a figure like any other: the log counts as analysed with hasGPS 0, while a single
    // NULL among the four, set below, undoes it.
    ASSERT_TRUE(FileAnalyzeSQL::addData(path, figures(1, 2, 3, 0)));
    EXPECT_TRUE(FileAnalyzeSQL::isAnalyzed(path));
    FileAnalyzeSQL::close();
    SqlScript::run(FileAnalyzeSQL::databasePath(dir.path()), "UPDATE files SET trigerr = NULL;");
    EXPECT_FALSE(FileAnalyzeSQL::isAnalyzed(path));
    FileAnalyzeSQL::setHasGPS(path, true);
    EXPECT_EQ(rows("check's.quorlog", "hasGPS"), std::vector<std::string>{"1"});
}

// The date of a new row is the file's birth where the file system keeps one, else its last
// modification, and never the inode change time, which a chmod moves.
TEST_F(FileAnalyzeSQLTest, TheDateIsTheBirthOrTheModificationNeverTheChange)
{
    const wxString path = log("dated.quorlog", "1.0.0");
    const wxDateTime past(static_cast<time_t>(1000000000));
    ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &past, nullptr));
    // The last check compares whole seconds, so the chmod has to fall into a later second than the
    // birth of the file.
    wxMilliSleep(1100);
    ASSERT_EQ(chmod(path.fn_str(), 0600), 0);
    struct statx times = {};
    ASSERT_EQ(statx(AT_FDCWD, path.fn_str(), 0, STATX_BTIME | STATX_CTIME, &times), 0);
    ASSERT_TRUE(FileAnalyzeSQL::addData(path, figures(1, 2, 3, 0)));
    const long long stored = std::stoll(rows("dated.quorlog", "fdate").at(0));
    // statx() reports in stx_mask which fields the file system really filled in.
    if (times.stx_mask & STATX_BTIME)
        EXPECT_EQ(stored, times.stx_btime.tv_sec);
    else
        EXPECT_EQ(stored, 1000000000);
    EXPECT_NE(stored, times.stx_ctime.tv_sec);
}

// The analysis writes from its worker while the browser asks on the GUI thread: the calls
// take turns on the one connection.
TEST_F(FileAnalyzeSQLTest, AWriterAndAReaderOnTwoThreadsTakeTurns)
{
    std::vector<wxString> paths;
    for (int i = 0; i < 20; ++i)
        paths.push_back(log(wxString::Format("t%d.quorlog", i).c_str(), "1.0.0"));
    TempDir other;
    const wxString elsewhere = other.file("x.quorlog");
    TempDir::writeText(elsewhere, std::string(600, ' '));
    std::atomic<int> written{0};
    std::thread writer([&] {
        for (const wxString& path : paths)
            written += FileAnalyzeSQL::addData(path, figures(1, 2, 3, 1)) ? 1 : 0;
    });
    // The reader's folder changes under the writer at every call: a shared folder or
    // connection without turns would write into the wrong database or read the wrong row.
    int wrong = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The answer depends on how far the writer has come, so it is not looked at; the call only
        // moves the reader back into the writer's folder.
        FileAnalyzeSQL::isAnalyzed(paths[static_cast<size_t>(i) % paths.size()]);
        // This log never gets a row, so a yes could only have come from the other folder's
        // database.
        wrong += FileAnalyzeSQL::isAnalyzed(elsewhere) ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(written.load(), 20);
    for (const wxString& path : paths)
        EXPECT_TRUE(FileAnalyzeSQL::isAnalyzed(path));
    EXPECT_FALSE(FileAnalyzeSQL::isAnalyzed(elsewhere));
    // rows() reads the writer's folder, not the reader's: no row for x.quorlog may have ended up
    // there.
    EXPECT_EQ(rows("x.quorlog", "id").size(), 0u);
}
