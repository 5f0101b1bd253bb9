/*
 * Runs up to two threads, the first at once and the second after a fixed pause.
 */
#include "realtime/RBController.h"

#include "common/Logger.h"

#include <wx/utils.h>

RBController::RBController(wxThread* first) : m_first(first) {}

void RBController::setSecond(wxThread* second)
{
    wxMutexLocker lock(m_mutex);
    m_second = second;
}

void RBController::run(wxThread* thread)
{
    if (thread->Create() != wxTHREAD_NO_ERROR)
    {
        Logger::logMessage(0, L"RBController::start() Can't create thread!");
        // Never run, so it is still ours.
        delete thread;
        return;
    }
    thread->Run();
}

void RBController::start()
{
    // Each pointer is taken and cleared under the lock, so a repeated start cannot run one thread
    // twice; a second one set during the pause is still picked up.
    wxThread* first = nullptr;
    {
        wxMutexLocker lock(m_mutex);
        first = m_first;
        m_first = nullptr;
    }
    if (first != nullptr)
        run(first);
    wxMilliSleep(kStartGapMs);
    wxThread* second = nullptr;
    {
        wxMutexLocker lock(m_mutex);
        second = m_second;
        m_second = nullptr;
    }
    if (second != nullptr)
        run(second);
}
