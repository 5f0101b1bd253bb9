#pragma once

#include "foundation/common/SteadyClock.h"

#include <cstdint>

// A client's answer time-out in milliseconds. It runs on a monotonic clock, so setting the
// system time neither fires nor stalls a time-out. It takes no lock: one thread owns it.
class CommunicationTimer
{
public:
    CommunicationTimer() = default;
    virtual ~CommunicationTimer() = default;

    void start(unsigned ms);
    // A timer that was never started has a time-out of 0 and so is expired.
    bool isExpired() const;
    // Milliseconds since start.
    uint32_t elapsed() const;
    bool isRunning() const { return m_running; }
    // Before start: the clock the time-out runs on.
    void setClock(SteadyClock clock) { m_clock = std::move(clock); }

private:
    int64_t now() const;

    SteadyClock m_clock;

    int64_t m_startTime = -1;
    uint32_t m_timeout = 0;
    bool m_running = false;
};
