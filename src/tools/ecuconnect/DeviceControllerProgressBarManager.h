#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class CommunicationEvent;
class QuorDeviceControllerEvent;
class bcProgressDialog;
class wxWindow;

// The one progress window that follows the device controller while it searches, checks the
// password, fetches the identity and synchronises the pages. Reacts to each event the
// dispatcher hands it by opening, relabelling or closing the window; at most one is open.
class DeviceControllerProgressBarManager : public wxEvtHandler
{
public:
    static constexpr const char* kTitle = "QuorTune init";

    explicit DeviceControllerProgressBarManager(wxWindow* mainFrame);
    // An open window is left to its parent.
    ~DeviceControllerProgressBarManager() override;

    DeviceControllerProgressBarManager(const DeviceControllerProgressBarManager&) = delete;
    DeviceControllerProgressBarManager& operator=(const DeviceControllerProgressBarManager&) = delete;

    void onDeviceControllerEvent(QuorDeviceControllerEvent& event);
    void onCommunicationEvent(CommunicationEvent& event);

    // Held: the other windows are disabled while it shows (the search phase is not held).
    void openProgressDialog(const wxString& title, const wxString& text, bool hold = true);
    void closeProgressDialog();

    // Device events handled so far.
    int getDeviceEventCount() const { return m_deviceEvents; }
    // Null while no window is open.
    bcProgressDialog* getProgressDialog() const { return m_dialog; }
    // True while a pulse lets pending events run: the main window must not be deleted then.
    bool isPulsing() const { return m_pulseDepth > 0; }
    wxWindow* getMainFrame() const { return m_mainFrame; }

private:
    // Pulses the window with the text, when one is open at that moment.
    void relabel(const wxString& text);
    // A pulse lets events run, and one of them may close the window being pulsed: it is then
    // only hidden, and destroyed once the outermost pulse has returned.
    void pulse(bcProgressDialog* dialog, const wxString& text);
    // The main window is going: no window opens over it and none is pulsed, since the
    // events a pulse lets run could delete it, and this manager with it.
    bool mainFrameGoing() const;
    void openOrRelabel(const wxString& text, bool hold = true);

    wxWindow* m_mainFrame;
    bcProgressDialog* m_dialog = nullptr;
    int m_pulseDepth = 0;
    int m_deviceEvents = 0;
    // A firmware without a description answers: the detection that goes on meanwhile shows no
    // window over the main one, which the user needs to get the description.
    bool m_awaitingDescribedFirmware = false;
    std::vector<bcProgressDialog*> m_closed;
};
