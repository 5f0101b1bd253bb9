#pragma once

#include <wx/event.h>

class GPSCommEvent;

wxDECLARE_EVENT(wxEVT_GPS_COMM, GPSCommEvent);

// The GPS port communication runs (state 1) or stopped or could not start (0).
class GPSCommEvent : public wxEvent
{
public:
    explicit GPSCommEvent(int id = 0);
    GPSCommEvent(const GPSCommEvent& other);

    wxEvent* Clone() const override { return new GPSCommEvent(*this); }

    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }

private:
    int m_state;

    wxDECLARE_DYNAMIC_CLASS(GPSCommEvent);
};
