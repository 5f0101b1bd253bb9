#include "ecudata/realtime/RingBufferReaderThread.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/ThreadConditionBase.h"

RingBufferReaderThread::RingBufferReaderThread() : wxThread(wxTHREAD_DETACHED) {}

wxThread::ExitCode RingBufferReaderThread::Entry()
{
    if (m_manager == nullptr || m_ring == nullptr || m_conditions == nullptr)
    {
        Logger::logMessage(0, L"RingBufferReaderThread::Entry() NOT INITIALIZED CORECTLY");
        return 0;
    }
    wxMutexLocker lock(m_conditions->getMutex());
    while (!TestDestroy())
    {
        if (m_ring->isEmpty())
        {
            m_conditions->getCondition(3).WaitTimeout(kWaitSliceMs);
            continue;
        }
        while (m_manager->getCurrentInputId() != kServedInputId && !TestDestroy())
            m_conditions->getCondition(6).WaitTimeout(kWaitSliceMs);
        while (m_manager->getViewerCount() == 0 && !TestDestroy())
            m_conditions->getCondition(7).WaitTimeout(kWaitSliceMs);
        if (TestDestroy())
            break;
        m_manager->updateViewers();
        m_conditions->getCondition(2).Broadcast();
    }
    return 0;
}
