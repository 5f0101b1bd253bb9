#pragma once

#include <cstdint>

// Counts of values in equal bins over [min, max); copies are deep.
class ValueHistogram
{
public:
    ValueHistogram() = default;
    // The caller gives max above min.
    ValueHistogram(const double& min, const double& max, const unsigned& binCount);
    ValueHistogram(const ValueHistogram& other);
    ValueHistogram& operator=(const ValueHistogram& other);
    ~ValueHistogram();

    // Truncation toward zero takes a value less than one bin below min into the first bin;
    // from max up, and a value that is not a number, nothing is counted.
    void add(double value);
    int32_t total() const;
    uint32_t* bins() { return m_counters; }
    const uint32_t* bins() const { return m_counters; }
    void getRange(double* min, double* max, double* binCount) const;

    double m_min = 0;
    double m_max = 0;
    double m_scale = 0;
    uint32_t m_binCount = 0;

private:
    uint32_t* m_counters = nullptr;
};
