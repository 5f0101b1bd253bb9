#pragma once

#include "foundation/common/SteadyClock.h"

#include <atomic>
#include <chrono>

// A steady clock that stands still until the test moves it; any thread may read it.
class ManualClock
{
public:
    using Time = std::chrono::steady_clock::time_point;

    // An hour past the epoch, so that a class may look back from the start without going
    // below zero.
    ManualClock() : m_sinceEpochNs(std::chrono::nanoseconds(std::chrono::hours(1)).count()) {}

    Time now() const { return Time(std::chrono::nanoseconds(m_sinceEpochNs.load())); }
    void advance(std::chrono::nanoseconds step) { m_sinceEpochNs += step.count(); }
    void advanceMs(long long ms) { advance(std::chrono::milliseconds(ms)); }
    // To be handed to the class under test; it reads this object, which must outlive it.
    SteadyClock clock() const
    {
        return [this] { return now(); };
    }

private:
    std::atomic<long long> m_sinceEpochNs;
};
