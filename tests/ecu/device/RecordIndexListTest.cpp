#include "ecu/device/RecordIndexList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Every position and every bound of the list against a plain vector of the same indexes.
void expectSameAs(const RecordIndexList& list, const std::vector<int>& indexes)
{
    ASSERT_EQ(list.size(), indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i)
        ASSERT_EQ(list[i], indexes[i]) << "position " << i;
    if (indexes.empty())
        return;
    const int last = indexes.back();
    for (int index = indexes.front() - 2; index <= last + 2; index += std::max(1, (last - indexes.front()) / 2000))
    {
        const size_t lower = static_cast<size_t>(std::lower_bound(indexes.begin(), indexes.end(), index) - indexes.begin());
        const size_t upper = static_cast<size_t>(std::upper_bound(indexes.begin(), indexes.end(), index) - indexes.begin());
        ASSERT_EQ(list.lowerBound(0, index), lower) << "index " << index;
        ASSERT_EQ(list.upperBound(index), upper) << "index " << index;
        const size_t from = indexes.size() / 3;
        ASSERT_EQ(list.lowerBound(from, index), std::max(lower, from)) << "index " << index;
    }
}
} // namespace

// Whatever the indexes' spacing, the list gives them back as they came, and the bounds are
// those of a sorted vector; a last group not yet full is read as well.
TEST(RecordIndexListTest, IndexesOfEverySpacingComeBackAsTheyCame)
{
    const struct
    {
        const char* what;
        int count;
        std::function<int(int)> index;
    } cases[] = {
        {"every record", 1000, [](int n) { return n; }},
        {"every second, beside time marks", 1000, [](int n) { return 1 + 2 * n; }},
        {"a fix now and then", 1000, [](int n) { return n + n / 5; }},
        {"gaps beyond two bytes", 300, [](int n) { return n * 70001 + (n % 3); }},
        {"even, then one gap", 130, [](int n) { return n < 100 ? n : n + 1000000; }},
        {"near the top of the range", 200, [](int n) { return 2147483647 - 200 * 9000 + n * 9000; }},
        {"fewer than a group", 10, [](int n) { return 3 * n + 7; }},
        {"one", 1, [](int) { return 5; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordIndexList list;
        std::vector<int> indexes;
        for (int n = 0; n < c.count; ++n)
        {
            indexes.push_back(c.index(n));
            list.push_back(indexes.back());
        }
        expectSameAs(list, indexes);
        list.shrinkToFit();
        expectSameAs(list, indexes);
    }
}

// A million records of one kind cost a few hundred kilobytes where a vector of ints took
// 4 MB: evenly spaced ones 12 bytes a group of 64, others two bytes each more.
TEST(RecordIndexListTest, AMillionIndexesCostLittle)
{
    RecordIndexList even;
    RecordIndexList uneven;
    for (int n = 0; n < 1000000; ++n)
    {
        even.push_back(2 * n);
        uneven.push_back(n + n / 5);
    }
    even.shrinkToFit();
    uneven.shrinkToFit();
    EXPECT_LT(even.heldBytes(), 1000000u / 4);
    EXPECT_LT(uneven.heldBytes(), 1000000u * 23 / 10);
    EXPECT_EQ(even[999999], 1999998);
    EXPECT_EQ(uneven[999999], 999999 + 199999);
}

TEST(RecordIndexListTest, ClearAndSwapTakeEverything)
{
    RecordIndexList a;
    RecordIndexList b;
    for (int n = 0; n < 100; ++n)
        a.push_back(n * 3);
    b.push_back(42);
    a.swap(b);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], 42);
    ASSERT_EQ(b.size(), 100u);
    EXPECT_EQ(b[99], 297);
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.upperBound(1000), 0u);
    b.push_back(9);
    EXPECT_EQ(b[0], 9);
}
