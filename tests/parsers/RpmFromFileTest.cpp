#include "parsers/RpmFromFile.h"
#include "parsers/RpmSpeedListener.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class RecordingListener : public RpmSpeedListener
{
public:
    void setEngineSpeed(uint16_t rpm) override { speeds.push_back(rpm); }
    std::vector<uint16_t> speeds;
};

const char* const kLog = "QUOR log v1\n"
                         "time\trpm\tmap\n"
                         "0.1\t850\t30\n"
                         "0.2\t1200.9\n"
                         "0.3\t70000\t31\n"
                         "0.4\t-5\t32\n"
                         "0.5\tfast\t33\n";
} // namespace

TEST(RpmFromFileTest, RpmColumnOfTheCallersLogBecomesTheSpeeds)
{
    TempDir dir;
    TempDir::writeText(dir.file("play.csv"), kLog);
    LogCapture log;
    RecordingListener listener;
    RpmFromFile player(&listener, dir.file("play.csv"));

    EXPECT_TRUE(log.contains("rpmfromfile constructor"));
    EXPECT_TRUE(log.contains("rpmfromfile::parseLine(): rpmidx=1 rpm value:850"));
    EXPECT_EQ(player.getLogDesc().getColumnNames().size(), 3u);
    // The names line adds no speed; the two-field line is skipped; no number reads as 0.
    EXPECT_EQ(player.getSpeeds(), (std::vector<int32_t>{850, 70000, -5, 0}));
}

TEST(RpmFromFileTest, RefreshHandsOutEachSpeedOnceWithinTheGeneratorsRange)
{
    TempDir dir;
    TempDir::writeText(dir.file("play.csv"), kLog);
    RecordingListener listener;
    RpmFromFile player(&listener, dir.file("play.csv"));
    for (int i = 0; i < 6; ++i)
        player.refresh();
    EXPECT_EQ(listener.speeds, (std::vector<uint16_t>{850, 65535, 0, 0}));

    player.resetCursor();
    player.refresh();
    EXPECT_EQ(listener.speeds.back(), 850);
    EXPECT_EQ(listener.speeds.size(), 5u);
}

TEST(RpmFromFileTest, MissingLogOrRpmColumnGivesNoSpeeds)
{
    TempDir dir;
    RecordingListener listener;
    RpmFromFile missing(&listener, dir.file("absent.csv"));
    missing.refresh();
    EXPECT_TRUE(missing.getSpeeds().empty());

    TempDir::writeText(dir.file("norpm.csv"), "head\ntime\tspeed\n0.1\t50\n");
    RpmFromFile noColumn(&listener, dir.file("norpm.csv"));
    EXPECT_TRUE(noColumn.getSpeeds().empty());
    EXPECT_TRUE(listener.speeds.empty());
}
