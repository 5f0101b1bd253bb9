#include "device/PacketStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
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

// Far more packets than one block of bytes holds, of every length: each packet asked for
// keeps its address and its bytes while the store grows, one taken back leaves the next in
// its place, and the packets never asked for read the same bytes.
TEST(PacketStoreTest, PacketsKeepTheirAddressAndBytesAsTheStoreGrows)
{
    PacketStore store;
    std::vector<const VORUPacket*> held;
    const int count = 30000;
    for (int n = 0; n < count; ++n)
    {
        store.push(numbered(n, static_cast<uint8_t>(n % 256)));
        // As a live log is read while it grows; the later thousands only at the end.
        held.push_back(n < count / 2 ? &store[static_cast<size_t>(n)] : nullptr);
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
        const VORUPacket expected = numbered(n, static_cast<uint8_t>(n % 256));
        size_t size = 0;
        const uint8_t* bytes = store.bytes(static_cast<size_t>(n), size);
        ASSERT_TRUE(sameBytes(VORUPacket(VORUPacket::StoredBytes{}, bytes, size), expected)) << n;
        if (held[static_cast<size_t>(n)] != nullptr)
        {
            ASSERT_EQ(held[static_cast<size_t>(n)], &store[static_cast<size_t>(n)]);
        }
        ASSERT_TRUE(sameBytes(store[static_cast<size_t>(n)], expected)) << n;
        EXPECT_EQ(store[static_cast<size_t>(n)].getData(), bytes);
    }
}

// Frames whose size is not the one their length byte gives, as a caller may store them,
// keep their size and their bytes, and leave the packets after them in place.
TEST(PacketStoreTest, FramesOfAnotherSizeKeepTheirSize)
{
    const uint8_t bytes[300] = {0x0A, 1, 7, 0, 5, 6, 7, 8, 9, 10};
    const size_t sizes[] = {0, 1, 3, 4, 10, 299};
    PacketStore store;
    for (size_t size : sizes)
    {
        VORUPacket odd;
        odd.assignFrame(bytes, size);
        store.push(numbered(static_cast<int>(size), 3));
        store.push(odd);
    }
    store.push(numbered(1, 200));
    store.popBack();
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i)
    {
        SCOPED_TRACE(sizes[i]);
        size_t size = 0;
        const uint8_t* stored = store.bytes(2 * i + 1, size);
        ASSERT_EQ(size, sizes[i]);
        EXPECT_TRUE(std::equal(stored, stored + size, bytes));
        EXPECT_EQ(store[2 * i + 1].getSize(), sizes[i]);
        EXPECT_TRUE(sameBytes(store[2 * i], numbered(static_cast<int>(sizes[i]), 3)));
    }
    // The odd one popped, the one before it is as it was.
    store.popBack();
    ASSERT_EQ(store.size(), 11u);
    EXPECT_TRUE(sameBytes(store[10], numbered(299, 3)));
}

// Readers on several threads asking for the same packets at once get the same objects.
TEST(PacketStoreTest, ReadersAskingAtOnceShareThePackets)
{
    PacketStore store;
    for (int n = 0; n < 5000; ++n)
        store.push(numbered(n, static_cast<uint8_t>(n % 40)));
    std::vector<std::vector<const VORUPacket*>> seen(4);
    std::vector<std::thread> readers;
    for (auto& addresses : seen)
        readers.emplace_back([&store, &addresses] {
            for (size_t i = 0; i < store.size(); ++i)
                addresses.push_back(&store[i]);
        });
    for (std::thread& reader : readers)
        reader.join();
    for (size_t i = 0; i < store.size(); ++i)
        for (const auto& addresses : seen)
            ASSERT_EQ(addresses[i], &store[i]) << i;
}

// A copy owns its bytes: it outlives the store, and a change to it leaves the stored packet.
TEST(PacketStoreTest, ACopyOfAStoredPacketOwnsItsBytes)
{
    const VORUPacket source = numbered(5, 20);
    VORUPacket copy;
    VORUPacket changed;
    {
        PacketStore store;
        store.push(source);
        const VORUPacket& stored = store[0];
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
    a.push(numbered(1, 10));
    const VORUPacket* first = &a[0];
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
