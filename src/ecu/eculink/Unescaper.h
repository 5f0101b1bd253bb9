#pragma once

#include <cstdint>

// Removes the escapes from a byte stream whose reader splits it at the end bytes itself:
// end bytes pass through, a bad escape pair yields nothing and is counted.
class Unescaper
{
public:
    Unescaper() = default;

    // True when out holds a data byte.
    bool parse(uint8_t byte, uint8_t& out);
    void reset();

    int m_state = 0;
    int m_escapedCount = 0;
    int m_errorCount = 0;
};
