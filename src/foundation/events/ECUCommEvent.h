#pragma once

#include <wx/event.h>

class ECUCommEvent;

wxDECLARE_EVENT(wxEVT_ECU_COMM, ECUCommEvent);

// The link to the ECU went online (state 1) or offline (any other state).
class ECUCommEvent : public wxEvent
{
public:
    explicit ECUCommEvent(int id = 0, int state = 0);
    ECUCommEvent(const ECUCommEvent& other);

    wxEvent* Clone() const override { return new ECUCommEvent(*this); }

    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }

private:
    int m_state;

    wxDECLARE_DYNAMIC_CLASS(ECUCommEvent);
};
