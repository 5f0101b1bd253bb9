#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/event.h>

class OffsetReaderEvent;

wxDECLARE_EVENT(wxEVT_OFFSET_READER, OffsetReaderEvent);

// Offsets read from the ECU, by name.
class OffsetReaderEvent : public wxEvent
{
public:
    explicit OffsetReaderEvent(int id = 0);
    OffsetReaderEvent(const OffsetReaderEvent& other);

    wxEvent* Clone() const override { return new OffsetReaderEvent(*this); }

    DoubleHash& getValues() { return m_values; }
    const DoubleHash& getValues() const { return m_values; }
    void setValues(const DoubleHash& value) { m_values = value; }

private:
    DoubleHash m_values;

    wxDECLARE_DYNAMIC_CLASS(OffsetReaderEvent);
};
