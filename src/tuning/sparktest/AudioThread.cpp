/*
 * Runs sound captures on request on a worker thread that otherwise waits. setRunFlag(true) wakes
 * Entry, which makes one capture, clears the flag and waits again. Both setRunFlag(true) and
 * requestEnd change what the wait tests, so they do it under the wake mutex and notify afterwards.
 */
#include "tuning/sparktest/AudioThread.h"

#include "foundation/common/Logger.h"
#include <chrono>

AudioThread::AudioThread(RingBuffer* ring, SyncObj* sync, AudioBackend* backend)
    : wxThread(wxTHREAD_JOINABLE),
      m_capture(ring, 0, sync, backend)
{
}

AudioThread::~AudioThread() = default;

void AudioThread::setRunFlag(bool run)
{
    {
        const std::lock_guard<std::mutex> guard(m_wakeMutex);
        m_runFlag = run;
    }
    m_wake.notify_all();
}

void AudioThread::setMode(int mode)
{
    m_mode = mode;
}

void AudioThread::resetRunFlag(int number)
{
    m_runFlag = false;
    m_number = number;
}

void AudioThread::requestEnd()
{
    {
        const std::lock_guard<std::mutex> guard(m_wakeMutex);
        m_endRequested = true;
    }
    m_capture.requestStop();
    m_wake.notify_all();
}

wxThread::ExitCode AudioThread::Entry()
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    while (!m_endRequested)
    {
        if (m_runFlag.load())
        {
            // Unlocked for the capture, which can last about 90 s; setRunFlag and requestEnd would
            // otherwise block on the mutex that long.
            lock.unlock();
            runCapture();
            lock.lock();
            continue;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(kIdleMs), [&] { return m_endRequested || m_runFlag.load(); });
        ++m_idleSteps;
    }
    Logger::logMessage(0, L"AudioThread::Entry() exit");
    return nullptr;
}

void AudioThread::runCapture()
{
    // Only a capture device can fill the ring; without one the request is answered in the log.
    if (m_capture.hasCaptureDevice())
    {
        Logger::logMessage(0, L"AudioThread: capture into the ring, mode %d", m_mode.load());
        ++m_captures;
        m_capture.fullDuplexTest();
    }
    else
    {
        Logger::logMessage(0, L"AudioThread: no capture device, nothing fills the ring");
    }
    // Cleared even when nothing was captured, or Entry would come straight back here without
    // waiting.
    resetRunFlag(m_number.load());
}
