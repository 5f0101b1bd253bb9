#pragma once

#include <chrono>
#include <functional>

// Where a class that waits reads the time: an empty one reads the steady clock. Tests hand in
// a clock they move themselves, so a loaded machine neither skips nor breaks a timing test.
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

inline std::chrono::steady_clock::time_point readClock(const SteadyClock& clock)
{
    return clock ? clock() : std::chrono::steady_clock::now();
}
