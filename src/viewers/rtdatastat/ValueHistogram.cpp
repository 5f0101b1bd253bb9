/*
 * Spreads values over equal bins by one multiplication with a factor worked out at construction,
 * and keeps the counts in a heap array that each object owns alone. A default-built histogram has
 * no array, so counting and summing test for that first, and copying carries the missing array
 * over as null.
 */
#include "viewers/rtdatastat/ValueHistogram.h"

#include <algorithm>
#include <cmath>

ValueHistogram::ValueHistogram(const double& min, const double& max, const unsigned& binCount)
    : m_min(min), m_max(max), m_scale(static_cast<double>(binCount) / (max - min)), m_binCount(binCount),
      m_counters(new uint32_t[binCount]())
{
}

ValueHistogram::ValueHistogram(const ValueHistogram& other)
    : m_min(other.m_min), m_max(other.m_max), m_scale(other.m_scale), m_binCount(other.m_binCount)
{
    if (other.m_counters != nullptr)
    {
        m_counters = new uint32_t[m_binCount];
        std::copy(other.m_counters, other.m_counters + m_binCount, m_counters);
    }
}

ValueHistogram& ValueHistogram::operator=(const ValueHistogram& other)
{
    if (this == &other)
        return *this;
    m_min = other.m_min;
    m_max = other.m_max;
    m_scale = other.m_scale;
    // The array is replaced only when the bin count differs or just one side has one; otherwise
    // the counts are copied into the existing array, and pointers from bins() stay valid.
    if (m_binCount != other.m_binCount || (m_counters == nullptr) != (other.m_counters == nullptr))
    {
        delete[] m_counters;
        m_counters = other.m_counters != nullptr ? new uint32_t[other.m_binCount] : nullptr;
        m_binCount = other.m_binCount;
    }
    if (m_counters != nullptr)
        std::copy(other.m_counters, other.m_counters + m_binCount, m_counters);
    return *this;
}

ValueHistogram::~ValueHistogram()
{
    delete[] m_counters;
}

void ValueHistogram::add(double value)
{
    if (m_binCount == 0 || m_counters == nullptr)
        return;
    // With 5 bins over 0 to 10 the factor is 0.5: 7 gives 3.5 and lands in bin 3, while 10 gives 5
    // and is dropped.
    const double index = std::trunc((value - m_min) * m_scale);
    // Written so that a NaN index fails the test.
    if (index >= 0 && index < static_cast<double>(m_binCount))
        ++m_counters[static_cast<uint32_t>(index)];
}

int32_t ValueHistogram::total() const
{
    if (m_binCount == 0 || m_counters == nullptr)
        return 0;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_binCount; ++i)
        sum += m_counters[i];
    return static_cast<int32_t>(sum);
}

void ValueHistogram::getRange(double* min, double* max, double* binCount) const
{
    *min = m_min;
    *max = m_max;
    if (binCount != nullptr)
        *binCount = static_cast<double>(m_binCount);
}
