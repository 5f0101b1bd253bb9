#include "ecu/device/FrameCounterTimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Every time written out in full and rewritten as each group closes: what the kept sizes
// must give back bit for bit.
class WrittenOutTimes
{
public:
    void add(uint8_t counter)
    {
        const size_t n = times.size();
        if (n == 0)
            last = counter;
        if (counter == last)
        {
            times.push_back(state == 2 ? times[n - open - 1] + static_cast<double>(open + 1) / previous : 0.0);
            open += state != 0 ? 1 : 0;
        }
        else if (state == 0)
        {
            times.push_back(0.0);
            open = 1;
            state = 1;
        }
        else
        {
            const double step = 1.0 / static_cast<double>(open);
            if (state == 1)
                for (size_t i = 0; i < n - open; ++i)
                    times[i] = static_cast<double>(i) * step;
            const double start = times[n - open - 1];
            for (size_t j = 1; j <= open; ++j)
                times[n - open + j - 1] = start + static_cast<double>(j) * step;
            times.push_back(times[n - 1] + step);
            previous = static_cast<uint32_t>(open);
            open = 1;
            state = 2;
        }
        last = counter;
    }

    std::vector<double> times;

private:
    uint8_t last = 0;
    size_t open = 0;
    uint32_t previous = 0;
    int state = 0;
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expectSame(const FrameCounterTimes& kept, const WrittenOutTimes& written, size_t step)
{
    ASSERT_EQ(kept.size(), written.times.size());
    for (size_t i = 0; i < written.times.size(); ++i)
        ASSERT_TRUE(sameBits(kept.at(i), written.times[i]))
            << "position " << i << " after " << step << ": " << kept.at(i) << " against " << written.times[i];
}
}

// Counter runs of every kind: one record a value, the usual few, odd sizes whose sums round,
// groups too large for a byte, a log that starts with a long first value. After each record
// of a short log, and at the end of a long one, every time is the one written out in full.
TEST(FrameCounterTimesTest, TimesAreTheWrittenOutOnesBitForBit)
{
    const struct
    {
        const char* name;
        std::vector<size_t> groups;
    } cases[] = {
        {"no counter change", {40}},
        {"one change", {5, 3}},
        {"a record a value", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"three pages a frame", std::vector<size_t>(80, 3)},
        {"odd sizes", {7, 3, 11, 13, 7, 6, 9, 17, 3, 3, 19, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2}},
        {"large groups", {2, 300, 255, 254, 256, 1, 700, 4}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        FrameCounterTimes kept;
        WrittenOutTimes written;
        uint8_t counter = 9;
        size_t step = 0;
        for (size_t group : test.groups)
        {
            for (size_t i = 0; i < group; ++i, ++step)
            {
                kept.add(counter);
                written.add(counter);
                expectSame(kept, written, step);
            }
            ++counter;
        }
    }

    std::mt19937 random(7);
    FrameCounterTimes kept;
    WrittenOutTimes written;
    uint8_t counter = 0;
    for (size_t step = 0; step < 300000; ++step)
    {
        // Mostly three or four records a value; the counter wraps.
        if (random() % 7 < 2)
            ++counter;
        kept.add(counter);
        written.add(counter);
    }
    expectSame(kept, written, 300000);
}

// Emptied, it starts afresh; swapped, each takes the other's times.
TEST(FrameCounterTimesTest, ClearAndSwap)
{
    FrameCounterTimes a;
    FrameCounterTimes b;
    for (uint8_t counter : {1, 1, 2, 2, 3, 3, 4})
        a.add(counter);
    const double third = a.at(3);
    a.swap(b);
    EXPECT_EQ(a.size(), 0u);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_DOUBLE_EQ(b.at(3), third);
    EXPECT_DOUBLE_EQ(b.at(3), 1.5);
    b.clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.lastCounter(), 0);
    b.add(5);
    EXPECT_DOUBLE_EQ(b.at(0), 0.0);
}
