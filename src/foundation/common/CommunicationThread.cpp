/*
 * Runs the owner's process() over and over on a detached thread until it returns false, the thread
 * is told to stop, or the thread is cut off from its owner. Each call is bracketed by beginPass
 * and endPass under the shared lock, which is free while process() runs. The shared state is held
 * by shared pointer, so the lock stays usable when the owner is gone.
 */
#include "foundation/common/CommunicationThread.h"

#include "foundation/common/Logger.h"

#include <atomic>
#include <functional>

namespace
{
std::atomic<int> s_threadCount{0};
std::atomic<int> s_objectCount{0};

// Runs its task as its thread ends.
struct AtThreadExit
{
    std::function<void()> task;
    ~AtThreadExit()
    {
        if (task)
            task();
    }
};
}

CommunicationThread::CommunicationThread(ProcessBase* owner)
    : wxThread(wxTHREAD_DETACHED),
      m_shared(owner->m_shared),
      m_owner(owner),
      m_counted(false),
      m_inPass(false),
      m_abandonedInPass(false),
      m_countedOutAtExit(false)
{
    wxCriticalSectionLocker lock(m_shared->lock);
    ++s_objectCount;
    ++m_shared->liveThreads;
}

CommunicationThread::~CommunicationThread()
{
    wxCriticalSectionLocker lock(m_shared->lock);
    if (m_owner)
        m_owner->tearDown(this, true);
    // A thread whose Entry never took the lock has no exit task that counts, so its destructor
    // does it instead.
    if (!m_countedOutAtExit)
        countOut(*m_shared);
}

void CommunicationThread::countOut(ProcessBase::Shared& shared)
{
    --s_objectCount;
    --shared.liveThreads;
}

int CommunicationThread::getThreadCount()
{
    return s_threadCount;
}

int CommunicationThread::getObjectCount()
{
    return s_objectCount;
}

wxThread::ExitCode CommunicationThread::Entry()
{
    // The library still runs code of this thread, and takes its own locks, after the object
    // is deleted: the thread counts itself out as its thread-local objects go, after that.
    thread_local AtThreadExit countOutAtExit;
    // Captures the shared state and not this, because the object is already deleted when the task
    // runs.
    countOutAtExit.task = [shared = m_shared] {
        wxCriticalSectionLocker lock(shared->lock);
        countOut(*shared);
    };
    int count = 0;
    {
        wxCriticalSectionLocker lock(m_shared->lock);
        m_countedOutAtExit = true;
        // A thread killed before it got here never counts itself.
        if (!m_owner)
            return 0;
        m_counted = true;
        count = ++s_threadCount;
    }
    Logger::logMessage(0, "CommunicationThread Entry THREAD COUNT=%i", count);

    bool again = true;
    while (again && !TestDestroy())
    {
        // A local copy, since m_owner may be cleared while the lock is free during the pass.
        ProcessBase* owner = nullptr;
        {
            wxCriticalSectionLocker lock(m_shared->lock);
            owner = beginPass();
        }
        if (!owner)
            break;
        try
        {
            again = owner->process();
        }
        catch (...)
        {
            // The pass must be closed on an exception too, or an abandoned one would stay in the
            // shared count.
            wxCriticalSectionLocker lock(m_shared->lock);
            endPass();
            throw;
        }
        wxCriticalSectionLocker lock(m_shared->lock);
        if (!endPass())
            break;
    }
    return 0;
}

ProcessBase* CommunicationThread::beginPass()
{
    if (m_owner)
        m_inPass = true;
    return m_owner;
}

bool CommunicationThread::endPass()
{
    m_inPass = false;
    // The flag is cleared as the count goes down, so a pass is taken off once.
    if (m_abandonedInPass)
    {
        m_abandonedInPass = false;
        --m_shared->abandonedPasses;
        return false;
    }
    return m_owner != nullptr;
}

// Can be called repeatedly: once m_counted is cleared, later calls only return the current count.
int CommunicationThread::countDown()
{
    if (!m_counted)
        return s_threadCount;
    m_counted = false;
    return --s_threadCount;
}
