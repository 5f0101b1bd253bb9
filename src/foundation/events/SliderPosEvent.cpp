#include "foundation/events/SliderPosEvent.h"

wxDEFINE_EVENT(wxEVT_SLIDER_POS, SliderPosEvent);
wxIMPLEMENT_DYNAMIC_CLASS(SliderPosEvent, wxEvent);

SliderPosEvent::SliderPosEvent(int id)
    : wxEvent(id, wxEVT_SLIDER_POS),
      m_position(0),
      m_count(0),
      m_percent(-1.0)
{
}

SliderPosEvent::SliderPosEvent(const SliderPosEvent& other)
    : wxEvent(other),
      m_position(other.m_position),
      m_count(other.m_count),
      m_percent(other.m_percent)
{
}

void SliderPosEvent::setPosition(unsigned int position)
{
    m_position = position;
    updatePercent();
}

void SliderPosEvent::setCount(unsigned int count)
{
    m_count = count;
    updatePercent();
}

void SliderPosEvent::updatePercent()
{
    m_percent = m_count == 0 ? -1.0 : m_position * 100.0 / m_count;
}
