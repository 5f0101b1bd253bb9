#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>

class CommunicationControllerClient;
class QuorDeviceControllerBase;

// Runs a step that installs the next client on the device controller only once the exchange
// driver's worker has let go of the previous one. A client reports from inside the worker,
// before the driver is done with it: replacing it there would free it under the worker, and
// starting the driver while the worker still runs does nothing. GUI thread only.
class ExchangeHandOver : public wxEvtHandler
{
public:
    static constexpr int kPollMs = 5;

    // Not owned; may be null (the steps then run at once).
    explicit ExchangeHandOver(QuorDeviceControllerBase* controller);
    ~ExchangeHandOver() override;

    // Replaces a step still waiting.
    void whenIdle(const std::function<void()>& step);
    // Forgets a step still waiting.
    void cancel();
    bool isWaiting() const { return static_cast<bool>(m_step); }

    // A client the caller installed, when it is still the controller's: the driver stops, so
    // that nothing the client reports reaches its owner any more.
    void stopClient(CommunicationControllerClient* installed);
    // As stopClient, and the controller forgets it: for an owner that goes with its client.
    void releaseClient(CommunicationControllerClient* installed);

private:
    bool stillInstalled(CommunicationControllerClient* installed) const;
    bool driverBusy() const;
    void OnPoll(wxTimerEvent& event);

    QuorDeviceControllerBase* m_controller;
    wxTimer m_timer;
    std::function<void()> m_step;
};
