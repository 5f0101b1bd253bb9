#pragma once

#include <mutex>
#include <string>
#include <vector>

// What a persona heard, in order: written by the simulator's thread, read by the test.
struct HeardCommands
{
    std::vector<std::string> commands() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return heard;
    }

    mutable std::mutex mutex;
    std::vector<std::string> heard;
};
