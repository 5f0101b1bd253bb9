#include "ecudata/realtime/ThreadBase.h"

#include "foundation/common/Logger.h"

ThreadBase::ThreadBase()
    : wxThread(wxTHREAD_DETACHED), m_enableCondition(m_enableMutex), m_parkedCondition(m_parkedMutex)
{
}

ThreadBase::~ThreadBase() = default;

void ThreadBase::waitEnable()
{
    if (!m_disabled.load())
        return;
    // The two mutexes are never held together here: stop takes them parked first.
    {
        wxMutexLocker parkedLock(m_parkedMutex);
        m_parked = true;
        m_parkedCondition.Broadcast();
    }
    {
        wxMutexLocker lock(m_enableMutex);
        while (!m_stopped.load() && m_disabled.load())
        {
            m_enableCondition.Wait();
            Logger::logMessage(0, L"ThreadBase::waitEnable() released");
        }
    }
    wxMutexLocker parkedLock(m_parkedMutex);
    m_parked = false;
}

void ThreadBase::setEnable(bool enable)
{
    setEnable(enable, true);
}

void ThreadBase::setEnable(bool enable, bool wait)
{
    {
        wxMutexLocker lock(m_enableMutex);
        m_disabled = !enable;
        if (enable)
        {
            m_enableCondition.Broadcast();
            return;
        }
    }
    if (!wait)
        return;
    // stop() broadcasts here as well, so a worker that will never park again frees us.
    wxMutexLocker lock(m_parkedMutex);
    ++m_closingWaiters;
    while (!m_parked.load() && !m_stopped.load())
        m_parkedCondition.Wait();
    --m_closingWaiters;
    // A worker ending in OnExit waits for us to be out.
    m_parkedCondition.Broadcast();
}

bool ThreadBase::isEnable()
{
    const bool disabled = m_disabled.load();
    Logger::logMessage(0, L"ThreadBase::isEnable() isDisabled: %i", disabled ? 1 : 0);
    return !disabled;
}

void ThreadBase::stop()
{
    // Held to the end: the worker cannot delete itself before the last wake-up is out.
    wxMutexLocker parkedLock(m_parkedMutex);
    {
        wxMutexLocker lock(m_enableMutex);
        m_stopped = true;
        m_disabled = false;
        m_enableCondition.Broadcast();
    }
    wakeWorker();
    m_parkedCondition.Broadcast();
}

void ThreadBase::OnExit()
{
    wxMutexLocker parkedLock(m_parkedMutex);
    while (m_closingWaiters > 0)
        m_parkedCondition.Wait();
}
