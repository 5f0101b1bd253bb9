#pragma once

#include <wx/event.h>

class CommunicationEvent;

wxDECLARE_EVENT(wxEVT_COMMUNICATION, CommunicationEvent);

// A port failure of the exchange driver or a client. The id carries the code.
class CommunicationEvent : public wxEvent
{
public:
    explicit CommunicationEvent(int id = 0);
    CommunicationEvent(const CommunicationEvent& other);

    wxEvent* Clone() const override { return new CommunicationEvent(*this); }

    enum Code
    {
        CANNOT_OPEN_PORT = 0,
        COMMUNICATION_ERROR = 1,
        TIMEOUT = 2,
        PORT_CLOSED = 3,
        REMOVE_USB = 4,
        INVALID = 5
    };

    wxString getTypeName() const { return getTypeName(GetId()); }
    static wxString getTypeName(int code);

    // Which port of its driver failed (CommunicationController2::getPortNumber, from 1): a
    // report still on its way when the owner set another port is about a port it let go.
    // 0 for a report that comes from no driver (a reader on the device's own link).
    unsigned getPortNumber() const { return m_portNumber; }
    void setPortNumber(unsigned number) { m_portNumber = number; }

private:
    unsigned m_portNumber = 0;

    wxDECLARE_DYNAMIC_CLASS(CommunicationEvent);
};
