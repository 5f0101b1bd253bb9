#pragma once

#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerListener.h"
#include "ecu/eculink/StringRecognizer.h"
#include "ecu/eculink/SubClientSlot.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/dynarray.h>


class CommunicationBase;

// Changes the rate of the ECU's link: brings the ECU into Man mode unless it is there, sends
// the rate command, waits for its acknowledgement, switches the port, returns the ECU to the
// mode it started in, and reports the new rate (BaudRateSelectorListener) or a failure
// (TimeoutListener) from finish. Without an acknowledgement it rescans the rates to find the
// device again. Another client may own it and drive its write and read.
class BaudRateSelector : public CommunicationControllerClient,
                         public DeviceModeSelectorListener,
                         public PortScannerListener,
                         public TimeoutListener
{
public:
    enum State
    {
        STATE_SUB_CLIENT = 0,
        STATE_SEND_RATE = 1,
        STATE_WAIT_ACK = 2,
        STATE_DONE = 3,
        STATE_FAILED = 4
    };

    static constexpr unsigned kAckTimeoutMs = 100;

    // Neither listener nor the port is owned. mode is the ECU's mode now and at the end;
    // currentRate is kept for the caller's sake only.
    BaudRateSelector(BaudRateSelectorListener* listener, TimeoutListener* timeoutListener, CommunicationBase* port,
                     const wxArrayInt& baudRates, ECUInfo::EcuMode mode, int currentRate, int targetRate);
    ~BaudRateSelector() override;

    bool prepare() override;
    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnDeviceFound(PortScannerEvent& event) override;
    void OnDeviceNotFound() override;
    void OnTimeout() override;

    // The ECU's divisor for the rate; rate must be positive.
    static int divisorFor(int rate);
    // "mcB" and the divisor in upper-case hexadecimal, at least two digits.
    static wxString rateCommand(int rate);

    int getState() const { return m_state; }
    int getStartingMode() const { return m_startingMode; }
    int getCurrentRate() const { return m_currentRate; }
    int getTargetRate() const { return m_targetRate; }
    bool isModeSwitchPending() const { return m_modeSwitchPending; }
    // A DeviceModeSelector, the rescan's PortScanner, or null.
    CommunicationControllerClient* getSubClient() const { return m_subClient.get(); }

private:
    void acknowledgementStep(uint8_t* data, int length);

    BaudRateSelectorListener* m_listener;
    TimeoutListener* m_timeoutListener;
    CommunicationBase* m_port;
    int m_startingMode;
    int m_currentRate;
    int m_targetRate;
    int m_state;
    SubClientSlot m_subClient;
    StringRecognizer m_ackRecognizer;
    bool m_modeSwitchPending;
    wxArrayInt m_baudRates;
};
