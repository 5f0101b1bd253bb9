/*
 * Defines the event type and the copying by which a clone gets its own frame.
 */
#include "ecu/triggerframes/TriggerLogEvent.h"

wxDEFINE_EVENT(wxEVT_TRIGGER_LOG, TriggerLogEvent);
wxIMPLEMENT_DYNAMIC_CLASS(TriggerLogEvent, wxEvent);

TriggerLogEvent::TriggerLogEvent(int id) : wxEvent(id, wxEVT_TRIGGER_LOG)
{
}

TriggerLogEvent::TriggerLogEvent(const TriggerLogEvent& other) : wxEvent(other), m_frame(other.m_frame)
{
}
