/*
 * Builds the event a port failure travels in and names its code for text output; a number without
 * a name, 5 included, reads as INVALID.
 */
#include "ecu/eculink/CommunicationEvent.h"

wxDEFINE_EVENT(wxEVT_COMMUNICATION, CommunicationEvent);
wxIMPLEMENT_DYNAMIC_CLASS(CommunicationEvent, wxEvent);

CommunicationEvent::CommunicationEvent(int id)
    : wxEvent(id, wxEVT_COMMUNICATION)
{
}

// Clone goes through here, so a queued report keeps its port number.
CommunicationEvent::CommunicationEvent(const CommunicationEvent& other)
    : wxEvent(other), m_portNumber(other.m_portNumber)
{
}

wxString CommunicationEvent::getTypeName(int code)
{
    switch (code)
    {
    case CANNOT_OPEN_PORT:
        return "CANNOT_OPEN_PORT";
    case COMMUNICATION_ERROR:
        return "COMMUNICATION_ERROR";
    case TIMEOUT:
        return "TIMEOUT";
    case PORT_CLOSED:
        return "PORT_CLOSED";
    case REMOVE_USB:
        return "REMOVE_USB";
    default:
        return "INVALID";
    }
}
