#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

// The device sits in its boot loader and was not asked to leave it; waits for the mode switch
// the user asks for.
class BootMode : public QuorDeviceControllerState
{
public:
    explicit BootMode(QuorDeviceControllerFSM* fsm);

    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
};
