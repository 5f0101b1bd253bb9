#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/string.h>

#include <cstddef>

// Stretches of log records, such as the hits of a log search, in the order they were added;
// the list neither sorts nor merges. It owns copies of the ranges it is given.
class RangeList
{
public:
    // A pair of record indices; (-1, -1) stands for no range.
    struct Range
    {
        Range() = default;
        Range(int b, int e) : begin(b), end(e) {}

        void set(int b, int e)
        {
            begin = b;
            end = e;
        }
        bool isValid() const { return begin >= 0 && end > begin; }
        bool operator==(const Range& other) const { return begin == other.begin && end == other.end; }
        int length() const { return end - begin; }
        // Both ends count; an invalid range is asked all the same.
        bool contains(int index) const { return begin <= index && index <= end; }
        wxString toString() const { return wxString::Format("begin=%i, end=%i", begin, end); }

        int begin = -1;
        int end = -1;
    };

    void Add(const Range& range, size_t count = 1) { m_ranges.Add(range, count); }
    void Insert(const Range& range, size_t position, size_t count = 1) { m_ranges.Insert(range, position, count); }
    // A position at or past the end changes nothing.
    void RemoveAt(size_t position, size_t count = 1) { m_ranges.RemoveAt(position, count); }
    void Empty() { m_ranges.Empty(); }

    size_t GetCount() const { return m_ranges.GetCount(); }
    bool IsEmpty() const { return m_ranges.IsEmpty(); }
    Range& Item(size_t index) const { return m_ranges.Item(index); }
    Range& operator[](size_t index) const { return m_ranges[index]; }

private:
    QuorObjArray<Range> m_ranges;
};

extern const RangeList::Range RANGE_NONE;
