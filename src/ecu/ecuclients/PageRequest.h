#pragma once

#include <cstdint>
#include <unordered_set>

// The run-time client's record of one outstanding page read; requesters never make one.
class PageRequest
{
public:
    // Set once the client starts reading the first of the pages and has announced it.
    bool announced = false;
    // Page numbers still to be read.
    std::unordered_set<int32_t> pages;
};
