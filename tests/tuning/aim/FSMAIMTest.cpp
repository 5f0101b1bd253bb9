/*
 * Drives FSMAIM byte by byte and checks the state that parse returns after each byte as well as
 * the frame left in m_frame. A frame is channel, 0xA3, high byte, low byte and checksum, the
 * checksum being the low eight bits of the sum of the first four. The decoder keeps its state
 * between calls, so the order of bytes and the choice between a fresh and a used decoder decide
 * what a test proves.
 */
#include "tuning/aim/FSMAIM.h"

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

TEST(FSMAIMTest, DecodesSingleFramesFromAFreshDecoder)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // State after each byte: 0 while waiting, 2 for the start byte, 3 and 4 for the value
        // bytes, then 5 for a good checksum or 6 for a bad one.
        std::vector<int> results;
        uint8_t channel;
        uint16_t value;
        uint8_t checksum;
    } rows[] = {
        // 0x05 + 0xA3 + 0x12 + 0x34 = 0xEE.
        {"good checksum", {0x05, 0xA3, 0x12, 0x34, 0xEE}, {0, 2, 3, 4, 5}, 0x05, 0x1234, 0xEE},
        // The checksum byte of a bad frame is not kept.
        {"bad checksum", {0x05, 0xA3, 0x12, 0x34, 0xEF}, {0, 2, 3, 4, 6}, 0x05, 0x1234, 0x00},
        // 0xFF + 0xA3 + 0xFF + 0xFF = 0x3A0.
        {"sum modulo 256", {0xFF, 0xA3, 0xFF, 0xFF, 0xA0}, {0, 2, 3, 4, 5}, 0xFF, 0xFFFF, 0xA0},
        {"start as first byte", {0xA3, 0x00, 0x01, 0xA4}, {2, 3, 4, 5}, 0x00, 0x0001, 0xA4},
        // 0x07 + 0xA3 + 0xA3 + 0xA3 = 0x1F0.
        {"start byte as data", {0x07, 0xA3, 0xA3, 0xA3, 0xF0}, {0, 2, 3, 4, 5}, 0x07, 0xA3A3, 0xF0},
    };
    for (const auto& r : rows)
    {
        FSMAIM fsm;
        EXPECT_EQ(feed(fsm, r.bytes), r.results) << r.what;
        EXPECT_EQ(fsm.m_frame.channel, r.channel) << r.what;
        EXPECT_EQ(fsm.m_frame.value, r.value) << r.what;
        EXPECT_EQ(fsm.m_frame.checksum, r.checksum) << r.what;
    }
}

TEST(FSMAIMTest, WaitsForTheNextStartAfterAChecksumError)
{
    FSMAIM fsm;
    feed(fsm, {0x05, 0xA3, 0x12, 0x34, 0xEF});
    EXPECT_EQ(fsm.parse(0x10), FSMAIM::FSM_AIM_WAIT);
    EXPECT_EQ(fsm.parse(0xA3), FSMAIM::FSM_AIM_START);
    EXPECT_EQ(fsm.m_frame.channel, 0x10);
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
    // 0xA9 is right for channel 0x05, so the old channel is reused and not the checksum byte 0xEE
    // that came just before.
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
    // 0xA4 fits channel 0; had 0x05 survived the reset, the sum would be 0xA9 and the last state
    // 6.
    EXPECT_EQ(feed(fsm, {0xA3, 0x00, 0x01, 0xA4}), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fsm.m_frame.channel, 0);
}
