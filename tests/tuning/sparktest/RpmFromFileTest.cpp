#include "tuning/sparktest/RpmFromFile.h"

#include "PanelWindow.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const char* const kOddRpmLog = "QUOR log v1\n"
                               "time\trpm\tmap\n"
                               "0.1\t850\t30\n"
                               "0.2\t1200.9\n"
                               "0.3\t70000\t31\n"
                               "0.4\t-5\t32\n"
                               "0.5\tfast\t33\n";

class RpmFromFileTest : public PanelWindow
{
protected:
    // The speeds the refreshes hand to the generator; a refresh that hands out nothing
    // leaves a speed no log here holds.
    std::vector<uint16_t> playAll(RpmFromFile& player, int refreshes)
    {
        const uint16_t untouched = 0x7777;
        std::vector<uint16_t> speeds;
        for (int i = 0; i < refreshes; ++i)
        {
            controller()->setRpm(static_cast<int16_t>(untouched));
            player.refresh(nullptr);
            if (controller()->getGeneratorRpm() != untouched)
                speeds.push_back(controller()->getGeneratorRpm());
        }
        return speeds;
    }
};
} // namespace

TEST_F(RpmFromFileTest, RpmColumnOfTheCallersLogBecomesTheSpeeds)
{
    TempDir dir;
    TempDir::writeText(dir.file("play.csv"), kOddRpmLog);
    LogCapture log;
    RpmFromFile player(panel, dir.file("play.csv"));

    EXPECT_TRUE(log.contains("rpmfromfile constructor"));
    EXPECT_TRUE(log.contains("rpmfromfile::parseLine(): rpmidx=1 rpm value:850"));
    EXPECT_EQ(player.getLogDesc().getColumnNames().size(), 3u);
    // The names line adds no speed; the two-field line is skipped; no number reads as 0.
    EXPECT_EQ(player.getSpeeds(), (std::vector<int32_t>{850, 70000, -5, 0}));
}

TEST_F(RpmFromFileTest, RefreshHandsOutEachSpeedOnceAsItsLow16Bits)
{
    TempDir dir;
    TempDir::writeText(dir.file("play.csv"), kOddRpmLog);
    RpmFromFile player(panel, dir.file("play.csv"));
    EXPECT_EQ(playAll(player, 6), (std::vector<uint16_t>{850, 4464, 65531, 0}));

    player.rewind();
    player.refresh(nullptr);
    EXPECT_EQ(controller()->getGeneratorRpm(), 850);
    EXPECT_EQ(rpmSlider()->GetValue(), 850);
}

TEST_F(RpmFromFileTest, MissingLogOrRpmColumnGivesNoSpeeds)
{
    TempDir dir;
    RpmFromFile missing(panel, dir.file("absent.csv"));
    EXPECT_TRUE(playAll(missing, 1).empty());
    EXPECT_TRUE(missing.getSpeeds().empty());

    TempDir::writeText(dir.file("norpm.csv"), "head\ntime\tspeed\n0.1\t50\n");
    RpmFromFile noColumn(panel, dir.file("norpm.csv"));
    EXPECT_TRUE(noColumn.getSpeeds().empty());
    EXPECT_TRUE(playAll(noColumn, 1).empty());
    EXPECT_EQ(rpmSlider()->GetValue(), 1000);
}
