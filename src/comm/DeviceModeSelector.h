#pragma once

#include "comm/BaudRateSelectorListener.h"
#include "comm/CommunicationControllerClient.h"
#include "comm/DeviceModeSelectorListener.h"
#include "comm/ECUInfo.h"
#include "comm/PortScannerListener.h"
#include "comm/TimeoutListener.h"

#include <wx/dynarray.h>

class CommunicationBase;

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
};
