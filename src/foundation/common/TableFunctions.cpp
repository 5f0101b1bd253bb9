/*
 * Looks up, interpolates, re-samples and converts tables held in matrices. Two searches bracket a
 * value on an axis, and their indices pick the cells that the Math helpers interpolate between.
 * Re-sampling checks the axes, copies the old values and fills the resized table from that copy.
 * The byte variants widen to double, run the same re-sampling and return through physicalToRaw,
 * which does the clamping. Refusals come before the first write, so a refused call leaves its
 * table as it was.
 */
#include "foundation/common/TableFunctions.h"

#include "foundation/common/GridPoint.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"

#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cmath>

namespace
{
// What both breakpoint searches do once the scan found nothing.
double outsideAxis(double x, const QuorMatrix<double>& axis, unsigned& index)
{
    const unsigned last = axis.getCount() - 1;
    // The scans stop one short of the last breakpoint, so the lower search meets x equal to it
    // only here. On an axis of 10, 20, 30, x = 30 fails 30 < 30 in the scan and gets index 2 here.
    // An axis with a single breakpoint is handled entirely by this function.
    if (x == axis.getValue(last))
    {
        index = last;
        return x;
    }
    if (x < axis.getValue(0u))
    {
        index = 0;
        return axis.getValue(0u);
    }
    if (x > axis.getValue(last))
    {
        index = last;
        return axis.getValue(last);
    }
    // A NaN fails each comparison here and in the scans, so it arrives with index still as the
    // caller passed it in.
    return 0.0;
}

// Index of the breakpoint at or above x, held to the last column. It starts at 0, so an x at or
// below the first breakpoint, or a NaN, gives 0.
unsigned upperIndex(double x, const QuorMatrix<double>& axis)
{
    const unsigned last = axis.getColumns() - 1;
    if (x > axis.getValue(last))
        return last;
    unsigned index = 0;
    axisUpperBreakpoint(x, axis, index);
    return index;
}

// Equal neighbours are allowed: the interpolation helpers take a zero-width step as a jump.
// A falling or non-finite breakpoint would make every look-up after it meaningless.
bool isAscendingAxis(const QuorMatrix<double>& axis, const char* caller, const char* which)
{
    const unsigned n = axis.getCount();
    for (unsigned i = 0; i < n; ++i)
    {
        const double value = axis.getValue(i);
        // The finite test is needed on its own: a NaN compares false with everything and would
        // pass as not falling. 0, 10, 10, 20 is accepted; 0, 10, 5 is reported at breakpoint 2.
        if (!std::isfinite(value) || (i > 0 && value < axis.getValue(i - 1)))
        {
            Logger::logMessage(0, "%s in line:%d %s axis not ascending at breakpoint %u, nothing changed", caller,
                               __LINE__, which, i);
            return false;
        }
    }
    return true;
}

// Widens without scaling, 255 becoming 255.0, so that bytes can go through the double code.
QuorMatrix<double> toDouble(const QuorMatrix<unsigned char>& raw)
{
    QuorMatrix<double> out(raw.getRows(), raw.getColumns(), 0.0);
    for (unsigned i = 0; i < raw.getCount(); ++i)
        out.setValue(i, raw.getValue(i));
    return out;
}

// Compares rows and columns rather than cell counts: 2x8 and 4x4 both hold 16 cells, but the same
// flat index would mean a different row and column in each.
bool sameShape(unsigned rowsA, unsigned columnsA, unsigned rowsB, unsigned columnsB, const char* caller)
{
    if (rowsA == rowsB && columnsA == columnsB)
        return true;
    Logger::logMessage(0, "%s in line:%d tables of %ux%u and %ux%u cells, nothing converted", caller, __LINE__, rowsA,
                       columnsA, rowsB, columnsB);
    return false;
}
}

double axisLowerBreakpoint(double x, const QuorMatrix<double>& axis, unsigned& index)
{
    const unsigned n = axis.getCount();
    for (unsigned i = 0; i + 1 < n; ++i)
    {
        const double p = axis.getValue(i);
        // The separate equality test makes the first of two equal breakpoints win. On 10, 10, 20,
        // x = 10 gives index 0, as in the upper search; the range test alone would skip to index 1
        // because 10 < 10 is false.
        if (x == p || (p <= x && x < axis.getValue(i + 1)))
        {
            index = i;
            return p;
        }
    }
    return outsideAxis(x, axis, index);
}

double axisUpperBreakpoint(double x, const QuorMatrix<double>& axis, unsigned& index)
{
    const unsigned n = axis.getCount();
    for (unsigned i = 0; i + 1 < n; ++i)
    {
        const double p = axis.getValue(i);
        if (x == p)
        {
            index = i;
            return x;
        }
        // The upper end is included here, where the lower search excludes it. On 10, 20, 30, x =
        // 25 gives index 2 and 30, against index 1 and 20 from the lower search.
        if (p < x && x <= axis.getValue(i + 1))
        {
            index = i + 1;
            return axis.getValue(i + 1);
        }
    }
    return outsideAxis(x, axis, index);
}

// Example: axis 10, 20, 30 with values 1, 3, 7 and x = 25 brackets (20, 3) and (30, 7), halfway
// between them, so the result is 5.
double interpolateCurve(const QuorMatrix<double>& curve, const QuorMatrix<double>& axis, double x)
{
    unsigned lower = 0;
    unsigned upper = 0;
    const double xLower = axisLowerBreakpoint(x, axis, lower);
    const double xUpper = axisUpperBreakpoint(x, axis, upper);
    const double yLower = curve.getValue(lower);
    // Both searches return the same breakpoint when x lies on one or outside the axis, so there is
    // nothing to interpolate. A NaN gets 0 from both with lower still 0, which yields the first
    // curve value.
    if (xLower == xUpper)
        return yLower;
    // A failed interpolation (only for an axis that is not ascending) keeps the lower value.
    wxRealPoint at(x, yLower);
    Math::interpolateAt(wxRealPoint(xLower, yLower), wxRealPoint(xUpper, curve.getValue(upper)), at);
    return at.y;
}

double interpolateTable(const QuorMatrix<double>& xAxis, const QuorMatrix<double>& yAxis,
                        const QuorMatrix<double>& table, double x, double y)
{
    const unsigned ix = upperIndex(x, xAxis);
    const unsigned iy = upperIndex(y, yAxis);
    // The cell is found from its upper corner and the lower one is the index before. On 0, 10, 20,
    // x = 12 gives 2 and 1. At index 0 both corners coincide, because subtracting would wrap the
    // unsigned index.
    const unsigned ix0 = ix == 0 ? 0 : ix - 1;
    const unsigned iy0 = iy == 0 ? 0 : iy - 1;
    // getValue takes the row first, so the Y index leads. p1 and p2 share the lower Y line, p3 and
    // p4 the upper one.
    const GridPoint p1(xAxis.getValue(ix0), yAxis.getValue(iy0), table.getValue(iy0, ix0));
    const GridPoint p2(xAxis.getValue(ix), yAxis.getValue(iy0), table.getValue(iy0, ix));
    const GridPoint p3(xAxis.getValue(ix0), yAxis.getValue(iy), table.getValue(iy, ix0));
    const GridPoint p4(xAxis.getValue(ix), yAxis.getValue(iy), table.getValue(iy, ix));
    return Math::interpolateBilinear(p1, p2, p3, p4, x, y);
}

namespace
{
// A row (byRow) or a column of cells set from the lines on either side of it along its axis.
void interpolateLine(QuorMatrix<double>& table, const QuorMatrix<int>& axis, unsigned line, bool byRow)
{
    const unsigned lines = byRow ? table.getRows() : table.getColumns();
    // The axis must reach the line after as well, or that breakpoint would read as 0.
    if (line == 0 || line + 1 >= lines || line + 1 >= axis.getCount())
    {
        Logger::logMessage(0, "%s in line:%d %s %u of %u (axis of %u) has no neighbours to interpolate from",
                           __PRETTY_FUNCTION__, __LINE__, byRow ? "row" : "column", line, lines, axis.getCount());
        return;
    }
    // Maps a position along the axis and one across it to row and column, so one loop serves both
    // directions.
    const auto cell = [&](unsigned at, unsigned across) {
        return byRow ? table.getValue(at, across) : table.getValue(across, at);
    };
    const double before = axis.getValue(line - 1);
    const double after = axis.getValue(line + 1);
    const unsigned crossCount = byRow ? table.getColumns() : table.getRows();
    // Each cell depends only on the lines before and after, which this loop never writes, so the
    // order does not matter. With breakpoints 100, 200, 400 and neighbours 10 and 40, the middle
    // cell becomes 10 + 30 * 100 / 300 = 20.
    for (unsigned across = 0; across < crossCount; ++across)
    {
        // Carries the axis position in and the interpolated value out through y.
        wxRealPoint at(axis.getValue(line), 0.0);
        if (!Math::interpolateAt(wxRealPoint(before, cell(line - 1, across)), wxRealPoint(after, cell(line + 1, across)),
                                 at))
            continue;
        if (byRow)
            table.setValue(line, across, at.y);
        else
            table.setValue(across, line, at.y);
    }
}
} // namespace

void interpolateRow(QuorMatrix<double>& table, const QuorMatrix<int>& rowAxis, unsigned row)
{
    interpolateLine(table, rowAxis, row, true);
}

// Same work with the roles swapped: columnAxis gives the positions, and the rows are filled
// independently of each other.
void interpolateColumn(QuorMatrix<double>& table, const QuorMatrix<int>& columnAxis, unsigned column)
{
    interpolateLine(table, columnAxis, column, false);
}

void interpolateRegion(QuorMatrix<double>& table, const QuorMatrix<double>& yAxis, const QuorMatrix<double>& xAxis,
                       int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    if (yAxis.getCount() < table.getRows() || xAxis.getCount() < table.getColumns())
    {
        Logger::logMessage(0, "%s in line:%d axes of %u and %u breakpoints are shorter than the %ux%u table",
                           __PRETTY_FUNCTION__, __LINE__, yAxis.getCount(), xAxis.getCount(), table.getRows(),
                           table.getColumns());
        return;
    }
    // An empty block is no error: it returns without a log entry, even if its indices are outside
    // the table.
    if (lastRow < firstRow || lastColumn < firstColumn)
        return;
    // Negative values are ruled out before the casts below, which would turn -1 into a huge index.
    // The last row and column need no sign test of their own, being at least as large as the first
    // ones by now.
    if (firstRow < 0 || firstColumn < 0 || static_cast<unsigned>(lastRow) >= table.getRows()
        || static_cast<unsigned>(lastColumn) >= table.getColumns())
    {
        Logger::logMessage(0, "%s in line:%d block %d,%d-%d,%d lies outside the %ux%u table", __PRETTY_FUNCTION__,
                           __LINE__, firstRow, firstColumn, lastRow, lastColumn, table.getRows(), table.getColumns());
        return;
    }
    const unsigned r0 = static_cast<unsigned>(firstRow);
    const unsigned c0 = static_cast<unsigned>(firstColumn);
    const unsigned r1 = static_cast<unsigned>(lastRow);
    const unsigned c1 = static_cast<unsigned>(lastColumn);
    // The corners are copied before the loop, since the loop writes the corner cells as well. p0
    // and p1 lie on the first row, p2 and p3 on the last.
    const GridPoint p0(xAxis.getValue(c0), yAxis.getValue(r0), table.getValue(r0, c0));
    const GridPoint p1(xAxis.getValue(c1), yAxis.getValue(r0), table.getValue(r0, c1));
    const GridPoint p2(xAxis.getValue(c0), yAxis.getValue(r1), table.getValue(r1, c0));
    const GridPoint p3(xAxis.getValue(c1), yAxis.getValue(r1), table.getValue(r1, c1));
    for (unsigned row = r0; row <= r1; ++row)
        for (unsigned column = c0; column <= c1; ++column)
        {
            GridPoint at(xAxis.getValue(column), yAxis.getValue(row), 0.0);
            // If the interpolation reports failure, the cell keeps its old value.
            if (Math::interpolate3D(p0, p1, p2, p3, at))
                table.setValue(row, column, at.z);
        }
}

// Expects a table with one row per oldY breakpoint and one column per oldX breakpoint, as the
// indices found on those axes address its cells directly.
bool remapTable(const QuorMatrix<double>& oldX, const QuorMatrix<double>& oldY, const QuorMatrix<double>& newX,
                const QuorMatrix<double>& newY, QuorMatrix<double>& table)
{
    if (!isAscendingAxis(oldX, __PRETTY_FUNCTION__, "old X") || !isAscendingAxis(oldY, __PRETTY_FUNCTION__, "old Y")
        || !isAscendingAxis(newX, __PRETTY_FUNCTION__, "new X") || !isAscendingAxis(newY, __PRETTY_FUNCTION__, "new Y"))
        return false;
    // Resizing and filling destroy the contents, so the source values are read from this copy.
    const QuorMatrix<double> old(table);
    table.setSize(newY.getCount(), newX.getCount());
    table.fill(0.0);
    // The indices carry over from one look-up to the next.
    unsigned rowLow = 0;
    unsigned rowHigh = 0;
    unsigned columnLow = 0;
    unsigned columnHigh = 0;
    for (unsigned i = 0; i < table.getRows(); ++i)
    {
        // The row bracket depends on y alone, so it is looked up once per row and reused for each
        // column.
        const double y = newY.getValue(i);
        const double yLow = axisLowerBreakpoint(y, oldY, rowLow);
        const double yHigh = axisUpperBreakpoint(y, oldY, rowHigh);
        for (unsigned j = 0; j < table.getColumns(); ++j)
        {
            const double x = newX.getValue(j);
            // With oldX 0, 10, newX 0, 5, 15 and old values 2, 4 in a row, 5 lies between columns
            // 0 and 1 and gives 3. For 15 both searches stop at column 1, so the edge value 4
            // holds.
            const double xLow = axisLowerBreakpoint(x, oldX, columnLow);
            const double xHigh = axisUpperBreakpoint(x, oldX, columnHigh);
            const GridPoint p0(xLow, yLow, old.getValue(rowLow, columnLow));
            const GridPoint p1(xHigh, yLow, old.getValue(rowLow, columnHigh));
            const GridPoint p2(xLow, yHigh, old.getValue(rowHigh, columnLow));
            const GridPoint p3(xHigh, yHigh, old.getValue(rowHigh, columnHigh));
            table.setValue(i, j, Math::interpolateBilinear(p0, p1, p2, p3, x, y));
        }
    }
    return true;
}

bool remapCurve(const QuorMatrix<double>& oldX, const QuorMatrix<double>& newX, QuorMatrix<double>& curve)
{
    if (!isAscendingAxis(oldX, __PRETTY_FUNCTION__, "old X") || !isAscendingAxis(newX, __PRETTY_FUNCTION__, "new X"))
        return false;
    const QuorMatrix<double> old(curve);
    // The result is one row, whose length comes from the new axis; the old values are read from
    // row 0 as well.
    curve.setSize(1, newX.getCount());
    curve.fill(0.0);
    unsigned low = 0;
    unsigned high = 0;
    for (unsigned i = 0; i < curve.getColumns(); ++i)
    {
        const double x = newX.getValue(i);
        const double xLow = axisLowerBreakpoint(x, oldX, low);
        const double xHigh = axisUpperBreakpoint(x, oldX, high);
        // Both axes are checked, so this only fails on equal breakpoints with different
        // values; the lower one stands then.
        wxRealPoint at(x, old.getValue(0, low));
        Math::interpolateAt(wxRealPoint(xLow, old.getValue(0, low)), wxRealPoint(xHigh, old.getValue(0, high)), at);
        curve.setValue(0, i, at.y);
    }
    return true;
}

bool remapRawTable(const QuorMatrix<unsigned char>& oldX, const QuorMatrix<unsigned char>& oldY,
                   const QuorMatrix<unsigned char>& newX, const QuorMatrix<unsigned char>& newY,
                   QuorMatrix<unsigned char>& table)
{
    // The work happens on a double copy, so the caller's bytes stay untouched if an axis is
    // refused.
    QuorMatrix<double> values = toDouble(table);
    if (!remapTable(toDouble(oldX), toDouble(oldY), toDouble(newX), toDouble(newY), values))
        return false;
    // The re-sampled shape, so the conversion below never meets a size it refuses.
    table.resize(values.getRows(), values.getColumns());
    // Scale 1 and translate 0 leave only the clamp and the cut to a byte: an interpolated 3.7 is
    // stored as 3, not rounded to 4.
    return physicalToRaw(values, table, 1.0, 0.0);
}

bool remapRawCurve(const QuorMatrix<unsigned char>& oldX, const QuorMatrix<unsigned char>& newX,
                   QuorMatrix<unsigned char>& curve)
{
    QuorMatrix<double> values = toDouble(curve);
    if (!remapCurve(toDouble(oldX), toDouble(newX), values))
        return false;
    // Resized only after success, and to the shape of values, which physicalToRaw requires.
    curve.resize(values.getRows(), values.getColumns());
    return physicalToRaw(values, curve, 1.0, 0.0);
}

bool rawToPhysical(const QuorMatrix<unsigned char>& raw, QuorMatrix<double>& physical, double scale, double translate)
{
    if (!sameShape(raw.getRows(), raw.getColumns(), physical.getRows(), physical.getColumns(), __PRETTY_FUNCTION__))
        return false;
    // With scale 0.5 and translate -20, raw 100 becomes (100 - 20) * 0.5 = 40. Equal shapes let
    // one flat index address the same cell in both matrices.
    for (unsigned i = 0; i < raw.getCount(); ++i)
        physical.setValue(i, Math::rawToValue(raw.getValue(i), scale, translate));
    return true;
}

bool physicalToRaw(const QuorMatrix<double>& physical, QuorMatrix<unsigned char>& raw, double scale, double translate)
{
    if (!sameShape(physical.getRows(), physical.getColumns(), raw.getRows(), raw.getColumns(), __PRETTY_FUNCTION__))
        return false;
    // The scale is a divisor here, so 0 is refused; rawToPhysical only multiplies and has no such
    // test.
    if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(translate))
    {
        Logger::logMessage(0, "%s in line:%d scale %f and translate %f give no byte, nothing converted",
                           __PRETTY_FUNCTION__, __LINE__, scale, translate);
        return false;
    }
    for (unsigned i = 0; i < physical.getCount(); ++i)
    {
        // The inverse of rawToPhysical: 40 with scale 0.5 and translate -20 gives 40 / 0.5 + 20 =
        // 100.
        const double d = Math::valueToRaw(physical.getValue(i), scale, translate);
        unsigned char byte = 0;
        // The range is tested before the cast, since converting an out-of-range double to a byte
        // is undefined. 300.0 gives 255, 254.9 gives 254 and -0.3 gives 0.
        if (d > 255.0)
            byte = 255;
        else if (d >= 0.0)
            byte = static_cast<unsigned char>(d);
        // Below 0 and not a number: 0 (converting a NaN to an integer is undefined).
        raw.setValue(i, byte);
    }
    return true;
}

// Rewrites the bytes in place, so a second call would convert values already converted. The curve
// falls: 0 becomes 255 (255.2 cut), 56 becomes 183 and 255 becomes 71.
bool convertLambdaTable(QuorMatrix<unsigned char>& table)
{
    for (unsigned i = 0; i < table.getCount(); ++i)
    {
        // Bytes keep the divisor between 200 and 455, so the result stays within 71..255.
        const double value = 65535.0 / (table.getValue(i) + 200.0) - 73.0 + 0.55;
        table.setValue(i, static_cast<unsigned char>(value));
    }
    return true;
}

// Both overloads forward to the matrix's static dump, sparing callers the template argument.
void dumpMatrix(const QuorMatrix<unsigned char>& matrix)
{
    QuorMatrix<unsigned char>::dump(matrix);
}

void dumpMatrix(const QuorMatrix<double>& matrix)
{
    QuorMatrix<double>::dump(matrix);
}
