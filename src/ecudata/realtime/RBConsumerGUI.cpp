/*
 * Loops until stopped, updating the viewers while the ring has data and then waking producers that
 * wait for room.
 */
#include "ecudata/realtime/RBConsumerGUI.h"

#include "ecudata/realtime/RTDataMgrBase.h"

RBConsumerGUI::RBConsumerGUI(RingBuffer* ring, SyncObj* sync, RTDataMgrBase* manager)
    : RBConsumerBase(ring, sync), m_manager(manager)
{
}

wxThread::ExitCode RBConsumerGUI::Entry()
{
    while (!isStopped())
    {
        waitEnable();
        waitNotEmpty();
        // A stop ends the wait even with the ring empty.
        if (isStopped())
            break;
        m_manager->updateViewers();
        broadcastNotFull();
    }
    return 0;
}
