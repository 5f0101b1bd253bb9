#include "device/PacketStore.h"

#include <algorithm>
#include <utility>

uint8_t* PacketStore::reserve(size_t size)
{
    if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < size)
    {
        Block block;
        block.capacity = std::max(size, kBlockBytes);
        block.bytes.reset(new uint8_t[block.capacity]);
        m_blocks.push_back(std::move(block));
    }
    Block& block = m_blocks.back();
    uint8_t* at = block.bytes.get() + block.used;
    block.used += size;
    return at;
}

const VORUPacket& PacketStore::push(const VORUPacket& packet)
{
    const size_t size = packet.getSize();
    uint8_t* bytes = reserve(size);
    std::copy(packet.getData(), packet.getData() + size, bytes);
    m_packets.emplace_back(VORUPacket::StoredBytes{}, bytes, size);
    return m_packets.back();
}

void PacketStore::popBack()
{
    if (m_packets.empty())
        return;
    // The last packet's bytes are the last ones of the last block in use.
    const size_t size = m_packets.back().getSize();
    m_packets.pop_back();
    Block& block = m_blocks.back();
    block.used -= size;
    if (block.used == 0)
        m_blocks.pop_back();
}

void PacketStore::clear()
{
    // Given back to the system, not only emptied: a closed log keeps no memory.
    std::deque<VORUPacket>().swap(m_packets);
    std::vector<Block>().swap(m_blocks);
}

void PacketStore::swap(PacketStore& other) noexcept
{
    m_packets.swap(other.m_packets);
    m_blocks.swap(other.m_blocks);
}
