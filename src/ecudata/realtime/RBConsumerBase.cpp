/*
 * Puts a consumer to sleep on the not-empty condition until the ring holds something or stop wakes
 * it.
 */
#include "ecudata/realtime/RBConsumerBase.h"

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

RBConsumerBase::RBConsumerBase(RingBuffer* ring, SyncObj* sync) : RBThreadBase(ring, sync) {}

bool RBConsumerBase::waitNotEmpty()
{
    wxMutexLocker lock(m_sync->getNotEmptyMutex());
    bool empty = m_ring->isEmpty();
    while (empty && !isStopped())
    {
        m_sync->getNotEmpty().Wait();
        empty = m_ring->isEmpty();
    }
    // Still true only when a stop ended the wait.
    return empty;
}

void RBConsumerBase::wakeWorker()
{
    broadcastNotEmpty();
}
