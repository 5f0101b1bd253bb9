/*
 * Drives the static Logger functions and checks where a line ends up, with which level and in
 * which wording. Tests on wording read the records from a LogCapture; tests on destinations open a
 * real log file with Logger::initLog and read it back, with standard error redirected where it
 * matters. The log target and the console flag are shared by the whole process, so a test sets up
 * the state it depends on and puts the console flag back.
 */
#include "foundation/common/Logger.h"

#include "foundation/common/BuildVariant.h"
#include "support/LogCapture.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/regex.h>

#include <thread>

namespace
{
// Without a newline find() gives npos, and substr() then returns the whole text.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Hits do not overlap, as the search goes on behind the last one. The part must not be empty, or
// the same place would be found forever.
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// One line logged into the file of the directory, standard error caught in its stderr.txt.
void logOneLine(const TempDir& dir, bool console, const wxString& logFile, const char* line)
{
    // The flag is set and standard error redirected before initLog, so that the setup already runs
    // under both. The flag stays set on return; a caller that passes true has to reset it.
    BuildVariant::setConsole(console);
    StderrToFile redirect(dir.file("stderr.txt"));
    Logger::initLog(dir.file(logFile));
    Logger::logMessage(0, line);
}
}

TEST(LoggerTest, InitLogOpensTheFileAndSaysSo)
{
    TempDir dir;
    const wxString path = dir.file("filelog-1300000000.log");
    Logger::initLog(path);
    Logger::logMessage(0, "second line");
    const std::string text = TempDir::readText(path);
    // Opening the log writes a line of its own with the full path, ahead of anything the program
    // logs.
    EXPECT_NE(firstLine(text).find(std::string("Logger::initLog() Finished! - ") + path.utf8_str().data()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("second line"), std::string::npos);
}

TEST(LoggerTest, LevelsAndTextTakenLiterally)
{
    LogCapture capture;
    Logger::log(2, "100%");
    // No arguments follow, so treating this text as a format would read values that were never
    // passed.
    Logger::log(1, "careful %s %d");
    Logger::log(0, "plain");
    // 2 is an error and 1 a warning; 0 and the unknown 7 both become plain messages.
    Logger::log(7, "other level");
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0].level, wxLOG_Error);
    EXPECT_EQ(capture.lines()[0].text, "100%");
    EXPECT_EQ(capture.lines()[1].level, wxLOG_Warning);
    EXPECT_EQ(capture.lines()[1].text, "careful %s %d");
    EXPECT_EQ(capture.lines()[2].level, wxLOG_Message);
    EXPECT_EQ(capture.lines()[3].level, wxLOG_Message);
}

TEST(LoggerTest, LogMessageFormatsAtMessageLevelWhateverTheFirstArgument)
{
    LogCapture capture;
    // The first argument does not select the level here, unlike in Logger::log: 0 and 2 both give
    // a message.
    Logger::logMessage(0, "%s::%s() - %d", wxString("QuorTuneController"), "init", 3);
    Logger::logMessage(2, "value %.2f", 1.5);
    Logger::logMessage(2, "no arguments: 100%");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "QuorTuneController::init() - 3");
    EXPECT_EQ(capture.lines()[1].text, "value 1.50");
    EXPECT_EQ(capture.lines()[2].text, "no arguments: 100%");
    for (const auto& line : capture.lines())
        EXPECT_EQ(line.level, wxLOG_Message);
}

TEST(LoggerTest, TimestampedPutsThreeDigitsOfMillisecondsInFront)
{
    LogCapture capture;
    Logger::logTimestamped(1, "tick");
    ASSERT_EQ(capture.lines().size(), 1u);
    // The digits stand directly before the text, padded to three, so 7 ms gives "007tick". The
    // level is kept.
    EXPECT_TRUE(wxRegEx("^[0-9]{3}tick$").Matches(capture.lines()[0].text)) << capture.lines()[0].text;
    EXPECT_EQ(capture.lines()[0].level, wxLOG_Warning);
}

TEST(LoggerTest, WindowedBuildWritesNothingToStandardError)
{
    TempDir dir;
    logOneLine(dir, false, "log.txt", "only in the file");
    EXPECT_EQ(TempDir::readText(dir.file("stderr.txt")), "");
    EXPECT_NE(TempDir::readText(dir.file("log.txt")).find("only in the file"), std::string::npos);
}

TEST(LoggerTest, ConsoleBuildCopiesEveryLineToStandardError)
{
    TempDir dir;
    logOneLine(dir, true, "log.txt", "in both places");
    // Reset before the checks, because the flag would otherwise carry over into later tests.
    BuildVariant::setConsole(false);
    EXPECT_NE(TempDir::readText(dir.file("stderr.txt")).find("in both places"), std::string::npos);
    EXPECT_NE(TempDir::readText(dir.file("log.txt")).find("in both places"), std::string::npos);
}

TEST(LoggerTest, WorkerThreadLinesReachTheFileAtOnce)
{
    TempDir dir;
    Logger::initLog(dir.file("log.txt"));
    // By default wxLog holds back lines from other threads until the main thread flushes. The file
    // is read right after the join, without a flush, so the line must have been written directly.
    std::thread worker([] { Logger::log(0, "from the worker"); });
    worker.join();
    EXPECT_NE(TempDir::readText(dir.file("log.txt")).find("from the worker"), std::string::npos);
}

TEST(LoggerTest, UnopenableFileFallsBackToStandardError)
{
    TempDir dir;
    // The subdirectory does not exist, so the file cannot be opened. The line then goes to
    // standard error even though the console flag is off.
    logOneLine(dir, false, "missing-dir/log.txt", "nowhere else to go");
    EXPECT_NE(TempDir::readText(dir.file("stderr.txt")).find("nowhere else to go"), std::string::npos);
}

TEST(LoggerTest, RepeatedLinesReachTheFileOnceAndTheirCountWhenFlushed)
{
    TempDir dir;
    const wxString path = dir.file("filelog-1300000001.log");
    Logger::initLog(path);
    for (int i = 0; i < 5; ++i)
        Logger::log(Logger::LEVEL_ERROR, "the port cannot be opened");
    // A different line in between does not push out the count of the earlier one.
    Logger::logMessage(0, "something else");
    std::string text = TempDir::readText(path);
    EXPECT_EQ(occurrences(text, "the port cannot be opened"), 1u) << text;
    EXPECT_EQ(occurrences(text, "something else"), 1u) << text;
    // The four held repeats are written on request, with the log still open, and the count line
    // repeats the level and the text.
    Logger::flushRepeats();
    text = TempDir::readText(path);
    EXPECT_NE(text.find("Error: the port cannot be opened (repeated 4 times more"), std::string::npos) << text;
}
