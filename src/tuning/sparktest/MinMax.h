#pragma once

#include <cstdint>

// The spread of one quantity over one chart column; count 0 means no value yet.
struct MinMax
{
    uint16_t min = 0;
    uint16_t max = 0;
    uint16_t count = 0;

    void add(uint16_t value)
    {
        if (count == 0)
            min = max = value;
        else
        {
            if (value < min)
                min = value;
            if (value > max)
                max = value;
        }
        ++count;
    }
};
