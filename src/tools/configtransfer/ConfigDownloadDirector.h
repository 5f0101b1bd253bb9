#pragma once

#include <wx/event.h>
#include <wx/string.h>

class CommunicationEvent;
class ConfigDownloadController;
class ConfigSaver2;
class InputEvent;
class QuorDeviceController;
class wxWindow;

// Posted to the main window when a download has completed.
wxDECLARE_EVENT(wxEVT_CONFIG_DOWNLOADED, wxCommandEvent);
// Posted to the main window when a download has failed; the event's string is the reason.
wxDECLARE_EVENT(wxEVT_CONFIG_DOWNLOAD_FAILED, wxCommandEvent);

// Saves the configuration the connected K5 holds into a new dated "<serial>-....quorcfg" file:
// stops the device controller quietly, lets a ConfigDownloadController fetch the lines and a
// ConfigSaver2 write them, and tells the main window how it ended. Heeds communication events
// only while a download runs. GUI thread only.
class ConfigDownloadDirector : public wxEvtHandler
{
public:
    ConfigDownloadDirector(wxWindow* mainFrame, QuorDeviceController* device);
    ~ConfigDownloadDirector() override;

    ConfigDownloadDirector(const ConfigDownloadDirector&) = delete;
    ConfigDownloadDirector& operator=(const ConfigDownloadDirector&) = delete;

    // With chooseFolder set the user picks the folder first; a cancelled choice downloads nothing.
    // A completed download gives the link back before its box waits for the user, unless
    // keepLink hands it on to an operation that waits for the download (a firmware upload);
    // the completion event's int is then 1.
    void saveDeviceConfig(bool chooseFolder, bool keepLink = false);
    // The same into the given file: the download goes to a new file beside it, which replaces
    // it only once complete, so a failed download leaves the old file as it was.
    void saveDeviceConfigAs(const wxString& target);
    bool canSaveDeviceConfig() const;
    // Tells the main window that the download ended without a file, then gives back a link the
    // download had stopped: as a lost connection when the ECU fell silent.
    void downloadFailed(const wxString& reason, bool linkLost = false);

    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }
    const wxString& getCurrentFileName() const { return m_currentFileName; }
    bool isDownloading() const { return m_communicationConnected; }
    ConfigSaver2* getSaver() const { return m_saver; }

    void onInputEvent(InputEvent& event);
    void onCommunicationEvent(CommunicationEvent& event);

private:
    // False when the user cancelled; the folder then stays as it was.
    bool chooseTargetDirectory(wxString& folder);
    void startDownload(const wxString& folder);
    // Once the download is complete: the file moved onto the chosen one; false when it could not be.
    bool moveOntoTarget();
    void showEcuNotDetected();
    // The saver gave up while the lines still come: ends the download without a file.
    void abandonDownload();
    void routeCommunicationEvents(bool on);
    // The one way back to the run-time mode from a download that stopped the link: detection
    // anew, or the device controller's handling of a lost connection when the ECU fell silent.
    // Once per download; nothing when the link was not taken.
    void giveLinkBack(bool lost);

    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
    ConfigDownloadController* m_downloadController;
    ConfigSaver2* m_saver;
    wxString m_currentFileName;
    // Empty unless the user named the file.
    wxString m_targetFileName;
    bool m_communicationConnected = false;
    // The download stopped the link and nobody has started it again yet.
    bool m_linkTaken = false;
    // The running download's link goes on to the operation waiting for it.
    bool m_keepLink = false;
};
