#pragma once

#include <wx/event.h>

class QuorDeviceController;
class wxWindow;

// Posted to the main window when a download has completed.
wxDECLARE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);
// Posted to the main window when a download has failed; the event's string is the reason.
wxDECLARE_EVENT(wxEVT_CONFIG_DOWNLOAD_FAILED, wxCommandEvent);

// Downloads the ECU's configuration into a file. Not built yet beyond its place among the
// dispatcher's handlers: a download request cannot be served and is reported as failed, so
// nobody waits for a file that never comes.
class ConfigDownloadDirector : public wxEvtHandler
{
public:
    ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device);
    // With ask set the user chooses the file.
    void saveDeviceConfig(bool ask);
    // Tells the main window that the download ended without a file.
    void downloadFailed(const wxString& reason);
    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }

private:
    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
};
