/*
 * Checks the breakpoint searches and the linear and bilinear interpolation over QuorMatrix axes.
 * Between two points the result is blended; beyond an end of the axis the end point holds.
 */
#include "common/TableFunctions.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
QuorMatrix<double> row(const std::vector<double>& values)
{
    QuorMatrix<double> m(1, static_cast<unsigned>(values.size()), 0.0);
    for (unsigned i = 0; i < values.size(); ++i)
        m.setValue(i, values[i]);
    return m;
}
}

TEST(TableFunctionsTest, BreakpointsAroundAValue)
{
    // For 25 the neighbours are 20 and 30. On a breakpoint, or beyond an end, both searches settle
    // on the same point.
    const QuorMatrix<double> axis = row({10, 20, 30});
    const struct
    {
        double x;
        double lower;
        unsigned lowerIndex;
        double upper;
        unsigned upperIndex;
    } cases[] = {
        {25, 20, 1, 30, 2}, {30, 30, 2, 30, 2}, {5, 10, 0, 10, 0}, {35, 30, 2, 30, 2}, {20, 20, 1, 20, 1},
        {10, 10, 0, 10, 0},
    };
    for (const auto& c : cases)
    {
        // 99 is no index of this axis, so a search that left its output unwritten would show.
        unsigned lower = 99;
        unsigned upper = 99;
        EXPECT_EQ(axisLowerBreakpoint(c.x, axis, lower), c.lower) << c.x;
        EXPECT_EQ(lower, c.lowerIndex) << c.x;
        EXPECT_EQ(axisUpperBreakpoint(c.x, axis, upper), c.upper) << c.x;
        EXPECT_EQ(upper, c.upperIndex) << c.x;
    }
    unsigned index = 7;
    // NaN has no neighbours: the result is 0 and the index keeps the value it had.
    EXPECT_EQ(axisLowerBreakpoint(std::numeric_limits<double>::quiet_NaN(), axis, index), 0.0);
    EXPECT_EQ(index, 7u);
}

TEST(TableFunctionsTest, CurveIsLinearInsideAndHeldOutside)
{
    const QuorMatrix<double> axis = row({0, 10, 20});
    const QuorMatrix<double> curve = row({5, 15, 25});
    EXPECT_EQ(interpolateCurve(curve, axis, 10), 15);
    // 15 is halfway between 10 and 20, so the result is halfway between 15 and 25.
    EXPECT_EQ(interpolateCurve(curve, axis, 15), 20);
    EXPECT_EQ(interpolateCurve(curve, axis, -5), 5);
    EXPECT_EQ(interpolateCurve(curve, axis, 30), 25);
    // A one-point axis has a single value.
    EXPECT_EQ(interpolateCurve(row({7}), row({3}), 3), 7);
    EXPECT_EQ(interpolateCurve(row({7}), row({3}), 99), 7);
}

TEST(TableFunctionsTest, TableIsBilinearInsideAndTakesTheEdgesOutside)
{
    const QuorMatrix<double> x = row({0, 10});
    const QuorMatrix<double> y = row({0, 100});
    QuorMatrix<double> table(2, 2, 0.0);
    table.setValue(0, 0, 1);
    table.setValue(0, 1, 2);
    table.setValue(1, 0, 3);
    table.setValue(1, 1, 4);
    // Halfway along x the two rows give 1.5 and 3.5, and halfway along y gives 2.5.
    EXPECT_EQ(interpolateTable(x, y, table, 5, 50), 2.5);
    EXPECT_EQ(interpolateTable(x, y, table, 20, 200), 4);
    // x picks the column and y the row, so x = 10, y = 0 reads row 0, column 1.
    EXPECT_EQ(interpolateTable(x, y, table, 10, 0), 2);
    EXPECT_EQ(interpolateTable(x, y, table, 0, 100), 3);
    EXPECT_EQ(interpolateTable(x, y, table, -5, -5), 1);
}
