#pragma once

#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/ecuclients/MegatuneSyncerListener.h"
#include "ecu/ecuclients/PasswordCheckerListener.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerListener.h"
#include "ecu/eculink/TimeoutListener.h"

#include <cstddef>

class FirmwareInfo;
class InputEvent;
class PortScannerEvent;
class QuorDeviceControllerFSM;

// One phase of the connection. The state machine hands it every client result; a state
// overrides what it reacts to, and everything else reaches these empty call-backs and is
// ignored. Clients are never given a state, only the state machine.
class QuorDeviceControllerState : public PortScannerListener,
                                  public FirmwareInfoFetcherListener,
                                  public MegatuneSyncerListener,
                                  public TimeoutListener,
                                  public DeviceModeSelectorListener,
                                  public BaudRateSelectorListener,
                                  public PasswordCheckerListener,
                                  public BootStateListener
{
public:
    // The state machine owns the state and outlives it.
    explicit QuorDeviceControllerState(QuorDeviceControllerFSM* fsm) : m_fsm(fsm) {}
    ~QuorDeviceControllerState() override = default;

    QuorDeviceControllerState(const QuorDeviceControllerState&) = delete;
    QuorDeviceControllerState& operator=(const QuorDeviceControllerState&) = delete;

    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnFirmwareInfoFetched(const FirmwareInfo& info) override;
    virtual void OnFirmwareDataSynced();
    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnDeviceProtected(const wxString& serial) override;
    void OnDeviceNotProtected(const wxString& serial) override;
    virtual void OnPageReadFinished(InputEvent& event);
    void OnBootStateDetected(const FirmwareInfo& info) override;

    // The synchroniser's name for its success.
    void OnPagesSynced() override { OnFirmwareDataSynced(); }

protected:
    // Unknown (-1) is no value of the mode type; 0, which names no mode, stands for it.
    static ECUInfo::EcuMode toMode(int mode)
    {
        return mode >= 0 && mode <= 31 ? static_cast<ECUInfo::EcuMode>(mode) : static_cast<ECUInfo::EcuMode>(0);
    }

    QuorDeviceControllerFSM* m_fsm;
};
