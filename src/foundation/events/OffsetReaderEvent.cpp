#include "foundation/events/OffsetReaderEvent.h"

wxDEFINE_EVENT(wxEVT_OFFSET_READER, OffsetReaderEvent);
wxIMPLEMENT_DYNAMIC_CLASS(OffsetReaderEvent, wxEvent);

OffsetReaderEvent::OffsetReaderEvent(int id)
    : wxEvent(id, wxEVT_OFFSET_READER),
      m_values(100)
{
}

OffsetReaderEvent::OffsetReaderEvent(const OffsetReaderEvent& other)
    : wxEvent(other),
      m_values(other.m_values)
{
}
