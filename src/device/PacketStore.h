#pragma once

#include "comm/VORUPacket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// The packets of a log, kept compactly: the packet objects in a deque (blocks of them, no
// heap object per packet) over bytes packed one after the other in large blocks. A packet
// keeps its address until it is popped, the store cleared or swapped away with its blocks.
class PacketStore
{
public:
    PacketStore() = default;
    PacketStore(const PacketStore&) = delete;
    PacketStore& operator=(const PacketStore&) = delete;

    // Stores a copy of the packet's bytes (time stamp and time-out unset, as a copy has them).
    const VORUPacket& push(const VORUPacket& packet);
    // Takes back the last packet pushed, its bytes too.
    void popBack();
    void clear();
    void swap(PacketStore& other) noexcept;

    size_t size() const { return m_packets.size(); }
    bool empty() const { return m_packets.empty(); }
    const VORUPacket& operator[](size_t index) const { return m_packets[index]; }

private:
    static constexpr size_t kBlockBytes = 1u << 20;

    struct Block
    {
        std::unique_ptr<uint8_t[]> bytes;
        size_t capacity = 0;
        size_t used = 0;
    };
    uint8_t* reserve(size_t size);

    std::deque<VORUPacket> m_packets;
    std::vector<Block> m_blocks;
};
