#pragma once

#include "foundation/common/ProcessBase.h"

class RingBufferSync;
class SignalGen;

// Keeps the sound card's ring filled from the signal generator, one slot a pass, while the
// card's call-back empties it. Its stop request is the process's halt flag, which stays set:
// a later run needs restart.
class ThreadControllerAudio : public ProcessBase
{
public:
    static constexpr int kPriority = 50;
    // How often a worker on a full ring looks again.
    static constexpr int kPollMs = 3;

    // Neither is owned.
    ThreadControllerAudio(RingBufferSync* ring, SignalGen* generator);
    ~ThreadControllerAudio() override;

    bool process() override;
    // Call after the sound stream has stopped: it frees a slot as the card would, so a worker
    // asleep on a full ring wakes and sees the flag.
    void stop() override;
    void reset() override {}
    void finished() override {}

    void restart();

private:
    bool isHalted();

    RingBufferSync* m_ring;
    SignalGen* m_generator;
};
