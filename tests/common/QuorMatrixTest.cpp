/*
 * Pins how QuorMatrix limits its size, guards its bounds and marks cells as set. The cells lie row
 * by row under one running index, which can be used in place of a row and column.
 */
#include "common/QuorMatrix.h"

#include <gtest/gtest.h>

TEST(QuorMatrixTest, CountsAreHeldToOneToThirtyTwo)
{
    QuorMatrix<double> m(0, 40, 1.5);
    EXPECT_EQ(m.getRows(), 1u);
    EXPECT_EQ(m.getColumns(), 32u);
    EXPECT_EQ(m.getValue(0, 31), 1.5);
    // The fill value of the constructor does not count as setting a cell.
    EXPECT_FALSE(m.isSet(0));
    const QuorMatrix<double> full(0.0);
    EXPECT_EQ(full.getRows(), 32u);
    EXPECT_EQ(full.getColumns(), 32u);
}

TEST(QuorMatrixTest, CellsOutsideTheSizeReadZeroAndAreNeverWritten)
{
    QuorMatrix<double> m(3, 4, 0.0);
    // Index 11 is row 2, column 3 of this matrix (2 * 4 + 3), so 12 is the first index outside it.
    m.setValue(11, 7.0);
    EXPECT_EQ(m.getValue(2, 3), 7.0);
    EXPECT_TRUE(m.isSet(11));
    EXPECT_EQ(m.getValue(12), 0.0);
    m.setValue(2, 40, 9.0);
    m.setValue(12, 9.0);
    EXPECT_EQ(m.getValue(2, 40), 0.0);
    EXPECT_FALSE(m.isSet(12));
    EXPECT_EQ(m.getValue(3, 0), 0.0);
}

TEST(QuorMatrixTest, SetSizeReflowsTheElementsAndCopiesMarkEveryCell)
{
    QuorMatrix<double> m(4, 4, 0.0);
    m.setValue(0, 2, 5.0);
    // The value keeps index 2, which is row 0, column 2 with four columns but row 1, column 0 with
    // two.
    m.setSize(4, 2);
    EXPECT_EQ(m.getValue(1, 0), 5.0);
    const QuorMatrix<double> copy(m);
    EXPECT_EQ(copy.getRows(), 4u);
    EXPECT_EQ(copy.getColumns(), 2u);
    EXPECT_EQ(copy.getValue(1, 0), 5.0);
    for (unsigned i = 0; i < copy.getCount(); ++i)
        EXPECT_TRUE(copy.isSet(i));
    m.fill(1.0);
    EXPECT_FALSE(m.isSet(2));
    EXPECT_EQ(m.getValue(3, 1), 1.0);
}
