#include "foundation/events/FirmwareUploadEvent.h"

wxDEFINE_EVENT(wxEVT_FIRMWARE_UPLOAD, FirmwareUploadEvent);
wxIMPLEMENT_DYNAMIC_CLASS(FirmwareUploadEvent, wxEvent);

FirmwareUploadEvent::FirmwareUploadEvent(int id)
    : wxEvent(id, wxEVT_FIRMWARE_UPLOAD),
      m_pageCount(0),
      m_pageIndex(0)
{
}

FirmwareUploadEvent::FirmwareUploadEvent(const FirmwareUploadEvent& other)
    : wxEvent(other),
      m_pageCount(other.m_pageCount),
      m_pageIndex(other.m_pageIndex)
{
}
