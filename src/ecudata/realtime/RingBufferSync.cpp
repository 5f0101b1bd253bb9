#include "ecudata/realtime/RingBufferSync.h"

RingBufferSync::RingBufferSync(int slotCount, int slotLength)
    : m_ownRing(new RingBuffer(slotCount, slotLength)), m_ownSync(new SyncObj), m_ring(m_ownRing.get()),
      m_sync(m_ownSync.get())
{
}

RingBufferSync::RingBufferSync(RingBuffer* ring, SyncObj* sync) : m_ring(ring), m_sync(sync) {}

RingBufferSync::~RingBufferSync()
{
    // Conditions before the ring, as they were taken.
    m_ownSync.reset();
    m_ownRing.reset();
}

void RingBufferSync::waitWhileFull()
{
    wxMutexLocker lock(m_sync->getNotFullMutex());
    while (m_ring->isFull())
        m_sync->getNotFull().Wait();
}

void RingBufferSync::waitWhileFullPolled(int pollMs)
{
    wxMutexLocker lock(m_sync->getNotFullMutex());
    while (m_ring->isFull())
        m_sync->getNotFull().WaitTimeout(static_cast<unsigned long>(pollMs));
}

void RingBufferSync::commitWrite()
{
    wxMutexLocker lock(m_sync->getNotEmptyMutex());
    const bool wasEmpty = m_ring->isEmpty();
    m_ring->advanceWrite();
    if (wasEmpty)
    {
        ++m_notEmptyBroadcasts;
        m_sync->getNotEmpty().Broadcast();
    }
}

void RingBufferSync::waitWhileEmpty()
{
    wxMutexLocker lock(m_sync->getNotEmptyMutex());
    while (m_ring->isEmpty())
        m_sync->getNotEmpty().Wait();
}

void RingBufferSync::commitRead()
{
    wxMutexLocker lock(m_sync->getNotFullMutex());
    const bool wasFull = m_ring->isFull();
    if (!m_ring->tryAdvanceRead())
        return;
    if (wasFull)
    {
        ++m_notFullBroadcasts;
        m_sync->getNotFull().Broadcast();
    }
}
