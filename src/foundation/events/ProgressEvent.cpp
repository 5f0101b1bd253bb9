#include "foundation/events/ProgressEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_PROGRESS, ProgressEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ProgressEvent, wxEvent);

ProgressEvent::ProgressEvent(int id)
    : wxEvent(id, wxEVT_PROGRESS),
      m_values(100)
{
}

ProgressEvent::ProgressEvent(const ProgressEvent& other)
    : wxEvent(other),
      m_values(DeepCopyHelper::deepCopy(other.m_values))
{
}

void ProgressEvent::setValue(int key, const wxVariant& value)
{
    m_values[key] = value;
}

wxVariant ProgressEvent::getValue(int key, const wxVariant& defaultValue) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}
