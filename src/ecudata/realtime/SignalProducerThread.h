#pragma once

#include "ecudata/realtime/RBProducerBase.h"

class SignalGen;

// Keeps a ring filled with the generated trigger signal, one slot of stereo frames a pass.
class SignalProducerThread : public RBProducerBase
{
public:
    // None is owned.
    SignalProducerThread(RingBuffer* ring, SyncObj* sync, SignalGen* generator);

protected:
    ExitCode Entry() override;

private:
    SignalGen* m_generator;
};
