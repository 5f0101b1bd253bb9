/*
 * Feeds packets and chosen times to QuorTuneInfo and compares the statistics it counts and the
 * text it makes of them. Most checks pass the time in, so they do not depend on the clock.
 */
#include "application/app/QuorTuneInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Counts lines from 0; an index past the last line gives an empty string.
std::string line(const wxString& text, int index)
{
    wxString rest = text;
    for (int i = 0; i < index; ++i)
        rest = rest.AfterFirst('\n');
    return std::string(rest.BeforeFirst('\n').utf8_str());
}
}

TEST(QuorTuneInfoTest, NineHundredPacketsInNinetySecondsAreTenASecond)
{
    QuorTuneInfo info(0);
    for (int i = 0; i < 900; ++i)
        info.addRtPacket();
    info.addCrcError();
    info.addTimeout();
    info.addTimeout();
    // 90999 ms count as 90 whole seconds, so the rate is 900 / 90 = 10.
    const wxString text = info.getInfoText(90 * 1000 + 999);
    EXPECT_EQ(text, "Elapsed time: 00:01:30\n"
                    "Received RT packets: 900 \n"
                    "Average update frequency: 10\n"
                    "RT CRC errors: 1\n"
                    "RT timedout packets: 2\n");
}

TEST(QuorTuneInfoTest, TheRateCountsWholeSecondsAndIsZeroWithinTheFirst)
{
    // The rate is a whole-number division: 7 packets in 2000 ms give 7 / 2 = 3. Below 1000 ms
    // there are zero seconds, and the rate is 0 instead of a division by zero.
    const struct
    {
        unsigned packets;
        long long elapsedMs;
        const char* rate;
    } cases[] = {{5, 0, "Average update frequency: 0"},      {5, 999, "Average update frequency: 0"},
                 {5, 1000, "Average update frequency: 5"},   {7, 1999, "Average update frequency: 7"},
                 {7, 2000, "Average update frequency: 3"},   {0, 3600000, "Average update frequency: 0"}};
    for (const auto& c : cases)
    {
        QuorTuneInfo info(0);
        for (unsigned i = 0; i < c.packets; ++i)
            info.addRtPacket();
        EXPECT_EQ(line(info.getInfoText(c.elapsedMs), 2), c.rate) << c.elapsedMs;
    }
}

TEST(QuorTuneInfoTest, OnlyTheThreeStatisticPacketTypesCount)
{
    QuorTuneInfo info;
    // Two 7s count as received, one 150 as a CRC error and three 144s as timeouts; 5, 146 and 0
    // change nothing.
    for (const int type : {7, 7, 150, 144, 144, 144, 5, 146, 0})
        info.countPacket(type);
    EXPECT_EQ(info.getRtPackets(), 2u);
    EXPECT_EQ(info.getCrcErrors(), 1u);
    EXPECT_EQ(info.getTimeouts(), 3u);
    EXPECT_GE(info.getElapsedTime(), 0);
    EXPECT_EQ(line(info.getInfoText(), 1), "Received RT packets: 2 ");
}
