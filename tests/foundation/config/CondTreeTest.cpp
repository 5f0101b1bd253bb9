/*
 * Checks one condition block and blocks nested through parent pointers. A block is active when its
 * condition differs from its else flag, and a chain when the block and its ancestors all are.
 */
#include "foundation/config/CondTree.h"

#include <gtest/gtest.h>

TEST(CondTreeTest, BlockPassesItsIfPartOnTrueAndItsElsePartOnFalse)
{
    const CondTree fresh;
    EXPECT_TRUE(fresh.isActive());
    EXPECT_EQ(fresh.getParent(), nullptr);

    for (bool condition : {true, false})
    {
        CondTree block;
        block.setCondition(condition);
        block.setElse(false);
        EXPECT_EQ(block.isActive(), condition);
        block.setElse(true);
        EXPECT_EQ(block.isActive(), !condition);
    }
}

TEST(CondTreeTest, ChainNeedsEveryOuterBlockActive)
{
    EXPECT_TRUE(CondTree::isActiveChain(nullptr));

    CondTree outer, middle, inner;
    outer.setElse(false);
    outer.setCondition(false);
    middle.setParent(&outer);
    middle.setElse(false);
    middle.setCondition(true);
    inner.setParent(&middle);
    inner.setElse(false);
    inner.setCondition(true);
    EXPECT_EQ(inner.getParent(), &middle);
    EXPECT_TRUE(inner.isActive());
    // Inner and middle are active; outer, false and in its if part, closes the chain.
    EXPECT_FALSE(CondTree::isActiveChain(&inner));

    outer.setElse(true);
    EXPECT_TRUE(CondTree::isActiveChain(&inner));
    // Middle is true, so its else part is inactive.
    middle.setElse(true);
    EXPECT_FALSE(CondTree::isActiveChain(&inner));
    EXPECT_TRUE(CondTree::isActiveChain(&outer));
}
