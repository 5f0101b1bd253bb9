#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"
#include "ecu/eculink/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/event.h>

class CommunicationController2;
class CommunicationEvent;
class DeviceDetector;
class SerialPortHandlerSFile;

// Searches a list of serial ports, each over a list of baud rates, with an exchange driver
// of its own, and posts every step to a window as a SerialPortScannerEvent: rates first,
// ports second, three detections at each port and rate. The search starts when the scanner
// is made and ends at the first device found or after the last attempt; destroying the
// scanner stops it. Made, destroyed and told of port failures on the GUI thread.
class SerialPortScanner : public wxEvtHandler, public DeviceDetectorListener
{
public:
    // Neither list may be empty. The text and the number are kept for the caller and play
    // no part in the search.
    SerialPortScanner(wxEvtHandler* eventHandler, const wxArrayString& ports, const wxArrayInt& baudRates, int timeout,
                      int interWriteDelay, const wxString& text, int value);
    ~SerialPortScanner() override;

    // The detector's report, on the driver's worker thread.
    void OnDeviceFound(int deviceType, int deviceMode) override;
    void OnDeviceNotFound() override;

    void OnStart(wxCommandEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);

    // Posts the step just made (code 0 found, 1 not found, 2 port unusable) to the window.
    void sendSerialPortScannerEvent(int code, bool last);

    // The parts of an attempt.
    void startAttempt();
    void createDetector();
    void postStart();

    const wxString& getText() const { return m_text; }
    int getValue() const { return m_value; }

    // Detections at one port and rate before the search moves on.
    static constexpr int kMaxAttempts = 3;

private:
    // The port cannot be used: on to the next one, or the end of the search.
    void skipPort();

    wxEvtHandler* m_eventHandler;
    CommunicationController2* m_controller;
    DeviceDetector* m_detector;
    SerialPortHandlerSFile* m_commBase;
    int m_deviceType;
    int m_deviceMode;
    FirmwareInfo m_firmwareInfo;
    SerialConfig m_config;
    wxArrayString m_ports;
    wxArrayInt m_baudRates;
    int m_portIndex;
    int m_baudIndex;
    int m_timeout;
    int m_interWriteDelay;
    int m_maxAttempts;
    int m_attempts;
    wxString m_text;
    int m_value;
};
