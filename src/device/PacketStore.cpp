#include "device/PacketStore.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{
VORUPacket* rawRoom(size_t count)
{
    return static_cast<VORUPacket*>(::operator new(count * sizeof(VORUPacket)));
}
}

PacketStore::~PacketStore()
{
    clear();
}

uint8_t* PacketStore::reserve(size_t size, bool& freshBlock)
{
    freshBlock = m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < size;
    if (freshBlock)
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

size_t PacketStore::countIn(size_t run) const
{
    return std::min(kRun, m_sizes.size() - run * kRun);
}

void PacketStore::push(const VORUPacket& packet)
{
    const size_t size = packet.getSize();
    const size_t index = m_sizes.size();
    bool freshBlock = false;
    uint8_t* bytes = reserve(size, freshBlock);
    std::copy(packet.getData(), packet.getData() + size, bytes);
    m_sizes.push_back(static_cast<uint16_t>(size));
    const size_t place = index % kRun;
    if (place == 0)
    {
        m_runs.emplace_back();
        m_runs.back().first = bytes;
    }
    else if (freshBlock)
    {
        m_runs.back().later.push_back(Continuation{place, bytes});
    }
    // A run already asked for gets its new packet at once: it may be read through the run.
    Run& run = m_runs.back();
    if (VORUPacket* packets = run.packets.load(std::memory_order_acquire))
        new (packets + place) VORUPacket(VORUPacket::StoredBytes{}, bytes, size);
}

void PacketStore::popBack()
{
    if (m_sizes.empty())
        return;
    const size_t index = m_sizes.size() - 1;
    const size_t place = index % kRun;
    const size_t size = m_sizes.back();
    Run& run = m_runs.back();
    if (VORUPacket* packets = run.packets.load(std::memory_order_acquire))
        packets[place].~VORUPacket();
    m_sizes.pop_back();
    // The last packet's bytes are the last ones of the last block in use.
    Block& block = m_blocks.back();
    block.used -= size;
    if (block.used == 0)
        m_blocks.pop_back();
    if (!run.later.empty() && run.later.back().from == place)
        run.later.pop_back();
    if (place == 0)
    {
        ::operator delete(run.packets.load(std::memory_order_acquire));
        m_runs.pop_back();
    }
}

void PacketStore::dropPackets(Run& run, size_t count)
{
    VORUPacket* packets = run.packets.exchange(nullptr);
    if (packets == nullptr)
        return;
    for (size_t i = 0; i < count; ++i)
        packets[i].~VORUPacket();
    ::operator delete(packets);
}

void PacketStore::clear()
{
    for (size_t i = 0; i < m_runs.size(); ++i)
        dropPackets(m_runs[i], countIn(i));
    // Given back to the system, not only emptied: a closed log keeps no memory.
    std::deque<Run>().swap(m_runs);
    std::vector<uint16_t>().swap(m_sizes);
    std::vector<Block>().swap(m_blocks);
}

void PacketStore::swap(PacketStore& other) noexcept
{
    m_runs.swap(other.m_runs);
    m_sizes.swap(other.m_sizes);
    m_blocks.swap(other.m_blocks);
}

void PacketStore::shrinkToFit()
{
    m_sizes.shrink_to_fit();
}

const uint8_t* PacketStore::bytes(size_t index, size_t& size) const
{
    const size_t start = index - index % kRun;
    const Run& run = m_runs[index / kRun];
    const uint8_t* at = run.first;
    size_t from = start;
    for (auto it = run.later.rbegin(); it != run.later.rend(); ++it)
        if (start + it->from <= index)
        {
            at = it->bytes;
            from = start + it->from;
            break;
        }
    for (size_t i = from; i < index; ++i)
        at += m_sizes[i];
    size = m_sizes[index];
    return at;
}

const VORUPacket& PacketStore::operator[](size_t index) const
{
    const Run& run = m_runs[index / kRun];
    const size_t place = index % kRun;
    VORUPacket* packets = run.packets.load(std::memory_order_acquire);
    if (packets == nullptr)
    {
        const size_t start = index - place;
        const size_t count = countIn(index / kRun);
        VORUPacket* made = rawRoom(kRun);
        for (size_t i = 0; i < count; ++i)
        {
            size_t size = 0;
            const uint8_t* at = bytes(start + i, size);
            new (made + i) VORUPacket(VORUPacket::StoredBytes{}, at, size);
        }
        // Another reader may have made the run meanwhile: its packets are the ones kept.
        if (run.packets.compare_exchange_strong(packets, made, std::memory_order_acq_rel))
        {
            packets = made;
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
                made[i].~VORUPacket();
            ::operator delete(made);
        }
    }
    return packets[place];
}
