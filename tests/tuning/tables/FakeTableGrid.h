/*
 * Keeps a table in plain vectors, with no drawing and no events posted. Single-cell and
 * whole-matrix writes go through one setter, so both meet the same limits and rounding, and the
 * two axes share static helpers in the same way. Every value has an accepted copy beside it, and
 * "modified" means that the two differ, until a mark or accept call copies the value over. An
 * index outside the table does no harm: reads give 0, writes give false or do nothing.
 */
#pragma once

#include "foundation/common/QuorMatrix.h"
#include "tuning/tables/TableEditorIF.h"

#include <wx/panel.h>

#include <cmath>
#include <vector>

// A table editor control as the viewers see it: values with their unchanged copies, cells
// rounded to the table's digits and held to its limits, whole-number axes.
class FakeTableGrid : public wxPanel, public TableEditorIF
{
public:
    // The size is fixed from here on, as setTableSize() refuses every change. Rows and columns
    // must not be negative, since they become vector sizes. Values and accepted copies both start
    // at 0, so a new grid counts as unmodified.
    FakeTableGrid(wxWindow* parent, int rows, int columns, int digits = 0, double lo = -1e9, double hi = 1e9)
        : wxPanel(parent), m_rows(rows), m_columns(columns), m_digits(digits), m_lo(lo), m_hi(hi),
          m_cells(size_t(rows * columns), 0), m_cellsUnchanged(size_t(rows * columns), 0), m_rowAxis(size_t(rows), 0),
          m_rowUnchanged(size_t(rows), 0), m_columnAxis(size_t(columns), 0), m_columnUnchanged(size_t(columns), 0)
    {
    }

    int getRowCount() override { return m_rows; }
    int getColumnCount() override { return m_columns; }
    bool setCellValue(int row, int column, double value) override
    {
        // Both limits are inclusive and apply to the value as given, before rounding. A refused
        // value leaves the cell as it was.
        if (!inside(row, column) || value < m_lo || value > m_hi)
            return false;
        // With one digit the scale is 10: 2.34 becomes 23.4, rounds to 23 and is stored as 2.3.
        const double scale = std::pow(10.0, m_digits);
        m_cells[at(row, column)] = std::round(value * scale) / scale;
        return true;
    }
    double getCellValue(int row, int column) override { return inside(row, column) ? m_cells[at(row, column)] : 0; }
    void markCellUnchanged(int row, int column) override
    {
        if (inside(row, column))
            m_cellsUnchanged[at(row, column)] = m_cells[at(row, column)];
    }
    bool setRowValue(int row, double value) override { return setAxis(m_rowAxis, row, value); }
    int getRowValue(int row) override { return axis(m_rowAxis, row); }
    void markRowUnchanged(int row) override { markAxis(m_rowAxis, m_rowUnchanged, row); }
    bool setColumnValue(int column, double value) override { return setAxis(m_columnAxis, column, value); }
    int getColumnValue(int column) override { return axis(m_columnAxis, column); }
    void markColumnUnchanged(int column) override { markAxis(m_columnAxis, m_columnUnchanged, column); }
    void moveCursorToPosition(int* position) override
    {
        // The array holds the column first, then the row. Neither is checked against the table
        // size.
        cursorColumn = position[0];
        cursorRow = position[1];
    }

    bool isCellModified(int row, int column) override
    {
        // An exact comparison is enough, as the accepted copy is a plain copy of the cell. Writing
        // the accepted value back makes the cell unmodified again.
        return inside(row, column) && m_cells[at(row, column)] != m_cellsUnchanged[at(row, column)];
    }
    bool isRowAxisValueModified(int row) override
    {
        // Outside the axis both lookups give 0, so a bad index counts as unmodified.
        return axis(m_rowAxis, row) != axis(m_rowUnchanged, row);
    }
    bool isColAxisValueModified(int column) override
    {
        return axis(m_columnAxis, column) != axis(m_columnUnchanged, column);
    }

    // The rest of the interface: plain stores, as the viewers need nothing more of it.
    bool setDigits(int width, int precision) override
    {
        if (width < 1 || precision < 0)
            return false;
        // Counts from the next write on; cells already stored keep their old rounding.
        m_digits = precision;
        return true;
    }
    // The step is only checked for being positive, not kept.
    bool setSmallStep(double step) override { return step > 0; }
    bool setLargeStep(double step) override { return step > 0; }
    // Like the maximum, this acts on later writes only: a cell already outside a new limit stays.
    void setMinValue(double value) override { m_lo = value; }
    double getMinValue() override { return m_lo; }
    void setMaxValue(double value) override { m_hi = value; }
    double getMaxValue() override { return m_hi; }
    // The axis limits are dropped and read back as 0, so they never bound an axis value here.
    void setColAxisMin(double /*value*/) override {}
    double getColAxisMin() override { return 0.0; }
    void setColAxisMax(double /*value*/) override {}
    double getColAxisMax() override { return 0.0; }
    QuorMatrix<double>* getColAxisValues() override { return axisMatrix(m_columnAxis); }
    void setRowAxisMin(double /*value*/) override {}
    double getRowAxisMin() override { return 0.0; }
    void setRowAxisMax(double /*value*/) override {}
    double getRowAxisMax() override { return 0.0; }
    QuorMatrix<double>* getRowAxisValues() override { return axisMatrix(m_rowAxis); }
    void setCellValues(const QuorMatrix<double>& values) override
    {
        // Runs over the size of the matrix, not of the grid. Entries beyond the grid or outside
        // the limits are refused one by one without notice, and cells the matrix does not reach
        // keep their values.
        for (unsigned r = 0; r < values.getRows(); ++r)
            for (unsigned c = 0; c < values.getColumns(); ++c)
                setCellValue(int(r), int(c), values.getValue(r, c));
    }
    void setRowAxisValues(const QuorMatrix<double>& values) override
    {
        // An axis comes as a single row, so its length is the column count, for the row axis too.
        for (unsigned i = 0; i < values.getColumns(); ++i)
            setRowValue(int(i), values.getValue(i));
    }
    void setColAxisValues(const QuorMatrix<double>& values) override
    {
        for (unsigned i = 0; i < values.getColumns(); ++i)
            setColumnValue(int(i), values.getValue(i));
    }
    void followLoad() override {}
    void setMarkPoint(double /*rowAxisValue*/, double /*colAxisValue*/) override {}
    void clearMarkPoint() override {}
    // Looks at the cells alone; a changed axis value does not count, and acceptAllCells() leaves
    // the axes alone too.
    bool hasModifiedCells() override { return m_cells != m_cellsUnchanged; }
    void acceptAllCells() override { m_cellsUnchanged = m_cells; }
    bool setTableSize(int /*rows*/, int /*columns*/) override { return false; }
    void setLoadValueEnabled(bool /*enabled*/) override {}
    void setRowLabelDigits(int /*digits*/) override {}
    void setColLabelDigits(int /*digits*/) override {}
    void setValueLabelDigits(int /*digits*/) override {}
    void setSurfaceSize(int /*rows*/, int /*columns*/) override {}
    void setMarkXY(double /*x*/, double /*y*/) override {}
    void setLoadValue(double /*value*/) override {}

    // Both stay -1 until the cursor is first moved.
    int cursorColumn = -1;
    int cursorRow = -1;

private:
    bool inside(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
    // Cells lie row by row. inside() has to pass first: in a grid of 4 columns, column 4 of row 0
    // would give index 4, the first cell of row 1.
    size_t at(int row, int column) const { return size_t(row * m_columns + column); }
    static bool setAxis(std::vector<int>& values, int index, double value)
    {
        if (index < 0 || index >= int(values.size()))
            return false;
        // From 0 up, halves round up; below 0 the fraction is cut: 2.5 becomes 3, -2.5 becomes -2.
        values[size_t(index)] = value >= 0 ? int(std::floor(value + 0.5)) : int(value);
        return true;
    }
    static int axis(const std::vector<int>& values, int index)
    {
        return index >= 0 && index < int(values.size()) ? values[size_t(index)] : 0;
    }
    static QuorMatrix<double>* axisMatrix(const std::vector<int>& values)
    {
        // A new copy on each call. The grid keeps no pointer to it, so the caller has to delete
        // it, and later axis changes do not show in it.
        auto* matrix = new QuorMatrix<double>(1, unsigned(values.size()), 0.0);
        for (size_t i = 0; i < values.size(); ++i)
            matrix->setValue(unsigned(i), double(values[i]));
        return matrix;
    }
    static void markAxis(const std::vector<int>& values, std::vector<int>& unchanged, int index)
    {
        // One check covers both vectors, as the constructor gives an axis and its accepted copy
        // the same length.
        if (index >= 0 && index < int(values.size()))
            unchanged[size_t(index)] = values[size_t(index)];
    }

    int m_rows;
    int m_columns;
    int m_digits;
    double m_lo;
    double m_hi;
    std::vector<double> m_cells;
    std::vector<double> m_cellsUnchanged;
    std::vector<int> m_rowAxis;
    std::vector<int> m_rowUnchanged;
    std::vector<int> m_columnAxis;
    std::vector<int> m_columnUnchanged;
};
