#pragma once

#include "device/QuorDeviceControllerState.h"

// The firmware identity is being read; for the device of the last connection, unchanged, the page read follows.
class FetchingFirmwareInfo : public QuorDeviceControllerState
{
public:
    explicit FetchingFirmwareInfo(QuorDeviceControllerFSM* fsm);
};
