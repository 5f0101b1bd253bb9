/*
 * Checks a range's validity, length and containment on their own, then how a list of ranges
 * stores, copies and removes them. Elements are changed after each kind of copy to show that no
 * two lists share a range.
 */
#include "foundation/common/RangeList.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RangeListTest, RangeValidityLengthAndContainment)
{
    struct Row
    {
        RangeList::Range range;
        bool valid;
        int length;
        std::vector<int> inside;
        std::vector<int> outside;
    };
    // Length is end minus begin, so (-1, 10) gives 11 although its negative begin makes it
    // invalid. Containment includes both ends and does not depend on validity: (5, 5) is invalid
    // and still contains 5.
    const std::vector<Row> rows = {
        {RangeList::Range(), false, 0, {-1}, {0}},
        {RangeList::Range(5, 5), false, 0, {5}, {4, 6}},
        {RangeList::Range(-1, 10), false, 11, {-1, 0, 10}, {11}},
        {RangeList::Range(0, 1), true, 1, {0, 1}, {-1, 2}},
        {RangeList::Range(3, 2), false, -1, {}, {2, 3}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.range.toString());
        EXPECT_EQ(row.range.isValid(), row.valid);
        EXPECT_EQ(row.range.length(), row.length);
        for (int i : row.inside)
            EXPECT_TRUE(row.range.contains(i)) << i;
        for (int i : row.outside)
            EXPECT_FALSE(row.range.contains(i)) << i;
    }
    EXPECT_TRUE(RangeList::Range() == RANGE_NONE);
    EXPECT_FALSE(RangeList::Range(-1, 0) == RANGE_NONE);
    EXPECT_EQ(RangeList::Range(3, 7).toString(), "begin=3, end=7");
    RangeList::Range r;
    r.set(4, 9);
    EXPECT_TRUE(r == RangeList::Range(4, 9));
}

TEST(RangeListTest, ListKeepsTheOrderOfAddingAndOwnsItsCopies)
{
    RangeList list;
    RangeList::Range r(1, 2);
    list.Add(r);
    // Changing the original after the Add must not reach the stored element.
    r.set(10, 20);
    EXPECT_EQ(list[0], RangeList::Range(1, 2)) << "a copy was stored";
    list.Add(r, 2);
    // The list is now (1, 2), (5, 6), (10, 20), (10, 20).
    list.Insert(RangeList::Range(5, 6), 1);
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list[1], RangeList::Range(5, 6));
    EXPECT_EQ(list[3], RangeList::Range(10, 20));

    RangeList copy(list);
    copy[0].set(7, 8);
    EXPECT_EQ(list[0], RangeList::Range(1, 2)) << "a copied list is independent";
    RangeList assigned;
    // This element must be gone after the assignment, or the count would be 5.
    assigned.Add(RANGE_NONE);
    assigned = list;
    ASSERT_EQ(assigned.GetCount(), 4u);
    assigned[1].set(0, 0);
    EXPECT_EQ(list[1], RangeList::Range(5, 6));

    list.RemoveAt(list.GetCount());
    EXPECT_EQ(list.GetCount(), 4u) << "removing at the count changes nothing";
    // Removes (5, 6) and the first (10, 20), so the second one moves to index 1.
    list.RemoveAt(1, 2);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[1], RangeList::Range(10, 20));
    list.Empty();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 4u);
}
