#pragma once

class FirmwareUploadEvent;

// Told, on the exchange driver's worker thread, of every step of an upload. The event is
// only lent for the call.
class FirmwareUploaderListener
{
public:
    virtual ~FirmwareUploaderListener() = default;
    virtual void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) = 0;
};
