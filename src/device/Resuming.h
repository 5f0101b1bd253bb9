#pragma once

#include "device/QuorDeviceControllerState.h"

// The link comes back from a task that borrowed it: the device found is taken back without
// the identity and synchronisation steps.
class Resuming : public QuorDeviceControllerState
{
public:
    // rereadPages: take the device back only after a full page read.
    Resuming(QuorDeviceControllerFSM* fsm, bool rereadPages);

    bool rereadPages;
};
