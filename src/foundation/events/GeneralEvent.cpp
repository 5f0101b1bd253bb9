#include "foundation/events/GeneralEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_GENERAL, GeneralEvent);
wxIMPLEMENT_DYNAMIC_CLASS(GeneralEvent, wxEvent);

GeneralEvent::GeneralEvent(int id)
    : wxEvent(id, wxEVT_GENERAL),
      m_intValue(0),
      m_doubleValue(0.0),
      m_values(100),
      m_sender(nullptr)
{
}

GeneralEvent::GeneralEvent(const GeneralEvent& other)
    : wxEvent(other),
      m_intValue(other.m_intValue),
      m_text(other.m_text),
      m_doubleValue(other.m_doubleValue),
      m_variant(DeepCopyHelper::deepCopy(other.m_variant)),
      m_values(DeepCopyHelper::deepCopy(other.m_values)),
      m_sender(other.m_sender)
{
}
