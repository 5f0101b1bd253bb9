#pragma once

// Told, on the exchange driver's worker thread, what a device detector found.
class DeviceDetectorListener
{
public:
    virtual ~DeviceDetectorListener() = default;
    virtual void OnDeviceFound(int deviceType, int deviceMode) = 0;
    virtual void OnDeviceNotFound() = 0;
};
