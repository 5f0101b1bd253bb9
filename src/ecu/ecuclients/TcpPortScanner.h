#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"
#include "ecu/eculink/SerialConfig.h"

#include <wx/event.h>

class CommunicationController2;
class CommunicationEvent;
class DeviceDetector;
class TCPClientHandler;

// Probes one TCP address once with an exchange driver of its own and posts the outcome to
// a window as a GeneralEvent with id 0: "device_found" (with the device type under
// "device"), "device_not_found" or "cannot_open_port". The probe starts when the scanner is
// made; destroying the scanner stops it. Made and destroyed on the GUI thread.
class TcpPortScanner : public wxEvtHandler, public DeviceDetectorListener
{
public:
    static constexpr const char* kFoundText = "device_found";
    static constexpr const char* kNotFoundText = "device_not_found";
    static constexpr const char* kCannotOpenText = "cannot_open_port";

    TcpPortScanner(wxEvtHandler* eventHandler, const wxString& address, unsigned short portNumber, int timeout);
    ~TcpPortScanner() override;

    // The detector's report, on the driver's worker thread.
    void OnDeviceFound(int deviceType, int deviceMode) override;
    void OnDeviceNotFound() override;

    void OnStart(wxCommandEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);

    void recreatePort();
    void recreateDetector();
    void postStart();
    // Probes the same address again.
    void restart();

private:
    void post(const wxString& text, int deviceType);

    wxEvtHandler* m_eventHandler;
    CommunicationController2* m_controller;
    DeviceDetector* m_detector;
    TCPClientHandler* m_commBase;
    int m_deviceType;
    int m_deviceMode;
    FirmwareInfo m_firmwareInfo;
    SerialConfig m_config;
    wxString m_address;
    unsigned short m_portNumber;
    int m_timeout;
};
