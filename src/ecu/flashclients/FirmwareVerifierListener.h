#pragma once

class FirmwareVerifyEvent;

// Told, on the exchange driver's worker thread, of every compared page and of the outcome.
// The event is only lent for the call.
class FirmwareVerifierListener
{
public:
    virtual ~FirmwareVerifierListener() = default;
    virtual void OnFirmwareVerifyEvent(FirmwareVerifyEvent& event) = 0;
};
