#include "ecu/device/PacketStore.h"

#include "support/ResidentMemory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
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

namespace
{
constexpr size_t kHeader = 512;

// A data log's bytes: frames of every length packed from the start of each block, the
// rest of a block filler; every fifth block begins with filler too, and every third block
// ends with a frame that fills it exactly. The offsets and packets are the frames'.
struct MappedLog
{
    MappedLog(size_t blockSize, int frames)
    {
        std::vector<uint8_t> bytes(kHeader, 0);
        size_t block = 0;
        size_t used = blockSize;
        for (int n = 0; n < frames; ++n)
        {
            VORUPacket frame = numbered(n, static_cast<uint8_t>((n * 13) % 120));
            if (blockSize - used < frame.getSize() || (block % 3 == 2 && used > blockSize / 2))
            {
                // An exact fit when it goes; else what is left is filler.
                const size_t left = blockSize - used;
                if (left >= 6 && left - 6 <= 255 && used < blockSize)
                    frame = numbered(n, static_cast<uint8_t>(left - 6));
                else
                {
                    bytes.resize(bytes.size() + left, 0);
                    ++block;
                    used = block % 5 == 4 ? 7 : 0;
                    bytes.resize(bytes.size() + used, 0);
                }
            }
            offsets.push_back(bytes.size());
            bytes.insert(bytes.end(), frame.getData(), frame.getData() + frame.getSize());
            used += frame.getSize();
            packets.push_back(frame);
        }
        bytes.resize(kHeader + (block + 1) * blockSize, 0);
        path = folder.file("mapped.quorlog");
        FILE* out = std::fopen(path.utf8_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        std::string error;
        file = MappedFile::open(path.ToStdString(), error);
        EXPECT_NE(file, nullptr) << error;
    }

    TempDir folder;
    wxString path;
    std::vector<size_t> offsets;
    std::vector<VORUPacket> packets;
    std::shared_ptr<const MappedFile> file;
};
}

// Packets left in a mapped log read the file's own bytes where they lie, past filler and
// block ends, among packets copied in between and taken back; the file stays mapped as
// long as the store or one it was swapped to holds them.
TEST(PacketStoreTest, PacketsLeftInAMappedLogReadTheFileWhereTheyLie)
{
    const MappedLog log(256, 3000);
    ASSERT_NE(log.file, nullptr);
    PacketStore store;
    store.adoptFile(log.file, kHeader, 256);
    std::vector<VORUPacket> expected;
    std::vector<const uint8_t*> places;
    for (size_t n = 0; n < log.packets.size(); ++n)
    {
        ASSERT_TRUE(store.pushInPlace(log.packets[n], log.offsets[n]));
        expected.push_back(log.packets[n]);
        places.push_back(log.file->data() + log.offsets[n]);
        if (n % 97 == 5)
        {
            // A live packet after the loaded ones, and refused ones of both forms taken back.
            store.push(numbered(static_cast<int>(n), 33));
            expected.push_back(numbered(static_cast<int>(n), 33));
            places.push_back(nullptr);
            store.push(numbered(1, 200));
            store.popBack();
            if (n + 1 < log.packets.size())
            {
                ASSERT_TRUE(store.pushInPlace(log.packets[n + 1], log.offsets[n + 1]));
                store.popBack();
            }
        }
    }
    // Beyond the file, or in its header: refused, nothing stored.
    EXPECT_FALSE(store.pushInPlace(log.packets[0], log.file->size() - 3));
    EXPECT_FALSE(store.pushInPlace(log.packets[0], 0));
    ASSERT_EQ(store.size(), expected.size());
    const std::vector<const VORUPacket*> held = {&store[0], &store[expected.size() - 1]};

    PacketStore taken;
    taken.swap(store);
    store.clear();
    for (size_t i = 0; i < expected.size(); ++i)
    {
        size_t size = 0;
        const uint8_t* bytes = taken.bytes(i, size);
        ASSERT_TRUE(sameBytes(VORUPacket(VORUPacket::StoredBytes{}, bytes, size), expected[i])) << i;
        if (places[i] != nullptr)
        {
            ASSERT_EQ(bytes, places[i]) << i << ": read in place, not copied";
        }
        ASSERT_TRUE(sameBytes(taken[i], expected[i])) << i;
    }
    EXPECT_EQ(held[0], &taken[0]);
    EXPECT_EQ(held[1], &taken[expected.size() - 1]);
}

// However much of a mapped log is read, in order or all over it, the pages it keeps in
// memory stay far below its size.
TEST(PacketStoreTest, ReadingAMappedLogKeepsFewOfItsPagesInMemory)
{
    // 4 kB blocks of nineteen 206-byte frames and filler: about 128 MB.
    constexpr size_t kBlock = 4096;
    constexpr size_t kPerBlock = 19;
    constexpr size_t kBlocks = 32000;
    std::vector<VORUPacket> kinds;
    for (int n = 0; n < 256; ++n)
        kinds.push_back(numbered(n, 200));
    TempDir folder;
    const wxString path = folder.file("long.quorlog");
    {
        std::vector<uint8_t> block(kBlock, 0);
        FILE* out = std::fopen(path.utf8_str(), "wb");
        std::fwrite(block.data(), 1, kHeader, out);
        for (size_t b = 0; b < kBlocks; ++b)
        {
            for (size_t f = 0; f < kPerBlock; ++f)
                std::copy(kinds[(b + f) % 256].getData(), kinds[(b + f) % 256].getData() + 206, block.begin() + f * 206);
            std::fwrite(block.data(), 1, kBlock, out);
        }
        std::fclose(out);
    }
    std::string error;
    std::shared_ptr<const MappedFile> file = MappedFile::open(path.ToStdString(), error);
    ASSERT_NE(file, nullptr) << error;
    PacketStore store;
    store.adoptFile(file, kHeader, kBlock);
    for (size_t b = 0; b < kBlocks; ++b)
        for (size_t f = 0; f < kPerBlock; ++f)
            ASSERT_TRUE(store.pushInPlace(kinds[(b + f) % 256], kHeader + b * kBlock + f * 206));
    const long before = residentMemoryKb();
    long most = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < store.size(); ++i)
        {
            // The second pass jumps about as the graph reads a zoomed-out screen.
            const size_t index = pass == 0 ? i : (i * 7919) % store.size();
            size_t size = 0;
            const uint8_t* bytes = store.bytes(index, size);
            ASSERT_EQ(size, 206u);
            ASSERT_EQ(bytes[1], static_cast<uint8_t>(index / kPerBlock + index % kPerBlock)) << index;
            if (i % 4096 == 0)
                most = std::max(most, residentMemoryKb() - before);
        }
    const long fileKb = static_cast<long>(file->size() / 1024);
#ifndef TUNEBENCH_SANITIZED
    // The sanitizers' own shadow of what is read would be counted too.
    EXPECT_LT(most, fileKb / 4) << "of a " << fileKb << " kB file";
#else
    (void)most;
    (void)fileKb;
#endif
}
