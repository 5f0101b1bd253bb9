/*
 * Checks what a history tells its observers about its extent and what it returns for a range, a
 * single record or a list of records. Logs are written with evenLog(), whose regular steps make
 * every index and time predictable, then loaded while a Told observer collects the messages as
 * text. The comparisons are exact, so the order and number of messages count as much as their
 * content.
 */
#include "ecudata/realtime/LogHistoryMgr.h"

#include "LogHistoryTestSupport.h"

#include "ecu/device/QUORLogBuffer.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <vector>

using namespace LogHistoryTestSupport;

TEST(LogHistoryRangeTest, AHistoryWithoutALogTellsItIsEmpty)
{
    QUORLogBuffer records;
    // Built on a buffer the test owns; records is declared first and so outlives the history that
    // uses it.
    LogHistoryMgr borrowed(&records);
    LogHistoryMgr bare;
    Told told;
    borrowed.addObserver(&told);
    bare.addObserver(&told);
    borrowed.notifyLoaded(true);
    borrowed.notifyLoaded(false);
    bare.notifyLoaded(true);
    borrowed.clear();
    // One line for each of the three notifyLoaded() calls and one for clear(). Even when told that
    // a log is loaded, a history without records answers with the empty form.
    EXPECT_EQ(told.lines(), (std::vector<wxString>{"-2,0", "-2,0", "-2,0", "-2,0"}));
    borrowed.removeObserver(&told);
    bare.removeObserver(&told);
}

TEST(LogHistoryRangeTest, ALoadedLogTellsItsLastRecordAndItsLength)
{
    TempDir dir;
    const struct
    {
        // In each row "-2,0" comes from emptying the history before the load. Then follow the last
        // real-time index and its time: 999 * 10 ms gives 9.99. A log of configuration blocks
        // alone has no such record and gives -1 for both.
        const char* name;
        std::vector<VORUPacket> packets;
        std::vector<wxString> told;
    } logs[] = {
        {"thousand", evenLog(1000, 10), {"-2,0", "-1,999", "text 9.99"}},
        {"pages only", {configBlock({1, 2}), configBlock({3})}, {"-2,0", "-1,-1", "text -1.00"}},
    };
    for (const auto& log : logs)
    {
        const wxString path = dir.file(wxString(log.name) + ".quorlog");
        writeLog(path, log.packets);
        LogHistoryMgr history(nullptr, nullptr, nullptr);
        Told first;
        Told second;
        history.addObserver(&first);
        history.addObserver(&second);
        ASSERT_TRUE(history.loadFromFile(path)) << log.name;
        EXPECT_EQ(first.lines(), log.told) << log.name;
        EXPECT_EQ(second.lines(), log.told) << log.name;
        EXPECT_EQ(history.getCursor(), 0) << log.name;

        // Told again whenever the main window asks, the empty form when it says so.
        first.clear();
        history.notifyLoaded(true);
        history.notifyLoaded(false);
        // Leaves out the first line, since repeating the message does not empty the history again.
        // The "-2,0" added below belongs to the call with false.
        std::vector<wxString> again(log.told.begin() + 1, log.told.end());
        again.push_back("-2,0");
        EXPECT_EQ(first.lines(), again) << log.name;
        history.removeObserver(&first);
        history.removeObserver(&second);
    }

    // A log recorded by the program, its times interpolated from the frame counters.
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    Told told;
    history.addObserver(&told);
    ASSERT_TRUE(history.loadFromFile(TestPaths::data("/device/v2_40_blocks.quorlog")));
    const std::vector<wxString> lines = told.lines();
    // Stops the test here if a line is missing, because the next checks index into the list.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], wxString::Format("-1,%d", history.getRecordCount(LogHistoryBase::LHK_REALTIME) - 1));
    // Only the form is checked, digits with two decimals, as the time depends on the recording.
    EXPECT_TRUE(wxRegEx("^text [0-9]+\\.[0-9]{2}$").Matches(lines[2])) << lines[2];
    history.removeObserver(&told);
}

TEST(LogHistoryRangeTest, ARangeYieldsOneMapPerRecordAndItsPercentages)
{
    TempDir dir;
    const wxString path = dir.file("log.quorlog");
    writeLog(path, evenLog(10, 100));
    LogHistoryMgr history(nullptr, nullptr, nullptr);
    ASSERT_TRUE(history.loadFromFile(path));
    Told told;
    history.addObserver(&told);
    // Both ends are included, and the percentage is the share done, cut to a whole number: of
    // three records the first gives 33 and the second 66. The log has records 0 to 9, so 8 to 10
    // yields nothing at all, not the two records that exist; a reversed range is empty too.
    const struct
    {
        int first;
        int last;
        size_t maps;
        std::vector<wxString> told;
    } ranges[] = {
        {5, 5, 1, {"100"}},
        {0, 3, 4, {"25", "50", "75", "100"}},
        {7, 9, 3, {"33", "66", "100"}},
        {8, 10, 0, {}},
        {10, 10, 0, {}},
        {-1, 2, 0, {}},
        {4, 2, 0, {}},
    };
    for (const auto& range : ranges)
    {
        told.clear();
        LogRecordMaps maps;
        history.getRecordRange(range.first, range.last, maps);
        // Has to hold before the loop, which uses the map's position to work out the expected
        // index.
        ASSERT_EQ(maps.size(), range.maps) << range.first << ".." << range.last;
        EXPECT_EQ(told.lines(), range.told) << range.first << ".." << range.last;
        for (size_t i = 0; i < maps.size(); ++i)
            EXPECT_EQ((*maps[i])["rtidx"], range.first + static_cast<int>(i));
    }

    // One record by itself, a copy the caller owns; none past the end.
    told.clear();
    const std::unique_ptr<DoubleHash> record = history.getRecord(5);
    ASSERT_NE(record, nullptr);
    EXPECT_DOUBLE_EQ((*record)["time"], 0.5);
    // A single record is told like a range of one, hence the one "100".
    EXPECT_EQ(told.lines(), std::vector<wxString>{"100"});
    EXPECT_EQ(history.getRecord(10), nullptr);

    // Listed records come without the range check and without percentages.
    told.clear();
    LogRecordMaps listed;
    // The result follows the order of the list, not of the log, and has one map per entry, even
    // for index 42, which does not exist.
    history.getRecordsAt({9, 0, 42}, listed);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ((*listed[0])["rtidx"], 9);
    EXPECT_EQ((*listed[1])["rtidx"], 0);
    EXPECT_EQ(listed[2]->count("rtidx"), 0u) << "a record past the end keeps what it was given";
    EXPECT_TRUE(told.lines().empty());
    history.removeObserver(&told);
}
