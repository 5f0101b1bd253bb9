#pragma once

#include "comm/VORUPacket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// The packets of a log, kept compactly: their bytes packed one after the other in large
// blocks, each frame's size read from its length byte (the few of another size are noted). A packet object is made only when a caller asks
// for one by address, together with the others of its run of kRun packets, and keeps its
// address until it is popped, the store cleared or swapped away with its blocks. Readers that
// keep no packet read the bytes instead and leave no object behind.
class PacketStore
{
public:
    PacketStore() = default;
    ~PacketStore();
    PacketStore(const PacketStore&) = delete;
    PacketStore& operator=(const PacketStore&) = delete;

    // Stores a copy of the packet's bytes.
    void push(const VORUPacket& packet);
    // Takes back the last packet pushed, its bytes too.
    void popBack();
    void clear();
    void swap(PacketStore& other) noexcept;
    // Gives back the room that growing left unused.
    void shrinkToFit();
    // The memory the packets hold: their blocks, runs and any packet objects made.
    size_t heldBytes() const;

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Time stamp and time-out unset, as a copy has them. Safe to call from several readers at
    // once; not while a packet is pushed or popped.
    const VORUPacket& operator[](size_t index) const;
    // The packet's stored bytes and their count.
    const uint8_t* bytes(size_t index, size_t& size) const;

private:
    static constexpr size_t kBlockBytes = 1u << 20;
    static constexpr size_t kRun = 64;

    struct Block
    {
        std::unique_ptr<uint8_t[]> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    // Where the bytes of a run go on in a later block, from its packet `from` on.
    struct Continuation
    {
        size_t from;
        const uint8_t* bytes;
    };
    struct Run
    {
        const uint8_t* first = nullptr;
        std::vector<Continuation> later;
        // Holds a packet whose size is not its length byte's frame.
        bool irregular = false;
        // Raw room for kRun packets, of which those stored are made; null until asked for.
        mutable std::atomic<VORUPacket*> packets{nullptr};
    };

    uint8_t* reserve(size_t size, bool& freshBlock);
    static void dropPackets(Run& run, size_t count);
    size_t countIn(size_t run) const;
    size_t sizeAt(const Run& run, size_t index, const uint8_t* bytes) const;

    std::deque<Run> m_runs;
    size_t m_count = 0;
    std::map<size_t, uint16_t> m_irregularSizes;
    std::vector<Block> m_blocks;
};
