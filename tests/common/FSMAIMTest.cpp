#include "common/FSMAIM.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> feed(FSMAIM& fsm, const std::vector<uint8_t>& bytes)
{
    std::vector<int> results;
    for (uint8_t b : bytes)
        results.push_back(fsm.parse(b));
    return results;
}
}

TEST(FSMAIMTest, DecodesAFrameWithAGoodChecksum)
{
    FSMAIM fsm;
    EXPECT_EQ(feed(fsm, {0x05, 0xA3, 0x12, 0x34, 0xEE}), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0x05);
    EXPECT_EQ(fsm.m_frame.value, 0x1234);
    EXPECT_EQ(fsm.m_frame.checksum, 0xEE);
}

TEST(FSMAIMTest, ReportsAChecksumErrorAndWaitsAgain)
{
    FSMAIM fsm;
    EXPECT_EQ(feed(fsm, {0x05, 0xA3, 0x12, 0x34, 0xEF}), (std::vector<int>{0, 2, 3, 4, 6}));
    EXPECT_EQ(fsm.m_frame.checksum, 0);
    // Waiting again: the next start byte opens a frame.
    EXPECT_EQ(fsm.parse(0xA3), FSMAIM::FSM_AIM_START);
}

TEST(FSMAIMTest, ChecksumIsTakenModulo256)
{
    FSMAIM fsm;
    // 0xFF + 0xA3 + 0xFF + 0xFF = 0x3A0.
    EXPECT_EQ(feed(fsm, {0xFF, 0xA3, 0xFF, 0xFF, 0xA0}), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.value, 0xFFFF);
}

TEST(FSMAIMTest, StartByteAsFirstByteGivesChannelZero)
{
    FSMAIM fsm;
    EXPECT_EQ(feed(fsm, {0xA3, 0x00, 0x01, 0xA4}), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0);
    EXPECT_EQ(fsm.m_frame.value, 1);
}

TEST(FSMAIMTest, StartByteInsideAFrameIsData)
{
    FSMAIM fsm;
    // 0x07 + 0xA3 + 0xA3 + 0xA3 = 0x1F0.
    EXPECT_EQ(feed(fsm, {0x07, 0xA3, 0xA3, 0xA3, 0xF0}), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.value, 0xA3A3);
}

TEST(FSMAIMTest, ChannelIsTheLastByteBeforeTheNextStart)
{
    FSMAIM fsm;
    feed(fsm, {0x05, 0xA3, 0x12, 0x34, 0xEE});
    // Noise between frames only replaces the candidate channel id.
    EXPECT_EQ(feed(fsm, {0x11, 0x22, 0x09, 0xA3, 0x00, 0x02, 0xAE}), (std::vector<int>{0, 0, 0, 2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0x09);
    EXPECT_EQ(fsm.m_frame.value, 2);
}

TEST(FSMAIMTest, StartRightAfterAChecksumReusesThePreviousChannel)
{
    FSMAIM fsm;
    feed(fsm, {0x05, 0xA3, 0x12, 0x34, 0xEE});
    EXPECT_EQ(feed(fsm, {0xA3, 0x00, 0x01, 0xA9}), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0x05);
}

TEST(FSMAIMTest, ResetForgetsFrameAndCandidateChannel)
{
    FSMAIM fsm;
    feed(fsm, {0x05, 0xA3, 0x12});
    fsm.reset();
    EXPECT_EQ(fsm.m_frame.channel, 0);
    EXPECT_EQ(fsm.m_frame.value, 0);
    EXPECT_EQ(fsm.m_frame.checksum, 0);
    EXPECT_EQ(feed(fsm, {0xA3, 0x00, 0x01, 0xA4}), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0);
}
