#pragma once

#include <wx/event.h>
#include <wx/variant.h>

class LedClickEvent;

// A click on the demo-mode display: its id tells a segment (ID_LED_SEGMENT_CLICK) from an LED
// (ID_LED_LAMP_CLICK).
wxDECLARE_EVENT(EVT_LED_CLICK, LedClickEvent);
extern const int ID_LED_SEGMENT_CLICK;
extern const int ID_LED_LAMP_CLICK;
// The demo-mode panel's button that lifts every forcing.
extern const int ID_DEMO_DISABLE;

class LedClickEvent : public wxEvent
{
public:
    explicit LedClickEvent(int id = 0, wxEventType type = EVT_LED_CLICK);
    LedClickEvent(const LedClickEvent& other) = default;

    wxEvent* Clone() const override { return new LedClickEvent(*this); }

    // Digit 0..6 of a segment click, LED 0..5 of an LED click.
    int m_index = 0;
    // 0..6 segments a..g, 7 the point; nothing for an LED click.
    int m_segment = 0;
    // The LED's state as a long; empty for a segment click.
    wxVariant m_value;

private:
    wxDECLARE_DYNAMIC_CLASS(LedClickEvent);
};
