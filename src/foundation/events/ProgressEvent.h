#pragma once

#include "foundation/common/Int2wxVariantHash.h"

#include <wx/event.h>

class ProgressEvent;

wxDECLARE_EVENT(wxEVT_PROGRESS, ProgressEvent);

// Progress values under small integer keys chosen by the poster.
class ProgressEvent : public wxEvent
{
public:
    explicit ProgressEvent(int id = -1);
    ProgressEvent(const ProgressEvent& other);

    wxEvent* Clone() const override { return new ProgressEvent(*this); }

    Int2wxVariantHash& getValues() { return m_values; }
    const Int2wxVariantHash& getValues() const { return m_values; }
    void setValues(const Int2wxVariantHash& value) { m_values = value; }

    void setValue(int key, const wxVariant& value);
    // The value stored under the key, or the default when there is none; the map is not changed.
    wxVariant getValue(int key, const wxVariant& defaultValue) const;

private:
    Int2wxVariantHash m_values;

    wxDECLARE_DYNAMIC_CLASS(ProgressEvent);
};
