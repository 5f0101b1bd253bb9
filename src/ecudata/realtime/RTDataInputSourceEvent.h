#pragma once

#include <wx/event.h>

#include <cstdint>

class RTDataInputSourceEvent;
wxDECLARE_EVENT(wxEVT_RTDATA_INPUT_SOURCE, RTDataInputSourceEvent);

// Names a live-data input by two numbers; kept for the event table, nothing posts it yet.
class RTDataInputSourceEvent : public wxEvent
{
public:
    explicit RTDataInputSourceEvent(int32_t first = 0, int32_t second = 0);
    RTDataInputSourceEvent(const RTDataInputSourceEvent& other) = default;

    wxEvent* Clone() const override { return new RTDataInputSourceEvent(*this); }

    int32_t getFirst() const { return m_first; }
    int32_t getSecond() const { return m_second; }

private:
    int32_t m_first;
    int32_t m_second;

    wxDECLARE_DYNAMIC_CLASS(RTDataInputSourceEvent);
};
