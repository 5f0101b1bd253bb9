#pragma once

#include "triggerlog/TriggerLog.h"

class wxEvtHandler;

// The trigger log of a live capture; it remembers the window its frames are meant for.
class TriggerLogEvt : public TriggerLog
{
public:
    // The target is not owned and may be null.
    explicit TriggerLogEvt(wxEvtHandler* eventTarget);
    ~TriggerLogEvt() override;

    void reset() override;
    using ObserverBase::notify;
    // Whatever the value: the target is going, nothing is meant for it any more.
    void notify(int value) override;

    wxEvtHandler* getEventTarget() const { return m_eventTarget; }

protected:
    wxEvtHandler* m_eventTarget;
};
