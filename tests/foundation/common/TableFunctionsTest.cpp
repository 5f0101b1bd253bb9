/*
 * Checks the numeric work on lookup tables: finding breakpoints, interpolating curves and tables,
 * filling rows, columns and regions in place, resampling onto new axes, converting between bytes
 * and physical values, and dumping to the log. Axes and curves are matrices of one row, built by
 * small helpers, and results are turned into nested vectors so that shape and values are compared
 * together. Tests of refused input check that the target is unchanged, and many also count the log
 * lines that name the reason.
 */
#include "foundation/common/TableFunctions.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Builds an axis or curve as a matrix of one row. The one-index setValue addresses its cells from
// left to right.
QuorMatrix<double> row(const std::vector<double>& values)
{
    QuorMatrix<double> m(1, static_cast<unsigned>(values.size()), 0.0);
    for (unsigned i = 0; i < values.size(); ++i)
        m.setValue(i, values[i]);
    return m;
}

QuorMatrix<int> intRow(const std::vector<int>& values)
{
    QuorMatrix<int> m(1, static_cast<unsigned>(values.size()), 0);
    for (unsigned i = 0; i < values.size(); ++i)
        m.setValue(i, values[i]);
    return m;
}

// The outer list holds the rows. The width is taken from the first row, so there must be at least
// one row, and none may be longer than the first.
template <typename T>
QuorMatrix<T> grid(const std::vector<std::vector<T>>& rows)
{
    QuorMatrix<T> m(static_cast<unsigned>(rows.size()), static_cast<unsigned>(rows[0].size()), T());
    for (unsigned r = 0; r < rows.size(); ++r)
        for (unsigned c = 0; c < rows[r].size(); ++c)
            m.setValue(r, c, rows[r][c]);
    return m;
}

QuorMatrix<unsigned char> bytes(const std::vector<unsigned char>& values)
{
    QuorMatrix<unsigned char> m(1, static_cast<unsigned>(values.size()), 0);
    for (unsigned i = 0; i < values.size(); ++i)
        m.setValue(i, values[i]);
    return m;
}

// Widening to double lets byte tables be compared as numbers with the same expected lists as
// double tables. The nesting keeps the shape, so a wrong row or column count fails too.
template <typename T>
std::vector<std::vector<double>> cells(const QuorMatrix<T>& m)
{
    std::vector<std::vector<double>> out(m.getRows());
    for (unsigned r = 0; r < m.getRows(); ++r)
        for (unsigned c = 0; c < m.getColumns(); ++c)
            out[r].push_back(static_cast<double>(m.getValue(r, c)));
    return out;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(TableFunctionsTest, BreakpointsAroundAValue)
{
    // Between breakpoints the two functions give the neighbours: 25 yields 20 at index 1 and 30 at
    // index 2. On a breakpoint both give that breakpoint, and beyond an end both give the end, so
    // upper minus lower can be zero and a caller must not divide by it unchecked.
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
        // 99 is not an index of this axis, so an index that was not written would show.
        unsigned lower = 99;
        unsigned upper = 99;
        EXPECT_EQ(axisLowerBreakpoint(c.x, axis, lower), c.lower) << c.x;
        EXPECT_EQ(lower, c.lowerIndex) << c.x;
        EXPECT_EQ(axisUpperBreakpoint(c.x, axis, upper), c.upper) << c.x;
        EXPECT_EQ(upper, c.upperIndex) << c.x;
    }
    unsigned index = 7;
    // NaN cannot be placed on the axis: the result is 0.0 and the index argument keeps its old
    // value. A caller must therefore give the index a value beforehand.
    EXPECT_EQ(axisLowerBreakpoint(std::numeric_limits<double>::quiet_NaN(), axis, index), 0.0);
    EXPECT_EQ(index, 7u);
}

TEST(TableFunctionsTest, CurveIsLinearInsideAndHeldOutside)
{
    const QuorMatrix<double> axis = row({0, 10, 20});
    const QuorMatrix<double> curve = row({5, 15, 25});
    EXPECT_EQ(interpolateCurve(curve, axis, 10), 15);
    // 15 lies halfway between 10 and 20, so the result is halfway between 15 and 25.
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
    // The first index of a cell is the row, which follows the Y axis, and the second is the
    // column, which follows X. The lookup takes X before Y, both for the axes and for the point.
    QuorMatrix<double> table(2, 2, 0.0);
    table.setValue(0, 0, 1);
    table.setValue(0, 1, 2);
    table.setValue(1, 0, 3);
    table.setValue(1, 1, 4);
    // The point is the middle of the cell square, so the result is the mean of 1, 2, 3 and 4.
    EXPECT_EQ(interpolateTable(x, y, table, 5, 50), 2.5);
    EXPECT_EQ(interpolateTable(x, y, table, 20, 200), 4);
    // These two points sit on opposite corners and would swap their results, 2 and 3, if X and Y
    // were mixed up.
    EXPECT_EQ(interpolateTable(x, y, table, 10, 0), 2);
    EXPECT_EQ(interpolateTable(x, y, table, 0, 100), 3);
    EXPECT_EQ(interpolateTable(x, y, table, -5, -5), 1);
}

TEST(TableFunctionsTest, TableAndCurveLookupsStayFiniteOnOneCellAndFallingAxes)
{
    const QuorMatrix<double> one = row({7});
    QuorMatrix<double> oneCell(1, 1, 0.0);
    oneCell.setValue(0u, 42.0);
    // A 3x3 table beyond every breakpoint: the last row's last cell.
    const QuorMatrix<double> table = grid<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(interpolateTable(row({0, 10, 20}), row({0, 10, 20}), table, 99, 99), 9);
    // At X 15 the first row gives 2.5 and the second 5.5; Y 5 is halfway between those rows, which
    // makes 4.
    EXPECT_EQ(interpolateTable(row({0, 10, 20}), row({0, 10, 20}), table, 15, 5), 4);
    // These shapes can make the distance between breakpoints zero. With three equal X breakpoints
    // the first column is taken, and Y 5 lies halfway between its 1 and 4, giving 2.5. On the
    // falling axes, 15 lies between two breakpoints, yet the result is 5, the value of the centre
    // cell.
    const struct
    {
        const char* what;
        QuorMatrix<double> x, y, table;
        double px, py;
        double expected;
    } cases[] = {
        {"one cell on the point", one, one, oneCell, 7, 7, 42},
        {"one cell off the point", one, one, oneCell, -100, 1e9, 42},
        {"falling axes", row({20, 10, 0}), row({20, 10, 0}), table, 15, 15, 5},
        {"equal breakpoints", row({10, 10, 10}), row({0, 10, 20}), table, 10, 5, 2.5},
    };
    for (const auto& c : cases)
    {
        const double value = interpolateTable(c.x, c.y, c.table, c.px, c.py);
        EXPECT_TRUE(std::isfinite(value)) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
    }
    // A falling axis does not blend here: 25 lies halfway between 30 and 20 but gives the first
    // value. With equal breakpoints the first of them also decides the value.
    EXPECT_EQ(interpolateCurve(row({1, 2, 3}), row({30, 20, 10}), 25), 1);
    EXPECT_EQ(interpolateCurve(row({1, 2, 3}), row({10, 10, 20}), 10), 1);
}

TEST(TableFunctionsTest, RowAndColumnInterpolationFillsOnlyInnerLines)
{
    // The second row is a placeholder that interpolation should replace. Its breakpoint 10 is a
    // third of the way from 0 to 30, so the cells become 0 + 30 / 3 = 10 and 100 + 300 / 3 = 200.
    const QuorMatrix<double> original = grid<double>({{0, 100}, {5, 5}, {30, 400}, {40, 500}});
    // A row is filled only if it has a neighbour on both sides, in the table and on the axis, and
    // its breakpoint lies between theirs. The direction of the axis does not matter: 30 between 40
    // and 10 is also a third of the way. Otherwise the table stays as it was.
    const struct
    {
        const char* what;
        std::vector<int> axis;
        unsigned index;
        std::vector<std::vector<double>> expected;
    } rows[] = {
        {"inner row", {0, 10, 30, 40}, 1, {{0, 100}, {10, 200}, {30, 400}, {40, 500}}},
        {"falling axis", {40, 30, 10, 0}, 1, {{0, 100}, {10, 200}, {30, 400}, {40, 500}}},
        {"first row", {0, 10, 30, 40}, 0, cells(original)},
        {"last row", {0, 10, 30, 40}, 3, cells(original)},
        {"beyond the table", {0, 10, 30, 40, 50, 60}, 5, cells(original)},
        {"axis ends at the row", {0, 10}, 1, cells(original)},
        // 50 does not lie between 0 and 30: no cell can be reached.
        {"breakpoint outside its neighbours", {0, 50, 30, 40}, 1, cells(original)},
    };
    for (const auto& c : rows)
    {
        // Interpolation works in place, so each case starts from a new copy of the original.
        QuorMatrix<double> table(original);
        interpolateRow(table, intRow(c.axis), c.index);
        EXPECT_EQ(cells(table), c.expected) << c.what;
    }

    // The same rule applied across: the middle column holds placeholders, and 10 between 0 and 30
    // gives 10 in the first row and 200 in the second.
    const QuorMatrix<double> wide = grid<double>({{0, 9, 30}, {100, 9, 400}});
    const struct
    {
        const char* what;
        std::vector<int> axis;
        unsigned index;
        std::vector<std::vector<double>> expected;
    } columns[] = {
        {"inner column", {0, 10, 30}, 1, {{0, 10, 30}, {100, 200, 400}}},
        {"first column", {0, 10, 30}, 0, cells(wide)},
        {"last column", {0, 10, 30}, 2, cells(wide)},
        {"axis too short", {0, 10}, 1, cells(wide)},
    };
    for (const auto& c : columns)
    {
        QuorMatrix<double> table(wide);
        interpolateColumn(table, intRow(c.axis), c.index);
        EXPECT_EQ(cells(table), c.expected) << c.what;
    }
}

TEST(TableFunctionsTest, OneCellTableRefusesRowAndColumnInterpolationWithALogLine)
{
    LogCapture capture;
    QuorMatrix<double> table(1, 1, 0.0);
    table.setValue(0u, 3.0);
    interpolateRow(table, intRow({5}), 0);
    interpolateColumn(table, intRow({5}), 0);
    interpolateRegion(table, row({5}), row({5}), 0, 0, 0, 0);
    EXPECT_EQ(table.getValue(0u), 3.0);
    // The two lines come from the row and column calls. The region of a single cell adds no such
    // line.
    EXPECT_EQ(capture.countContaining("has no neighbours to interpolate from"), 2u);
}

TEST(TableFunctionsTest, RegionTakesItsFourCornersBeforeAnyCellChanges)
{
    const QuorMatrix<double> y = row({0, 10, 20});
    const QuorMatrix<double> x = row({0, 100, 200, 300});
    // The corners of the inner block are 0, 20, 40 and 60, and the -1 cells are to be filled from
    // them. The centre is halfway along both axes and becomes 30. The column of sevens lies
    // outside the block and must not change.
    const QuorMatrix<double> original = grid<double>({{0, -1, 20, 7}, {-1, -1, -1, 7}, {40, -1, 60, 7}});
    struct Block
    {
        // Signed, so that a block can start at -1. Both corners are given as row, then column.
        int r0, c0, r1, c1;
    };
    const struct
    {
        const char* what;
        Block block;
        QuorMatrix<double> y, x;
        std::vector<std::vector<double>> expected;
        // Null means that the case makes no check of the log, not that silence is required.
        const char* logged;
    } cases[] = {
        {"inner block", {0, 0, 2, 2}, y, x, {{0, 10, 20, 7}, {20, 30, 40, 7}, {40, 50, 60, 7}}, nullptr},
        {"reversed block", {2, 2, 0, 0}, y, x, cells(original), nullptr},
        {"one cell", {1, 1, 1, 1}, y, x, cells(original), nullptr},
        {"past the last row", {0, 0, 3, 2}, y, x, cells(original), "lies outside"},
        {"negative start", {-1, 0, 2, 2}, y, x, cells(original), "lies outside"},
        {"Y axis shorter than the table", {0, 0, 2, 2}, row({0, 10}), x, cells(original), "are shorter than"},
        {"X axis shorter than the table", {0, 0, 2, 2}, y, row({0, 100, 200}), cells(original), "are shorter than"},
    };
    for (const auto& c : cases)
    {
        // Created inside the loop so that the count starts at zero for each case.
        LogCapture capture;
        QuorMatrix<double> table(original);
        // The Y axis comes before the X axis here, the reverse of the order in the lookup and
        // remap functions.
        interpolateRegion(table, c.y, c.x, c.block.r0, c.block.c0, c.block.r1, c.block.c1);
        EXPECT_EQ(cells(table), c.expected) << c.what;
        if (c.logged)
        {
            EXPECT_EQ(capture.countContaining(c.logged), 1u) << c.what;
        }
    }
}

TEST(TableFunctionsTest, RemapResamplesBilinearlyAndHoldsTheEdges)
{
    const QuorMatrix<double> oldX = row({0, 10});
    const QuorMatrix<double> oldY = row({0, 100});
    const QuorMatrix<double> original = grid<double>({{1, 2}, {3, 4}});
    // The table takes the size of the new axes: columns from X and rows from Y. New points outside
    // the old axes take the edge values, so wider axes with the same number of breakpoints give
    // the same cells. Equal new breakpoints are accepted; only a fall is refused.
    const struct
    {
        const char* what;
        QuorMatrix<double> newX, newY;
        std::vector<std::vector<double>> expected;
    } cases[] = {
        {"the old axes", oldX, oldY, cells(original)},
        {"denser", row({0, 5, 10}), row({0, 50, 100}), {{1, 1.5, 2}, {2, 2.5, 3}, {3, 3.5, 4}}},
        {"outside both ends", row({-10, 20}), row({-100, 200}), cells(original)},
        {"one breakpoint each", row({5}), row({50}), {{2.5}}},
        {"equal breakpoints", row({5, 5}), row({0, 0}), {{1.5, 1.5}, {1.5, 1.5}}},
    };
    for (const auto& c : cases)
    {
        QuorMatrix<double> table(original);
        EXPECT_TRUE(remapTable(oldX, oldY, c.newX, c.newY, table)) << c.what;
        EXPECT_EQ(cells(table), c.expected) << c.what;
    }

    // A single cell spreads over the new axes; no zero-width step divides.
    QuorMatrix<double> single(1, 1, 0.0);
    single.setValue(0u, 9.0);
    EXPECT_TRUE(remapTable(row({5}), row({5}), row({0, 5, 10}), row({0, 10}), single));
    EXPECT_EQ(cells(single), (std::vector<std::vector<double>>{{9, 9, 9}, {9, 9, 9}}));

    QuorMatrix<double> curve = row({10, 20, 40});
    // 0.5 lies halfway between 10 and 20 and gives 15, 1.5 gives 30, and the points at -1 and 5
    // hold the end values 10 and 40. The curve grows from three cells to five.
    EXPECT_TRUE(remapCurve(row({0, 1, 2}), row({-1, 0.5, 1.5, 2, 5}), curve));
    EXPECT_EQ(cells(curve), (std::vector<std::vector<double>>{{10, 15, 30, 40, 40}}));
    QuorMatrix<double> same = row({10, 20, 40});
    EXPECT_TRUE(remapCurve(row({0, 1, 2}), row({0, 1, 2}), same));
    EXPECT_EQ(cells(same), (std::vector<std::vector<double>>{{10, 20, 40}}));
}

TEST(TableFunctionsTest, RemapRefusesAxesThatFallOrAreNotNumbers)
{
    const QuorMatrix<double> good = row({0, 10, 20});
    const QuorMatrix<double> original = grid<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The logged index is that of the first breakpoint lower than the one before it: 1 for {20,
    // 10, 0} and 2 for {0, 20, 10}. NaN and infinity are reported with the same words as a fall.
    const struct
    {
        const char* what;
        QuorMatrix<double> oldX, oldY, newX, newY;
        const char* logged;
    } cases[] = {
        {"falling old X", row({20, 10, 0}), good, good, good, "old X axis not ascending at breakpoint 1"},
        {"falling old Y", good, row({0, 20, 10}), good, good, "old Y axis not ascending at breakpoint 2"},
        {"falling new X", good, good, row({5, 0}), good, "new X axis not ascending"},
        {"NaN in new Y", good, good, good, row({0, kNaN}), "new Y axis not ascending"},
        {"infinite old X", row({0, 10, INFINITY}), good, good, good, "old X axis not ascending"},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        QuorMatrix<double> table(original);
        EXPECT_FALSE(remapTable(c.oldX, c.oldY, c.newX, c.newY, table)) << c.what;
        // The axes have to be checked before the table is resized or written, because a refused
        // call must leave both its shape and its values alone.
        EXPECT_EQ(cells(table), cells(original)) << c.what;
        EXPECT_EQ(capture.countContaining(c.logged), 1u) << c.what;
    }
    QuorMatrix<double> curve = row({1, 2, 3});
    EXPECT_FALSE(remapCurve(row({2, 1, 0}), good, curve));
    // One NaN is refused even without a neighbour to compare it with, so the check cannot rest on
    // order alone.
    EXPECT_FALSE(remapCurve(good, row({kNaN}), curve));
    EXPECT_EQ(cells(curve), cells(row({1, 2, 3})));

    QuorMatrix<unsigned char> raw = bytes({1, 2, 3});
    EXPECT_FALSE(remapRawCurve(bytes({30, 20, 10}), bytes({10, 20}), raw));
    EXPECT_EQ(cells(raw), cells(bytes({1, 2, 3})));
    QuorMatrix<unsigned char> rawTable(2, 2, 5);
    // Here the old Y axis falls. The new X axis has three breakpoints, so the two columns found
    // below show that the table was not resized before the refusal.
    EXPECT_FALSE(remapRawTable(bytes({0, 10}), bytes({10, 0}), bytes({0, 5, 10}), bytes({0, 10}), rawTable));
    EXPECT_EQ(rawTable.getRows(), 2u);
    EXPECT_EQ(rawTable.getColumns(), 2u);
}

TEST(TableFunctionsTest, RawTableGrowsToTheNewAxesAndItsDumpNamesTheNewSize)
{
    QuorMatrix<unsigned char> table(2, 2, 0);
    table.setValue(0, 0, 0);
    table.setValue(0, 1, 100);
    table.setValue(1, 0, 200);
    table.setValue(1, 1, 255);
    // The row at Y 2 is a fifth of the way down: 0 + 200 / 5 = 40 on the left and 100 + 155 / 5 =
    // 131 on the right. The middle cell is their mean, 85.5.
    EXPECT_TRUE(remapRawTable(bytes({0, 10}), bytes({0, 10}), bytes({0, 5, 10}), bytes({0, 2, 5, 10}), table));
    ASSERT_EQ(table.getRows(), 4u);
    ASSERT_EQ(table.getColumns(), 3u);
    // Re-sampled bytes are cut, never rounded: 85.5 gives 85.
    EXPECT_EQ(cells(table), (std::vector<std::vector<double>>{
                                {0, 50, 100}, {40, 85, 131}, {100, 138, 177}, {200, 227, 255}}));
    LogCapture capture;
    dumpMatrix(table);
    // A dump is a single log entry with line breaks inside it, and its head line gives rows before
    // columns.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.lines()[0].text.StartsWith("QuorMatrix<uint8_t>[4][3] dump\n"));

    QuorMatrix<unsigned char> curve = bytes({0, 255});
    EXPECT_TRUE(remapRawCurve(bytes({0, 100}), bytes({0, 25, 50, 100, 200}), curve));
    // 25 is a quarter of the way to 255, which is 63.75 and is cut to 63; 200 lies past the old
    // axis and holds 255.
    EXPECT_EQ(cells(curve), cells(bytes({0, 63, 127, 255, 255})));
}

TEST(TableFunctionsTest, RawAndPhysicalConversionsRoundTripTheTableOfCases)
{
    // The byte is physical / scale - translate, cut to a whole number and held between 0 and 255:
    // 50 / 0.5 + 40 = 140. NaN becomes 0, and the infinities go to the two ends.
    const struct
    {
        double physical;
        double scale, translate;
        unsigned char raw;
    } toRaw[] = {
        {300, 1, 0, 255}, {255.4, 1, 0, 255}, {12.9, 1, 0, 12}, {-0.5, 1, 0, 0}, {-3, 1, 0, 0},
        {50, 0.5, -40, 140}, {kNaN, 1, 0, 0}, {INFINITY, 1, 0, 255}, {-INFINITY, 1, 0, 0},
    };
    for (const auto& c : toRaw)
    {
        QuorMatrix<double> physical(1, 1, 0.0);
        physical.setValue(0u, c.physical);
        // 77 is not the expected result of any case, so a cell that was not written would show.
        QuorMatrix<unsigned char> raw(1, 1, 77);
        EXPECT_TRUE(physicalToRaw(physical, raw, c.scale, c.translate)) << c.physical;
        EXPECT_EQ(raw.getValue(0u), c.raw) << c.physical;
    }

    QuorMatrix<double> physical(1, 3, 0.0);
    EXPECT_TRUE(rawToPhysical(bytes({140, 0, 255}), physical, 0.5, -40));
    // The way back adds the translation before scaling: (140 - 40) * 0.5 = 50. Scaling first would
    // give 30, so the order of the two steps matters.
    EXPECT_EQ(cells(physical), (std::vector<std::vector<double>>{{50, -20, 107.5}}));

    LogCapture capture;
    // Three rows of one cell against one row of three: the cell counts match, but the shapes must
    // match too.
    QuorMatrix<double> wrongShape(3, 1, 1.0);
    EXPECT_FALSE(rawToPhysical(bytes({1, 2, 3}), wrongShape, 1, 0));
    EXPECT_EQ(cells(wrongShape), (std::vector<std::vector<double>>{{1}, {1}, {1}}));
    QuorMatrix<unsigned char> raw = bytes({9, 9, 9});
    EXPECT_FALSE(physicalToRaw(wrongShape, raw, 1, 0));
    EXPECT_EQ(capture.countContaining("nothing converted"), 2u);
    // A scale of 0 would divide every cell by zero.
    EXPECT_FALSE(physicalToRaw(row({1, 2, 3}), raw, 0.0, 0));
    // A NaN scale is refused as a zero scale is, and the bytes stay at 9.
    EXPECT_FALSE(physicalToRaw(row({1, 2, 3}), raw, kNaN, 0));
    EXPECT_EQ(cells(raw), cells(bytes({9, 9, 9})));
    EXPECT_EQ(capture.countContaining("give no byte"), 2u);
}

TEST(TableFunctionsTest, LambdaConversionKeepsEveryByteInRange)
{
    QuorMatrix<unsigned char> table = bytes({0, 55, 255});
    EXPECT_TRUE(convertLambdaTable(table));
    // The conversion turns the order round: the lowest byte gives the highest result, 255, and the
    // highest byte gives 71.
    EXPECT_EQ(cells(table), cells(bytes({255, 184, 71})));
    QuorMatrix<unsigned char> all(8, 32, 0);
    // The counter is wider than a byte because an unsigned char would wrap from 255 to 0 and the
    // loop would not end. Cell i then holds the byte i, which covers the 256 possible inputs.
    for (unsigned i = 0; i < 256; ++i)
        all.setValue(i, static_cast<unsigned char>(i));
    convertLambdaTable(all);
    // Starts at 1 because each result is compared with the one before it. The results may repeat
    // but not rise, and a byte that wrapped round would break that.
    for (unsigned i = 1; i < 256; ++i)
    {
        EXPECT_LE(all.getValue(i), all.getValue(i - 1)) << i;
        EXPECT_GE(all.getValue(i), 71) << i;
    }
}

TEST(TableFunctionsTest, DumpsWriteOneLinePerRowUnderAHeadLine)
{
    LogCapture capture;
    dumpMatrix(grid<double>({{1, -2.5, 100}, {0.125, 3, 4}}));
    dumpMatrix(grid<unsigned char>({{0, 255}, {10, 171}}));
    ASSERT_EQ(capture.lines().size(), 2u);
    // Doubles are printed with two decimals and padded to five characters, so 100.00 is wider than
    // its column. 0.125 is exactly halfway between two decimals and prints as 0.12.
    EXPECT_EQ(capture.lines()[0].text,
              "QuorMatrix<double>[2][3] dump\n\t\t 1.00 -2.50 100.00\n\t\t 0.12  3.00  4.00\n");
    // Bytes are printed as two upper-case hexadecimal digits with a leading zero: 10 is 0A and 171
    // is AB.
    EXPECT_EQ(capture.lines()[1].text, "QuorMatrix<uint8_t>[2][2] dump\n\t\t00 FF\n\t\t0A AB\n");
}
