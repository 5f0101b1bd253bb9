#pragma once

#include "common/QuorMatrix.h"

// Look-ups on the tables and curves of the firmware description. An axis is a one-row
// matrix of ascending breakpoints read in flat order; a table's rows follow its Y axis and
// its columns its X axis.

// The breakpoint at or below x: x itself on a breakpoint, the first or last one outside the
// axis. For x that is not a number the index keeps its value and the result is 0.
double axisLowerBreakpoint(double x, const QuorMatrix<double>& axis, unsigned& index);
// The breakpoint at or above x, by the same rules.
double axisUpperBreakpoint(double x, const QuorMatrix<double>& axis, unsigned& index);

// The curve at x: linear between the two breakpoints around x, the edge value outside the
// axis.
double interpolateCurve(const QuorMatrix<double>& curve, const QuorMatrix<double>& axis, double x);
// The table at (x, y): bilinear inside a cell, the edge rows and columns outside the axes.
double interpolateTable(const QuorMatrix<double>& xAxis, const QuorMatrix<double>& yAxis,
                        const QuorMatrix<double>& table, double x, double y);
