#pragma once

#include <wx/event.h>

class ECULogEvent;

wxDECLARE_EVENT(wxEVT_ECU_LOG, ECULogEvent);

// A recording was switched: state 1 on, 0 off; advanced when the recording switched on writes
// every received packet to file.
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

private:
    int m_state;
    bool m_advanced;

    wxDECLARE_DYNAMIC_CLASS(ECULogEvent);
};
