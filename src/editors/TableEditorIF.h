#pragma once

// The part of the table editor controls (the 2D grid and the 3D view) that the configuration
// viewers drive. Grid row 0 is the top row of the grid. Each value keeps beside it the value
// it counts as unchanged; the control shows a differing one as changed.
class TableEditorIF
{
public:
    virtual ~TableEditorIF() = default;

    virtual int getRowCount() = 0;
    virtual int getColumnCount() = 0;
    // Rounded to the table's digits; false, nothing stored, outside the table's limits.
    virtual bool setCellValue(int row, int column, double value) = 0;
    virtual double getCellValue(int row, int column) = 0;
    virtual void markCellUnchanged(int row, int column) = 0;
    // Axis values are whole numbers: half up from 0, truncated below. False out of range.
    virtual bool setRowValue(int row, double value) = 0;
    virtual int getRowValue(int row) = 0;
    virtual void markRowUnchanged(int row) = 0;
    virtual bool setColumnValue(int column, double value) = 0;
    virtual int getColumnValue(int column) = 0;
    virtual void markColumnUnchanged(int column) = 0;
    // position: column, then row. Ignored while the control has the focus, outside the grid or
    // at the current cursor.
    virtual void moveCursorToPosition(int* position) = 0;
};
