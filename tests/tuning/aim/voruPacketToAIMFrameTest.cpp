/*
 * Checks that a packet of type 0x91 with at least three payload bytes becomes channel, 0xA3, two
 * value bytes and a checksum, and that the other packets tried return false and write nothing.
 */
#include "tuning/aim/voruPacketToAIMFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(voruPacketToAIMFrameTest, ChannelValuePacketsBecomeFrames)
{
    const struct
    {
        std::vector<uint8_t> payload;
        // The last byte is the sum of the first four modulo 256. In the last case 0x10 + 0xA3 +
        // 0x20 + 0x30 = 0x103 gives 0x03, and the extra payload byte 0x99 is left out.
        std::array<uint8_t, 5> frame;
    } cases[] = {
        {{0x01, 0x02, 0x03}, {0x01, 0xA3, 0x02, 0x03, 0xA9}},
        {{0xFF, 0xFF, 0xFF}, {0xFF, 0xA3, 0xFF, 0xFF, 0xA0}},
        {{0x00, 0x00, 0x00}, {0x00, 0xA3, 0x00, 0x00, 0xA3}},
        {{0x10, 0x20, 0x30, 0x99}, {0x10, 0xA3, 0x20, 0x30, 0x03}},
    };
    for (const auto& c : cases)
    {
        const VORUPacket packet(0, 0x91, static_cast<uint8_t>(c.payload.size()), c.payload.data());
        std::array<uint8_t, 5> frame{};
        EXPECT_TRUE(voruPacketToAIMFrame(packet, frame.data()));
        EXPECT_EQ(frame, c.frame);
    }
}

TEST(voruPacketToAIMFrameTest, OtherTypesAndShortPacketsLeaveTheFrameUntouched)
{
    const uint8_t payload[] = {1, 2, 3};
    const VORUPacket packets[] = {
        VORUPacket(0, 7, 3, payload),
        VORUPacket(0, 0x92, 3, payload),
        VORUPacket(0, 0x91, 0),
        VORUPacket(0, 0x91, 1, payload),
        VORUPacket(0, 0x91, 2, payload),
    };
    for (const VORUPacket& packet : packets)
    {
        // Prefilled so that even a partly written frame shows.
        std::array<uint8_t, 5> frame = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_FALSE(voruPacketToAIMFrame(packet, frame.data()))
            << "type " << int(packet.getType()) << " length " << int(packet.getLength());
        EXPECT_EQ(frame, (std::array<uint8_t, 5>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    }
}
