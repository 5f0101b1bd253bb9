// The table editor's value dialogs: a cell's value, the factor or divisor, and the axis headers.
#include "tuning/tables/QUORTableEditor.h"

#include "tuning/tables/QUORCellEditorDialog.h"

#include "foundation/common/Logger.h"
#include "foundation/common/TableFunctions.h"
#include "foundation/events/TableEditorEvent.h"

#include <wx/msgdlg.h>

namespace
{
// The range a header's new value may take: between its neighbours when it moves, from its own
// value to the neighbour above when a header goes in after it. A neighbour past either end of
// the axis leaves that bound as it was.
void boundHeader(const QuorMatrix<int>& axis, int count, int below, int above, bool move, bool insert, double value,
                 double& lower, double& upper)
{
    // The callers pass c - 1, c + 1, r - 1 and r + 1 unchecked, so a neighbour of the first or
    // last header can be -1 or count. Such an index must not reach getValue.
    const auto within = [count](int index) { return index >= 0 && index < count; };
    if (move)
    {
        // On an axis of 500, 1000, 1500, moving the middle header allows 500 to 1500. Moving the
        // first one has no neighbour below, so the lower limit the caller set stays and only the
        // upper becomes 1000.
        if (within(below))
            lower = axis.getValue(unsigned(below));
        if (within(above))
            upper = axis.getValue(unsigned(above));
    }
    else if (insert)
    {
        // With headers 1000 and 1500, an insert at 1000 may take 1000 to 1500. When neither flag
        // is set, as for a plain edit, both limits pass through untouched.
        lower = value;
        if (within(above))
            upper = axis.getValue(unsigned(above));
    }
}
}

// ---- Value dialogs ----

int QUORTableEditor::showCellDialog(QUORCellEditorDialog& dialog)
{
    // The three dialog users here (cell value, factor, header value) all run their dialog through
    // this one call, so a change to how a dialog is shown belongs here.
    return dialog.ShowModal();
}

// The position follows the same arithmetic as cellRect, scroll offset included, and is then turned
// from client into screen coordinates. The dialogs take it as the place of the cell they belong
// to.
wxRect QUORTableEditor::cursorCellScreenRect() const
{
    const wxRect rect(truncated((m_cursorCol - m_firstCol) * m_cellWidth + m_originX),
                      truncated((m_cursorRow - m_firstRow) * m_cellHeight + m_originY), truncated(m_cellWidth),
                      truncated(m_cellHeight));
    return wxRect(ClientToScreen(rect.GetPosition()), rect.GetSize());
}

void QUORTableEditor::showValueDialog(const wxString& initialText)
{
    // Without a valid cursor there is no cell to read a starting value from or to place the dialog
    // at.
    if (!isCursorValid())
        return;
    // The doubled percent sign survives the first formatting as a single one, so a precision of 2
    // yields the format "%.2f" for the dialog.
    const wxString format = wxString::Format("%%.%df", m_digitsPrecision);
    QUORCellEditorDialog dialog(wxGetActiveWindow(), float(getCellValue(m_cursorRow, m_cursorCol)), float(m_minValue),
                                float(m_maxValue), cursorCellScreenRect(), m_boldFont, m_editTextColour, format,
                                initialText);
    // The limits alone do not say what the box wants.
    dialog.SetTitle("Enter a value between " + dialog.GetTitle());
    // Cancelling leaves the values, the highlight and the anchor as they were.
    if (showCellDialog(dialog) != wxID_OK)
        return;
    // OK alone does not mean a usable number. A rejected entry is reported and dropped before any
    // cell is written, and the highlight stays, so the user can open the dialog again on the same
    // cells.
    if (!dialog.isValueAccepted())
    {
        wxMessageBox("Value is incorrect or out of range\n\nEnter a value between " + dialog.rangeText() + ".",
                         "Error", wxOK | wxICON_ERROR);
        return;
    }
    const double value = double(dialog.getEnteredValue());
    // A highlight takes precedence over the cursor: the value goes to the highlighted cells and
    // the event names no cell. Otherwise only the cursor's cell is written and the event carries
    // its position and value.
    if (hasHighlight())
    {
        setHighlightedCellsValue(value);
        postTableEditorEvent(kCodeRangeChanged);
    }
    else
    {
        // The value has to be stored first, because differsFromAccepted is given only the cell's
        // position and not the new value.
        setCellValue(m_cursorRow, m_cursorCol, value);
        // Nothing for the owner to store while the cell holds what the ECU holds.
        if (!differsFromAccepted(m_cursorRow, m_cursorCol))
            return;
        postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, value);
    }
    resetAnchor();
    clearHighlight();
    Refresh();
}

void QUORTableEditor::multiplyCells()
{
    scaleCells(false);
}

void QUORTableEditor::divideCells()
{
    scaleCells(true);
}

// Both operations share this path, and the flag picks the title and the arithmetic. Unlike
// showValueDialog, each way past the cursor check ends in clearing the anchor and highlight,
// including a locked cell, a cancel and a rejected entry.
void QUORTableEditor::scaleCells(bool divide)
{
    if (!isCursorValid())
        return;
    // The lock is tested for the cursor's cell alone, even when other cells are highlighted. If
    // that cell is locked, no dialog appears.
    if (!isCellLocked(m_cursorRow, m_cursorCol))
    {
        // The box starts at 1, which changes nothing under either operation, and the limits are
        // those of a factor, not the table's own m_minValue and m_maxValue.
        QUORCellEditorDialog dialog(wxGetActiveWindow(), 1.0f, -1000.0f, 1000.0f, cursorCellScreenRect(), m_boldFont,
                                    m_editTextColour, "%.2f", wxString());
        dialog.SetTitle(divide ? "Divide" : "Multiply");
        if (showCellDialog(dialog) == wxID_OK)
        {
            if (!dialog.isValueAccepted())
                wxMessageBox("Value is incorrect or out of range\n\nEnter a value between " + dialog.rangeText() + ".",
                         "Error", wxOK | wxICON_ERROR);
            else
            {
                const double factor = double(dialog.getEnteredValue());
                if (hasHighlight())
                {
                    if (divide)
                        divideHighlighted(factor);
                    else
                        multiplyHighlighted(factor);
                    postTableEditorEvent(kCodeRangeChanged);
                }
                else
                {
                    if (divide)
                        divideCell(m_cursorRow, m_cursorCol, factor);
                    else
                        multiplyCell(m_cursorRow, m_cursorCol, factor);
                    // The factor, not the cell: owners read the cell themselves.
                    postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, factor);
                }
            }
        }
    }
    resetAnchor();
    clearHighlight();
    Refresh();
}

void QUORTableEditor::OnMenuMultiply(wxCommandEvent& /*event*/)
{
    multiplyCells();
}

void QUORTableEditor::OnMenuDivide(wxCommandEvent& /*event*/)
{
    divideCells();
}

// ---- Axis header dialogs ----

void QUORTableEditor::shiftCellStateForColumnInsert(int column)
{
    // The new column takes its own values as accepted, unlocked and not highlighted.
    for (int row = 0; row < m_rowCount; ++row)
    {
        // Running from the last column down lets each column read its left neighbour before that
        // one is overwritten. With 5 columns and an insert after column 1, column 4 takes 3,
        // column 3 takes 2, and column 2 is free for the new one.
        for (int c = m_colCount - 1; c > column + 1; --c)
        {
            // The accepted value, the lock and the highlight belong to one cell and must move
            // together, or a lock would end up on a different value than the one the user locked.
            m_acceptedValues.setValue(unsigned(row), unsigned(c), m_acceptedValues.getValue(unsigned(row), unsigned(c - 1)));
            m_lockedCells[size_t(flagIndex(row, c))] = m_lockedCells[size_t(flagIndex(row, c - 1))];
            m_highlightedCells[size_t(flagIndex(row, c))] = m_highlightedCells[size_t(flagIndex(row, c - 1))];
        }
        // When the last column was the selected one, column + 1 equals m_colCount and lies outside
        // the arrays, so nothing is written.
        if (column + 1 < m_colCount)
        {
            m_acceptedValues.setValue(unsigned(row), unsigned(column + 1),
                                      m_cellValues.getValue(unsigned(row), unsigned(column + 1)));
            m_lockedCells[size_t(flagIndex(row, column + 1))] = false;
            m_highlightedCells[size_t(flagIndex(row, column + 1))] = false;
        }
    }
    // The axis has one entry per column, so it is shifted once, outside the loop over the rows,
    // and in the same descending order.
    for (int c = m_colCount - 1; c > column + 1; --c)
        m_acceptedColAxis.setValue(unsigned(c), m_acceptedColAxis.getValue(unsigned(c - 1)));
    if (column + 1 < m_colCount)
        m_acceptedColAxis.setValue(unsigned(column + 1), m_colAxis.getValue(unsigned(column + 1)));
}

void QUORTableEditor::shiftCellStateForRowInsert(int row)
{
    // Rows 1 to row - 1 went one place up and the new row stands at row - 1.
    for (int column = 0; column < m_colCount; ++column)
    {
        // Here the order is ascending, since each row takes the state of the row after it. With
        // row 3, row 0 takes 1, row 1 takes 2, and row 2 becomes the new one; rows from 3 on keep
        // their state. The row must be at least 1, which ShowRowHeaderDialog ensures.
        for (int r = 0; r + 1 < row; ++r)
        {
            m_acceptedValues.setValue(unsigned(r), unsigned(column), m_acceptedValues.getValue(unsigned(r + 1), unsigned(column)));
            m_lockedCells[size_t(flagIndex(r, column))] = m_lockedCells[size_t(flagIndex(r + 1, column))];
            m_highlightedCells[size_t(flagIndex(r, column))] = m_highlightedCells[size_t(flagIndex(r + 1, column))];
        }
        m_acceptedValues.setValue(unsigned(row - 1), unsigned(column),
                                  m_cellValues.getValue(unsigned(row - 1), unsigned(column)));
        m_lockedCells[size_t(flagIndex(row - 1, column))] = false;
        m_highlightedCells[size_t(flagIndex(row - 1, column))] = false;
    }
    for (int r = 0; r + 1 < row; ++r)
        m_acceptedRowAxis.setValue(unsigned(r), m_acceptedRowAxis.getValue(unsigned(r + 1)));
    m_acceptedRowAxis.setValue(unsigned(row - 1), m_rowAxis.getValue(unsigned(row - 1)));
}

// Returns true only when the dialog was confirmed with an accepted value, and only then writes
// *entered. The header rectangle comes in client coordinates.
bool QUORTableEditor::askHeaderValue(const wxRect& header, double value, double lower, double upper,
                                     double* entered)
{
    const wxRect rect(ClientToScreen(header.GetPosition()), header.GetSize());
    // The format shows no decimals, so the limits are cut to whole numbers as well before the
    // dialog gets them.
    QUORCellEditorDialog dialog(wxGetActiveWindow(), float(value), float(truncated(lower)), float(truncated(upper)),
                                rect, m_boldFont, m_editTextColour, "%.0f", wxString());
    dialog.SetTitle("Enter a value between " + dialog.GetTitle());
    if (showCellDialog(dialog) != wxID_OK)
        return false;
    if (!dialog.isValueAccepted())
    {
        wxMessageBox("Value is incorrect or out of range!\n\nEnter a value between " + dialog.rangeText() + ".", "Error",
                     wxOK | wxICON_ERROR);
        return false;
    }
    *entered = double(dialog.getEnteredValue());
    return true;
}

// The selected header's limits are worked out first, then the value is asked for, and only then
// does the command decide what changes. Each completed command posts its own event and ends in a
// full repaint, because headers and cell colours may change across the table.
void QUORTableEditor::ShowColHeaderDialog(int command)
{
    const int c = m_selectedColLabel;
    if (c < 0 || c >= m_colCount)
        return;
    const double value = double(m_colAxis.getValue(unsigned(c)));
    double lower = m_colAxisMin;
    double upper = m_colAxisMax;
    // Column values grow to the right.
    boundHeader(m_colAxis, m_colCount, c - 1, c + 1, command == kMenuMoveHeader, command == kMenuInsertHeader, value,
                lower, upper);
    double entered = 0.0;
    if (!askHeaderValue(columnHeaderRect(c), value, lower, upper, &entered))
        return;
    // The column value is cut to an integer here, and this same integer goes into the axis and
    // into the event, so the owner gets what was stored.
    const int v = truncated(entered);
    if (command == kMenuEditHeader)
    {
        setColumnValue(c, v);
        postTableEditorEvent(kCodeColumnEdited, -1, c, v);
    }
    else if (command == kMenuMoveHeader)
    {
        setColumnValue(c, v);
        // The new header value must already be in the axis, since the column is interpolated
        // against the axis passed in.
        interpolateColumn(m_cellValues, m_colAxis, unsigned(c));
        postTableEditorEvent(kCodeColumnMoved, -1, c, v);
    }
    else if (command == kMenuInsertHeader)
    {
        Logger::logMessage(0, wxString("QUORTableEditor::ShowColHeaderDialog() - QUOR_TABLE_EDITOR_PM_INSERT_HEADER"));
        if (!m_cellValues.insertColumnAfter(unsigned(c)))
            return;
        if (!m_colAxis.insertColumnAfter(unsigned(c)))
        {
            m_cellValues.resize(unsigned(m_rowCount), unsigned(m_colCount));
            return;
        }
        // The table and the axis are both one column wider at this point, with the new column at c
        // + 1 in each. Its header has to be set before the interpolation uses it.
        setAxisValue(m_colAxis, c + 1, v);
        Logger::logMessage(0, wxString("m_selectedColLabel: %d"), c);
        Logger::logMessage(0, wxString("m_cellValues.cols(): %d"), int(m_cellValues.getColumns()));
        interpolateColumn(m_cellValues, m_colAxis, unsigned(c + 1));
        // Cut only after the interpolation, so that the old last column could still serve as a
        // neighbour. With 4 columns and an insert after column 1, the new one stands at 2, the old
        // 2 and 3 at 3 and 4, and the cut drops index 4.
        m_cellValues.resize(unsigned(m_rowCount), unsigned(m_colCount));
        m_colAxis.resize(1, unsigned(m_colCount));
        // Runs after the interpolation because the new column's accepted values are copied from
        // m_cellValues and m_colAxis.
        shiftCellStateForColumnInsert(c);
        postTableEditorEvent(kCodeColumnInserted, -1, c, v);
    }
    else
        return;
    m_repaintAll = true;
    Refresh();
}

// The counterpart of ShowColHeaderDialog for an axis whose largest value is in row 0. The lower
// neighbour is therefore row r + 1 and the upper one r - 1, and an inserted row belongs above the
// selected one.
void QUORTableEditor::ShowRowHeaderDialog(int command)
{
    const int r = m_selectedRowLabel;
    if (r < 0 || r >= m_rowCount)
        return;
    const double value = double(m_rowAxis.getValue(unsigned(r)));
    double lower = m_rowAxisMin;
    double upper = m_rowAxisMax;
    // Row values grow upwards, to the rows above.
    boundHeader(m_rowAxis, m_rowCount, r + 1, r - 1, command == kMenuMoveHeader, command == kMenuInsertHeader, value,
                lower, upper);
    // Unlike the column value, this one is handed on as a double to setRowValue, setAxisValue and
    // the events.
    double f = 0.0;
    if (!askHeaderValue(rowHeaderRect(r), value, lower, upper, &f))
        return;
    if (command == kMenuEditHeader)
    {
        setRowValue(r, f);
        postTableEditorEvent(kCodeRowEdited, r, -1, f);
    }
    else if (command == kMenuMoveHeader)
    {
        setRowValue(r, f);
        interpolateRow(m_cellValues, m_rowAxis, unsigned(r));
        postTableEditorEvent(kCodeRowMoved, r, -1, f);
    }
    else if (command == kMenuInsertHeader)
    {
        // Row 0 has no row above it to share the new row with.
        if (r < 1)
            return;
        // Inserting after r - 1 puts the new row at index r and pushes the selected row to r + 1,
        // so the new row has both its neighbours around it for the interpolation.
        if (!m_cellValues.insertRowAfter(unsigned(r - 1)))
            return;
        if (!m_rowAxis.insertColumnAfter(unsigned(r - 1)))
        {
            m_cellValues.shiftRowsUp();
            m_cellValues.resize(unsigned(m_rowCount), unsigned(m_colCount));
            return;
        }
        setAxisValue(m_rowAxis, r, f);
        interpolateRow(m_cellValues, m_rowAxis, unsigned(r));
        // Row 0 is the one given up. With 4 rows and r = 2, the new row stands at 2 and the old
        // rows 2 and 3 at 3 and 4; the shift moves old row 1 to 0 and the new row to 1, and the
        // resize cuts the spare row at the end.
        m_cellValues.shiftRowsUp();
        m_cellValues.resize(unsigned(m_rowCount), unsigned(m_colCount));
        // The row axis is stored as a single line, so moving its rows up means shifting its
        // columns left, in step with the table.
        m_rowAxis.shiftColumnsLeft();
        m_rowAxis.resize(1, unsigned(m_rowCount));
        shiftCellStateForRowInsert(r);
        postTableEditorEvent(kCodeRowInserted);
    }
    else
        return;
    m_repaintAll = true;
    Refresh();
}
