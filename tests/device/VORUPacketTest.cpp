/*
 * Pins down the byte layout of VORUPacket: a four-byte header, the payload, then a two-byte CRC
 * with the low byte first. The tests build packets with and without payload and CRC, compare raw
 * bytes with the getters, and check that copies have storage of their own.
 */
#include "device/VORUPacket.h"

#include <gtest/gtest.h>

TEST(VORUPacketTest, DefaultPacketIsSixZeroBytes)
{
    const VORUPacket packet;
    // Four header bytes, no payload and two CRC bytes make 6.
    ASSERT_EQ(packet.getSize(), 6u);
    EXPECT_EQ(packet.getLength(), 0);
    EXPECT_EQ(packet.getPayload(), nullptr);
}

TEST(VORUPacketTest, LayoutAndCrcLowByteFirst)
{
    // Page-set marker: address 0, type 146, one payload byte.
    const uint8_t payload[] = {0x02};
    const VORUPacket packet(0, 146, 1, payload);
    ASSERT_EQ(packet.getSize(), 7u);
    const uint8_t* b = packet.getData();
    EXPECT_EQ(b[0], 0x0A);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 146);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(b[4], 0x02);

    // CRC-16/MODBUS over address, type, length and payload, computed bit by bit here.
    uint16_t crc = 0xFFFF;
    // The list starts at the address: the leading 0x0A is not part of the CRC.
    for (uint8_t byte : {uint8_t(0), uint8_t(146), uint8_t(1), uint8_t(2)})
    {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    EXPECT_EQ(packet.getCrc(), crc);
    EXPECT_EQ(b[5], crc & 0xFF);
    EXPECT_EQ(b[6], crc >> 8);
}

TEST(VORUPacketTest, GivenCrcIsKeptAndMissingPayloadIsZero)
{
    const VORUPacket packet(3, 7, 4, nullptr, 0x1234);
    EXPECT_EQ(packet.getCrc(), 0x1234);
    // The CRC sits behind the payload, at 4 + 4 = 8, and 0x1234 is stored as 0x34, 0x12.
    EXPECT_EQ(packet.getData()[8], 0x34);
    EXPECT_EQ(packet.getData()[9], 0x12);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(packet.getPayload()[i], 0);
}

TEST(VORUPacketTest, CopiesOwnTheirBytes)
{
    const uint8_t payload[] = {1, 2, 3};
    VORUPacket source(0, 0x91, 3, payload);
    VORUPacket copy(source);
    VORUPacket assigned;
    assigned = source;
    // Overwriting the source with a shorter packet would show in any copy that shared its bytes;
    // the copies must stay at 4 + 3 + 2 = 9.
    source = VORUPacket(0, 7, 0);
    for (const VORUPacket* p : {&copy, &assigned})
    {
        ASSERT_EQ(p->getSize(), 9u);
        EXPECT_EQ(p->getType(), 0x91);
        EXPECT_EQ(p->getPayload()[2], 3);
        EXPECT_NE(p->getData(), source.getData());
    }
}
