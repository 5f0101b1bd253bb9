#pragma once

#include "comm/SerialConfig.h"
#include "config/FirmwareInfo.h"

// A snapshot of the device connection: device kind (ECUInfo::DeviceType), device mode
// (ECUInfo::EcuMode), the firmware identity and the port settings. Type and mode are -1
// while no device is known.
class DeviceConnectionInfo
{
public:
    int getDeviceType() const { return m_deviceType; }
    void setDeviceType(int type) { m_deviceType = type; }
    int getDeviceMode() const { return m_deviceMode; }
    void setDeviceMode(int mode) { m_deviceMode = mode; }
    const FirmwareInfo& getFirmwareInfo() const { return m_firmwareInfo; }
    void setFirmwareInfo(const FirmwareInfo& info) { m_firmwareInfo = info; }
    const SerialConfig& getSerialConfig() const { return m_serialConfig; }
    void setSerialConfig(const SerialConfig& config) { m_serialConfig = config; }

private:
    int m_deviceType = -1;
    int m_deviceMode = -1;
    FirmwareInfo m_firmwareInfo;
    SerialConfig m_serialConfig;
};
