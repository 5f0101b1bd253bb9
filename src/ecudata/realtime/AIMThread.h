#pragma once

#include "foundation/common/RealtimeInputId.h"
#include "ecudata/realtime/ThreadBase.h"

class RTDataMgrFacade;

// Polls the manager's AIM input: a second's rest when it has nothing, 6 ms when it has
// more to come, at once otherwise. Ended by stop, also during a rest.
class AIMThread : public ThreadBase
{
public:
    static constexpr int kInputId = kRtInputAim;
    static constexpr int kIdleMs = 1000;
    static constexpr int kBusyMs = 6;

    // Not owned.
    explicit AIMThread(RTDataMgrFacade* manager);

protected:
    ExitCode Entry() override;

private:
    void rest(int milliseconds);

    RTDataMgrFacade* m_manager;
};
