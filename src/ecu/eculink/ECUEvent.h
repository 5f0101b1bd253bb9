#pragma once

#include <wx/event.h>

class ECUEvent;

wxDECLARE_EVENT(wxEVT_ECU, ECUEvent);

// The ECU's connection state carried by an ECUEvent; any other number means not connected.
enum EcuLinkState : int
{
    kEcuNotConnected = 0,
    kEcuConnected = 1,
    kEcuInBootMode = 2,
    kEcuInAimMode = 3,
};

// The ECU's connection state, an EcuLinkState.
class ECUEvent : public wxEvent
{
public:
    explicit ECUEvent(int id = 0);
    ECUEvent(const ECUEvent& other);

    wxEvent* Clone() const override { return new ECUEvent(*this); }

    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }

    wxString getText() const;

private:
    int m_state;

    wxDECLARE_DYNAMIC_CLASS(ECUEvent);
};
