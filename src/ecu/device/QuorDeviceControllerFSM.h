#pragma once

#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/BootStateListener.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/ecuclients/MegatuneSyncerListener.h"
#include "ecu/ecuclients/PasswordCheckerListener.h"
#include "ecu/eculink/DeviceInfo.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerListener.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>

class FirmwareInfo;
class FirmwareVersion;
class InputEvent;
class PortScannerEvent;
class QuorDeviceController;
class QuorDeviceControllerState;

// The connection state machine of the device controller: the one listener of every
// connection-phase client. It hands each result to its current state, which calls back
// here to drive the controller and installs the next state as its last action. It owns the
// state (never null) and holds no connection logic of its own.
//
// Client results arrive on the exchange driver's worker thread; no lock is taken, since one
// client runs at a time and reports once.
class QuorDeviceControllerFSM : public wxEvtHandler,
                                public PortScannerListener,
                                public FirmwareInfoFetcherListener,
                                public MegatuneSyncerListener,
                                public TimeoutListener,
                                public DeviceModeSelectorListener,
                                public BaudRateSelectorListener,
                                public PasswordCheckerListener,
                                public BootStateListener
{
public:
    // The controller outlives the state machine. Starts in Detecting.
    explicit QuorDeviceControllerFSM(QuorDeviceController* controller);
    ~QuorDeviceControllerFSM() override;

    QuorDeviceControllerFSM(const QuorDeviceControllerFSM&) = delete;
    QuorDeviceControllerFSM& operator=(const QuorDeviceControllerFSM&) = delete;

    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnFirmwareInfoFetched(const FirmwareInfo& info) override;
    virtual void OnFirmwareDataSynced();
    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnDeviceProtected(const wxString& serial) override;
    void OnDeviceNotProtected(const wxString& serial) override;
    void OnBootStateDetected(const FirmwareInfo& info) override;
    // The synchroniser's name for its success.
    void OnPagesSynced() override { OnFirmwareDataSynced(); }

    // Frees the current state, whose handler may be the caller: that handler must touch
    // nothing of its own afterwards.
    void changeState(QuorDeviceControllerState* state);
    void resetToDetecting();
    void resume(bool rereadPages);
    bool isConnected() const;
    bool isBootMode() const;
    QuorDeviceControllerState* getState() const { return m_state; }
    QuorDeviceController* getController() const { return m_controller; }

    // What the states may do to the controller's device record.
    void setDeviceType(int type);
    void setDeviceMode(ECUInfo::EcuMode mode);
    void setBaudrate(size_t baudRate);
    void setFirmwareInfo(const FirmwareInfo& info);
    void setMegatuneConfigVersion(const FirmwareVersion& version);
    void setSerialNumber(const wxString& serial);
    DeviceInfo getDeviceInfo() const;

    // The controller's operations of the same names.
    void countDeviceFound();
    void resetFlags();
    bool isSameDevice() const;
    bool isSameBaudrate() const;
    bool isDeviceReconnected() const;
    bool differsFromPreferredBaudRate() const;
    bool isSerial() const;
    bool shouldLeaveBootMode() const;
    void deviceNotFound();
    void onConnectionLost();
    void startDetectingTimer();

    // The phase operations: each starts the client of the next step on the controller.
    void detectBootState();
    void selectMegatuneMode();
    void changeToPreferredBaudRate();
    void restorePreviousBaudRate();
    void checkPassword();
    void fetchFirmwareInfo();
    // False when the controller went back to detecting instead (see the controller's).
    bool startSync();
    void startConnected();
    void startMegatune();
    void readAllPages();

    // The filter of a page re-read, bound on the controller's packets while it runs; GUI
    // thread. It consumes every packet and tells the state when the read has finished.
    void OnInputEvent(InputEvent& event);

    void postDeviceFound();
    void postDeviceProtected();
    void postDeviceReconnected();
    void postCannotLeaveBootMode();
    void postBaudRateChanged();
    void postStartResuming();
    void postResumed();

private:
    QuorDeviceControllerState* m_state;
    // What the current state is, for the GUI thread: the states change on the worker thread,
    // which frees the old state, so the queries never look at the state itself.
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_bootMode{false};
    QuorDeviceController* m_controller;
};
