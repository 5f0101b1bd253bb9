#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <string>

// The settings of one serial port: name, baud rate and the enabled flag of its entry.
class SerialConfig : public wxObject
{
public:
    SerialConfig() = default;
    SerialConfig(const SerialConfig& other);
    SerialConfig& operator=(const SerialConfig& other);

    const wxString& getPortName() const { return m_portName; }
    void setPortName(const wxString& name);
    // The 8-bit form of the port name; null before a name is set.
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
