#pragma once

#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/ecuclients/ModeTransition.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerListener.h"
#include "ecu/eculink/SubClientSlot.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/dynarray.h>

#include <vector>

class CommunicationBase;
class ConfigBase;

// Moves the ECU from the mode it is believed to be in to a target mode: sends the switch
// command, scans the port to see where the device really went, retries from there, and
// reports the mode reached (DeviceModeSelectorListener) or a failure (TimeoutListener) from
// finish. Another client may own it and drive its write and read.
class DeviceModeSelector : public CommunicationControllerClient,
                           public PortScannerListener,
                           public BaudRateSelectorListener,
                           public TimeoutListener
{
public:
    enum State
    {
        STATE_SEND_CHANGE = 0,
        STATE_SUB_CLIENT = 1,
        STATE_SETTLING = 2,
        STATE_REACHED = 3,
        STATE_FAILED = 4
    };

    static constexpr unsigned kAttemptLimit = 3;
    static constexpr unsigned kSettleMs = 100;

    // Neither listener nor the port is owned. modeOut is kept but never written.
    // altBootEntry selects the newer display firmware's boot entry.
    DeviceModeSelector(DeviceModeSelectorListener* listener, TimeoutListener* timeoutListener,
                       CommunicationBase* port, const wxArrayInt& baudRates,
                       ECUInfo::EcuMode sourceMode, ECUInfo::EcuMode targetMode,
                       ECUInfo::EcuMode* modeOut, bool altBootEntry);
    ~DeviceModeSelector() override;

    bool prepare() override;
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnTimeout() override;

    // The boot-entry command (7 bytes) or the alternative one (3 bytes), both ending in ".",
    // from "/devices" of the settings; the built-in value when the setting is missing or
    // malformed, or there are no settings.
    static TxData readBootEntryCommand(const ConfigBase* settings, bool alternative);

    int getState() const { return m_state; }
    int getSourceMode() const { return m_sourceMode; }
    int getTargetMode() const { return m_targetMode; }
    // -1 until a mode was detected or no change was needed.
    int getCurrentMode() const { return m_currentMode; }
    unsigned getAttempts() const { return m_attempts; }
    int getPortRate() const { return m_portRate; }
    ECUInfo::EcuMode* getModeOut() const { return m_modeOut; }
    const std::vector<ModeTransition>& getTransitions() const { return m_transitions; }
    // The port scanner or, after leaving the boot loader at another rate, the baud-rate selector.
    CommunicationControllerClient* getSubClient() const { return m_subClient.get(); }

private:
    void buildTransitions(bool altBootEntry);
    void sendChangeMode(uint8_t* buffer, int& length);

    DeviceModeSelectorListener* m_listener;
    TimeoutListener* m_timeoutListener;
    // Modes as ints: a detected mode may be 17, which ECUInfo::EcuMode does not name.
    int m_sourceMode;
    int m_targetMode;
    ECUInfo::EcuMode* m_modeOut;
    int m_currentMode;
    int m_state;
    std::vector<ModeTransition> m_transitions;
    SubClientSlot m_subClient;
    unsigned m_attempts;
    unsigned m_attemptLimit;
    int m_portRate;
    CommunicationBase* m_port;
    wxArrayInt m_baudRates;
};
