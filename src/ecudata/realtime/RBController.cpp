/*
 * Hands each thread over once: its pointer leaves the slot under the mutex, then it is created and
 * run outside the lock.
 */
#include "ecudata/realtime/RBController.h"

#include "foundation/common/Logger.h"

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
    if (wxThread* first = take(m_first))
        run(first);
    // The second slot is read only after this pause, with the mutex free meanwhile, so a thread
    // set during it still starts.
    wxMilliSleep(kStartGapMs);
    if (wxThread* second = take(m_second))
        run(second);
}

wxThread* RBController::take(wxThread*& slot)
{
    wxMutexLocker lock(m_mutex);
    wxThread* thread = slot;
    slot = nullptr;
    return thread;
}
