#pragma once

#include <wx/buffer.h>
#include <wx/event.h>

class EepromRawDataEvent;

wxDECLARE_EVENT(wxEVT_EEPROM_RAW_DATA, EepromRawDataEvent);

// The EEPROM image read from the ECU; empty after a time-out.
class EepromRawDataEvent : public wxEvent
{
public:
    // The text of the GeneralEvents that report the download's percentage before this one
    // ends it; the reader that sends them lies above the savers, so the name lives here.
    static constexpr const char* kProgressText = "EEPROM_DL_PROGRESS";

    explicit EepromRawDataEvent(int id = 0);
    EepromRawDataEvent(const EepromRawDataEvent& other);

    wxEvent* Clone() const override { return new EepromRawDataEvent(*this); }

    wxMemoryBuffer& getBuffer() { return m_buffer; }
    const wxMemoryBuffer& getBuffer() const { return m_buffer; }
    void setBuffer(const wxMemoryBuffer& value) { m_buffer = value; }

private:
    wxMemoryBuffer m_buffer;

    wxDECLARE_DYNAMIC_CLASS(EepromRawDataEvent);
};
