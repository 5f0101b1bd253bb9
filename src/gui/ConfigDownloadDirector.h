#pragma once

#include <wx/event.h>

class QuorDeviceController;
class wxWindow;

// Posted to the main window when a download has completed.
wxDECLARE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);

// Downloads the ECU's configuration into a file. Not built yet beyond its place among the
// dispatcher's handlers; a download request is only logged.
class ConfigDownloadDirector : public wxEvtHandler
{
public:
    ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device);
    // With ask set the user chooses the file.
    void saveDeviceConfig(bool ask);
    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }

private:
    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
};
