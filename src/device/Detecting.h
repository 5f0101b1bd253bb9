#pragma once

#include "device/QuorDeviceControllerState.h"

// A port scan, or one of the steps that bring a found device into its run-time mode at the preferred baud rate, is under way.
class Detecting : public QuorDeviceControllerState
{
public:
    explicit Detecting(QuorDeviceControllerFSM* fsm);
};
