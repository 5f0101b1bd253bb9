#pragma once

#include "ecu/eculink/DeviceInfo.h"

#include <wx/event.h>

// An event that carries what is known of the device it speaks of: its type and mode, its
// firmware identity and the port settings it was reached with.
class DeviceInfoEvent : public wxEvent
{
public:
    int getDeviceType() const { return m_connection.getDeviceType(); }
    void setDeviceType(int type) { m_connection.setDeviceType(type); }
    int getDeviceMode() const { return m_connection.getDeviceMode(); }
    void setDeviceMode(int mode) { m_connection.setDeviceMode(mode); }
    const FirmwareInfo& getFirmwareInfo() const { return m_connection.getFirmwareInfo(); }
    void setFirmwareInfo(const FirmwareInfo& info) { m_connection.setFirmwareInfo(info); }
    const SerialConfig& getSerialConfig() const { return m_connection.getSerialConfig(); }
    void setSerialConfig(const SerialConfig& config) { m_connection.setSerialConfig(config); }
    const DeviceInfo& getConnectionInfo() const { return m_connection; }

protected:
    DeviceInfoEvent(int id, wxEventType type) : wxEvent(id, type) {}
    DeviceInfoEvent(const DeviceInfoEvent& other) = default;

private:
    DeviceInfo m_connection;
};
