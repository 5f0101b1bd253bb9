#pragma once

#include "device/QuorDeviceControllerState.h"

// The page synchroniser reads the page sizes and checksums of a newly connected firmware.
class Syncing : public QuorDeviceControllerState
{
public:
    explicit Syncing(QuorDeviceControllerFSM* fsm);
};
