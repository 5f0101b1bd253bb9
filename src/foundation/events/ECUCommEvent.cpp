#include "foundation/events/ECUCommEvent.h"

wxDEFINE_EVENT(wxEVT_ECU_COMM, ECUCommEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ECUCommEvent, wxEvent);

ECUCommEvent::ECUCommEvent(int id, int state)
    : wxEvent(id, wxEVT_ECU_COMM),
      m_state(state)
{
}

ECUCommEvent::ECUCommEvent(const ECUCommEvent& other)
    : wxEvent(other),
      m_state(other.m_state)
{
}
