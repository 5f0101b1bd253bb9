#pragma once

#include "editors/TableEditorIF.h"

#include <wx/panel.h>

#include <cmath>
#include <vector>

// A table editor control as the viewers see it: values with their unchanged copies, cells
// rounded to the table's digits and held to its limits, whole-number axes.
class FakeTableGrid : public wxPanel, public TableEditorIF
{
public:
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
        if (!inside(row, column) || value < m_lo || value > m_hi)
            return false;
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
        cursorColumn = position[0];
        cursorRow = position[1];
    }

    bool isCellChanged(int row, int column) const
    {
        return m_cells[at(row, column)] != m_cellsUnchanged[at(row, column)];
    }
    bool isRowChanged(int row) const { return m_rowAxis[size_t(row)] != m_rowUnchanged[size_t(row)]; }
    bool isColumnChanged(int column) const { return m_columnAxis[size_t(column)] != m_columnUnchanged[size_t(column)]; }

    int cursorColumn = -1;
    int cursorRow = -1;

private:
    bool inside(int row, int column) const { return row >= 0 && row < m_rows && column >= 0 && column < m_columns; }
    size_t at(int row, int column) const { return size_t(row * m_columns + column); }
    static bool setAxis(std::vector<int>& values, int index, double value)
    {
        if (index < 0 || index >= int(values.size()))
            return false;
        values[size_t(index)] = value >= 0 ? int(std::floor(value + 0.5)) : int(value);
        return true;
    }
    static int axis(const std::vector<int>& values, int index)
    {
        return index >= 0 && index < int(values.size()) ? values[size_t(index)] : 0;
    }
    static void markAxis(const std::vector<int>& values, std::vector<int>& unchanged, int index)
    {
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
