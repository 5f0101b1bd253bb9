#include "foundation/events/FirmwareVerifyEvent.h"

wxDEFINE_EVENT(wxEVT_FIRMWARE_VERIFY, FirmwareVerifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(FirmwareVerifyEvent, wxEvent);

FirmwareVerifyEvent::FirmwareVerifyEvent(int id)
    : wxEvent(id, wxEVT_FIRMWARE_VERIFY),
      m_pageCount(0),
      m_pageIndex(0),
      m_differences(0)
{
}

FirmwareVerifyEvent::FirmwareVerifyEvent(const FirmwareVerifyEvent& other)
    : wxEvent(other),
      m_pageCount(other.m_pageCount),
      m_pageIndex(other.m_pageIndex),
      m_message(other.m_message),
      m_differences(other.m_differences),
      m_differingPages(other.m_differingPages)
{
}
