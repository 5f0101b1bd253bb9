#pragma once

#include "device/QuorDeviceControllerState.h"

// The run-time client runs: the device is connected.
class Connected : public QuorDeviceControllerState
{
public:
    explicit Connected(QuorDeviceControllerFSM* fsm);
};
