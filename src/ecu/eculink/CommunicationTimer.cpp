/*
 * Takes a time-out as the difference between two clock readings: after start(500) the timer
 * expires once 500 ms have passed, and isRunning stays true even then.
 */
#include "ecu/eculink/CommunicationTimer.h"

#include <chrono>

int64_t CommunicationTimer::now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(readClock(m_clock).time_since_epoch()).count();
}

void CommunicationTimer::start(unsigned ms)
{
    m_startTime = now();
    m_timeout = ms;
    m_running = true;
}

bool CommunicationTimer::isExpired() const
{
    return elapsed() >= m_timeout;
}

uint32_t CommunicationTimer::elapsed() const
{
    return static_cast<uint32_t>(now() - m_startTime);
}
