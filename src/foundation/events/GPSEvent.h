#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>

class GPSEvent;

wxDECLARE_EVENT(wxEVT_GPS, GPSEvent);

// GPS data state: 1 data arrives, 2 no GPS data.
class GPSEvent : public wxEvent
{
public:
    explicit GPSEvent(int id = 0);
    GPSEvent(const GPSEvent& other);

    wxEvent* Clone() const override { return new GPSEvent(*this); }

    int getState() const { return m_state; }
    void setState(int value) { m_state = value; }
    wxVariantHash& getValues() { return m_values; }
    const wxVariantHash& getValues() const { return m_values; }
    void setValues(const wxVariantHash& value) { m_values = value; }

private:
    int m_state;
    wxVariantHash m_values;

    wxDECLARE_DYNAMIC_CLASS(GPSEvent);
};
