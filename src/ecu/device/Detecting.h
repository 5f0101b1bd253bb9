#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

#include <cstddef>

// A port scan, or one of the steps that bring a found device into its run-time mode at the
// preferred baud rate, is under way.
class Detecting : public QuorDeviceControllerState
{
public:
    // What the state started last, so a time-out can be told apart.
    enum Pending
    {
        PENDING_SCAN = 0,
        PENDING_BOOT_STATE = 1,
        PENDING_LEAVE_BOOT = 2,
        PENDING_MODE_CHANGE = 3,
        PENDING_BAUD_RATE = 4
    };

    explicit Detecting(QuorDeviceControllerFSM* fsm);

    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnBootStateDetected(const FirmwareInfo& info) override;

    Pending getPending() const { return m_pending; }

private:
    // The device is in its run-time mode: the baud rate, then the password or the identity.
    void continueDetection();

    Pending m_pending;
};
