#pragma once

class FirmwareInfo;

// Told, on the exchange driver's worker thread, who the boot loader said it is. The identity
// stays the detector's: keep a copy.
class BootStateListener
{
public:
    virtual ~BootStateListener() = default;
    virtual void OnBootStateDetected(const FirmwareInfo& info) = 0;
};
