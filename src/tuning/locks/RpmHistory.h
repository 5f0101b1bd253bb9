#pragma once

#include <wx/stopwatch.h>

#include <functional>

// The last four engine-speed samples with the milliseconds they were taken at, for the rate
// of change the idle-speed controller damps with.
class RpmHistory
{
public:
    // Milliseconds on any steady base; tests hand in their own.
    using Clock = std::function<long()>;

    RpmHistory();

    void setClock(Clock clock) { m_clock = std::move(clock); }

    static int nextIndex(int index) { return index >= 3 ? 0 : index + 1; }
    static int prevIndex(int index) { return index <= 0 ? 3 : index - 1; }
    // The slot written.
    int push(int value);
    // Rpm per second between the newest sample and the one pushed two before it; 0 until
    // four samples are in and for two samples of the same millisecond.
    int rate() const;

    int count() const { return m_count; }

private:
    long now() const;

    int m_values[4] = {0, 0, 0, 0};
    long m_times[4] = {0, 0, 0, 0};
    int m_head = 0;
    int m_count = 0;
    wxStopWatch m_watch;
    Clock m_clock;
};
