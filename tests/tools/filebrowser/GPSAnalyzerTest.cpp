/*
 * Checks how a GPS date is found in a log, at three levels: decoding one packet, searching a whole
 * file, and running that search in a worker thread. The decoder is fed hand-built packets, while
 * the searches read log files produced by a separate Python script, so reader and writer do not
 * share code. The worker reports through an event to a sink, which needs the event loop to be
 * pumped before a result can be seen.
 */
#include "tools/filebrowser/GPSAnalyzer.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/GeneralEvent.h"

#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A log written by the independent generator; the items as its usage text gives them.
wxString sdCardLog(const TempDir& dir, const char* name, const std::string& items)
{
    const wxString path = dir.file(name);
    // The script and log paths are quoted because the test names contain spaces. The items are
    // left unquoted so that the shell splits them into separate arguments.
    const std::string command = "/usr/bin/python3 '" + std::string(TestPaths::dataDir()) +
                                "/device/make_sdcard_log.py' '" + path.ToStdString() + "' " + items;
    // The generator's exit status is checked here, so a failed run shows up with its command and
    // not just as a puzzling search result. An ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// A page-32 packet: 0, 0, 32, then bytes 3 to 16 as zeros, the date word and the time word.
VORUPacket gpsPacket(uint8_t type, uint8_t page, unsigned dateWord, unsigned timeWord, size_t length = 21)
{
    std::vector<uint8_t> payload(21, 0);
    payload[2] = page;
    // Both words are stored with the high byte first.
    payload[17] = static_cast<uint8_t>(dateWord >> 8);
    payload[18] = static_cast<uint8_t>(dateWord);
    payload[19] = static_cast<uint8_t>(timeWord >> 8);
    payload[20] = static_cast<uint8_t>(timeWord);
    // Resizing comes last so that a length of 20 cuts off the low byte of the time word, while 40
    // appends zeros after a complete packet.
    payload.resize(length);
    return VORUPacket(0, type, static_cast<uint8_t>(payload.size()), payload.data());
}

// Packs the year since 2000 into bits 0 to 6, the month into bits 7 to 10 and the day into bits 11
// to 15. For 2011.06.01 that is 11 + 768 + 2048 = 2827.
unsigned dateWord(int year, int month, int day)
{
    return static_cast<unsigned>((year - 2000) | month << 7 | day << 11);
}

// Takes the worker's result events as the rename dialog does.
class ResultSink : public wxEvtHandler
{
public:
    ResultSink() { Bind(wxEVT_GENERAL, [this](GeneralEvent& e) { results.push_back({e.getIntValue(), e.getText(), wxThread::IsMain()}); }); }
    struct Result
    {
        int code;
        wxString text;
        // Taken inside the handler, so it tells which thread delivered the event and not which one
        // sent it.
        bool onGuiThread;
    };
    std::vector<Result> results;
};
}

TEST(GPSAnalyzerTest, OnlyTypeSevenPageThirtyTwoWithTwentyOneBytesAndAYearAfterTenGivesADate)
{
    struct Row
    {
        const char* name;
        VORUPacket packet;
        const char* expected;
    };
    // The time word holds hours, minutes and tens of seconds as decimal digits: 13452 is 13, 45
    // and 2, hence 13.45.20. Out-of-range values are passed on as they are, so 65535 gives
    // 65.53.50. A year field of 10 is refused and 11 is the first one accepted.
    const Row rows[] = {
        {"time word 13452", gpsPacket(7, 32, dateWord(2011, 6, 1), 13452), "2011.06.01-13.45.20"},
        {"longer payload", gpsPacket(7, 32, dateWord(2024, 12, 31), 23595, 40), "2024.12.31-23.59.50"},
        {"year field 11", gpsPacket(7, 32, 11 | 1 << 7 | 1 << 11, 0), "2011.01.01-00.00.00"},
        {"fields not range-checked", gpsPacket(7, 32, 127 | 15 << 7 | 31 << 11, 65535), "2127.15.31-65.53.50"},
        {"year field 10", gpsPacket(7, 32, 10 | 6 << 7 | 1 << 11, 13452), nullptr},
        {"year field 0", gpsPacket(7, 32, 6 << 7 | 1 << 11, 13452), nullptr},
        {"20 payload bytes", gpsPacket(7, 32, dateWord(2011, 6, 1), 13452, 20), nullptr},
        {"another page", gpsPacket(7, 1, dateWord(2011, 6, 1), 13452), nullptr},
        {"another type", gpsPacket(5, 32, dateWord(2011, 6, 1), 13452), nullptr},
    };
    for (const Row& row : rows)
    {
        // The marker shows that a refused packet leaves the caller's text alone.
        wxString date = "untouched";
        EXPECT_EQ(GPSAnalyzer::decodeGPSDate(row.packet, date), row.expected != nullptr) << row.name;
        EXPECT_EQ(date, row.expected ? wxString(row.expected) : wxString("untouched")) << row.name;
    }
}

TEST(GPSAnalyzerTest, TheSearchFindsTheFirstValidDateWithinTheLimit)
{
    TempDir dir;
    // This file has header lines but no data the search recognises as a log, so it must give
    // NO_LOG, whereas a generated log without packets gives NOT_FOUND.
    TempDir::writeText(dir.file("noblock.quorlog"), "Version=1.1.73\nLogVersion=2\n" + std::string(600, '\0'));
    struct Row
    {
        const char* name;
        std::string items;
        uint32_t limit;
        int code;
        const char* date;
    };
    // The limit counts packets of every kind and includes the last one: after 149 others the date
    // is packet 150 and is found, after 150 it is packet 151 and the search stops first.
    // LIMIT_REACHED is kept apart from NOT_FOUND, which means the whole log was read.
    const std::vector<Row> rows = {
        {"early", "rt:3 gps:2011.06.01-10.20.30 gps:2012.01.01-00.00.00", GPSAnalyzer::kNoLimit, GPSAnalyzer::FOUND,
         "2011.06.01-10.20.30"},
        {"packet 150 within 150", "rt:149 gps:2011.06.01-10.20.30", 150, GPSAnalyzer::FOUND, "2011.06.01-10.20.30"},
        {"packet 151 beyond 150", "rt:150 gps:2011.06.01-10.20.30", 150, GPSAnalyzer::LIMIT_REACHED, nullptr},
        {"packet 151 without a limit", "rt:150 gps:2011.06.01-10.20.30", GPSAnalyzer::kNoLimit, GPSAnalyzer::FOUND,
         "2011.06.01-10.20.30"},
        {"years up to 2010 skipped", "gps:2010.05.05-01.01.10 rt:2 gps:2013.02.03-04.05.00", GPSAnalyzer::kNoLimit,
         GPSAnalyzer::FOUND, "2013.02.03-04.05.00"},
        {"short payload never", "short:2011.06.01-10.20.30 rt:2", GPSAnalyzer::kNoLimit, GPSAnalyzer::NOT_FOUND,
         nullptr},
        {"no GPS", "rt:400", GPSAnalyzer::kNoLimit, GPSAnalyzer::NOT_FOUND, nullptr},
        {"no packets", "", GPSAnalyzer::kNoLimit, GPSAnalyzer::NOT_FOUND, nullptr},
    };
    for (const Row& row : rows)
    {
        const wxString path = sdCardLog(dir, (std::string(row.name) + ".quorlog").c_str(), row.items);
        wxString date;
        EXPECT_EQ(GPSAnalyzer::searchLog(path, row.limit, nullptr, date), row.code) << row.name;
        // The text is compared only where a date is expected; the other rows are judged by their
        // code alone.
        if (row.date)
        {
            EXPECT_EQ(date, row.date) << row.name;
        }
    }
    wxString date;
    EXPECT_EQ(GPSAnalyzer::searchLog(dir.file("missing.quorlog"), GPSAnalyzer::kNoLimit, nullptr, date),
              GPSAnalyzer::NO_LOG);
    EXPECT_EQ(GPSAnalyzer::searchLog(dir.file("noblock.quorlog"), GPSAnalyzer::kNoLimit, nullptr, date),
              GPSAnalyzer::NO_LOG);
}

TEST(GPSAnalyzerTest, AWorkerPostsOneResultToTheGuiThreadAndAnInterruptedOneSaysSo)
{
    TempDir dir;
    const wxString found = sdCardLog(dir, "found.quorlog", "rt:10 gps:2011.06.01-10.20.30");
    // Used both for the full run and for the interrupted one, so the different result can come
    // only from the interruption.
    const wxString plain = sdCardLog(dir, "plain.quorlog", "rt:2000");
    struct Row
    {
        const char* name;
        wxString path;
        bool interruptFirst;
        int code;
        const char* text;
    };
    const Row rows[] = {
        {"found", found, false, GPSAnalyzer::FOUND, "2011.06.01-10.20.30"},
        {"to the end", plain, false, GPSAnalyzer::NOT_FOUND, ""},
        {"interrupted", plain, true, GPSAnalyzer::INTERRUPTED, ""},
        {"missing", dir.file("missing.quorlog"), false, GPSAnalyzer::NO_LOG, ""},
    };
    for (const Row& row : rows)
    {
        // Declared before the worker, so it is destroyed after it and outlives the pointer the
        // worker was given.
        ResultSink sink;
        GPSAnalyzer worker(row.path, &sink, GPSAnalyzer::kNoLimit);
        // Interrupting before the start makes the outcome independent of timing, and shows that
        // start() does not clear the request.
        if (row.interruptFirst)
            worker.interrupt();
        worker.start(GPSAnalyzer::kPriority);
        ASSERT_TRUE(EventPump::until([&] { return !sink.results.empty(); })) << row.name;
        // Gives a second event time to arrive; without this wait the check for exactly one result
        // could pass too early.
        EventPump::forMs(50);
        worker.stop();
        ASSERT_EQ(sink.results.size(), 1u) << row.name;
        EXPECT_EQ(sink.results[0].code, row.code) << row.name;
        EXPECT_EQ(sink.results[0].text, row.text) << row.name;
        EXPECT_TRUE(sink.results[0].onGuiThread) << row.name;
        // A second pass of the same worker does nothing.
        EXPECT_FALSE(worker.process()) << row.name;
    }
}
