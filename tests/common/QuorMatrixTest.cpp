#include "common/QuorMatrix.h"

#include <gtest/gtest.h>

TEST(QuorMatrixTest, SizesStayBetweenOneAndThirtyTwo)
{
    const struct
    {
        unsigned rows;
        unsigned columns;
        unsigned expectedRows;
        unsigned expectedColumns;
    } cases[] = {{0, 0, 1, 1}, {3, 4, 3, 4}, {32, 32, 32, 32}, {33, 100, 32, 32}};
    for (const auto& c : cases)
    {
        QuorMatrix<unsigned char> m(c.rows, c.columns, 7);
        EXPECT_EQ(m.getRows(), c.expectedRows);
        EXPECT_EQ(m.getColumns(), c.expectedColumns);
        EXPECT_EQ(m.getValue(c.expectedRows - 1, c.expectedColumns - 1), 7);
    }
}

TEST(QuorMatrixTest, CellsOutsideTheSizeReadZeroAndIgnoreWrites)
{
    QuorMatrix<int> m(2, 3, 0);
    m.setValue(1, 2, 5);
    m.setValue(2, 0, 9);
    m.setValue(0, 3, 9);
    EXPECT_EQ(m.getValue(1, 2), 5);
    EXPECT_TRUE(m.isSet(1, 2));
    EXPECT_FALSE(m.isSet(0, 0));
    EXPECT_EQ(m.getValue(2, 0), 0);
    EXPECT_EQ(m.getValue(5), 5) << "flat index row * columns + column";
    m.setValue(6, 1);
    EXPECT_EQ(m.getValue(6), 0);

    m.setSize(1, 3);
    EXPECT_EQ(m.getValue(1, 2), 0);
    m.setSize(4, 3);
    EXPECT_EQ(m.getValue(1, 2), 5) << "changing the row count keeps the cells";
}
