#pragma once

#include "ecu/eculink/ECUInfo.h"

// Told, on the exchange driver's worker thread, which mode a mode switch reached.
class DeviceModeSelectorListener
{
public:
    virtual ~DeviceModeSelectorListener() = default;
    virtual void OnDeviceModeSelected(ECUInfo::EcuMode mode) = 0;
};
