#pragma once

template <typename T>
class QuorMatrix;

// What the table editor window and the configuration viewers drive of a table editor control
// (the 2D grid, the 3D view, the dashboard's OpenGL table). Grid row 0 is the top row of the
// grid. Each value keeps beside it the value it counts as unchanged; the control shows a
// differing one as changed. An axis travels as a 1 x n matrix read by flat index.
// A control answers an operation it does not support with no effect.
class TableEditorIF
{
public:
    virtual ~TableEditorIF() = default;

    // Cell values print as "%<width>.<precision>f". False, nothing changed, for width < 1 or
    // precision < 0.
    virtual bool setDigits(int width, int precision) = 0;
    // False, step kept, unless the step is above 0.
    virtual bool setSmallStep(double step) = 0;
    virtual bool setLargeStep(double step) = 0;
    virtual void setMinValue(double value) = 0;
    virtual double getMinValue() = 0;
    virtual void setMaxValue(double value) = 0;
    virtual double getMaxValue() = 0;
    // Rounded to the table's digits; false, nothing stored, outside the table's limits.
    virtual bool setCellValue(int row, int column, double value) = 0;
    virtual double getCellValue(int row, int column) = 0;

    virtual void setColAxisMin(double value) = 0;
    virtual double getColAxisMin() = 0;
    virtual void setColAxisMax(double value) = 0;
    virtual double getColAxisMax() = 0;
    virtual bool isColAxisValueModified(int column) = 0;
    // Whether the caller deletes the matrix depends on the control: the 2D grid gives a new
    // one each call.
    virtual QuorMatrix<double>* getColAxisValues() = 0;
    // Axis values are whole numbers: half up from 0, truncated below. False out of range.
    virtual bool setColumnValue(int column, double value) = 0;
    virtual void markColumnUnchanged(int column) = 0;
    virtual int getColumnValue(int column) = 0;

    virtual void setRowAxisMin(double value) = 0;
    virtual double getRowAxisMin() = 0;
    virtual void setRowAxisMax(double value) = 0;
    virtual double getRowAxisMax() = 0;
    virtual bool isRowAxisValueModified(int row) = 0;
    virtual QuorMatrix<double>* getRowAxisValues() = 0;
    virtual bool setRowValue(int row, double value) = 0;
    virtual void markRowUnchanged(int row) = 0;
    virtual int getRowValue(int row) = 0;

    // Values the limits refuse keep their old value.
    virtual void setCellValues(const QuorMatrix<double>& values) = 0;
    virtual void setRowAxisValues(const QuorMatrix<double>& axis) = 0;
    virtual void setColAxisValues(const QuorMatrix<double>& axis) = 0;
    virtual int getRowCount() = 0;
    virtual int getColumnCount() = 0;

    // position: column, then row. Ignored while the control has the focus, outside the grid or
    // at the current cursor.
    virtual void moveCursorToPosition(int* position) = 0;
    // With auto-follow on, the cursor goes to the cell under the operating point.
    virtual void followLoad() = 0;
    // The live operating point in axis units.
    virtual void setMarkPoint(double rowAxisValue, double colAxisValue) = 0;
    virtual void clearMarkPoint() = 0;

    virtual bool isCellModified(int row, int column) = 0;
    virtual bool hasModifiedCells() = 0;
    virtual void acceptAllCells() = 0;
    virtual void markCellUnchanged(int row, int column) = 0;
    // The cell's value is the ECU's for good (burned, or never changed): a control that keeps
    // marking its own edits after they were sent forgets what the cell held before them.
    virtual void forgetEditOrigin(int /*row*/, int /*column*/) {}
    // Whether the ECU holds the cell's working value: a control that can mark the cells still
    // waiting for Send does so.
    virtual void markCellUnsent(int /*row*/, int /*column*/, bool /*unsent*/) {}
    // Clears every value, lock and highlight; the axes keep their values at the new length.
    virtual bool setTableSize(int rows, int columns) = 0;

    // The 3D view's own settings.
    virtual void setLoadValueEnabled(bool enabled) = 0;
    virtual void setRowLabelDigits(int digits) = 0;
    virtual void setColLabelDigits(int digits) = 0;
    virtual void setValueLabelDigits(int digits) = 0;
    virtual void setSurfaceSize(int rows, int columns) = 0;
    // x on the column axis, y on the row axis.
    virtual void setMarkXY(double x, double y) = 0;
    virtual void setLoadValue(double value) = 0;
};
