/*
 * Drives the live-data log writer through refresh() and checks both the keys it writes back into
 * the caller's map and the text that reaches a file in a temporary directory. The fixture sets the
 * capture flag and file name, but each test opens the log itself. The writer holds records in
 * memory and writes them when a capture starts a new block, on a flush, on close or on
 * destruction, so the point at which a test reads the file matters.
 */
#include "ecudata/realtime/RTDataLogWriter.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include "TextLogTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using TextLogTestSupport::entry;
using TextLogTestSupport::golden;

namespace
{
const std::vector<DatalogEntry> kLogEntries{entry("time", "Time", "float", "%.1f"),
                                            entry("secl", "SecL", "int", "%d"),
                                            entry("gpsCaptureLine", "Capture", "int", "%d"),
                                            entry("distanceSum", "Dist", "float", "%.2f")};

const std::string kHeader = "#QuorTune\nTime\tSecL\tCapture\tDist\t\n";

class RTDataLogWriterTest : public ::testing::Test
{
protected:
    RTDataLogWriterTest() : writer(&kLogEntries)
    {
        writer.setCaptureFlag(&captured);
        writer.setFileName(dir.file("live.txt"));
    }

    // Returns a copy of the map after refresh(), so the time and capture line the writer added can
    // be read. It sets no distance, which is why such rows show --- in the last column.
    DoubleHash record(bool capture, double secl)
    {
        captured = capture;
        DoubleHash values;
        values["secl"] = secl;
        writer.refresh(&values);
        return values;
    }

    std::string file() const { return TempDir::readText(dir.file("live.txt")); }

    // The directory and flag are declared before the writer, so they are destroyed after it; the
    // writer still writes held records while it is being destroyed.
    TempDir dir;
    std::atomic<bool> captured{false};
    RTDataLogWriter writer;
};
}

TEST_F(RTDataLogWriterTest, BlocksRunFromCaptureToCaptureWithDistanceSpreadAndTheRestOnClose)
{
    ASSERT_TRUE(writer.open());
    // Distances come with the capture lines; the record between them gets its share.
    const double distances[] = {0, 99, -1, 30, -1, -1, 60};
    const bool captures[] = {true, false, false, true, false, false, true};
    for (int i = 0; i < 7; ++i)
    {
        captured = captures[i];
        DoubleHash values;
        values["secl"] = 0;
        if (distances[i] >= 0)
            values["distanceSum"] = distances[i];
        writer.refresh(&values);
        if (i == 3)
        {
            const std::string text = file();
            EXPECT_NE(text.find("0.2\t0\t-2\t20.00\t\n"), std::string::npos) << "the first block is written";
            EXPECT_EQ(text.find("0.3\t"), std::string::npos) << "the capture record opens the next block";
        }
    }
    // Record 6 closes the block of records 3 to 5 but is itself held until close().
    EXPECT_EQ(file().find("0.6\t"), std::string::npos);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(file(), golden("live_text_blocks.txt"));
}

TEST_F(RTDataLogWriterTest, CaptureLineCountsDownAndNoFlagMeansNoCapture)
{
    ASSERT_TRUE(writer.open());
    EXPECT_EQ(record(false, 0)["gpsCaptureLine"], -1);
    EXPECT_EQ(record(false, 0)["gpsCaptureLine"], -2);
    EXPECT_EQ(record(true, 0)["gpsCaptureLine"], 0);
    EXPECT_EQ(record(false, 0)["gpsCaptureLine"], -1);
    writer.setCaptureFlag(nullptr);
    // The flag variable is true here, but with no pointer to it the count runs on from -1 to -2.
    EXPECT_EQ(record(true, 0)["gpsCaptureLine"], -2);
}

TEST_F(RTDataLogWriterTest, TimeStartsAtZeroStepsByATenthAndIsRebasedFromTheThirdSeclChange)
{
    ASSERT_TRUE(writer.open());
    // The value changes at records 2, 4 and 8. Four records carried the value 2, which gives the
    // 1/4 in the estimate; record 8 gets 0.7 + 2 + 0.175 = 2.875.
    const double secl[] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3};
    // Third change: estimate (1/4 + 0.1) / 2 = 0.175, time 4 x 0.175 + 2 changes, plus one step.
    const double expected[] = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 2.875, 3.05};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(record(false, secl[i])["time"], expected[i], 1e-9) << "record " << i;
}

TEST_F(RTDataLogWriterTest, ARecordWithoutSeclCountsAsZeroAndGainsTheKey)
{
    ASSERT_TRUE(writer.open());
    DoubleHash values;
    writer.refresh(&values);
    // The count is checked before operator[] is used, because that operator would insert the key
    // itself.
    ASSERT_EQ(values.count("secl"), 1u);
    EXPECT_EQ(values["secl"], 0);
    EXPECT_EQ(values["time"], 0);
}

TEST_F(RTDataLogWriterTest, OpenStartsTheTimeAgain)
{
    ASSERT_TRUE(writer.open());
    record(false, 0);
    record(false, 0);
    // Opening again without a close resets both counters: the next record gets -1, not -3, and
    // time 0 although secl jumps to 5.
    ASSERT_TRUE(writer.open());
    DoubleHash values = record(false, 5);
    EXPECT_EQ(values["time"], 0);
    EXPECT_EQ(values["gpsCaptureLine"], -1);
}

TEST_F(RTDataLogWriterTest, FlushWritesTheHeldRecordsAndKeepsThemFlushAndDropForgetsThem)
{
    ASSERT_TRUE(writer.open());
    record(true, 0);
    record(false, 0);
    ASSERT_TRUE(writer.flush());
    // flush() kept its two records, so this writes them a second time; close() then has nothing
    // left to add.
    ASSERT_TRUE(writer.flushAndDrop());
    ASSERT_TRUE(writer.close());
    const std::string rows = "0.0\t0\t0\t---\t\n0.1\t0\t-1\t---\t\n";
    EXPECT_EQ(file(), kHeader + rows + rows);
}

TEST_F(RTDataLogWriterTest, HeldRecordsReachTheFileWhenTheWriterGoes)
{
    {
        RTDataLogWriter local(&kLogEntries);
        local.setFileName(dir.file("gone.txt"));
        ASSERT_TRUE(local.open());
        DoubleHash values;
        local.refresh(&values);
    }
    EXPECT_EQ(TempDir::readText(dir.file("gone.txt")), kHeader +
                                                           "0.0\t0\t-1\t---\t\n");
}

TEST_F(RTDataLogWriterTest, FileNameIsThePathsLastPart)
{
    writer.setFileName(dir.file("sub/run.1.txt"));
    EXPECT_EQ(writer.getFilePath(), dir.file("sub/run.1.txt"));
    EXPECT_EQ(writer.getFileName(), "run.1.txt");
    EXPECT_FALSE(writer.open()) << "no such directory";
}

TEST_F(RTDataLogWriterTest, SymbolsAreRequestedAgainAfterARelease)
{
    RTDataMgrFacade manager(nullptr);
    writer.m_manager = &manager;
    writer.registerSymbols();
    writer.registerSymbols();
    EXPECT_EQ(manager.getUseCount("secl"), 1);
    writer.unregisterSymbols();
    EXPECT_EQ(manager.getUseCount("secl"), 0);
    writer.registerSymbols();
    EXPECT_EQ(manager.getUseCount("distanceSum"), 1);
    writer.unregisterSymbols();
    // The manager is a local and dies before the fixture's writer, so the pointer must not outlive
    // this test.
    writer.m_manager = nullptr;
}
