#pragma once

#include <cstdint>

// The program's one pseudo-random sequence of 15-bit numbers (0 to 32767), the same on every
// platform, so that a seeded run repeats itself: the C library's rand differs in range and
// sequence between systems. Safe to draw from several threads; they share the sequence.
class PseudoRandom
{
public:
    static constexpr int MAX_VALUE = 32767;

    PseudoRandom() = delete;

    // A run that never seeds starts as if seeded with 1.
    static void seed(uint32_t value);
    // The next number of the sequence, 0 to MAX_VALUE.
    static int next();
    // The first number of the sequence seeded with the value, leaving the shared sequence
    // where it is.
    static int firstAfterSeed(uint32_t value);
};
