#include "foundation/events/EepromRawDataEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_EEPROM_RAW_DATA, EepromRawDataEvent);
wxIMPLEMENT_DYNAMIC_CLASS(EepromRawDataEvent, wxEvent);

EepromRawDataEvent::EepromRawDataEvent(int id)
    : wxEvent(id, wxEVT_EEPROM_RAW_DATA),
      m_buffer(1024)
{
}

EepromRawDataEvent::EepromRawDataEvent(const EepromRawDataEvent& other)
    : wxEvent(other),
      m_buffer(DeepCopyHelper::deepCopy(other.m_buffer))
{
}
