/*
 * Defines the event type and registers the class with wxWidgets, which can then create it by name.
 */
#include "ecudata/realtime/RTDataInputSourceEvent.h"

wxDEFINE_EVENT(wxEVT_RTDATA_INPUT_SOURCE, RTDataInputSourceEvent);
wxIMPLEMENT_DYNAMIC_CLASS(RTDataInputSourceEvent, wxEvent);

RTDataInputSourceEvent::RTDataInputSourceEvent(int32_t first, int32_t second)
    : wxEvent(0, wxEVT_RTDATA_INPUT_SOURCE), m_first(first), m_second(second)
{
}
