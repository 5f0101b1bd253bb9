#pragma once

#include <chrono>

// Milliseconds gone since the moment, on the steady clock the tests time with.
inline long long msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
