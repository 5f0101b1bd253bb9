#include "foundation/events/ECULogEvent.h"

wxDEFINE_EVENT(wxEVT_ECU_LOG, ECULogEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ECULogEvent, wxEvent);

ECULogEvent::ECULogEvent(int id)
    : wxEvent(id, wxEVT_ECU_LOG),
      m_state(0),
      m_advanced(false)
{
}

ECULogEvent::ECULogEvent(const ECULogEvent& other)
    : wxEvent(other),
      m_state(other.m_state),
      m_advanced(other.m_advanced)
{
}
