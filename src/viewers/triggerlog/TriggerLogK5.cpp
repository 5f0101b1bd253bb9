/*
 * Hands the event target to TriggerLogEvt and adds no behaviour.
 */
#include "viewers/triggerlog/TriggerLogK5.h"

TriggerLogK5::TriggerLogK5(wxEvtHandler* eventTarget) : TriggerLogEvt(eventTarget)
{
}

TriggerLogK5::~TriggerLogK5() = default;
