/*
 * Plays the filled slots of the base class's ring through a blocking stream. Entry opens the
 * stream with initStream and then repeats: wait for the gate, wait for a slot, let playSlot write
 * it and free it for the producer. Entry and stopStream enter the backend's scope before they
 * touch the stream; initStream, playSlot, recordSlot and stopAndClose do not enter it themselves
 * and leave that to their caller.
 */
#include "ecudata/realtime/AudioPlayRecordThread.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/PortAudioBackend.h"
#include "foundation/platform/UnicodeText.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

#include <exception>

// m_ownBackend must stay declared before m_backend: members are initialised in the order of
// declaration, and m_backend takes its pointer from it when no backend is given.
AudioPlayRecordThread::AudioPlayRecordThread(RingBuffer* playRing, SyncObj* playSync, RingBuffer* recordRing,
                                             SyncObj* recordSync, AudioBackend* backend)
    : RBConsumerBase(playRing, playSync),
      m_ownBackend(backend == nullptr ? new PortAudioBackend : nullptr),
      m_backend(backend != nullptr ? backend : m_ownBackend.get()),
      m_recordRing(recordRing),
      m_recordSync(recordSync)
{
    Logger::logMessage(0, L"AudioPlayRecordThread: CTOR START");
}

AudioPlayRecordThread::~AudioPlayRecordThread()
{
    Logger::logMessage(0, L"DTOR AudioPlayRecordThread: DTOR START");
    stopStream();
    if (m_stream)
    {
        // Released here, while the backend that created the stream still exists.
        m_stream.reset();
        Logger::logMessage(0, L"DTOR AudioPlayRecordThread: DOR END ");
    }
    else
    {
        Logger::logMessage(0, L"AudioPlayRecordThread DTOR stream NULL");
    }
}

bool AudioPlayRecordThread::framesFit(unsigned long frames) const
{
    // Multiplied in 64 bits, as unsigned long may have 32 and a huge frame count would wrap to a
    // small size. 1024 frames need 4096 bytes, and both rings must have slots of at least that
    // size.
    const unsigned long long bytes = static_cast<unsigned long long>(frames) * kBytesPerFrame;
    if (bytes > static_cast<unsigned long long>(m_ring->getSlotSize()))
        return false;
    return m_recordRing == nullptr || bytes <= static_cast<unsigned long long>(m_recordRing->getSlotSize());
}

bool AudioPlayRecordThread::initStream()
{
    if (m_parameters == nullptr)
    {
        Logger::logMessage(0, L"AudioPlayRecordThread: no stream parameters");
        return false;
    }
    // The card reads and writes whole buffers straight from the slots: a buffer larger than
    // a slot would run past it.
    if (!framesFit(m_parameters->framesPerBuffer))
    {
        Logger::logMessage(0, L"AudioPlayRecordThread: %lu frames per buffer do not fit in a slot of %d bytes",
                           m_parameters->framesPerBuffer, m_ring->getSlotSize());
        return false;
    }
    // Set only after the fit test, so the later reads and writes use a size that the slots can
    // hold.
    m_framesPerBuffer = static_cast<unsigned>(m_parameters->framesPerBuffer);
    Logger::logMessage(0, L"AudioPlayRecordThread: init 3");
    m_stream = m_backend->createBlockingStream();
    Logger::logMessage(0, L"AudioPlayRecordThread: init 5 p=%p", static_cast<void*>(m_stream.get()));
    // Nothing is caught here: an exception from the stream goes to the caller, and Entry logs it
    // and closes the stream.
    m_stream->open(*m_parameters);
    Logger::logMessage(0, L"AudioPlayRecordThread: init 7");
    Logger::logMessage(0, L"AudioPlayRecordThread: init 8 isActive=%i", m_stream->isActive() ? 1 : 0);
    return true;
}

void AudioPlayRecordThread::playSlot()
{
    // The slot is written before the read position moves, so the producer cannot refill it while
    // it is being played. The lock is taken only afterwards, so the blocking write does not hold
    // up the producer.
    m_stream->write(m_ring->getReadSlot(), m_framesPerBuffer);
    wxMutexLocker lock(m_sync->getNotFullMutex());
    // Advanced under the mutex, so that a producer that tests for room under the same mutex cannot
    // miss the broadcast.
    m_ring->advanceRead();
    m_sync->getNotFull().Broadcast();
}

void AudioPlayRecordThread::recordSlot()
{
    if (m_recordRing == nullptr || m_recordSync == nullptr || !m_stream)
        return;
    // With a full ring nothing is read from the card: the slots still waiting for their consumer
    // are kept.
    if (m_recordRing->isFull())
    {
        Logger::logMessage(0, L"RingBuffer is full. This is serious. Is SignalProcessThread dead ?");
        return;
    }
    // The slot is filled first and published by advanceWrite afterwards, so the consumer does not
    // see it half filled.
    m_stream->read(m_recordRing->getWriteSlot(), m_framesPerBuffer);
    wxMutexLocker lock(m_recordSync->getNotEmptyMutex());
    m_recordRing->advanceWrite();
    m_recordSync->getNotEmpty().Broadcast();
}

void AudioPlayRecordThread::stopAndClose()
{
    // There is no stream when initStream refused the parameters. After closing, m_stream stays
    // set, so the destructor comes here again once Entry has ended; the callers catch what a
    // repeated stop or close throws.
    if (!m_stream)
        return;
    m_stream->stop();
    m_stream->close();
}

void AudioPlayRecordThread::stopStream()
{
    if (!m_stream)
        return;
    // The destructor calls this method, and an exception that left a destructor would end the
    // program.
    try
    {
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        stopAndClose();
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, wxString(L"AudioPlayRecordThread::stopStream() Exception: ") +
                                  UnicodeText::fromUtf8(e.what()));
    }
}

wxThread::ExitCode AudioPlayRecordThread::Entry()
{
    Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 0");
    try
    {
        // Held for the whole playing loop and released when this try block is left, also by an
        // exception.
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        if (initStream())
        {
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 10");
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 15 version:%i", m_backend->version());
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 16 p=%p", static_cast<void*>(m_stream.get()));
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 20 isActive=%i", m_stream->isActive() ? 1 : 0);
            m_stream->start();
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 30");
            m_streamStopped = false;
            Logger::logMessage(0, L"AudioPlayRecordThread::Entry() 40");
            while (!isStopped())
            {
                // The stream is stopped before the wait, so that the card is silent while the gate
                // is closed.
                if (m_disabled.load())
                {
                    m_stream->stop();
                    Logger::logMessage(0, L"AudioPlayRecordThread is disabled");
                    m_streamStopped = true;
                }
                waitEnable();
                // Decided by m_streamStopped and not by m_disabled, as the gate is normally open
                // again by now and would not tell that the stream was stopped.
                if (m_streamStopped)
                {
                    Logger::logMessage(0, L"AudioPlayRecordThread is started");
                    m_stream->start();
                    m_streamStopped = false;
                }
                if (m_ring->isEmpty())
                    Logger::logMessage(
                        0, L"AudioPlayRecordThread::Entry() RingBuffer is empty. This is serious. Is singal producer dead ?");
                waitNotEmpty();
                // A stop can end the wait without a filled slot, so it is tested before playSlot
                // touches the ring.
                if (isStopped())
                {
                    Logger::logMessage(0, L"AudioPlayRecordThread Entry(): isStopped");
                    // Caught here, so that a failure while closing still ends in the return below
                    // and not in the outer handler with its second attempt.
                    try
                    {
                        stopAndClose();
                    }
                    catch (const std::exception& e)
                    {
                        Logger::logMessage(0, wxString(L"AudioPlayRecordThread Entry(): Entry Exception: ") +
                                                  UnicodeText::fromUtf8(e.what()));
                    }
                    Logger::logMessage(0, L"AudioPlayRecordThread() Entry() Finished (stopped) !!!!!!!!");
                    return 0;
                }
                playSlot();
            }
        }
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, wxString(L"AudioPlayRecordThread: Exception1: ") + UnicodeText::fromUtf8(e.what()));
    }
    // Reached when initStream refused, when the loop ended at its own condition, or after an
    // exception. The first scope is gone by now, so the backend is entered anew.
    try
    {
        std::unique_ptr<AudioBackend::Scope> scope = m_backend->enter();
        stopAndClose();
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, wxString(L"AudioPlayRecordThread: Exception2: ") + UnicodeText::fromUtf8(e.what()));
    }
    Logger::logMessage(0, L"AudioPlayRecordThread() Finished!!");
    return 0;
}
