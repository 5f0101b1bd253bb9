/*
 * Feeds packets byte by byte to VORUPacketFramer::putByte() and checks the code returned for every
 * byte. A packet is the start byte 0A, address, type, length, payload and a CRC with its low byte
 * first. The framer skips bytes until a start byte, and falls back to that after a good or a bad
 * packet, so one object can read a whole stream. The fields of a finished packet stay readable,
 * which lets a test rebuild it.
 */
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"
#include "ecu/eculink/Voru.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The framer keeps its state between calls, so a packet may be split over several feeds.
std::vector<int> feed(VORUPacketFramer& framer, const std::vector<uint8_t>& bytes)
{
    std::vector<int> codes;
    for (uint8_t b : bytes)
        codes.push_back(framer.putByte(b));
    return codes;
}

std::vector<uint8_t> bytesOf(const VORUPacket& packet)
{
    return std::vector<uint8_t>(packet.getData(), packet.getData() + packet.getSize());
}

// The left operand is taken by value, so joining packets leaves the named ones unchanged for the
// next case.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}

TEST(VORUPacketFramerTest, CodesPerByte)
{
    // 0A 01 07 00 22 30: an empty type-7 packet from address 1 with its CRC.
    const std::vector<uint8_t> empty = {0x0A, 0x01, 0x07, 0x00, 0x22, 0x30};
    const std::vector<uint8_t> emptyCut = {0x0A, 0x01, 0x07, 0x00, 0x22};
    const std::vector<uint8_t> withStartByte = {0x0A, 0x00, 0x91, 0x03, 0x0A, 0x12, 0x34, 0xD0, 0xF7};
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int> codes;
    };
    // Code 0 is a skipped byte, then 1 start, 2 address and 3 type. The length or a payload byte
    // gives 4 while payload is still to come and 5 when none is, so an empty packet goes from 3
    // straight to 5. The first CRC byte gives 6, the last one 7 if the CRC matches and 8 if not. A
    // 0A counts as a start only while the framer is waiting for one.
    const Case cases[] = {
        {"noise then packet", std::vector<uint8_t>{0x00, 0x55} + empty, {0, 0, 1, 2, 3, 5, 6, 7}},
        {"wrong last byte", {0x00, 0x55, 0x0A, 0x01, 0x07, 0x00, 0x22, 0x31}, {0, 0, 1, 2, 3, 5, 6, 8}},
        {"start byte inside the payload", withStartByte, {1, 2, 3, 4, 4, 4, 5, 6, 7}},
        {"start byte as address and type", {0x0A, 0x0A, 0x0A, 0x00, 0x57, 0x62}, {1, 2, 3, 5, 6, 7}},
        // The CRC high byte is lost: the next start byte completes the packet as a wrong
        // CRC, the rest of that packet is skipped and the third packet comes through.
        {"lost byte, then resync", emptyCut + empty + empty,
         {1, 2, 3, 5, 6, 8, 0, 0, 0, 0, 0, 1, 2, 3, 5, 6, 7}},
        {"bytes after a packet are skipped", empty + std::vector<uint8_t>{0x01, 0x07, 0x0A},
         {1, 2, 3, 5, 6, 7, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        VORUPacketFramer framer;
        EXPECT_EQ(feed(framer, c.bytes), c.codes) << c.name;
    }
}

TEST(VORUPacketFramerTest, CompletePacketRebuildsTheSentBytes)
{
    std::vector<uint8_t> payload(255);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7);
    // Covers lengths 0, 3 and 255, the most that the one length byte can say.
    const VORUPacket packets[] = {
        VORUPacket(0, Voru::REALTIME_TIMEOUT, 0),
        VORUPacket(3, Voru::AIM_CHANNEL, 3, payload.data() + 10),
        VORUPacket(0xFF, Voru::TABLE_DATA, 255, payload.data()),
    };
    // One framer takes all packets without a reset() between them, so leftovers of an earlier
    // packet would spoil the next one.
    VORUPacketFramer framer;
    for (const VORUPacket& sent : packets)
    {
        const std::vector<int> codes = feed(framer, bytesOf(sent));
        ASSERT_EQ(codes.back(), VORUPacketFramer::PACKET_OK);
        EXPECT_EQ(framer.m_state, VORUPacketFramer::IDLE);
        // The fields must be read before the next packet is fed. The received CRC is passed in
        // too, so the hex texts compare the whole packet.
        const VORUPacket received(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                  framer.m_receivedCrc);
        EXPECT_EQ(received.toHexString(), sent.toHexString());
    }
}

TEST(VORUPacketFramerTest, PayloadHexAndReset)
{
    VORUPacketFramer framer;
    // The codes for the two CRC bytes are not looked at here; only the three payload bytes count.
    feed(framer, {0x0A, 0x00, 0x91, 0x03, 0x0A, 0x12, 0xBC, 0x00, 0x00});
    EXPECT_EQ(framer.payloadToHexString(), wxString("0A 12 BC "));

    // A reader that goes by blocks drops a packet cut at the block's end.
    feed(framer, {0x0A, 0x01, 0x07});
    framer.reset();
    EXPECT_EQ(framer.m_state, VORUPacketFramer::IDLE);
    EXPECT_EQ(framer.m_length, 0);
    EXPECT_EQ(framer.payloadToHexString(), wxString());
    // Without the reset these bytes would complete the cut packet 0A 01 07 with the codes 5, 6 and
    // 7. After it they are skipped as noise.
    EXPECT_EQ(feed(framer, {0x00, 0x22, 0x30}), (std::vector<int>{0, 0, 0}));
}
