#pragma once

#include <wx/event.h>

class SliderPosEvent;

wxDECLARE_EVENT(wxEVT_SLIDER_POS, SliderPosEvent);

// The playback position chosen on the log slider.
class SliderPosEvent : public wxEvent
{
public:
    explicit SliderPosEvent(int id = 0);
    SliderPosEvent(const SliderPosEvent& other);

    wxEvent* Clone() const override { return new SliderPosEvent(*this); }

    unsigned int getPosition() const { return m_position; }
    unsigned int getCount() const { return m_count; }
    // Position times 100 divided by the count; -1 while the count is 0.
    double getPercent() const { return m_percent; }
    void setPosition(unsigned int position);
    void setCount(unsigned int count);

private:
    void updatePercent();

    unsigned int m_position;
    unsigned int m_count;
    double m_percent;

    wxDECLARE_DYNAMIC_CLASS(SliderPosEvent);
};
