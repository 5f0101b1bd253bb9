#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>

class CommunicationController2;

// Reports an exchange driver's failure. A port that cannot be opened is reported at once
// and left alone; after any other failure the port is closed and PORT_CLOSED follows the
// close. A one-shot watchdog, started just before the close, reports REMOVE_USB first when
// the close hangs for more than a second (a USB serial adapter pulled out).
class CommunicationControllerErrorHandler : public wxEvtHandler
{
public:
    explicit CommunicationControllerErrorHandler(CommunicationController2* driver);
    ~CommunicationControllerErrorHandler() override;

    // On the thread that ends the exchange; reaches the GUI thread only by posted events.
    void handleError();

    void OnStartWatchdog(wxCommandEvent& event);
    void OnPortClosed(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    static constexpr int kWatchdogId = 5104;
    static constexpr int kWatchdogMs = 1000;

private:
    void post(int code, unsigned port);

    CommunicationController2* m_driver;
    wxTimer m_watchdog;
    // Written by the worker thread, read by the watchdog on the GUI thread.
    std::atomic<bool> m_portClosed;
    // The port whose close the watchdog watches.
    unsigned m_watchdogPort = 0;
};
