/*
 * Polls a frame counter on a timer and reports when expected frames stay away. A changed count, or
 * no frames being expected, starts the quiet time afresh. Once it has run out, stopped is called
 * one time and stillStopped at each later poll until the count moves.
 */
#include "mainwindow/LiveFrameWatch.h"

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
    // Taken anew, since the time before the start would otherwise count as quiet.
    m_lastChange = readClock(m_clock);
    m_timer.Start(kPollMs);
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
    if (count != m_lastCount || !expecting)
    {
        // The quiet time counts from the last frame, or from when frames became expected.
        m_lastCount = count;
        m_lastChange = now;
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

void LiveFrameWatch::OnTimer(wxTimerEvent&)
{
    check();
}
