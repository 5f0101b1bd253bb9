/*
 * Checks how LoggerHelper names, creates, lists and deletes log files, using real files in a
 * temporary directory. The directory is static state of LoggerHelper, so the fixture sets it
 * before each test and some tests point it elsewhere midway. Creating and deleting both lean on
 * the Unix time in the file name: it decides which name is free and which file is oldest.
 */
#include "foundation/common/LoggerHelper.h"

#include "support/ForkedTogether.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <chrono>
#include <ctime>
#include <set>

namespace
{
// Builds the expected name without LoggerHelper, so that a changed pattern there makes these tests
// fail.
wxString logName(long seconds)
{
    return wxString::Format("filelog-%ld.log", seconds);
}
}

class LoggerHelperTest : public ::testing::Test
{
protected:
    // The slash is added here because the expected paths below have exactly one between directory
    // and name.
    void SetUp() override { LoggerHelper::setLogDir(dir.path() + "/"); }
    TempDir dir;
};

TEST_F(LoggerHelperTest, FileNameCarriesTheUnixTime)
{
    EXPECT_EQ(LoggerHelper::makeLogFileName(1306454400), dir.path() + "/filelog-1306454400.log");
    // A negative time and 2147483647 both fall back to -1, while 2147483646 is still used as it
    // is. A name with -1 is not among those listLogFiles reports.
    EXPECT_EQ(LoggerHelper::makeLogFileName(-5), dir.path() + "/filelog--1.log");
    EXPECT_EQ(LoggerHelper::makeLogFileName(2147483647), dir.path() + "/filelog--1.log");
    EXPECT_EQ(LoggerHelper::makeLogFileName(2147483646), dir.path() + "/filelog-2147483646.log");

    // The second may change between this reading and the call, so the next one is accepted too.
    const long now = static_cast<long>(std::time(nullptr));
    const wxString current = LoggerHelper::makeLogFileName();
    const wxString a = dir.path() + "/" + logName(now);
    const wxString b = dir.path() + "/" + logName(now + 1);
    EXPECT_TRUE(current == a || current == b) << current;
}

TEST_F(LoggerHelperTest, EachProgramGetsALogFileOfItsOwnInTheNextFreeSecond)
{
    const long when = 1300000000;
    TempDir::writeText(dir.file(logName(when)), "the log of a program started a moment ago");
    TempDir::writeText(dir.file(logName(when + 2)), "and another");

    // The call creates the file and does not just pick a name: the second call finds when, when +
    // 1 and when + 2 taken and moves on to when + 3.
    EXPECT_EQ(LoggerHelper::createLogFile(when), dir.file(logName(when + 1)));
    EXPECT_EQ(LoggerHelper::createLogFile(when), dir.file(logName(when + 3)));
    EXPECT_EQ(TempDir::readText(dir.file(logName(when))), "the log of a program started a moment ago");
    EXPECT_EQ(TempDir::readText(dir.file(logName(when + 2))), "and another");
    // Still the programs' own files, so the oldest go as before.
    wxArrayString files;
    EXPECT_EQ(LoggerHelper::listLogFiles(files), 4);

    // No such directory was made, so no file can be created, and the empty name is how the caller
    // learns of it.
    LoggerHelper::setLogDir(dir.file("gone") + "/");
    EXPECT_EQ(LoggerHelper::createLogFile(when), "");
}

TEST_F(LoggerHelperTest, ProgramsStartedAtOneMomentNeverShareALogFile)
{
    constexpr int kPrograms = 8;
    const long when = 1300000100;
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        // Set before the fork, so that the children inherit it. A fresh directory for each round
        // makes all of them compete for the same first name again.
        LoggerHelper::setLogDir(dir.file(wxString::Format("round%d", round)) + "/");
        ASSERT_TRUE(wxMkdir(dir.file(wxString::Format("round%d", round))));
        // Each child leaves its own mark in the file it got; a shared file would lose one.
        const std::vector<int> statuses = runForkedTogether(
            kPrograms,
            [] {
                // The exit status reports a missing name, since a failed expectation inside a
                // child would not reach the parent's test result.
                const wxString name = LoggerHelper::createLogFile(when);
                if (name.empty())
                    return 1;
                TempDir::writeText(name, std::to_string(getpid()));
                return 0;
            },
            std::chrono::seconds(10));
        ASSERT_EQ(statuses, std::vector<int>(kPrograms, 0));
        wxArrayString files;
        ASSERT_EQ(LoggerHelper::listLogFiles(files), kPrograms);
        // Process ids differ between the children, so eight distinct marks mean that no file was
        // overwritten by a second child.
        std::set<std::string> marks;
        for (const wxString& file : files)
            marks.insert(TempDir::readText(file));
        EXPECT_EQ(marks.size(), static_cast<size_t>(kPrograms));
    }
}

TEST_F(LoggerHelperTest, OnlyTheProgramsOwnFilesAreListed)
{
    // Two names qualify. The others have nine digits, another extension, another prefix or the -1
    // fallback. The newer file is written first, to show that the list is sorted by time.
    for (const char* name : {"filelog-1300000002.log", "filelog-1300000001.log", "filelog-130000000.log",
                             "filelog-1300000000.txt", "other.log", "filelog--1.log"})
        TempDir::writeText(dir.file(name), "x");
    wxArrayString files;
    EXPECT_EQ(LoggerHelper::listLogFiles(files), 2);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], dir.file("filelog-1300000001.log"));
    EXPECT_EQ(files[1], dir.file("filelog-1300000002.log"));
}

TEST_F(LoggerHelperTest, KeepNewestDeletesOnlyOlderOwnFiles)
{
    // Twelve files, ending in 00 to 11; keeping ten must remove 00 and 01.
    for (long t = 1300000000; t < 1300000012; ++t)
        TempDir::writeText(dir.file(logName(t)), "x");
    // Its number is lower than the rest, so it would be the first to go if its short name counted
    // as a log file.
    TempDir::writeText(dir.file("filelog-123.log"), "short");
    TempDir::writeText(dir.file("filelog-1200000000.txt"), "other ext");

    EXPECT_TRUE(LoggerHelper::keepNewestLogFiles(10));
    wxArrayString left;
    LoggerHelper::listLogFiles(left);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_EQ(left[0], dir.file(logName(1300000002)));
    EXPECT_EQ(left[9], dir.file(logName(1300000011)));
    EXPECT_FALSE(wxFileExists(dir.file(logName(1300000000))));
    EXPECT_TRUE(wxFileExists(dir.file("filelog-123.log")));
    EXPECT_TRUE(wxFileExists(dir.file("filelog-1200000000.txt")));
}

TEST_F(LoggerHelperTest, KeepNewestRejectsCountsOutOfRange)
{
    for (long t = 1300000000; t < 1300000003; ++t)
        TempDir::writeText(dir.file(logName(t)), "x");
    // Counts from 1 to 10000 are accepted. A refused count must leave the three files alone, which
    // the listing below confirms.
    EXPECT_FALSE(LoggerHelper::keepNewestLogFiles(0));
    EXPECT_FALSE(LoggerHelper::keepNewestLogFiles(10001));
    wxArrayString left;
    EXPECT_EQ(LoggerHelper::listLogFiles(left), 3);
    EXPECT_TRUE(LoggerHelper::keepNewestLogFiles(10000));
    EXPECT_TRUE(LoggerHelper::keepNewestLogFiles(1));
    left.clear();
    EXPECT_EQ(LoggerHelper::listLogFiles(left), 1);
    EXPECT_EQ(left[0], dir.file(logName(1300000002)));
}
