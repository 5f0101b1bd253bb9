#pragma once

#include "ecu/device/ExchangeHandOver.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/event.h>

class CommunicationControllerClient;
class CommunicationEvent;
class GeneralEvent;
class QuorDeviceControllerBase;

// Runs one trigger-log capture on the device controller's link: brings the ECU into its Man
// mode when it is not there yet, installs the trigger-log reader, and asks it to stop. The
// reader's raw bytes are for whoever connects to this handler for them; its link failures go
// on to the device controller, and its end stops the device controller quietly.
//
// GUI thread, but for the two listener call-backs, which come on the exchange worker.
class TriggerLogController : public wxEvtHandler, public TimeoutListener, public DeviceModeSelectorListener
{
public:
    // Not owned.
    explicit TriggerLogController(QuorDeviceControllerBase* deviceController);
    // A reader of ours still running is given up to kReaderEndMs to switch the ECU's logging
    // off; then a client of ours still on the link is stopped and released, so that it never
    // reports to this controller once it is gone.
    ~TriggerLogController() override;
    static constexpr long kReaderEndMs = 1500;

    void start();
    // Asks the running reader to send "mde00" and end; without one only logs.
    void stop();

    void OnTimeout() override;
    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;

    void OnCommunicationEvent(CommunicationEvent& event);
    void OnGeneralEvent(GeneralEvent& event);

    ECUInfo::EcuMode getSelectedMode() const { return m_selectedMode; }

private:
    void install(CommunicationControllerClient* client);
    void installReader();
    void endReader();

    QuorDeviceControllerBase* m_deviceController;
    ECUInfo::EcuMode m_selectedMode;
    ExchangeHandOver m_handOver;
    // The client this controller put on the link last: the mode switch or the reader.
    CommunicationControllerClient* m_installed;
    // Made by start, waiting for the link to be free.
    CommunicationControllerClient* m_pending;
    // A stop that came while the mode switch was still under way.
    bool m_stopWanted;
    // The reader of this capture was told to stop; later stops have nothing left to end.
    bool m_readerStopped = false;
};
