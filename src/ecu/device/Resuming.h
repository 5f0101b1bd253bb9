#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

#include <cstddef>

// The link comes back from a task that borrowed it: the device found is taken back without
// the identity and synchronisation steps.
class Resuming : public QuorDeviceControllerState
{
public:
    // rereadPages: take the device back only after a full page read.
    Resuming(QuorDeviceControllerFSM* fsm, bool rereadPages);

    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnPageReadFinished(InputEvent& event) override;

    bool rereadPages;

private:
    // Same device at the same rate: read the pages or take it back at once.
    void takeBack();
};
