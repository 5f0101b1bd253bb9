#include "foundation/events/GPSCommEvent.h"

wxDEFINE_EVENT(wxEVT_GPS_COMM, GPSCommEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GPSCommEvent, wxEvent);

GPSCommEvent::GPSCommEvent(int id)
    : wxEvent(id, wxEVT_GPS_COMM),
      m_state(0)
{
}

GPSCommEvent::GPSCommEvent(const GPSCommEvent& other)
    : wxEvent(other),
      m_state(other.m_state)
{
}
