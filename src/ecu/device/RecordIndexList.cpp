/*
 * Packs an ascending list of integers by closing every 64 entries into a compressed group, while
 * the newest ones wait uncompressed in m_open. push_back fills m_open and closeGroup picks the
 * first form that fits; operator[] undoes that form, and both binary searches read through it.
 * Between calls m_groups.size() equals m_size / 64, which is how a reader tells closed groups from
 * the open one.
 */
#include "ecu/device/RecordIndexList.h"

#include <algorithm>
#include <limits>
#include <utility>

void RecordIndexList::push_back(int index)
{
    m_open[m_size % kGroup] = index;
    ++m_size;
    if (m_size % kGroup == 0)
        closeGroup();
}

void RecordIndexList::closeGroup()
{
    const int32_t first = m_open[0];
    // In int64: a step or an offset of the far ends of the int range would overflow.
    const int64_t step = static_cast<int64_t>(m_open[1]) - first;
    // Equal indexes pass as step 0, while a negative step rules this form out.
    bool even = step >= 0 && step <= std::numeric_limits<int32_t>::max();
    bool narrow = true;
    for (size_t i = 1; i < kGroup && (even || narrow); ++i)
    {
        const int64_t offset = static_cast<int64_t>(m_open[i]) - first;
        even = even && offset == step * static_cast<int64_t>(i);
        narrow = narrow && offset >= 0 && offset <= std::numeric_limits<uint16_t>::max();
    }
    if (even)
    {
        m_groups.push_back(Group{first, static_cast<uint32_t>(step), EVEN});
        return;
    }
    if (narrow)
    {
        m_groups.push_back(Group{first, static_cast<uint32_t>(m_narrow.size()), NARROW});
        // The offsets were checked to lie in 0 to 65535, so neither the subtraction nor the cast
        // loses anything.
        for (int32_t index : m_open)
            m_narrow.push_back(static_cast<uint16_t>(index - first));
        return;
    }
    m_groups.push_back(Group{first, static_cast<uint32_t>(m_wide.size()), WIDE});
    // These are the indexes themselves, not offsets, so reading them back adds no first index.
    m_wide.insert(m_wide.end(), m_open.begin(), m_open.end());
}

int RecordIndexList::operator[](size_t position) const
{
    // Position 70 gives group 1, place 6; with 100 entries only group 0 is closed, so the value
    // comes from m_open. The position must be below size(), as it is not checked here.
    const size_t group = position / kGroup;
    const size_t place = position % kGroup;
    if (group == m_groups.size())
        return m_open[place];
    const Group& g = m_groups[group];
    switch (g.form)
    {
    case EVEN:
        return static_cast<int>(g.first + static_cast<int64_t>(g.stepOrAt) * static_cast<int64_t>(place));
    case NARROW:
        return g.first + m_narrow[g.stepOrAt + place];
    default:
        return m_wide[g.stepOrAt + place];
    }
}

size_t RecordIndexList::lowerBound(size_t from, int index) const
{
    // A start beyond the end is cut to m_size, so the loop does not run and size() comes back.
    size_t low = std::min(from, m_size);
    size_t high = m_size;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if ((*this)[middle] < index)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

size_t RecordIndexList::upperBound(int index) const
{
    // Equal entries are stepped over: in 3, 5, 5, 8 the search for 5 ends at position 3, where
    // lowerBound from 0 gives 1.
    size_t low = 0;
    size_t high = m_size;
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if ((*this)[middle] <= index)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void RecordIndexList::clear()
{
    // Given back, not only emptied: a closed log keeps no memory.
    std::vector<Group>().swap(m_groups);
    std::vector<uint16_t>().swap(m_narrow);
    std::vector<int32_t>().swap(m_wide);
    // m_open keeps its old values, but with m_size at 0 each place is written again before it is
    // read.
    m_size = 0;
}

void RecordIndexList::swap(RecordIndexList& other) noexcept
{
    m_groups.swap(other.m_groups);
    m_narrow.swap(other.m_narrow);
    m_wide.swap(other.m_wide);
    std::swap(m_open, other.m_open);
    std::swap(m_size, other.m_size);
}

void RecordIndexList::shrinkToFit()
{
    m_groups.shrink_to_fit();
    m_narrow.shrink_to_fit();
    m_wide.shrink_to_fit();
}

size_t RecordIndexList::heldBytes() const
{
    return sizeof(*this) + m_groups.capacity() * sizeof(Group) + m_narrow.capacity() * sizeof(uint16_t) +
           m_wide.capacity() * sizeof(int32_t);
}
