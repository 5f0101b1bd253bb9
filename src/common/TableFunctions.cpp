#include "common/TableFunctions.h"

#include "common/GridPoint.h"
#include "common/Math.h"

#include <wx/gdicmn.h>

namespace
{
// What both breakpoint searches do once the scan found nothing.
double outsideAxis(double x, const QuorMatrix<double>& axis, unsigned& index)
{
    const unsigned last = axis.getCount() - 1;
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
    return 0.0;
}

unsigned upperIndex(double x, const QuorMatrix<double>& axis)
{
    const unsigned last = axis.getColumns() - 1;
    if (x > axis.getValue(last))
        return last;
    unsigned index = 0;
    axisUpperBreakpoint(x, axis, index);
    return index;
}
}

double axisLowerBreakpoint(double x, const QuorMatrix<double>& axis, unsigned& index)
{
    const unsigned n = axis.getCount();
    for (unsigned i = 0; i + 1 < n; ++i)
    {
        const double p = axis.getValue(i);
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
        if (p < x && x <= axis.getValue(i + 1))
        {
            index = i + 1;
            return axis.getValue(i + 1);
        }
    }
    return outsideAxis(x, axis, index);
}

double interpolateCurve(const QuorMatrix<double>& curve, const QuorMatrix<double>& axis, double x)
{
    unsigned lower = 0;
    unsigned upper = 0;
    const double xLower = axisLowerBreakpoint(x, axis, lower);
    const double xUpper = axisUpperBreakpoint(x, axis, upper);
    const double yLower = curve.getValue(lower);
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
    const unsigned ix0 = ix == 0 ? 0 : ix - 1;
    const unsigned iy0 = iy == 0 ? 0 : iy - 1;
    const GridPoint p1(xAxis.getValue(ix0), yAxis.getValue(iy0), table.getValue(iy0, ix0));
    const GridPoint p2(xAxis.getValue(ix), yAxis.getValue(iy0), table.getValue(iy0, ix));
    const GridPoint p3(xAxis.getValue(ix0), yAxis.getValue(iy), table.getValue(iy, ix0));
    const GridPoint p4(xAxis.getValue(ix), yAxis.getValue(iy), table.getValue(iy, ix));
    return Math::interpolateBilinear(p1, p2, p3, p4, x, y);
}
