#include "ecudata/realtime/LogHistoryProcessFilterThread.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "ecudata/realtime/LogHistoryMgr.h"

LogHistoryProcessFilterThread::LogHistoryProcessFilterThread(LogHistoryMgr* history, int first, int last)
    : m_history(history), m_first(first), m_last(last)
{
}

LogHistoryProcessFilterThread::~LogHistoryProcessFilterThread()
{
    if (isRunning())
        stop();
}

bool LogHistoryProcessFilterThread::startFiltering()
{
    if (m_history == nullptr || isRunning())
        return false;
    if (m_first == 0 && m_last == 0)
        m_last = m_history->getRecordCount(LogHistoryMgr::LHK_REALTIME) - 1;
    // Viewers and the managers are the GUI thread's: the worker only decodes and filters.
    m_requested = m_history->prepareFilter(m_first);
    {
        wxCriticalSectionLocker lock(m_critSect);
        m_stopped = false;
    }
    const unsigned before = getStartCount();
    start(kPriority);
    return getStartCount() != before;
}

bool LogHistoryProcessFilterThread::process()
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        if (m_stopped || m_done)
            return false;
    }
    Logger::logMessage(0, "LogHistoryProcessFilterThread::process() start");
    m_history->runFilter(m_first, m_last, m_requested);
    Logger::logMessage(0, "LogHistoryProcessFilterThread::process() ended. History loaded");
    m_done = true;
    return false;
}

void LogHistoryProcessFilterThread::finished()
{
    m_first = 0;
    m_last = 0;
    m_stopped = true;
    m_done = false;
    const wxString text = "LogHistoryProcessFilterThreadFinished";
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}

void LogHistoryProcessFilterThread::stop()
{
    // A pass that is asked to end leaves within one record, before the stop turns into a kill.
    const bool running = isRunning();
    if (running && m_history != nullptr)
        m_history->m_stopFilter = true;
    {
        wxCriticalSectionLocker lock(m_critSect);
        m_stopped = true;
    }
    ProcessBase::stop();
    // A request the pass did not see must not end the next one at its first record.
    if (running && m_history != nullptr)
        m_history->m_stopFilter = false;
    m_done = false;
}
