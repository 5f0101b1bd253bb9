#pragma once

#include <wx/buffer.h>
#include <wx/event.h>

class RawTriggerLogEvent;

wxDECLARE_EVENT(wxEVT_RAW_TRIGGER_LOG, RawTriggerLogEvent);

// A block of raw trigger-log bytes as received.
class RawTriggerLogEvent : public wxEvent
{
public:
    explicit RawTriggerLogEvent(int id = 0);
    RawTriggerLogEvent(const RawTriggerLogEvent& other);

    wxEvent* Clone() const override { return new RawTriggerLogEvent(*this); }

    wxMemoryBuffer& getBuffer() { return m_buffer; }
    const wxMemoryBuffer& getBuffer() const { return m_buffer; }
    void setBuffer(const wxMemoryBuffer& value) { m_buffer = value; }

private:
    wxMemoryBuffer m_buffer;

    wxDECLARE_DYNAMIC_CLASS(RawTriggerLogEvent);
};
