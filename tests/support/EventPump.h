#pragma once

#include <wx/app.h>

#include <chrono>
#include <functional>
#include <thread>

// Runs the GUI thread's event loop in the tests of code that posts events and runs timers.
namespace EventPump
{
// Until the condition holds or the time is up; whether it held. The loop runs at least once
// however late: on a loaded machine the whole time can pass before the first look, and a
// window destroyed just before would then outlive what it points into.
inline bool until(const std::function<bool()>& condition, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition())
    {
        const bool late = std::chrono::steady_clock::now() > end;
        wxTheApp->Yield(true);
        if (late)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void forMs(int ms)
{
    until([] { return false; }, ms);
}
}
