#pragma once

#include "foundation/common/SteadyClock.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

// Tells when live frames stop arriving while they are expected: the ECU's link can go quiet
// with nothing reporting it (a window that took the link over, a peer that died under it), and
// what the window shows must not go on looking live. Reports once per stop; frames arriving
// again arm it anew. GUI thread.
class LiveFrameWatch : public wxEvtHandler
{
public:
    static constexpr int kQuietMs = 700;
    static constexpr int kPollMs = 100;

    struct Hooks
    {
        // Whether live frames should be arriving now.
        std::function<bool()> expecting;
        // Frames counted so far; only its changes matter.
        std::function<unsigned()> frames;
        // Frames stopped for kQuietMs while expected.
        std::function<void()> stopped;
        // Every later poll while they stay stopped and expected.
        std::function<void()> stillStopped;
        // When the newest frame came, on the watch's clock; may be empty. With it the quiet
        // time counts from that frame, and while frames come the watch looks again only when
        // a stop could be due instead of every kPollMs.
        std::function<std::chrono::steady_clock::time_point()> lastFrameAt;
    };

    explicit LiveFrameWatch(Hooks hooks, SteadyClock clock = SteadyClock());
    ~LiveFrameWatch() override;

    void start();
    void stop();
    // One look at the counter; the timer calls it every kPollMs, or with lastFrameAt when a
    // stop could be due.
    void check();
    bool hasReported() const { return m_reported; }
    // How long after the last look the timer looks again.
    int msToNextLook() const;

private:
    void OnTimer(wxTimerEvent& event);

    Hooks m_hooks;
    SteadyClock m_clock;
    wxTimer m_timer;
    unsigned m_lastCount = 0;
    std::chrono::steady_clock::time_point m_lastChange;
    bool m_reported = false;
    bool m_expecting = false;
};
