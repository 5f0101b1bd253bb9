#pragma once

#include <chrono>
#include <fstream>

// The calling thread's time on a processor and its time ready to run while other programs had
// the processors, from the scheduler's figures; both nothing where the system keeps none. A
// test timing the GUI thread's answers on a busy machine leaves the second out.
struct ThreadSchedTimes
{
    std::chrono::nanoseconds running{0};
    std::chrono::nanoseconds waiting{0};

    static ThreadSchedTimes now()
    {
        std::ifstream stats("/proc/thread-self/schedstat");
        unsigned long long run = 0, wait = 0;
        if (!(stats >> run >> wait))
            return ThreadSchedTimes();
        return {std::chrono::nanoseconds(static_cast<long long>(run)),
                std::chrono::nanoseconds(static_cast<long long>(wait))};
    }
};
