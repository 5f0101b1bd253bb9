/*
 * Holds one port's settings and keeps the device path in step with the port name, since both
 * change only in setPortName.
 */
#include "ecu/eculink/SerialConfig.h"

#include "foundation/platform/SerialPortNames.h"

wxIMPLEMENT_DYNAMIC_CLASS(SerialConfig, wxObject);

SerialConfig::SerialConfig(const SerialConfig& other) : wxObject(other)
{
    *this = other;
}

SerialConfig& SerialConfig::operator=(const SerialConfig& other)
{
    if (this != &other)
    {
        // Goes through the setter, which derives the device path again from the copied name.
        setPortName(other.m_portName);
        m_baudRate = other.m_baudRate;
        m_enabled = other.m_enabled;
    }
    return *this;
}

void SerialConfig::setPortName(const wxString& name)
{
    m_portName = name;
    m_devicePath = std::string(SerialPortNames::devicePath(name).fn_str());
}
