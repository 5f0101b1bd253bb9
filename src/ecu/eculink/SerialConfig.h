#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <string>

// The settings of one serial port: name, baud rate and the enabled flag of its entry. The
// name stays as the user gave it ("COM3", "/dev/ttyUSB0"); the device it stands for is
// derived from it (SerialPortNames holds the rule).
class SerialConfig : public wxObject
{
public:
    SerialConfig() = default;
    SerialConfig(const SerialConfig& other);
    SerialConfig& operator=(const SerialConfig& other);

    const wxString& getPortName() const { return m_portName; }
    void setPortName(const wxString& name);
    // The device the name stands for, as 8-bit text; null before a name is set and for a
    // name that stands for no device.
    const char* getDevicePath() const { return m_devicePath.empty() ? nullptr : m_devicePath.c_str(); }
    int getBaudRate() const { return m_baudRate; }
    void setBaudRate(int baudRate) { m_baudRate = baudRate; }
    wxString getBaudRateString() const { return wxString::Format("%i", m_baudRate); }

    bool m_enabled = false;

private:
    wxString m_portName;
    std::string m_devicePath;
    int m_baudRate = 0;

    wxDECLARE_DYNAMIC_CLASS(SerialConfig);
};
