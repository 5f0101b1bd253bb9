#pragma once

#include "viewers/triggerlog/TriggerLogEvt.h"

// The trigger log of a capture from the ECU; its frames go to the graph that shows them.
class TriggerLogK5 : public TriggerLogEvt
{
public:
    // The target is not owned and may be null.
    explicit TriggerLogK5(wxEvtHandler* eventTarget);
    ~TriggerLogK5() override;
};
