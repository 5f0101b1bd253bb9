/*
 * Renders generated stereo frames straight into the ring's write slot and then hands the slot to
 * the consumer, until the worker is stopped.
 */
#include "ecudata/realtime/SignalProducerThread.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/SyncObj.h"

#include <cstdint>

SignalProducerThread::SignalProducerThread(RingBuffer* ring, SyncObj* sync, SignalGen* generator)
    : RBProducerBase(ring, sync), m_generator(generator)
{
}

wxThread::ExitCode SignalProducerThread::Entry()
{
    while (!isStopped())
    {
        waitEnable();
        waitNotFull();
        // waitEnable lets a stopped worker through, so the flag is read again before a slot is
        // touched.
        if (isStopped())
        {
            Logger::logMessage(0, L"SignalProducerThread::Entry() stopped 1!");
            return 0;
        }
        // A frame is two 16-bit samples.
        m_generator->fillFrames(reinterpret_cast<int16_t*>(m_ring->getWriteSlot()),
                                static_cast<unsigned>(m_ring->getSlotSize() / 4));
        {
            // The slot is filled before the lock is taken. Moving the index and waking under one
            // mutex keeps a consumer that tests for data under it from missing the wake-up.
            wxMutexLocker lock(m_sync->getNotEmptyMutex());
            m_ring->advanceWrite();
            m_sync->getNotEmpty().Broadcast();
        }
    }
    Logger::logMessage(0, L"SignalProducerThread::Entry() stopped 2!");
    return 0;
}
