#pragma once

class PortScannerEvent;

// Told, on the exchange driver's worker thread, how a port scan ended.
class PortScannerListener
{
public:
    virtual ~PortScannerListener() = default;
    virtual void OnDeviceFound(PortScannerEvent& event) = 0;
    virtual void OnDeviceNotFound() = 0;
};
