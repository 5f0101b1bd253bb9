#pragma once

#include <wx/event.h>
#include <wx/string.h>

class QuorDeviceControllerBase;
class SDCardController;
class SDCardEvent;
class wxProgressDialog;
class wxWindow;

// The main window's "SD Card log" commands: starts, stops and erases the ECU's SD-card
// logging through the SD-card controller, shows the waiting in a progress window and the
// outcome in message boxes, and gives the ECU link back to the device controller after each
// command. Before logging starts it compares the card's firmware version with the ECU's.
class SDCardDirector : public wxEvtHandler
{
public:
    enum Pending
    {
        PENDING_START = 0,
        PENDING_STOP_OR_ERASE = 2
    };

    // Neither is owned; the device controller may be missing (the commands then do nothing).
    SDCardDirector(wxWindow* mainFrame, QuorDeviceControllerBase* device);
    ~SDCardDirector() override;

    void startLog();
    void stopLog();
    void eraseCard();
    // Asks the user before an erase, which loses every log on the card; true on Yes.
    bool confirmErase();

    // True when logging may start over a card written by the firmware of that version.
    bool checkFirmwareVersion(const wxString& cardVersion, int cardPackedVersion);

    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceControllerBase* getDevice() const { return m_device; }
    SDCardController* getController() const { return m_controller; }
    int getPending() const { return m_pending; }
    // Null while no command waits.
    wxProgressDialog* getProgressDialog() const { return m_progress; }

private:
    void onSDCardEvent(SDCardEvent& event);
    void showProgress(int value, const wxString& message);
    void hideProgress();
    // A command's last answer: the progress goes, the box tells the outcome (and, for a
    // failure, what the user can do), detection resumes.
    void endCommand(const wxString& message, const wxString& caption, long style, const wxString& advice = wxString());
    void stopDevice();
    void restart();

    QuorDeviceControllerBase* m_device;
    SDCardController* m_controller;
    wxWindow* m_mainFrame;
    wxProgressDialog* m_progress = nullptr;
    int m_pending = PENDING_STOP_OR_ERASE;
};
