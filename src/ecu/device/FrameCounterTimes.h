#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// The seconds of each real-time record, spread by the records' frame counter: the records of
// one counter value (a group) share one second evenly. Only the group sizes and a start time
// every kCheckpoint groups are kept, and each time is worked out again on asking, by the very
// sums that made it, so it is the same double: a big log costs about a byte a group, not 8
// bytes a record. Until the first whole group every time is 0; the records of the group
// still open get times at the last whole group's rate.
class FrameCounterTimes
{
public:
    void clear();
    void swap(FrameCounterTimes& other) noexcept;
    void shrinkToFit();

    void add(uint8_t counter);
    // The counter of the last record added; the one before the first record is its own.
    uint8_t lastCounter() const { return m_lastCounter; }
    size_t size() const { return m_count; }
    double at(size_t position) const;

private:
    static constexpr size_t kCheckpoint = 16;
    // The group's size when it is below this; larger ones are in m_largeSizes.
    static constexpr uint8_t kLargeSize = 255;

    struct Checkpoint
    {
        size_t position;
        double start;
    };

    void closeGroup(size_t size);
    size_t groupSize(size_t group) const;

    size_t m_count = 0;
    uint8_t m_lastCounter = 0;
    int m_state = 0;
    // Records in the group still open.
    size_t m_open = 0;
    // The records before the first whole group, at its rate.
    size_t m_leadLength = 0;
    double m_leadStep = 0.0;
    // The whole groups after them, their first positions and starts every kCheckpoint groups.
    std::vector<uint8_t> m_sizes;
    std::map<size_t, size_t> m_largeSizes;
    std::vector<Checkpoint> m_checkpoints;
    // The open group: its first position, the time it starts from, the last whole group's size.
    size_t m_openPosition = 0;
    double m_openStart = 0.0;
    size_t m_previousSize = 0;
};
