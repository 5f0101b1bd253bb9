#include "ecudata/realtime/RingBuffer.h"

#include "foundation/common/Logger.h"

#include <algorithm>

RingBuffer::RingBuffer(int slotCount, int slotLength)
    : m_slotCount(std::max(slotCount, 1)), m_slotLength(std::max(slotLength, 0))
{
    Logger::logMessage(0, L"RingBuffer() create rb:(%d*%d)", slotCount, slotLength);
    m_slots.reserve(static_cast<size_t>(m_slotCount));
    for (int i = 0; i < m_slotCount; ++i)
        m_slots.emplace_back(new uint8_t[static_cast<size_t>(m_slotLength) + 1]());
}

RingBuffer::~RingBuffer()
{
    Logger::logMessage(0, L"RingBuffer() DTOR START");
    m_slots.clear();
    Logger::logMessage(0, L"RingBuffer() DTOR STOP");
}

void RingBuffer::reset()
{
    m_writeIndex.store(0, std::memory_order_release);
    m_readIndex.store(0, std::memory_order_release);
}

bool RingBuffer::isEmpty() const
{
    return m_readIndex.load(std::memory_order_acquire) == m_writeIndex.load(std::memory_order_acquire);
}

bool RingBuffer::isFull() const
{
    return nextIndex(m_writeIndex.load(std::memory_order_acquire)) == m_readIndex.load(std::memory_order_acquire);
}

int RingBuffer::nextIndex(int index) const
{
    return index + 1 < m_slotCount ? index + 1 : 0;
}

uint8_t* RingBuffer::getWriteSlot() const
{
    return m_slots[static_cast<size_t>(m_writeIndex.load(std::memory_order_relaxed))].get();
}

uint8_t* RingBuffer::getReadSlot() const
{
    return m_slots[static_cast<size_t>(m_readIndex.load(std::memory_order_relaxed))].get();
}

int RingBuffer::advanceWrite()
{
    const int write = m_writeIndex.load(std::memory_order_relaxed);
    const int next = nextIndex(write);
    if (next == m_readIndex.load(std::memory_order_acquire))
        return write;
    m_writeIndex.store(next, std::memory_order_release);
    return next;
}

int RingBuffer::advanceRead()
{
    const int read = m_readIndex.load(std::memory_order_relaxed);
    if (read == m_writeIndex.load(std::memory_order_acquire))
        return read;
    const int next = nextIndex(read);
    m_readIndex.store(next, std::memory_order_release);
    return next;
}

bool RingBuffer::tryAdvanceWrite()
{
    const int before = m_writeIndex.load(std::memory_order_relaxed);
    return advanceWrite() != before;
}

bool RingBuffer::tryAdvanceRead()
{
    const int before = m_readIndex.load(std::memory_order_relaxed);
    return advanceRead() != before;
}

bool RingBuffer::stepWrite()
{
    advanceWrite();
    return true;
}

bool RingBuffer::stepRead()
{
    advanceRead();
    return true;
}
