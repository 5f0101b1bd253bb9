/*
 * Sorts values into bins by fixed-point division and reports them as whole counts or percentages.
 * Bin 0 takes what lies below the range and bin m_count + 1 what lies above it.
 */
#include "ecudata/realtime/ResultHistogram.h"

ResultHistogram::ResultHistogram(uint16_t count, uint16_t lower, uint16_t upper)
    : m_count(count), m_bins(new uint32_t[count + 2u]()), m_lower(lower), m_upper(upper),
      m_step(count == 0 || upper <= lower ? 0 : uint32_t((uint64_t(upper - lower) << 16) / count))
{
}

uint16_t ResultHistogram::binIndex(uint16_t value) const
{
    if (value < m_lower)
        return 0;
    // An empty range has no width to divide by: everything from its lower end is above it.
    if (m_step == 0)
        return uint16_t(m_count + 1);
    // With 10 bins over 0 to 100 the step is 655360: value 25 gives 1638400 / 655360 = 2, hence
    // bin 3, whose lower edge is 20.
    const uint16_t q = static_cast<uint16_t>((uint64_t(value - m_lower) << 16) / m_step);
    const uint32_t index = uint32_t(q) + 1;
    return static_cast<uint16_t>(index > uint32_t(m_count) + 1 ? m_count + 1 : index);
}

void ResultHistogram::add(uint16_t value)
{
    // Sixteen values make 65536, one whole count; fifteen still count as 0.
    m_bins[binIndex(value)] += 4096;
}

uint32_t ResultHistogram::total()
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < uint32_t(m_count) + 2; ++i)
        sum += m_bins[i] >> 16;
    m_total = sum == 0 ? 1 : sum;
    return m_total;
}

uint16_t ResultHistogram::binLowerEdge(uint16_t bin) const
{
    if (bin == 0)
        return 0;
    if (bin > m_count)
        return 65535;
    return static_cast<uint16_t>(m_lower + ((uint64_t(bin - 1) * m_step) >> 16));
}

uint32_t ResultHistogram::scale(uint16_t factor)
{
    for (uint32_t i = 0; i < uint32_t(m_count) + 2; ++i)
        m_bins[i] = static_cast<uint32_t>((uint64_t(m_bins[i]) * factor) >> 16);
    return total();
}

void ResultHistogram::toPercentMap(DoubleHash& values)
{
    // Refreshes the divisor, which is at least 1, so an empty histogram gives 0 percent
    // everywhere.
    total();
    for (int j = 0; j <= m_count + 1; ++j)
        values[wxString::Format("%i", j)] = double((m_bins[j] >> 16) * 100) / m_total;
}
