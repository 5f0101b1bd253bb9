#include "foundation/common/PseudoRandom.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_pseudoRandomState{1};

// The classic linear congruential step whose upper bits give the 15-bit number.
uint32_t pseudoRandomStep(uint32_t state)
{
    return state * 214013u + 2531011u;
}
} // namespace

void PseudoRandom::seed(uint32_t value)
{
    s_pseudoRandomState.store(value);
}

int PseudoRandom::firstAfterSeed(uint32_t value)
{
    return static_cast<int>((pseudoRandomStep(value) >> 16) & 0x7FFFu);
}

int PseudoRandom::next()
{
    uint32_t state = s_pseudoRandomState.load();
    uint32_t following = pseudoRandomStep(state);
    // Two threads drawing at once each get their own step of the sequence.
    while (!s_pseudoRandomState.compare_exchange_weak(state, following))
        following = pseudoRandomStep(state);
    return static_cast<int>((following >> 16) & 0x7FFFu);
}
