#pragma once

#include "foundation/common/DoubleHash.h"

#include <cstdint>
#include <memory>

// Counts of 16-bit values in equal bins over [lower, upper), with one bin below and one at or
// above the range. Bins are 16.16 fixed point, so a value counts a sixteenth and whole
// counts can be faded by a factor.
class ResultHistogram
{
public:
    ResultHistogram(uint16_t count, uint16_t lower, uint16_t upper);
    virtual ~ResultHistogram() = default;

    ResultHistogram(const ResultHistogram&) = delete;
    ResultHistogram& operator=(const ResultHistogram&) = delete;

    uint16_t binIndex(uint16_t value) const;
    void add(uint16_t value);
    // The sum of the whole counts of all bins, never below 1.
    uint32_t total();
    uint16_t binLowerEdge(uint16_t bin) const;
    // factor / 65536 of every bin; returns the new total.
    uint32_t scale(uint16_t factor);
    // Keys "0" to "count + 1", each bin's whole count in percent of the total.
    void toPercentMap(DoubleHash& values);

    uint16_t binCount() const { return m_count; }
    uint32_t bin(uint16_t index) const { return m_bins[index]; }
    uint32_t wholeCount(uint16_t index) const { return m_bins[index] >> 16; }
    uint32_t step() const { return m_step; }
    uint16_t lower() const { return m_lower; }
    uint16_t upper() const { return m_upper; }

private:
    uint16_t m_count;
    std::unique_ptr<uint32_t[]> m_bins;
    uint16_t m_lower;
    uint16_t m_upper;
    uint32_t m_step;
    uint32_t m_total = 1;
};
