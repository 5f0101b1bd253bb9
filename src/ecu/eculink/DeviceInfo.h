#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "ecu/eculink/SerialConfig.h"

#include <cstdint>

// The device record: device kind (1 K5, 2 Orbel, 3 Brane), device mode (ECUInfo::EcuMode),
// the firmware identity and the port settings (for TCP the port name is "host:port"). Kind
// and mode are -1 while unknown. Copies share nothing, so events carry it by value.
class DeviceInfo
{
public:
    bool isUnknown() const { return deviceType == -1; }
    bool isUnknownMode() const { return deviceMode == -1; }

    int getDeviceType() const { return deviceType; }
    void setDeviceType(int type) { deviceType = type; }
    int getDeviceMode() const { return deviceMode; }
    void setDeviceMode(int mode) { deviceMode = mode; }
    const FirmwareInfo& getFirmwareInfo() const { return firmwareInfo; }
    void setFirmwareInfo(const FirmwareInfo& info) { firmwareInfo = info; }
    const SerialConfig& getSerialConfig() const { return serialConfig; }
    void setSerialConfig(const SerialConfig& config) { serialConfig = config; }

    int32_t deviceType = -1;
    int32_t deviceMode = -1;
    FirmwareInfo firmwareInfo;
    SerialConfig serialConfig;
};
