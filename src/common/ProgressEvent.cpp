#include "common/ProgressEvent.h"

wxDEFINE_EVENT(wxEVT_PROGRESS, ProgressEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ProgressEvent, wxEvent);

namespace
{
// Variants share their data by a count that is not thread-safe; a clone shares nothing.
wxVariant unshared(const wxVariant& value)
{
    wxVariant copy;
    wxVariantData* data = value.IsNull() ? nullptr : value.GetData()->Clone();
    if (data)
        copy.SetData(data);
    else
        copy = value;
    return copy;
}
}

ProgressEvent::ProgressEvent(int id) : wxEvent(id, wxEVT_PROGRESS), m_values(100)
{
}

ProgressEvent::ProgressEvent(const ProgressEvent& other) : wxEvent(other), m_values(100)
{
    for (const auto& entry : other.m_values)
        m_values[entry.first] = unshared(entry.second);
}

void ProgressEvent::setValue(int key, const wxVariant& value)
{
    m_values[key] = unshared(value);
}

wxVariant ProgressEvent::getValue(int key, const wxVariant& defaultValue) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}
