#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The record indexes of one kind of a log, in arrival order, so ascending. Kept in groups of
// kGroup: a group whose indexes step evenly (every record of the kind, or every second one
// beside time marks) costs its first index and its step; any other group its offsets from
// its first index, two bytes each, or four where they do not fit. A big log's list of its
// real-time records costs well under a byte a record instead of four. No lock: one thread
// at a time, as a vector.
class RecordIndexList
{
public:
    void push_back(int index);
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int operator[](size_t position) const;
    // The first position from `from` on whose index is not below `index` (size() if none).
    size_t lowerBound(size_t from, int index) const;
    // The first position whose index is above `index` (size() if none).
    size_t upperBound(int index) const;
    void clear();
    void swap(RecordIndexList& other) noexcept;
    // Gives back the room that growing left unused.
    void shrinkToFit();
    size_t heldBytes() const;

private:
    static constexpr size_t kGroup = 64;
    enum Form : uint8_t
    {
        EVEN,
        NARROW,
        WIDE
    };
    struct Group
    {
        int32_t first;
        // EVEN: the step; NARROW, WIDE: where the group's offsets begin.
        uint32_t stepOrAt;
        Form form;
    };
    void closeGroup();

    std::vector<Group> m_groups;
    std::vector<uint16_t> m_narrow;
    std::vector<int32_t> m_wide;
    // The group being filled.
    std::array<int32_t, kGroup> m_open{};
    size_t m_size = 0;
};
