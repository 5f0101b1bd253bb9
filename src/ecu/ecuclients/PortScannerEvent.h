#pragma once

// What a port scan found: the device type and mode, and the baud rate it answered at.
class PortScannerEvent
{
public:
    PortScannerEvent() = default;
    PortScannerEvent(int deviceType, int deviceMode, int baudRate)
        : m_deviceType(deviceType), m_deviceMode(deviceMode), m_baudRate(baudRate)
    {
    }
    virtual ~PortScannerEvent() = default;

    int m_deviceType = -1;
    int m_deviceMode = -1;
    int m_baudRate = 0;
};
