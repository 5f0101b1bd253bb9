#pragma once

#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

class QuorDeviceControllerBase;
class wxEvtHandler;

// Lets a window switch the connected device into another mode and learn the outcome as a
// GeneralEvent with its id, on the GUI thread: "RESULT_OK" with "device_mode" when the target
// was reached, "RESULT_ERROR" with "device_mode" when the device ended in another mode,
// "RESULT_TIMEOUT" when it did not answer.
class DeviceModeSelectorHelper : public DeviceModeSelectorListener, public TimeoutListener
{
public:
    // Nothing is owned.
    DeviceModeSelectorHelper(wxEvtHandler* handler, int eventId, QuorDeviceControllerBase* controller);
    ~DeviceModeSelectorHelper() override;

    // Replaces the controller's client with a mode switch and returns at once.
    void selectMode(ECUInfo::EcuMode target);

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnTimeout() override;

    // The Orbel display from firmware x.5 on takes its own boot entry command (and no Man
    // mode switches).
    static bool usesAltBootEntry(QuorDeviceControllerBase& controller);

    ECUInfo::EcuMode getTargetMode() const { return m_targetMode; }

private:
    void post(const wxString& text, bool withMode, long mode);

    QuorDeviceControllerBase* m_controller;
    wxEvtHandler* m_handler;
    int m_eventId;
    ECUInfo::EcuMode m_targetMode;
};
