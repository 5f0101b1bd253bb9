#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketList.h"
#include "ecu/eculink/Voru.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

TEST(VORUPacketTest, DefaultPacketIsSixZeroBytes)
{
    const VORUPacket packet;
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
    source = VORUPacket(0, 7, 0);
    for (const VORUPacket* p : {&copy, &assigned})
    {
        ASSERT_EQ(p->getSize(), 9u);
        EXPECT_EQ(p->getType(), 0x91);
        EXPECT_EQ(p->getPayload()[2], 3);
        EXPECT_NE(p->getData(), source.getData());
    }
}

// Byte images checked by hand with an independent CRC-16/MODBUS (python3-crcmod).
TEST(VORUPacketTest, ByteImagesOfKnownPackets)
{
    struct Case
    {
        uint8_t type;
        std::vector<uint8_t> payload;
        const char* hex;
    };
    const Case cases[] = {
        {Voru::REALTIME_TIMEOUT, {}, "0A0090001DC0"},
        {Voru::AIM_CHANNEL, {0x05, 0x12, 0x34}, "0A009103051234E0F4"},
        {Voru::AIM_CHANNEL, {0x0A, 0x12, 0x34}, "0A0091030A1234D0F7"},
    };
    for (const Case& c : cases)
    {
        const VORUPacket packet(0, c.type, static_cast<uint8_t>(c.payload.size()),
                                c.payload.empty() ? nullptr : c.payload.data());
        EXPECT_EQ(packet.toHexString(), wxString(c.hex)) << int(c.type);
        EXPECT_EQ(packet.getSize(), c.payload.size() + 6);
    }
}

TEST(VORUPacketTest, RealTimePageConstructorMatchesHeaderedPayload)
{
    const uint8_t frame[] = {0x11, 0x22, 0x33, 0x44};
    // Only count bytes of the buffer are taken.
    const VORUPacket packet(0, Voru::REALTIME, 2, 3, frame);
    EXPECT_EQ(packet.toHexString(), wxString("0A000706000002112233241E"));

    const uint8_t headered[] = {0, 0, 2, 0x11, 0x22, 0x33};
    const VORUPacket same(0, Voru::REALTIME, 6, headered);
    EXPECT_EQ(packet.toHexString(), same.toHexString());
    EXPECT_EQ(packet.getPageIndex(), 2);
}

TEST(VORUPacketTest, RealTimeFrameTooLongForTheLengthByteIsCut)
{
    // 255 frame bytes plus the 3 header bytes would wrap the length byte to 2.
    std::vector<uint8_t> frame(255);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i);
    const VORUPacket packet(0, Voru::REALTIME, 1, 255, frame.data());
    ASSERT_EQ(packet.getLength(), 255);
    ASSERT_EQ(packet.getSize(), 261u);
    EXPECT_EQ(packet.getPayload()[3], 0);
    EXPECT_EQ(packet.getPayload()[254], 251);
    EXPECT_TRUE(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
}

TEST(VORUPacketTest, PageIndexOnlyForTablesAndRealTimeFrames)
{
    struct Case
    {
        uint8_t type;
        std::vector<uint8_t> payload;
        int index;
    };
    const Case cases[] = {
        {Voru::TABLE_DATA, {9, 1, 2}, 9},
        {Voru::TABLE_DATA, {}, -1},
        {Voru::REALTIME, {0, 0, 3, 7}, 3},
        {Voru::REALTIME, {0, 0}, -1},
        {Voru::PAGE_TRANSFER_STATE, {Voru::PAGE_TRANSFER_START}, -1},
        {Voru::CONFIG_1, {4, 5, 6}, -1},
    };
    for (const Case& c : cases)
    {
        const VORUPacket packet(0, c.type, static_cast<uint8_t>(c.payload.size()),
                                c.payload.empty() ? nullptr : c.payload.data());
        EXPECT_EQ(packet.getPageIndex(), c.index) << int(c.type) << " / " << c.payload.size();
    }
}

TEST(VORUPacketTest, StoredBytesCutShortReadAsZeroAndNeverPastTheirEnd)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t address, type, length;
        uint16_t crc;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, 0},
        {"the start byte", {0x0A}, 0, 0, 0, 0},
        {"start and address", {0x0A, 7}, 7, 0, 0, 0},
        {"no length byte", {0x0A, 0, Voru::REALTIME}, 0, Voru::REALTIME, 0, 0},
        {"a length of 3 but no payload", {0x0A, 0, Voru::TABLE_DATA, 3}, 0, Voru::TABLE_DATA, 0, 0},
        // Six bytes hold no payload: the last two are the CRC, 0x05 then 0x01.
        {"a length of 3 in 6 bytes", {0x0A, 0, 0x91, 3, 5, 1}, 0, 0x91, 0, 0x0105},
        // Seven bytes hold one payload byte before the two the CRC takes: 0 then 0x02, 0x01.
        {"a length of 3 in 7 bytes", {0x0A, 0, 0x91, 3, 5, 1, 2}, 0, 0x91, 1, 0x0201},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A heap block of exactly that size, so that a read past it is one the sanitizer sees.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[c.bytes.size() + (c.bytes.empty() ? 1 : 0)]);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.get());
        const VORUPacket packet(VORUPacket::StoredBytes{}, bytes.get(), c.bytes.size());
        EXPECT_EQ(packet.getSize(), c.bytes.size());
        EXPECT_EQ(packet.getAddress(), c.address);
        EXPECT_EQ(packet.getType(), c.type);
        EXPECT_EQ(packet.getLength(), c.length);
        EXPECT_EQ(packet.getPayload() == nullptr, c.length == 0);
        EXPECT_EQ(packet.getCrc(), c.crc);
        EXPECT_EQ(packet.getPageIndex(), -1);
        const VORUPacket copy(packet);
        EXPECT_EQ(copy.getType(), c.type);
        EXPECT_EQ(copy.getLength(), c.length);
    }
}

TEST(VORUPacketTest, CopiesStartWithoutTimeoutAndAssignmentKeepsTheTimeStamp)
{
    VORUPacket source(0, Voru::REALTIME, 0);
    EXPECT_EQ(source.getTimeout(), VORUPacket::UNSET_TIMEOUT);
    EXPECT_EQ(source.getTimeStamp(), VORUPacket::UNSET_TIME_STAMP);
    source.setTimeout(500);
    source.setTimeStamp();

    const VORUPacket copy(source);
    EXPECT_EQ(copy.getTimeout(), VORUPacket::UNSET_TIMEOUT);
    EXPECT_EQ(copy.getTimeStamp(), VORUPacket::UNSET_TIME_STAMP);

    VORUPacket assigned;
    assigned.setTimeStamp();
    assigned.setTimeout(700);
    const int64_t stamp = assigned.getTimeStamp();
    assigned = source;
    EXPECT_EQ(assigned.getTimeout(), VORUPacket::UNSET_TIMEOUT);
    EXPECT_EQ(assigned.getTimeStamp(), stamp);
    EXPECT_EQ(assigned.getType(), Voru::REALTIME);
}

TEST(VORUPacketTest, ExpiresOnceTheTimeoutHasPassed)
{
    VORUPacket packet(0, Voru::PING, 0);
    packet.setTimeStamp();
    // The stamp is cut to whole seconds, so up to 999 ms count as passed at once.
    EXPECT_EQ(packet.getTimeStamp() % 1000, 0);
    // A time-out of two seconds is still running however late in its second the stamp fell.
    packet.setTimeout(2000);
    EXPECT_FALSE(packet.isExpired());
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(packet.isExpired());
}

TEST(VORUPacketTest, CrcFunctions)
{
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(computeVoruCrc(check, sizeof check), 0x4B37);
    EXPECT_EQ(computeVoruCrc(nullptr, 0), 0xFFFF);

    struct Case
    {
        std::vector<uint8_t> block;
        bool ok;
    };
    const Case cases[] = {
        {{}, false},
        {{0xFF}, false},
        // Two bytes: the CRC of nothing, 0xFFFF.
        {{0xFF, 0xFF}, true},
        {{0xFF, 0xFE}, false},
        {{0x00, 0x90, 0x00, 0x1D, 0xC0}, true},
        {{0x00, 0x90, 0x00, 0xC0, 0x1D}, false},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x37, 0x4B}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPacketCrc(c.block.data(), static_cast<unsigned>(c.block.size())), c.ok) << c.block.size();
}

TEST(VORUPacketTest, ListOwnsItsPacketsOnlyWhenSwitchedTo)
{
    VORUPacket kept(0, Voru::CONFIG_1, 0);
    {
        VORUPacketList borrowed;
        borrowed.Append(&kept);
        EXPECT_EQ(borrowed.GetCount(), 1u);
    }
    EXPECT_EQ(kept.getType(), Voru::CONFIG_1);

    // Under the leak checker: the owning list frees what it held.
    VORUPacketList owning;
    owning.DeleteContents(true);
    owning.Append(new VORUPacket(0, Voru::TABLE_DATA, 0));
    owning.Append(new VORUPacket(0, Voru::CONFIG_2, 0));
    owning.DeleteNode(owning.GetFirst());
    ASSERT_EQ(owning.GetCount(), 1u);
    EXPECT_EQ(owning.GetFirst()->GetData()->getType(), Voru::CONFIG_2);
}
