#include "foundation/events/GPSEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_GPS, GPSEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GPSEvent, wxEvent);

GPSEvent::GPSEvent(int id)
    : wxEvent(id, wxEVT_GPS),
      m_state(0),
      m_values(100)
{
}

GPSEvent::GPSEvent(const GPSEvent& other)
    : wxEvent(other),
      m_state(other.m_state),
      m_values(DeepCopyHelper::deepCopy(other.m_values))
{
}
