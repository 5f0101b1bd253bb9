#include "ecu/device/PacketStore.h"

#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/Voru.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{
// Start byte, address, type, length byte, the payload and the CRC.
bool isRegular(const uint8_t* bytes, size_t size)
{
    return size >= 4 && size == bytes[3] + 6u;
}
}

PacketStore::~PacketStore()
{
    clear();
}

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

size_t PacketStore::countIn(size_t run) const
{
    return std::min(kRun, m_count - run * kRun);
}

void PacketStore::push(const VORUPacket& packet)
{
    const size_t size = packet.getSize();
    uint8_t* at = reserve(size);
    std::copy(packet.getData(), packet.getData() + size, at);
    append(at, at, size, size, false);
}

void PacketStore::adoptFile(std::shared_ptr<const MappedFile> file, size_t firstBlock, size_t blockSize)
{
    m_file = std::move(file);
    m_firstBlock = m_file != nullptr ? m_file->data() + std::min(firstBlock, m_file->size()) : nullptr;
    m_logBlockSize = std::max<size_t>(blockSize, 1);
    m_recordLength = 0;
    m_gpsOffset = 0;
}

void PacketStore::adoptRecordFile(std::shared_ptr<const MappedFile> file, size_t firstBlock, size_t blockSize,
                                  size_t recordLength, size_t gpsOffset)
{
    adoptFile(std::move(file), firstBlock, blockSize);
    if (m_file == nullptr)
        return;
    m_recordLength = recordLength;
    m_gpsOffset = gpsOffset;
}

bool PacketStore::pushInPlace(const VORUPacket& packet, size_t offset)
{
    const size_t size = packet.getSize();
    if (m_file == nullptr || size == 0 || offset > m_file->size() || m_file->data() + offset < m_firstBlock)
        return false;
    const uint8_t* at = m_file->data() + offset;
    if (m_recordLength == 0)
    {
        if (m_file->size() - offset < size)
            return false;
        // The packet's own bytes are read, not the file's: loading leaves the mapping untouched.
        append(at, packet.getData(), size, size, false);
        return true;
    }
    const bool fix = packet.getPageIndex() == Voru::GPS_PAGE;
    if (size != recordPacketSize() || m_file->size() - offset < m_recordLength)
        return false;
    if (fix)
    {
        const size_t blockStart = static_cast<size_t>(at - m_firstBlock) / m_logBlockSize * m_logBlockSize;
        const size_t fixAt = static_cast<size_t>(m_firstBlock - m_file->data()) + blockStart + m_gpsOffset;
        if (fixAt + QuorLogReader::kGpsFixSize > m_file->size())
            return false;
    }
    append(at, packet.getData(), size, fix ? 0 : m_recordLength, fix);
    return true;
}

const uint8_t* PacketStore::nextBlockStart(const uint8_t* at) const
{
    const size_t into = static_cast<size_t>(at - m_firstBlock);
    return m_firstBlock + (into + m_logBlockSize - 1) / m_logBlockSize * m_logBlockSize;
}

void PacketStore::append(const uint8_t* at, const uint8_t* content, size_t size, size_t footprint, bool fix)
{
    const size_t index = m_count;
    ++m_count;
    const size_t place = index % kRun;
    if (place == 0)
    {
        m_runs.emplace_back();
        m_runs.back().first = at;
    }
    else if (at != m_end)
    {
        const bool mapped = m_file != nullptr && m_file->contains(at) && m_file->contains(m_end - 1) &&
                            m_end >= m_firstBlock;
        if (mapped && nextBlockStart(m_end) == at)
            m_runs.back().toBlockStart |= uint64_t{1} << place;
        else
            m_runs.back().later.push_back(Continuation{place, at});
    }
    m_end = at + footprint;
    Run& run = m_runs.back();
    if (fix)
        run.fix |= uint64_t{1} << place;
    if (!isRegular(content, size))
    {
        m_irregularSizes[index] = static_cast<uint16_t>(size);
        run.irregular = true;
    }
    // A run already asked for gets its new packet at once: it may be read through the run.
    if (VORUPacket* packets = run.packets.load(std::memory_order_acquire))
        makeInRoom(packets, place, at, fix, size);
}

void PacketStore::popBack()
{
    if (m_count == 0)
        return;
    const size_t index = m_count - 1;
    const size_t place = index % kRun;
    Run& run = m_runs.back();
    size_t size = 0;
    bool fix = false;
    const uint8_t* at = find(index, size, fix);
    if (VORUPacket* packets = run.packets.load(std::memory_order_acquire))
        packets[place].~VORUPacket();
    m_irregularSizes.erase(index);
    --m_count;
    // A copied packet's bytes are the last ones of the last block in use; one left in the
    // mapped file holds none of them.
    if (!m_blocks.empty())
    {
        Block& block = m_blocks.back();
        if (at >= block.bytes.get() && at < block.bytes.get() + block.used)
        {
            block.used -= size;
            if (block.used == 0)
                m_blocks.pop_back();
        }
    }
    run.toBlockStart &= ~(uint64_t{1} << place);
    run.fix &= ~(uint64_t{1} << place);
    if (!run.later.empty() && run.later.back().from == place)
        run.later.pop_back();
    if (place == 0)
    {
        ::operator delete(run.packets.load(std::memory_order_acquire));
        m_runs.pop_back();
    }
    m_end = m_count > 0 ? endOf(m_count - 1) : nullptr;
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
    m_count = 0;
    m_irregularSizes.clear();
    std::vector<Block>().swap(m_blocks);
    m_end = nullptr;
    m_file.reset();
    m_firstBlock = nullptr;
    m_logBlockSize = 0;
    m_recordLength = 0;
    m_gpsOffset = 0;
}

void PacketStore::swap(PacketStore& other) noexcept
{
    m_runs.swap(other.m_runs);
    std::swap(m_count, other.m_count);
    m_irregularSizes.swap(other.m_irregularSizes);
    m_blocks.swap(other.m_blocks);
    std::swap(m_end, other.m_end);
    m_file.swap(other.m_file);
    std::swap(m_firstBlock, other.m_firstBlock);
    std::swap(m_logBlockSize, other.m_logBlockSize);
    std::swap(m_recordLength, other.m_recordLength);
    std::swap(m_gpsOffset, other.m_gpsOffset);
}

void PacketStore::shrinkToFit()
{
    m_blocks.shrink_to_fit();
}

size_t PacketStore::heldBytes() const
{
    size_t bytes = m_blocks.capacity() * sizeof(Block) + m_runs.size() * sizeof(Run) +
                   m_irregularSizes.size() * (sizeof(size_t) + sizeof(uint16_t) + 4 * sizeof(void*));
    for (const Block& block : m_blocks)
        bytes += block.capacity;
    for (const Run& run : m_runs)
    {
        bytes += run.later.capacity() * sizeof(Continuation);
        if (run.packets.load(std::memory_order_acquire) != nullptr)
            bytes += runRoomBytes();
    }
    return bytes;
}

size_t PacketStore::sizeAt(const Run& run, size_t index, const uint8_t* bytes) const
{
    if (run.irregular)
    {
        const auto it = m_irregularSizes.find(index);
        if (it != m_irregularSizes.end())
            return it->second;
    }
    return bytes[3] + 6u;
}

size_t PacketStore::footprint(const Run& run, size_t index, const uint8_t* at) const
{
    if (isRecord(at))
        return (run.fix >> (index % kRun)) & 1u ? 0 : m_recordLength;
    return sizeAt(run, index, at);
}

const uint8_t* PacketStore::find(size_t index, size_t& size, bool& fix) const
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
    const uint8_t* walked = at;
    // Most logs hold frames only: their walk asks nothing else.
    if (m_recordLength == 0)
    {
        for (size_t i = from; i < index; ++i)
        {
            at += sizeAt(run, i, at);
            if ((run.toBlockStart >> (i + 1 - start)) & 1u)
                at = nextBlockStart(at);
        }
        fix = false;
        size = sizeAt(run, index, at);
        if (m_file != nullptr)
            noteMappedRead(walked, at + size);
        return at;
    }
    for (size_t i = from; i < index; ++i)
    {
        at += footprint(run, i, at);
        if ((run.toBlockStart >> (i + 1 - start)) & 1u)
            at = nextBlockStart(at);
    }
    fix = ((run.fix >> (index - start)) & 1u) != 0;
    if (isRecord(at))
    {
        // Nothing of the file was read on the way: the records' places follow from their size.
        size = recordPacketSize();
        return at;
    }
    size = sizeAt(run, index, at);
    if (m_file != nullptr)
        noteMappedRead(walked, at + size);
    return at;
}

const uint8_t* PacketStore::endOf(size_t index) const
{
    size_t size = 0;
    bool fix = false;
    const uint8_t* at = find(index, size, fix);
    return at + footprint(m_runs[index / kRun], index, at);
}

const uint8_t* PacketStore::bytes(size_t index, size_t& size) const
{
    bool fix = false;
    const uint8_t* at = find(index, size, fix);
    return isRecord(at) ? nullptr : at;
}

void PacketStore::view(size_t index, std::optional<VORUPacket>& packet) const
{
    size_t size = 0;
    bool fix = false;
    const uint8_t* at = find(index, size, fix);
    if (!isRecord(at))
    {
        packet.emplace(VORUPacket::StoredBytes{}, at, size);
        return;
    }
    packet.emplace();
    makeFromRecord(at, fix, *packet);
}

void PacketStore::makeFromRecord(const uint8_t* at, bool fix, VORUPacket& packet) const
{
    noteMappedRead(at, at + m_recordLength);
    const uint8_t* fixBytes = nullptr;
    if (fix)
    {
        const size_t blockStart = static_cast<size_t>(at - m_firstBlock) / m_logBlockSize * m_logBlockSize;
        fixBytes = m_firstBlock + blockStart + m_gpsOffset;
        noteMappedRead(fixBytes, fixBytes + QuorLogReader::kGpsFixSize);
    }
    QuorLogReader::makeRecordPacket(at, static_cast<int>(m_recordLength), fixBytes, packet);
}

size_t PacketStore::runRoomBytes() const
{
    return kRun * sizeof(VORUPacket) + (m_recordLength != 0 ? kRun * recordPacketSize() : 0);
}

void PacketStore::makeInRoom(VORUPacket* room, size_t place, const uint8_t* at, bool fix, size_t size) const
{
    if (!isRecord(at))
    {
        new (room + place) VORUPacket(VORUPacket::StoredBytes{}, at, size);
        return;
    }
    // The made bytes lie behind the packets, for as long as the run's packets live.
    uint8_t* made = reinterpret_cast<uint8_t*>(room + kRun) + place * recordPacketSize();
    VORUPacket packet;
    makeFromRecord(at, fix, packet);
    std::copy(packet.getData(), packet.getData() + packet.getSize(), made);
    new (room + place) VORUPacket(VORUPacket::StoredBytes{}, made, packet.getSize());
}

void PacketStore::noteMappedRead(const uint8_t* begin, const uint8_t* end) const
{
    if (!m_file->contains(begin) || end <= begin)
        return;
    const size_t first = static_cast<size_t>(begin - m_file->data()) >> kWindowShift;
    const size_t last = static_cast<size_t>(end - 1 - m_file->data()) >> kWindowShift;
    size_t count = 0;
    for (size_t window = first; window <= last; ++window)
        if (m_recentWindows[window % kRecentWindows].exchange(window, std::memory_order_relaxed) != window)
            ++count;
    if (count == 0)
        return;
    // Several readers may count at once; a release more or less does no harm.
    const size_t before = m_windowsRead.fetch_add(count, std::memory_order_relaxed);
    if (before / kWindowsBetweenReleases != (before + count) / kWindowsBetweenReleases)
        m_file->releasePages();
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
        VORUPacket* made = static_cast<VORUPacket*>(::operator new(runRoomBytes()));
        for (size_t i = 0; i < count; ++i)
        {
            size_t size = 0;
            bool fix = false;
            const uint8_t* at = find(start + i, size, fix);
            makeInRoom(made, i, at, fix, size);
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
