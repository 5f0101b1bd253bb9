#pragma once

#include <wx/event.h>

class ECULogEvent;

wxDECLARE_EVENT(wxEVT_ECU_LOG, ECULogEvent);

// A recording was switched on or off; advanced when the recording switched on writes every
// received packet to file.
class ECULogEvent : public wxEvent
{
public:
    explicit ECULogEvent(int id = 0);
    ECULogEvent(const ECULogEvent& other);

    wxEvent* Clone() const override { return new ECULogEvent(*this); }

    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }
    bool isAdvanced() const { return m_advanced; }
    void setAdvanced(bool value) { m_advanced = value; }

    // What getState says.
    enum State : int
    {
        kLogOff = 0,
        kLogOn = 1,
    };

private:
    int m_state;
    bool m_advanced;

    wxDECLARE_DYNAMIC_CLASS(ECULogEvent);
};
