#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

// The page synchroniser reads a newly connected firmware's pages.
class Syncing : public QuorDeviceControllerState
{
public:
    explicit Syncing(QuorDeviceControllerFSM* fsm);

    void OnFirmwareDataSynced() override;
    void OnTimeout() override;
};
