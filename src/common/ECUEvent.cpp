#include "common/ECUEvent.h"

wxDEFINE_EVENT(wxEVT_ECU, ECUEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ECUEvent, wxEvent);

ECUEvent::ECUEvent(int id)
    : wxEvent(id, wxEVT_ECU),
      m_state(0)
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
    case 1:
        return "ECU connected!";
    case 2:
        return "ECU in boot mode!";
    case 3:
        return "ECU in AIM mode!";
    default:
        return "ECU not connected!";
    }
}
