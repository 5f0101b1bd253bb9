#pragma once

#include "ecudata/realtime/ThreadBase.h"

class RTDataMgrBase;

// Pulls the manager's current input pass after pass and refreshes the viewers on this
// thread. No sleep: a pass blocks inside a blocking ring input until a slot comes. Ends only
// through Delete; a pass waiting for a slot returns when one comes or the input is
// deselected, so the owner does one of those after Delete.
class GUIConsumerThread : public ThreadBase
{
public:
    // Not owned.
    explicit GUIConsumerThread(RTDataMgrBase* manager);

protected:
    ExitCode Entry() override;

private:
    RTDataMgrBase* m_manager;
};
