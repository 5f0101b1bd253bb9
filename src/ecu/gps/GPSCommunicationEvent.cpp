/*
 * Defines the event's type and constructors; a fresh event starts with its fix zeroed.
 */
#include "ecu/gps/GPSCommunicationEvent.h"

#include <cstring>

wxDEFINE_EVENT(wxEVT_GPS_COMMUNICATION, GPSCommunicationEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GPSCommunicationEvent, wxEvent);

GPSCommunicationEvent::GPSCommunicationEvent(int id) : wxEvent(id, wxEVT_GPS_COMMUNICATION)
{
    std::memset(&nmea, 0, sizeof(nmea));
}

// Clone copies through here: a field added to the class needs a line here too.
GPSCommunicationEvent::GPSCommunicationEvent(const GPSCommunicationEvent& other)
    : wxEvent(other),
      code(other.code),
      scanState(other.scanState),
      nmea(other.nmea),
      port(other.port),
      baudRate(other.baudRate),
      scanning(other.scanning),
      singleTest(other.singleTest),
      progress(other.progress)
{
}
