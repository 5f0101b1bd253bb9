#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

#include <cstddef>

// The run-time client runs; the device is connected.
class Connected : public QuorDeviceControllerState
{
public:
    explicit Connected(QuorDeviceControllerFSM* fsm);

    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
};
