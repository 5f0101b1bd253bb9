#pragma once
#include "foundation/common/RealtimeInputId.h"

#include <wx/thread.h>

class RTDataMgrFacade;
class RingBuffer;
class ThreadConditionBase;

// Refreshes the manager's viewers from a ring while the manager's current input is the one
// this thread serves. Ended by Delete: every wait is bounded, so Delete is seen even while
// the input it waits for never becomes current.
class RingBufferReaderThread : public wxThread
{
public:
    static constexpr int kServedInputId = kRtInputRing;
    static constexpr int kWaitSliceMs = 20;

    RingBufferReaderThread();

    // All three before Run; none is owned.
    void setManager(RTDataMgrFacade* manager) { m_manager = manager; }
    void setRingBuffer(RingBuffer* ring) { m_ring = ring; }
    void setConditions(ThreadConditionBase* conditions) { m_conditions = conditions; }

protected:
    ExitCode Entry() override;

private:
    RingBuffer* m_ring = nullptr;
    ThreadConditionBase* m_conditions = nullptr;
    RTDataMgrFacade* m_manager = nullptr;
};
