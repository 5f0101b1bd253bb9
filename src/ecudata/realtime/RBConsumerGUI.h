#pragma once

#include "ecudata/realtime/RBConsumerBase.h"

class RTDataMgrBase;

// Refreshes the manager's viewers for every filled slot; the manager's ring input takes the
// slot. Ended by stop.
class RBConsumerGUI : public RBConsumerBase
{
public:
    // None is owned.
    RBConsumerGUI(RingBuffer* ring, SyncObj* sync, RTDataMgrBase* manager);

protected:
    ExitCode Entry() override;

private:
    RTDataMgrBase* m_manager;
};
