#pragma once

#include "ecu/eculink/DeviceInfoEvent.h"

#include <wx/event.h>
#include <wx/string.h>

class SerialPortScannerEvent;

wxDECLARE_EVENT(wxEVT_SERIAL_PORT_SCANNER, SerialPortScannerEvent);

// The result of one step of a serial-port scan, carried in the id: 0 device found, 1 not
// found on the port and baud rate just tried, 2 the port cannot be opened.
class SerialPortScannerEvent : public DeviceInfoEvent
{
public:
    enum Result
    {
        DEVICE_FOUND = 0,
        DEVICE_NOT_FOUND = 1,
        CANNOT_OPEN_PORT = 2
    };

    explicit SerialPortScannerEvent(int result = 0);
    SerialPortScannerEvent(const SerialPortScannerEvent& other);

    wxEvent* Clone() const override { return new SerialPortScannerEvent(*this); }

    // The device was found, or the failed step was the last one of the scan.
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    int getPortCount() const { return m_portCount; }
    void setPortCount(int count) { m_portCount = count; }
    int getBaudCount() const { return m_baudCount; }
    void setBaudCount(int count) { m_baudCount = count; }
    int getPortIndex() const { return m_portIndex; }
    void setPortIndex(int index) { m_portIndex = index; }
    int getBaudIndex() const { return m_baudIndex; }
    void setBaudIndex(int index) { m_baudIndex = index; }
    // Set only while the scan goes on.
    const wxString& getPortName() const { return m_portName; }
    void setPortName(const wxString& name) { m_portName = name; }

private:
    bool m_finished;
    int m_portCount;
    int m_baudCount;
    int m_portIndex;
    int m_baudIndex;
    wxString m_portName;

    wxDECLARE_DYNAMIC_CLASS(SerialPortScannerEvent);
};
