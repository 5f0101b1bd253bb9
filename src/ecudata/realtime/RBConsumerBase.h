#pragma once

#include "ecudata/realtime/RBThreadBase.h"

// The consumer side of a ring.
class RBConsumerBase : public RBThreadBase
{
public:
    RBConsumerBase(RingBuffer* ring, SyncObj* sync);

    // Sleeps while the ring is empty and the thread is not stopped; whether it was empty at
    // the last test.
    bool waitNotEmpty();

protected:
    // stop also wakes the thread where it sleeps on the ring.
    void wakeWorker() override;
};
