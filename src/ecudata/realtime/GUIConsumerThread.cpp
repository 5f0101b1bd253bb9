/*
 * Runs the manager's viewer updates in a loop until the thread is told to end.
 */
#include "ecudata/realtime/GUIConsumerThread.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataMgrBase.h"

GUIConsumerThread::GUIConsumerThread(RTDataMgrBase* manager) : m_manager(manager) {}

wxThread::ExitCode GUIConsumerThread::Entry()
{
    while (!TestDestroy())
    {
        waitEnable();
        // Delete may have come while the thread waited, so this is asked again before the pass.
        if (TestDestroy())
            break;
        m_manager->updateViewers();
    }
    Logger::logMessage(0, L"GUIConsumerThread::Entry() exit!");
    return 0;
}
