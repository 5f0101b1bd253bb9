#include "triggerlog/TriggerLogEvt.h"

TriggerLogEvt::TriggerLogEvt(wxEvtHandler* eventTarget) : m_eventTarget(eventTarget)
{
}

TriggerLogEvt::~TriggerLogEvt() = default;

void TriggerLogEvt::reset()
{
    TriggerLog::reset();
}

void TriggerLogEvt::notify(int /*value*/)
{
    m_eventTarget = nullptr;
}
