#pragma once

#include "ecu/eculink/TimeoutListener.h"

#include <atomic>

// Counts the time-outs a client reports, from whichever thread it runs on.
struct TimeoutCounter : TimeoutListener
{
    void OnTimeout() override { ++timeouts; }
    std::atomic<int> timeouts{0};
};
