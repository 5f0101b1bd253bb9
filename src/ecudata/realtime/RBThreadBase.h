#pragma once

#include "ecudata/realtime/ThreadBase.h"

class RingBuffer;
class SyncObj;

// A worker on one side of a ring. Neither the ring nor its conditions are owned.
class RBThreadBase : public ThreadBase
{
public:
    RBThreadBase(RingBuffer* ring, SyncObj* sync);

    RingBuffer* getRing() const { return m_ring; }
    SyncObj* getSync() const { return m_sync; }

protected:
    // Under the not-empty mutex, so that a waiting consumer cannot miss it.
    void broadcastNotEmpty();
    // Under the not-full mutex.
    void broadcastNotFull();

    SyncObj* m_sync;
    RingBuffer* m_ring;
};
