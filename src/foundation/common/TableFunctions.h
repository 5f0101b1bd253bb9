#pragma once

#include "foundation/common/QuorMatrix.h"

// Look-ups, interpolation, re-sampling and conversions on the tables and curves of the
// firmware description. An axis is a one-row matrix of ascending breakpoints read in flat
// order; a table's rows follow its Y axis and its columns its X axis. A raw table holds the
// bytes of the configuration image.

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

// Fills one inner row (column) from its two neighbours by the axis. A first or last row, or
// one without axis breakpoints on both sides, leaves the table as it is (logged); a cell
// the interpolation cannot reach keeps its value.
void interpolateRow(QuorMatrix<double>& table, const QuorMatrix<int>& rowAxis, unsigned row);
void interpolateColumn(QuorMatrix<double>& table, const QuorMatrix<int>& columnAxis, unsigned column);
// Fills the block (both ends included) bilinearly from its four corners. A block outside
// the table or axes that do not cover it leave the table as it is (logged).
void interpolateRegion(QuorMatrix<double>& table, const QuorMatrix<double>& yAxis, const QuorMatrix<double>& xAxis,
                       int firstRow, int firstColumn, int lastRow, int lastColumn);

// Re-samples the table (curve) from the old axes onto the new ones; outside the old axes
// the edge values hold. Equal neighbouring breakpoints are fine; an axis that falls
// somewhere or holds something that is not a number gives false, the table untouched
// (logged).
bool remapTable(const QuorMatrix<double>& oldX, const QuorMatrix<double>& oldY, const QuorMatrix<double>& newX,
                const QuorMatrix<double>& newY, QuorMatrix<double>& table);
bool remapCurve(const QuorMatrix<double>& oldX, const QuorMatrix<double>& newX, QuorMatrix<double>& curve);
// The same on bytes; the table takes the new axes' size, results clamped to 0..255.
bool remapRawTable(const QuorMatrix<unsigned char>& oldX, const QuorMatrix<unsigned char>& oldY,
                   const QuorMatrix<unsigned char>& newX, const QuorMatrix<unsigned char>& newY,
                   QuorMatrix<unsigned char>& table);
bool remapRawCurve(const QuorMatrix<unsigned char>& oldX, const QuorMatrix<unsigned char>& newX,
                   QuorMatrix<unsigned char>& curve);

// (raw + translate) * scale per cell; false when the shapes differ.
bool rawToPhysical(const QuorMatrix<unsigned char>& raw, QuorMatrix<double>& physical, double scale, double translate);
// value / scale - translate per cell, clamped to 0..255 and cut to a whole byte; false when
// the shapes differ or the scale is 0 or not a number.
bool physicalToRaw(const QuorMatrix<double>& physical, QuorMatrix<unsigned char>& raw, double scale, double translate);
// The firmware's lambda table as the editors show it.
bool convertLambdaTable(QuorMatrix<unsigned char>& table);

// The matrix as text into the program log, one line per row.
void dumpMatrix(const QuorMatrix<unsigned char>& matrix);
void dumpMatrix(const QuorMatrix<double>& matrix);
