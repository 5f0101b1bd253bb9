/*
 * Polls one input of the manager until stopped, resting between the calls as long as the last
 * result asks for.
 */
#include "ecudata/realtime/AIMThread.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include <wx/time.h>
#include <wx/utils.h>

AIMThread::AIMThread(RTDataMgrFacade* manager) : m_manager(manager) {}

void AIMThread::rest(int milliseconds)
{
    // In slices: a stop during the long rest must not wait out the second.
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    // The 6 ms rest is one sleep; the 1000 ms rest looks for a stop about every 10 ms.
    while (!isStopped() && wxGetLocalTimeMillis() < end)
        wxMilliSleep(milliseconds < 10 ? static_cast<unsigned>(milliseconds) : 10u);
}

wxThread::ExitCode AIMThread::Entry()
{
    while (!isStopped())
    {
        waitEnable();
        // A stop may arrive during waitEnable, and no poll should follow it.
        if (isStopped())
            break;
        const int result = m_manager->pollInput(kInputId);
        if (result == 0)
            rest(kIdleMs);
        else if (result == 1)
            rest(kBusyMs);
    }
    return 0;
}
