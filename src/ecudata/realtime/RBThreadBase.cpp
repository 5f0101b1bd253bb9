/*
 * Wakes every waiter of one ring condition, holding its mutex so the wake cannot fall between a
 * waiter's test and sleep.
 */
#include "ecudata/realtime/RBThreadBase.h"

#include "ecudata/realtime/SyncObj.h"

RBThreadBase::RBThreadBase(RingBuffer* ring, SyncObj* sync) : m_sync(sync), m_ring(ring) {}

void RBThreadBase::broadcastNotEmpty()
{
    wxMutexLocker lock(m_sync->getNotEmptyMutex());
    m_sync->getNotEmpty().Broadcast();
}

void RBThreadBase::broadcastNotFull()
{
    wxMutexLocker lock(m_sync->getNotFullMutex());
    m_sync->getNotFull().Broadcast();
}
