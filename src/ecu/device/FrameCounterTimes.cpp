#include "ecu/device/FrameCounterTimes.h"

#include <algorithm>
#include <utility>

void FrameCounterTimes::clear()
{
    FrameCounterTimes().swap(*this);
}

void FrameCounterTimes::swap(FrameCounterTimes& other) noexcept
{
    using std::swap;
    swap(m_count, other.m_count);
    swap(m_lastCounter, other.m_lastCounter);
    swap(m_state, other.m_state);
    swap(m_open, other.m_open);
    swap(m_leadLength, other.m_leadLength);
    swap(m_leadStep, other.m_leadStep);
    m_sizes.swap(other.m_sizes);
    m_largeSizes.swap(other.m_largeSizes);
    m_checkpoints.swap(other.m_checkpoints);
    swap(m_openPosition, other.m_openPosition);
    swap(m_openStart, other.m_openStart);
    swap(m_previousSize, other.m_previousSize);
}

void FrameCounterTimes::shrinkToFit()
{
    m_sizes.shrink_to_fit();
    m_checkpoints.shrink_to_fit();
}

size_t FrameCounterTimes::groupSize(size_t group) const
{
    const uint8_t size = m_sizes[group];
    return size == kLargeSize ? m_largeSizes.at(group) : size;
}

void FrameCounterTimes::closeGroup(size_t size)
{
    const size_t group = m_sizes.size();
    if (group % kCheckpoint == 0)
        m_checkpoints.push_back(Checkpoint{m_openPosition, m_openStart});
    if (size >= kLargeSize)
        m_largeSizes[group] = size;
    m_sizes.push_back(static_cast<uint8_t>(std::min<size_t>(size, kLargeSize)));
    const double step = 1.0 / static_cast<double>(size);
    m_openStart = m_openStart + static_cast<double>(size) * step;
    m_openPosition += size;
    m_previousSize = size;
}

void FrameCounterTimes::add(uint8_t counter)
{
    if (m_count == 0)
        m_lastCounter = counter;
    if (counter == m_lastCounter)
    {
        if (m_state != 0)
            ++m_open;
    }
    else if (m_state == 0)
    {
        m_open = 1;
        m_state = 1;
    }
    else
    {
        if (m_state == 1)
        {
            // The first whole group gives the rate of the records before it.
            m_leadLength = m_count - m_open;
            m_leadStep = 1.0 / static_cast<double>(m_open);
            m_openPosition = m_leadLength;
            m_openStart = static_cast<double>(m_leadLength - 1) * m_leadStep;
        }
        closeGroup(m_open);
        m_open = 1;
        m_state = 2;
    }
    ++m_count;
    m_lastCounter = counter;
}

double FrameCounterTimes::at(size_t position) const
{
    if (position >= m_count || m_state < 2)
        return 0.0;
    if (position < m_leadLength)
        return static_cast<double>(position) * m_leadStep;
    if (position >= m_openPosition)
        return m_openStart + static_cast<double>(position - m_openPosition + 1) / static_cast<double>(m_previousSize);
    const auto after = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), position,
                                        [](size_t at, const Checkpoint& checkpoint) { return at < checkpoint.position; });
    const Checkpoint& checkpoint = *(after - 1);
    size_t group = static_cast<size_t>(after - 1 - m_checkpoints.begin()) * kCheckpoint;
    size_t first = checkpoint.position;
    double start = checkpoint.start;
    for (;; ++group)
    {
        const size_t size = groupSize(group);
        const double step = 1.0 / static_cast<double>(size);
        if (position < first + size)
            return start + static_cast<double>(position - first + 1) * step;
        start = start + static_cast<double>(size) * step;
        first += size;
    }
}
