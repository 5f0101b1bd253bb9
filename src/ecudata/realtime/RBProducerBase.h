#pragma once

#include "ecudata/realtime/RBThreadBase.h"

// The producer side of a ring.
class RBProducerBase : public RBThreadBase
{
public:
    RBProducerBase(RingBuffer* ring, SyncObj* sync);

    // Sleeps while the ring is full and the thread is not stopped.
    void waitNotFull();

protected:
    // stop also wakes the thread where it sleeps on the ring.
    void wakeWorker() override;
};
