#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// The calling thread's time on a processor and its time ready to run while other programs had
// the processors, from the scheduler's figures; both nothing where the system keeps none. A
// test timing the GUI thread's answers on a busy machine leaves the second out.
struct ThreadSchedTimes
{
    std::chrono::nanoseconds running{0};
    std::chrono::nanoseconds waiting{0};

    static ThreadSchedTimes now() { return of("/proc/thread-self/schedstat"); }

    // The same figures of any thread or process (/proc/PID/schedstat), read without allocating:
    // the X reply waits read them where the heap may be busy.
    static ThreadSchedTimes of(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return ThreadSchedTimes();
        char text[128];
        const ssize_t length = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (length <= 0)
            return ThreadSchedTimes();
        text[length] = '\0';
        char* end = nullptr;
        const long long run = std::strtoll(text, &end, 10);
        if (end == text)
            return ThreadSchedTimes();
        const long long wait = std::strtoll(end, nullptr, 10);
        return {std::chrono::nanoseconds(run), std::chrono::nanoseconds(wait)};
    }
};
