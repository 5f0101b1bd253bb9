/*
 * Fills one ring slot with generated samples a pass, until the halt flag, kept under the critical
 * section, ends the run.
 */
#include "ecudata/realtime/ThreadControllerAudio.h"

#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SignalGen.h"

#include <cstdint>

ThreadControllerAudio::ThreadControllerAudio(RingBufferSync* ring, SignalGen* generator)
    : m_ring(ring), m_generator(generator)
{
}

ThreadControllerAudio::~ThreadControllerAudio()
{
    if (isRunning())
        stop();
}

bool ThreadControllerAudio::isHalted()
{
    wxCriticalSectionLocker lock(m_critSect);
    return m_stopped;
}

bool ThreadControllerAudio::process()
{
    // The card's callback frees slots without a broadcast; a block lasts 10 ms or more.
    m_ring->waitWhileFullPolled(kPollMs);
    // The wait may have ended through the slot that stop frees, so the flag is checked before
    // anything is written.
    if (isHalted())
        return false;
    m_generator->fillFrames(reinterpret_cast<int16_t*>(m_ring->getWriteSlot()),
                            static_cast<unsigned>(m_ring->getSlotSize() / 4));
    m_ring->commitWrite();
    return true;
}

void ThreadControllerAudio::stop()
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        m_stopped = true;
    }
    // The flag has to be set first: a worker woken earlier would refill the slot and go back to
    // sleep.
    m_ring->commitRead();
    ProcessBase::stop();
}

void ThreadControllerAudio::restart()
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        // Cleared before the start, or the first pass would end the run.
        m_stopped = false;
    }
    start(kPriority);
}
