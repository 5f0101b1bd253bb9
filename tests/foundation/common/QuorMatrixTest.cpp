#include "foundation/common/QuorMatrix.h"

#include <gtest/gtest.h>

TEST(QuorMatrixTest, CountsAreHeldToOneToThirtyTwo)
{
    QuorMatrix<double> m(0, 40, 1.5);
    EXPECT_EQ(m.getRows(), 1u);
    EXPECT_EQ(m.getColumns(), 32u);
    EXPECT_EQ(m.getValue(0, 31), 1.5);
    EXPECT_FALSE(m.isSet(0));
    const QuorMatrix<double> full(0.0);
    EXPECT_EQ(full.getRows(), 32u);
    EXPECT_EQ(full.getColumns(), 32u);
}

TEST(QuorMatrixTest, CellsOutsideTheSizeReadZeroAndAreNeverWritten)
{
    QuorMatrix<double> m(3, 4, 0.0);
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

namespace
{
QuorMatrix<double> numbered(unsigned rows, unsigned columns)
{
    QuorMatrix<double> m(rows, columns, 0.0);
    for (unsigned i = 0; i < m.getCount(); ++i)
        m.setValue(i, double(i));
    return m;
}
}

TEST(QuorMatrixTest, ResizeKeepsGridPositionsWhereSetSizeReflows)
{
    QuorMatrix<double> reflowed = numbered(4, 4);
    reflowed.setSize(4, 2);
    EXPECT_EQ(reflowed.getValue(1, 0), 2.0); // old (0, 2)

    QuorMatrix<double> resized = numbered(4, 4);
    resized.resize(4, 2);
    EXPECT_EQ(resized.getColumns(), 2u);
    for (unsigned row = 0; row < 4; ++row)
    {
        EXPECT_EQ(resized.getValue(row, 0), double(row * 4));
        EXPECT_EQ(resized.getValue(row, 1), double(row * 4 + 1));
    }
    // Values only: a new column count leaves no cell marked.
    for (unsigned i = 0; i < resized.getCount(); ++i)
        EXPECT_FALSE(resized.isSet(i));

    QuorMatrix<double> grown = numbered(2, 2);
    grown.resize(3, 3);
    EXPECT_EQ(grown.getValue(1, 1), 3.0);
    EXPECT_EQ(grown.getValue(1, 2), 0.0);
    EXPECT_EQ(grown.getValue(2, 0), 0.0);

    // Same column count: only the rows change, the marks stay.
    QuorMatrix<double> rows = numbered(2, 3);
    rows.resize(1, 3);
    EXPECT_EQ(rows.getRows(), 1u);
    EXPECT_TRUE(rows.isSet(2));
}

TEST(QuorMatrixTest, InsertColumnAfterOpensAnEmptyCellAndStopsAtThirtyTwo)
{
    QuorMatrix<double> m(2, 3, 0.0);
    for (unsigned row = 0; row < 2; ++row)
        for (unsigned column = 0; column < 3; ++column)
            m.setValue(row, column, double(column + 1));
    ASSERT_TRUE(m.insertColumnAfter(1));
    ASSERT_EQ(m.getColumns(), 4u);
    for (unsigned row = 0; row < 2; ++row)
    {
        EXPECT_EQ(m.getValue(row, 0), 1.0);
        EXPECT_EQ(m.getValue(row, 1), 2.0);
        EXPECT_EQ(m.getValue(row, 2), 0.0);
        EXPECT_EQ(m.getValue(row, 3), 3.0);
    }
    // The shifted cells and the new zero are written, so marked; cell 1 is not.
    EXPECT_TRUE(m.isSet(2));
    EXPECT_TRUE(m.isSet(3));
    EXPECT_FALSE(m.isSet(1));

    QuorMatrix<double> last = numbered(1, 3);
    ASSERT_TRUE(last.insertColumnAfter(7));
    EXPECT_EQ(last.getColumns(), 4u);
    EXPECT_EQ(last.getValue(0, 2), 2.0);
    EXPECT_EQ(last.getValue(0, 3), 0.0);

    QuorMatrix<double> full = numbered(2, 32);
    EXPECT_FALSE(full.insertColumnAfter(1));
    EXPECT_EQ(full.getColumns(), 32u);
    EXPECT_EQ(full.getValue(0, 2), 2.0);
}

TEST(QuorMatrixTest, InsertRowAfterOpensAnEmptyRowAndStopsAtThirtyTwo)
{
    QuorMatrix<double> m = numbered(3, 2);
    ASSERT_TRUE(m.insertRowAfter(0));
    ASSERT_EQ(m.getRows(), 4u);
    const double expected[4][2] = {{0, 1}, {0, 0}, {2, 3}, {4, 5}};
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 2; ++column)
            EXPECT_EQ(m.getValue(row, column), expected[row][column]) << row << "," << column;

    QuorMatrix<double> past = numbered(2, 2);
    past.setValue(1, 0, 9.0);
    // Old storage of the new row must not show through.
    past.setSize(3, 2);
    past.setValue(2, 0, 8.0);
    past.setSize(2, 2);
    ASSERT_TRUE(past.insertRowAfter(5));
    EXPECT_EQ(past.getValue(2, 0), 0.0);

    QuorMatrix<double> full = numbered(32, 2);
    EXPECT_FALSE(full.insertRowAfter(0));
    EXPECT_EQ(full.getRows(), 32u);
}

TEST(QuorMatrixTest, ShiftsMoveValuesAndKeepTheCounts)
{
    QuorMatrix<double> up = numbered(3, 2);
    up.shiftRowsUp();
    const double afterUp[3][2] = {{2, 3}, {4, 5}, {4, 5}};
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned column = 0; column < 2; ++column)
            EXPECT_EQ(up.getValue(row, column), afterUp[row][column]);

    QuorMatrix<double> left = numbered(2, 3);
    EXPECT_EQ(left.shiftColumnsLeft(), 2u);
    const double afterLeft[2][3] = {{1, 2, 0}, {4, 5, 0}};
    for (unsigned row = 0; row < 2; ++row)
        for (unsigned column = 0; column < 3; ++column)
            EXPECT_EQ(left.getValue(row, column), afterLeft[row][column]);
    EXPECT_EQ(left.getColumns(), 3u);
}

TEST(QuorMatrixTest, MirrorSwapsRowsOrColumns)
{
    QuorMatrix<double> columns(3, 2, 0.0);
    for (unsigned row = 0; row < 3; ++row)
    {
        columns.setValue(row, 0, 10.0 + row);
        columns.setValue(row, 1, 20.0 + row);
    }
    columns.mirror(1);
    for (unsigned row = 0; row < 3; ++row)
    {
        EXPECT_EQ(columns.getValue(row, 0), 20.0 + row);
        EXPECT_EQ(columns.getValue(row, 1), 10.0 + row);
    }
    // Swapped through setValue, so cells that were not marked are afterwards.
    QuorMatrix<double> marks(3, 2, 1.0);
    marks.mirror(1);
    for (unsigned i = 0; i < marks.getCount(); ++i)
        EXPECT_TRUE(marks.isSet(i));

    QuorMatrix<double> rows = numbered(3, 2);
    rows.fill(0.0);
    rows.setValue(0, 0, 1.0);
    rows.setValue(2, 1, 5.0);
    rows.mirror(0);
    EXPECT_EQ(rows.getValue(2, 0), 1.0);
    EXPECT_EQ(rows.getValue(0, 1), 5.0);
    EXPECT_EQ(rows.getValue(1, 0), 0.0);
    // Whole rows move, the marks stay where they were.
    EXPECT_TRUE(rows.isSet(0));
    EXPECT_FALSE(rows.isSet(4));

    QuorMatrix<double> other = numbered(2, 2);
    other.mirror(2);
    EXPECT_EQ(other.getValue(0, 1), 1.0);

    QuorMatrix<bool> flags(2, 1, false);
    flags.setValue(0, 0, true);
    flags.mirror(0);
    EXPECT_TRUE(flags.getValue(1, 0));
    EXPECT_FALSE(flags.getValue(0, 0));
}
