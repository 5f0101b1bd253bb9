#include "tuning/orbel/LedClickEvent.h"

// In this order at start-up: the event type, then the three ids.
wxDEFINE_EVENT(EVT_LED_CLICK, LedClickEvent);
const int ID_LED_SEGMENT_CLICK = int(wxNewId());
const int ID_LED_LAMP_CLICK = int(wxNewId());
const int ID_DEMO_DISABLE = int(wxNewId());

wxIMPLEMENT_DYNAMIC_CLASS(LedClickEvent, wxEvent);

LedClickEvent::LedClickEvent(int id, wxEventType type) : wxEvent(id, type)
{
}
