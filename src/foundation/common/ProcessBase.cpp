#include "foundation/common/ProcessBase.h"

#include "foundation/common/CommunicationThread.h"
#include "foundation/common/Logger.h"

#include <wx/utils.h>

#include <algorithm>
#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;
// Polls of 1 ms before a stop turns into a kill.
const int kMaxPolls = 100;
// A thread that has torn itself down only has its destructor and the library's last lines
// left: this long means it is stuck.
const auto kThreadEndWait = std::chrono::seconds(5);
// A killed pass still uses its process and what the owner frees once the kill returns (its
// client, its port), so it is waited for; a slow pass on a loaded machine took over 0.3 s.
// One still running after this is stuck, and is left behind.
const auto kKilledPassWait = std::chrono::seconds(5);
}

ProcessBase::ProcessBase()
    : m_shared(std::make_shared<Shared>()),
      m_stopped(false),
      m_thread(nullptr),
      m_critSect(m_shared->lock)
{
}

ProcessBase::~ProcessBase()
{
    bool registered = false;
    {
        wxCriticalSectionLocker lock(m_critSect);
        registered = m_thread != nullptr;
    }
    // One bound for the kill and the wait below: a stuck pass holds the owner up only once.
    const auto passDeadline = Clock::now() + kKilledPassWait;
    // The derived part is gone: neither finished nor reset may run from here.
    if (registered)
        killThread(false, passDeadline);

    // A killed pass may still be running code of this object: it must return before the
    // memory goes.
    for (;;)
    {
        {
            wxCriticalSectionLocker lock(m_critSect);
            if (m_shared->abandonedPasses == 0)
                break;
        }
        if (Clock::now() >= passDeadline)
        {
            Logger::logMessage(0, "ProcessBase::~ProcessBase() a killed thread is still in a pass!");
            break;
        }
        wxMilliSleep(1);
    }
    waitForThreadsToEnd("ProcessBase::~ProcessBase()");
}

void ProcessBase::start(int priority)
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        if (m_thread || m_stopped)
            return;
        // Two passes of one process must never run at the same time.
        if (m_shared->abandonedPasses > 0)
        {
            Logger::logMessage(0, "ProcessBase::start() a killed thread is still in a pass!");
            return;
        }
    }
    reset();

    auto* thread = new CommunicationThread(this);
    {
        wxCriticalSectionLocker lock(m_critSect);
        m_thread = thread;
    }
    if (thread->Create() != wxTHREAD_NO_ERROR)
    {
        Logger::logMessage(0, "ProcessBase::start() Can't create thread!");
        {
            wxCriticalSectionLocker lock(m_critSect);
            thread->m_owner = nullptr;
            m_thread = nullptr;
        }
        // A detached thread that was never created is ours to delete.
        delete thread;
        return;
    }
    {
        wxCriticalSectionLocker lock(m_critSect);
        ++m_shared->startCount;
    }
    thread->SetPriority(static_cast<unsigned>(std::clamp(priority, 0, 100)));
    thread->Run();
}

void ProcessBase::stop()
{
    Logger::logMessage(0, "ProcessBase::stop() STARTED!");
    bool running = false;
    {
        wxCriticalSectionLocker lock(m_critSect);
        running = m_thread != nullptr;
        if (!running)
        {
            Logger::logMessage(0, "ProcessBase::stop() thread already stopped!");
        }
        else
        {
            Logger::logMessage(0, "ProcessBase::stop() TRY to delete!");
            // The thread's stop check reports true from now on; a detached thread is not waited for.
            if (m_thread->Delete() != wxTHREAD_NO_ERROR)
                Logger::logMessage(0, "ProcessBase::stop() Can't delete the thread!");
            Logger::logMessage(0, "ProcessBase::stop() DELETED!");
        }
    }
    if (!running)
    {
        // One that ended its loop on its own may still be on its way out.
        waitForThreadsToEnd("ProcessBase::stop()");
        return;
    }

    for (int polls = 1;; ++polls)
    {
        {
            wxCriticalSectionLocker lock(m_critSect);
            if (!m_thread)
                break;
        }
        Logger::logMessage(0, "ProcessBase::stop() WAIT TO thread destroy");
        if (polls > kMaxPolls)
        {
            Logger::logMessage(0, "ProcessBase::stop() KILL the thread!");
            kill();
            break;
        }
        wxMilliSleep(1);
    }
    waitForThreadsToEnd("ProcessBase::stop()");
    Logger::logMessage(0, "ProcessBase::stop() FINISH");
    reset();
}

bool ProcessBase::isRunning() const
{
    wxCriticalSectionLocker lock(m_critSect);
    return m_thread != nullptr;
}

unsigned ProcessBase::getStartCount() const
{
    wxCriticalSectionLocker lock(m_critSect);
    return m_shared->startCount;
}

void ProcessBase::kill()
{
    killThread(true, Clock::now() + kKilledPassWait);
}

void ProcessBase::killThread(bool derivedAlive, std::chrono::steady_clock::time_point passDeadline)
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        if (!m_thread)
        {
            Logger::logMessage(0, "ProcessBase::kill() thread already stopped!");
            return;
        }
        // Never cancelled: a thread cancelled inside its pass could keep locks held. It is
        // asked to end and then forgotten; if its pass ever returns it runs no other and
        // destroys itself without touching this process.
        CommunicationThread* thread = m_thread;
        thread->Delete();
        if (thread->m_inPass)
        {
            thread->m_abandonedInPass = true;
            ++m_shared->abandonedPasses;
            Logger::logMessage(0, "ProcessBase::kill() thread abandoned in its pass");
        }
        tearDown(thread, derivedAlive);
    }
    Logger::logMessage(0, "ProcessBase::kill() thread killed");

    // Until the abandoned pass has returned, bounded; and briefly for a thread that finished()
    // may have started again, which is not waited for.
    for (int polls = 0;; ++polls)
    {
        if (polls < kMaxPolls)
            Logger::logMessage(0, "ProcessBase::kill() WAIT TO thread destroy");
        else if (polls == kMaxPolls)
            Logger::logMessage(0, "ProcessBase::kill() WAIT for the killed pass to return");
        {
            wxCriticalSectionLocker lock(m_critSect);
            const bool inPass = m_shared->abandonedPasses > 0;
            if ((!m_thread && !inPass) || (!inPass && polls >= kMaxPolls))
            {
                Logger::logMessage(0, "ProcessBase::kill() thread destroyed");
                break;
            }
            if (inPass && Clock::now() >= passDeadline)
            {
                Logger::logMessage(0, "ProcessBase::kill() the killed pass has not returned: it is left behind!");
                break;
            }
        }
        wxMilliSleep(1);
    }
    if (derivedAlive)
        reset();
}

void ProcessBase::waitForThreadsToEnd(const char* caller)
{
    // A thread of this process cannot wait for itself to end.
    const auto* self = dynamic_cast<const CommunicationThread*>(wxThread::This());
    if (self && self->m_shared == m_shared)
        return;
    // Torn down is not ended: the thread still runs its destructor and then the library's end
    // of it, which the library's clean-up at exit does not wait for.
    const auto end = std::chrono::steady_clock::now() + kThreadEndWait;
    for (;;)
    {
        {
            wxCriticalSectionLocker lock(m_critSect);
            if (m_shared->liveThreads <= m_shared->abandonedPasses + (m_thread ? 1 : 0))
                return;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            Logger::logMessage(0, "%s a worker thread is still on its way out after 5 s!", caller);
            return;
        }
        wxMilliSleep(1);
    }
}

void ProcessBase::tearDown(CommunicationThread* thread, bool callFinished)
{
    const int count = thread->countDown();
    thread->m_owner = nullptr;
    m_thread = nullptr;
    Logger::logMessage(0, "CommunicationThread dtor THREAD COUNT=%i", count);
    if (callFinished)
        finished();
}

void ProcessBase::Pause()
{
    wxCriticalSectionLocker lock(m_critSect);
    if (m_thread && m_thread->Pause() != wxTHREAD_NO_ERROR)
        Logger::logMessage(0, "ProcessBase::Pause() an't pause the thread!");
}

void ProcessBase::Resume()
{
    wxCriticalSectionLocker lock(m_critSect);
    if (m_thread && m_thread->Resume() != wxTHREAD_NO_ERROR)
        Logger::logMessage(0, "ProcessBase::Resume() can't resume the thread!");
}
