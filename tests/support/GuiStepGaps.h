#pragma once

#include <wx/timer.h>

#include <algorithm>
#include <chrono>

// A step on the GUI thread every few milliseconds; the longest time between two of them is
// how long the window did not answer. A step held up by the thread counts when it comes.
class GuiStepGaps : public wxTimer
{
public:
    void begin(int everyMs = 4)
    {
        m_longestMs = 0.0;
        m_last = Clock::now();
        Start(everyMs);
    }
    double longestMs()
    {
        Notify();
        return m_longestMs;
    }
    void Notify() override
    {
        const Clock::time_point now = Clock::now();
        m_longestMs = std::max(m_longestMs, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_last;
    double m_longestMs = 0.0;
};
