#include "foundation/events/SelectInputEvent.h"

wxDEFINE_EVENT(wxEVT_SELECT_INPUT, SelectInputEvent);
wxIMPLEMENT_DYNAMIC_CLASS(SelectInputEvent, wxEvent);

SelectInputEvent::SelectInputEvent(int id)
    : wxEvent(id, wxEVT_SELECT_INPUT),
      m_inputCode(0)
{
}

SelectInputEvent::SelectInputEvent(const SelectInputEvent& other)
    : wxEvent(other),
      m_inputCode(other.m_inputCode)
{
}
