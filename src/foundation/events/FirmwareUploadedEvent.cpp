#include "foundation/events/FirmwareUploadedEvent.h"

wxDEFINE_EVENT(wxEVT_FIRMWARE_UPLOADED, FirmwareUploadedEvent);
wxIMPLEMENT_DYNAMIC_CLASS(FirmwareUploadedEvent, wxEvent);

FirmwareUploadedEvent::FirmwareUploadedEvent(int id)
    : wxEvent(id, wxEVT_FIRMWARE_UPLOADED)
{
}

FirmwareUploadedEvent::FirmwareUploadedEvent(const FirmwareUploadedEvent& other)
    : wxEvent(other)
{
}
