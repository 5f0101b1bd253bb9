/*
 * Sends log records through a LogFileTarget into a file in a temporary directory and reads the
 * file back to check the line format, the folding of repeated lines and writing from several
 * threads. Where folding matters, the target's filter takes its time from an atomic counter that
 * the test moves by hand, so an hour of retries needs no waiting. Counts still held back reach the
 * file when the target is closed, so totals are taken after that.
 */
#include "foundation/common/LogFileTarget.h"

#include "support/TempDir.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/regex.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using TimePoint = std::chrono::steady_clock::time_point;

// Counts lines, not hits: a line that holds the part twice adds one.
size_t countContaining(const std::vector<std::string>& lines, const std::string& part)
{
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// A target on a file in a temporary directory whose filter reads the given clock.
struct FileTargetOnClock
{
    // The clock keeps the bare pointer, so the counter must outlive this object; the tests declare
    // it first. A null pointer leaves the clock default-constructed. The figures in the tests
    // below rest on the filter's span of 60 seconds.
    explicit FileTargetOnClock(const TempDir& dir, const std::atomic<long long>* nowMs)
        : path(dir.file("filelog-1300000000.log"))
    {
        RepeatedLineFilter::Clock clock;
        if (nowMs)
            clock = [nowMs] { return TimePoint(std::chrono::milliseconds(nowMs->load())); };
        target = std::make_unique<LogFileTarget>(std::fopen(path.mb_str(), "w"),
                                                 RepeatedLineFilter(std::chrono::seconds(60), clock));
    }

    void log(wxLogLevel level, const wxString& text)
    {
        // The record goes straight to this target, past wxLog's active one. Its timestamp is fixed
        // and does not follow the counter that drives the folding.
        wxLogRecordInfo info(__FILE__, __LINE__, __func__, nullptr);
        info.timestampMS = 1300000000000LL;
        target->LogRecord(level, text, info);
    }
    std::vector<std::string> lines() const { return textLines(TempDir::readText(path)); }
    // Destroying the target makes it write its pending counts. The path stays, so lines() still
    // works afterwards, but log() must not be called again.
    void close() { target.reset(); }

    wxString path;
    std::unique_ptr<LogFileTarget> target;
};

// What one attempt to open a missing port writes, as the program logs it.
const std::vector<std::pair<wxLogLevel, const char*>> kRetryCycle = {
    {wxLOG_Message, "void QuorDeviceController::registerAndStartCommunicationClient() in line:308 m_timeout: 10, "
                    "m_interWriteDelay: 0"},
    {wxLOG_Message, "void QuorDeviceController::OnStartEvent() in line:316 m_isWorking: 1"},
    {wxLOG_Message, "CommunicationThread Entry THREAD COUNT=2"},
    {wxLOG_Message, "SerialPortHandlerSFile::setBaudRate: 19200"},
    {wxLOG_Message, "SerialPortHandlerSFile::setBaudRate: 19200"},
    {wxLOG_Error, "SerialPortHandlerSFile::open() the serial port \"COM2\" cannot be opened: /dev/ttyS1 does not exist"},
    {wxLOG_Message, "virtual bool CommunicationController2::process() in line:106 SERIAL EXCEPTION: SP_CANNOT_OPEN"},
    {wxLOG_Message, "CommunicationThread dtor THREAD COUNT=1"},
    {wxLOG_Message, "void CommunicationControllerErrorHandler::handleError() in line:27 status: 3"},
    {wxLOG_Message, "void QuorDeviceController::OnCommunicationEvent() in line:363 CANNOT_OPEN_PORT"},
};

// Times a line was logged as the file tells it: each write once plus its counts.
long long timesLogged(const std::vector<std::string>& lines, const std::string& text)
{
    // A written line counts itself and then its repeats: "retry" followed by "retry (repeated 4
    // times more after it was last written)" gives 1 + 4 = 5.
    long long total = 0;
    wxRegEx count("\\(repeated ([0-9]+) times");
    for (const std::string& line : lines)
    {
        if (line.find(text) == std::string::npos)
            continue;
        // A count written on its own stands for repeats only.
        if (line.find("more after it was last written") == std::string::npos)
            total += 1;
        if (count.Matches(line))
        {
            long value = 0;
            count.GetMatch(line, 1).ToLong(&value);
            total += value;
        }
        else if (line.find("(repeated once") != std::string::npos)
            total += 1;
    }
    return total;
}
}

TEST(LogFileTargetTest, EachLineCarriesItsTimeAndLevel)
{
    TempDir dir;
    FileTargetOnClock file(dir, nullptr);
    file.log(wxLOG_Message, "plain 100%");
    file.log(wxLOG_Warning, "careful");
    file.log(wxLOG_Error, "broken");
    const std::vector<std::string> lines = file.lines();
    ASSERT_EQ(lines.size(), 3u);
    // A plain message carries no level word, and its percent sign must come through as ordinary
    // text.
    EXPECT_TRUE(wxRegEx("^[0-9:]+: plain 100%$").Matches(lines[0])) << lines[0];
    EXPECT_NE(lines[1].find("Warning: careful"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Error: broken"), std::string::npos) << lines[2];
}

TEST(LogFileTargetTest, AnHourOfRetriesOnAMissingPortStaysSmall)
{
    TempDir dir;
    std::atomic<long long> nowMs{0};
    FileTargetOnClock file(dir, &nowMs);
    const int cycles = 3600;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        for (size_t i = 0; i < kRetryCycle.size(); ++i)
        {
            // One attempt a second, a little late now and then, its lines a few ms apart.
            nowMs = cycle * 1000LL + (cycle % 7) * 3 + static_cast<long long>(i) * 2;
            file.log(kRetryCycle[i].first, kRetryCycle[i].second);
        }
    }
    file.close();
    const std::string text = TempDir::readText(file.path);
    ::testing::Test::RecordProperty("log_bytes", static_cast<int>(text.size()));
    // Unfolded, the same hour takes about 2.9 MB.
    EXPECT_LT(text.size(), 100u * 1024u) << text.size() << " bytes";
    const std::vector<std::string> lines = textLines(text);
    for (const auto& entry : kRetryCycle)
    {
        const long long expected = std::string(entry.second) == kRetryCycle[3].second ? 2LL * cycles : cycles;
        EXPECT_EQ(timesLogged(lines, entry.second), expected) << entry.second;
    }
    // About once a minute, and the count still pending when the log closes.
    EXPECT_GE(countContaining(lines, "cannot be opened"), 55u);
    // 3600 seconds hold sixty spans of 60 seconds; the range leaves room for the small delays and
    // the closing count.
    EXPECT_LE(countContaining(lines, "cannot be opened"), 62u);
    // The first attempt is written whole but for the second, identical, baud rate line.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_NE(lines[4].find("Error: SerialPortHandlerSFile::open()"), std::string::npos) << lines[4];
}

TEST(LogFileTargetTest, ClosingWritesThePendingCounts)
{
    TempDir dir;
    std::atomic<long long> nowMs{0};
    FileTargetOnClock file(dir, &nowMs);
    for (int i = 0; i < 5; ++i)
    {
        nowMs = i * 1000;
        file.log(wxLOG_Message, "retry");
    }
    // Read while the target is still open: the first line is already in the file, the four repeats
    // are not.
    EXPECT_EQ(file.lines().size(), 1u);
    file.close();
    const std::vector<std::string> lines = file.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("retry (repeated 4 times more after it was last written)"), std::string::npos)
        << lines[1];
}

TEST(LogFileTargetTest, LinesFromManyThreadsStayWholeAndAreCountedOnce)
{
    TempDir dir;
    // The counter stands still, so all 2000 shared lines fall into one span: one is written, and
    // 1999 are held as a count until the close.
    std::atomic<long long> nowMs{0};
    FileTargetOnClock file(dir, &nowMs);
    const int threads = 4;
    const int perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&file, t] {
            for (int n = 0; n < perThread; ++n)
            {
                file.log(wxLOG_Message, "the same line from every thread");
                file.log(wxLOG_Message, wxString::Format("thread %d line %d", t, n));
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    file.close();
    const std::vector<std::string> lines = file.lines();
    // 2000 distinct lines, plus the first shared line and its closing count.
    EXPECT_EQ(lines.size(), static_cast<size_t>(threads * perThread + 2));
    EXPECT_EQ(timesLogged(lines, "the same line from every thread"), threads * perThread);
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(countContaining(lines, wxString::Format("thread %d line %d", t, perThread - 1).ToStdString()), 1u);
    // Numbered lines are anchored at both ends, so one with another thread's text attached does
    // not match.
    for (const std::string& line : lines)
        EXPECT_TRUE(wxRegEx("^[0-9:]+: (the same|thread [0-9]+ line [0-9]+$)").Matches(line)) << line;
}
