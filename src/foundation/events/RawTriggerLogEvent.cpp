#include "foundation/events/RawTriggerLogEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_RAW_TRIGGER_LOG, RawTriggerLogEvent);
wxIMPLEMENT_DYNAMIC_CLASS(RawTriggerLogEvent, wxEvent);

RawTriggerLogEvent::RawTriggerLogEvent(int id)
    : wxEvent(id, wxEVT_RAW_TRIGGER_LOG),
      m_buffer(1024)
{
}

RawTriggerLogEvent::RawTriggerLogEvent(const RawTriggerLogEvent& other)
    : wxEvent(other),
      m_buffer(DeepCopyHelper::deepCopy(other.m_buffer))
{
}
