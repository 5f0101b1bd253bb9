#pragma once

#include "device/QuorDeviceControllerState.h"

// The access password check of a K5 ECU runs.
class CheckingPassword : public QuorDeviceControllerState
{
public:
    explicit CheckingPassword(QuorDeviceControllerFSM* fsm);
};
