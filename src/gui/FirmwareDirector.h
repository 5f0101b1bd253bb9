#pragma once

#include <wx/event.h>

class QuorDeviceController;
class wxWindow;

// Firmware upload and verification against Intel HEX files. Not built yet beyond its place
// among the dispatcher's handlers; requests are only logged.
class FirmwareDirector : public wxEvtHandler
{
public:
    FirmwareDirector(wxWindow* mainFrame, QuorDeviceController* device);
    bool isUploading() const { return false; }
    void uploadFirmware();
    void verifyFirmware();
    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }

private:
    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
};
