#include "application/mainwindow/LiveFrameWatch.h"

#include <algorithm>
#include <utility>

LiveFrameWatch::LiveFrameWatch(Hooks hooks, SteadyClock clock)
    : m_hooks(std::move(hooks)), m_clock(std::move(clock)), m_timer(this), m_lastChange(readClock(m_clock))
{
    Bind(wxEVT_TIMER, &LiveFrameWatch::OnTimer, this, m_timer.GetId());
}

LiveFrameWatch::~LiveFrameWatch()
{
    m_timer.Stop();
}

void LiveFrameWatch::start()
{
    m_lastChange = readClock(m_clock);
    m_timer.StartOnce(kPollMs);
}

void LiveFrameWatch::stop()
{
    m_timer.Stop();
}

void LiveFrameWatch::check()
{
    const auto now = readClock(m_clock);
    const unsigned count = m_hooks.frames ? m_hooks.frames() : 0;
    const bool expecting = m_hooks.expecting && m_hooks.expecting();
    const bool wasExpecting = m_expecting;
    m_expecting = expecting;
    if (count != m_lastCount || !expecting)
    {
        // The quiet time counts from the last frame, or from when frames became expected.
        const bool fromFrame = count != m_lastCount && expecting && wasExpecting && m_hooks.lastFrameAt;
        m_lastChange = fromFrame ? std::clamp(m_hooks.lastFrameAt(), m_lastChange, now) : now;
        m_lastCount = count;
        m_reported = false;
        return;
    }
    if (m_reported)
    {
        if (m_hooks.stillStopped)
            m_hooks.stillStopped();
        return;
    }
    if (now - m_lastChange < std::chrono::milliseconds(kQuietMs))
        return;
    m_reported = true;
    if (m_hooks.stopped)
        m_hooks.stopped();
}

int LiveFrameWatch::msToNextLook() const
{
    // Without the frame's time a look that sees a change knows only that the frame came since
    // the last look: looks stay kPollMs apart. A stop told keeps its looks as they were.
    if (!m_hooks.lastFrameAt || !m_expecting || m_reported)
        return kPollMs;
    const auto left = m_lastChange + std::chrono::milliseconds(kQuietMs) - readClock(m_clock);
    const long long ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::clamp<long long>(ms, 1, kQuietMs));
}

void LiveFrameWatch::OnTimer(wxTimerEvent&)
{
    check();
    m_timer.StartOnce(msToNextLook());
}
