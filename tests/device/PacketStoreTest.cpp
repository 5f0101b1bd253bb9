#include "device/PacketStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
VORUPacket numbered(int n, uint8_t length)
{
    std::vector<uint8_t> payload(length);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(n * 31 + static_cast<int>(i));
    return VORUPacket(static_cast<uint8_t>(n), 7, length, payload.data());
}

bool sameBytes(const VORUPacket& a, const VORUPacket& b)
{
    return a.getSize() == b.getSize() && std::equal(a.getData(), a.getData() + a.getSize(), b.getData());
}
}

// Far more packets than one block of bytes holds, of every length: each keeps its address
// and its bytes while the store grows, and one taken back leaves the next in its place.
TEST(PacketStoreTest, PacketsKeepTheirAddressAndBytesAsTheStoreGrows)
{
    PacketStore store;
    std::vector<const VORUPacket*> held;
    const int count = 30000;
    for (int n = 0; n < count; ++n)
    {
        held.push_back(&store.push(numbered(n, static_cast<uint8_t>(n % 256))));
        if (n % 7 == 3)
        {
            // As a refused GPS fix: stored, then taken back at once.
            store.push(numbered(n + 1, 255));
            store.popBack();
        }
    }
    ASSERT_EQ(store.size(), static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
    {
        ASSERT_EQ(held[static_cast<size_t>(n)], &store[static_cast<size_t>(n)]);
        ASSERT_TRUE(sameBytes(store[static_cast<size_t>(n)], numbered(n, static_cast<uint8_t>(n % 256)))) << n;
    }
}

// A copy owns its bytes: it outlives the store, and a change to it leaves the stored packet.
TEST(PacketStoreTest, ACopyOfAStoredPacketOwnsItsBytes)
{
    const VORUPacket source = numbered(5, 20);
    VORUPacket copy;
    VORUPacket changed;
    {
        PacketStore store;
        const VORUPacket& stored = store.push(source);
        EXPECT_EQ(stored.getTimeStamp(), VORUPacket::UNSET_TIME_STAMP);
        EXPECT_EQ(stored.getTimeout(), VORUPacket::UNSET_TIMEOUT);
        copy = stored;
        changed = VORUPacket(stored);
        EXPECT_NE(copy.getData(), stored.getData());
        changed.setCrc(0x1234);
        EXPECT_TRUE(sameBytes(stored, source));
        EXPECT_EQ(changed.getCrc(), 0x1234);
    }
    EXPECT_TRUE(sameBytes(copy, source));
}

// Swapped stores trade their packets, addresses included; a cleared one is empty and fills again.
TEST(PacketStoreTest, SwapTradesThePacketsAndClearEmpties)
{
    PacketStore a;
    PacketStore b;
    const VORUPacket* first = &a.push(numbered(1, 10));
    a.push(numbered(2, 11));
    a.swap(b);
    EXPECT_TRUE(a.empty());
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(&b[0], first);
    EXPECT_TRUE(sameBytes(b[1], numbered(2, 11)));
    b.clear();
    EXPECT_TRUE(b.empty());
    b.popBack();
    b.push(numbered(3, 0));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(sameBytes(b[0], numbered(3, 0)));
}
