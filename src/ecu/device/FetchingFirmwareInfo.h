#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

// The firmware identity is being read; for the device of the last connection with the same
// firmware a full page read follows here.
class FetchingFirmwareInfo : public QuorDeviceControllerState
{
public:
    explicit FetchingFirmwareInfo(QuorDeviceControllerFSM* fsm);

    void OnFirmwareInfoFetched(const FirmwareInfo& info) override;
    void OnTimeout() override;
    void OnPageReadFinished(InputEvent& event) override;
};
