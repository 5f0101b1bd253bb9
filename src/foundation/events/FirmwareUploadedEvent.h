#pragma once

#include <wx/event.h>

class FirmwareUploadedEvent;

wxDECLARE_EVENT(wxEVT_FIRMWARE_UPLOADED, FirmwareUploadedEvent);

// A firmware upload has been verified successfully.
class FirmwareUploadedEvent : public wxEvent
{
public:
    explicit FirmwareUploadedEvent(int id = 0);
    FirmwareUploadedEvent(const FirmwareUploadedEvent& other);

    wxEvent* Clone() const override { return new FirmwareUploadedEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(FirmwareUploadedEvent);
};
