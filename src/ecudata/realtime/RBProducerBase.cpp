/*
 * Holds a producer back while the ring is full, until a not-full broadcast finds room or a stop.
 */
#include "ecudata/realtime/RBProducerBase.h"

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

RBProducerBase::RBProducerBase(RingBuffer* ring, SyncObj* sync) : RBThreadBase(ring, sync) {}

void RBProducerBase::waitNotFull()
{
    wxMutexLocker lock(m_sync->getNotFullMutex());
    // Tested again after each wake, which promises no room.
    while (m_ring->isFull() && !isStopped())
        m_sync->getNotFull().Wait();
}

void RBProducerBase::wakeWorker()
{
    broadcastNotFull();
}
