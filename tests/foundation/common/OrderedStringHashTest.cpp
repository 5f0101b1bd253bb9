/*
 * Checks that the hash keeps its key list and its map in step, with keys listed in the order they
 * were first set.
 */
#include "foundation/common/OrderedStringHash.h"

#include <gtest/gtest.h>

TEST(OrderedStringHashTest, KeysKeepTheOrderOfFirstStoring)
{
    OrderedStringHash hash;
    hash.set("a", "1");
    hash.set("b", "2");
    // Replaces the value but adds no key: "a" stays at index 0.
    hash.set("a", "3");
    ASSERT_EQ(hash.m_keys.GetCount(), 2u);
    EXPECT_EQ(hash.m_keys[0], "a");
    EXPECT_EQ(hash.m_keys[1], "b");
    EXPECT_EQ(hash.m_map["a"], "3");
    EXPECT_EQ(hash.m_map.size(), 2u);

    hash.clear();
    EXPECT_TRUE(hash.m_keys.IsEmpty());
    EXPECT_TRUE(hash.m_map.empty());
    hash.set("b", "x");
    // "b" was at index 1 before the clear, so the old order is forgotten.
    EXPECT_EQ(hash.m_keys[0], "b");
}

TEST(OrderedStringHashTest, EmptyKeyAndCaseAreDistinctKeys)
{
    OrderedStringHash hash;
    hash.set("", "empty");
    hash.set("Rpm", "1");
    hash.set("rpm", "2");
    EXPECT_EQ(hash.m_keys.GetCount(), 3u);
    EXPECT_EQ(hash.m_map[""], "empty");
    EXPECT_EQ(hash.m_map["Rpm"], "1");
}
