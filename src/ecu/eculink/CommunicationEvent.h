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

private:
    wxDECLARE_DYNAMIC_CLASS(CommunicationEvent);
};
