/*
 * Carries the connection state in a member of its own, not in the event id, and words it for
 * display. Copies keep the state, which queued events rely on.
 */
#include "ecu/eculink/ECUEvent.h"

wxDEFINE_EVENT(wxEVT_ECU, ECUEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ECUEvent, wxEvent);

ECUEvent::ECUEvent(int id)
    : wxEvent(id, wxEVT_ECU),
      m_state(kEcuNotConnected)
{
}

ECUEvent::ECUEvent(const ECUEvent& other)
    : wxEvent(other),
      m_state(other.m_state)
{
}

wxString ECUEvent::getText() const
{
    switch (m_state)
    {
    case kEcuConnected:
        return "ECU connected!";
    case kEcuInBootMode:
        return "ECU in boot mode!";
    case kEcuInAimMode:
        return "ECU in AIM mode!";
    default:
        return "ECU not connected!";
    }
}
