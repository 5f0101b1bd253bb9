// The table editor's commands: what runCommand runs, on the cells, the highlight and the cursor.
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/GridPoint.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/events/TableEditorEvent.h"

#include <algorithm>

// Turns command codes into edits, highlight changes and cursor moves, and reports results to the
// owner through postTableEditorEvent. Key, menu and double-click events enter through
// ProcessEvent, which copies the cells before the base class handles the event and compares them
// afterwards, so whatever one event changed becomes one step in m_editHistory. The commands share
// the cursor, the anchor and the highlight: a value command works on the highlighted block when
// there is one and on the cursor cell otherwise. Two flags steer the recording: m_undoingEdits
// marks a change as an undo, and m_replayingHistory lets events pass without being recorded.
void QUORTableEditor::runCommand(int command, wxKeyEvent& /*event*/)
{
    switch (command)
    {
    case kCmdIncSmall: changeBy(m_smallStep, false); break;
    case kCmdIncLarge: changeBy(m_largeStep, false); break;
    case kCmdDecSmall: changeBy(-m_smallStep, false); break;
    case kCmdDecLarge: changeBy(-m_largeStep, false); break;
    case kCmdNavigateLeft: case kCmdNavigateRight: case kCmdNavigateUp: case kCmdNavigateDown:
        // The difference is used as the direction, 0 left, 1 right, 2 up, 3 down, so the four
        // codes must stay consecutive and in that order. The copy and highlight groups below
        // depend on the same layout and differ only in the mode they pass.
        moveCursor(command - kCmdNavigateLeft, 0);
        break;
    case kCmdCopyLeft: case kCmdCopyRight: case kCmdCopyUp: case kCmdCopyDown:
        moveCursor(command - kCmdCopyLeft, 1);
        break;
    case kCmdHighlightLeft: case kCmdHighlightRight: case kCmdHighlightUp: case kCmdHighlightDown:
        moveCursor(command - kCmdHighlightLeft, 2);
        break;
    case kCmdGridTopLeft:
    case kCmdGridBottomRight:
        Freeze();
        clearHighlight();
        if (command == kCmdGridTopLeft)
            m_cursorRow = m_cursorCol = 0;
        else
        {
            m_cursorRow = m_rowCount - 1;
            m_cursorCol = m_colCount - 1;
        }
        ensureCellVisible(m_cursorRow, m_cursorCol);
        Thaw();
        Refresh();
        break;
    case kCmdLockCells: toggleLock(); break;
    case kCmdLockAllCells:
    case kCmdUnlockAllCells:
        clearHighlight();
        if (command == kCmdLockAllCells)
            lockAllCells();
        else
            unlockAllCells();
        m_repaintAll = true;
        Refresh();
        break;
    case kCmdInterpolate:
        // The highlight is cleared only after this choice and the interpolation, since both read
        // it.
        if (hasHighlight())
            interpolateHighlightedCells();
        else
            smoothCursorCell();
        clearHighlight();
        Refresh();
        break;
    case kCmdEditValue: editCursorValue(wxString()); break;
    case kCmdHighlightAll:
        resetAnchor();
        // The command is a toggle: a second press on a fully highlighted table clears it again.
        if (isAllHighlighted())
            clearHighlight();
        else
            highlightAllCells();
        m_repaintAll = true;
        Refresh();
        break;
    case kCmdUndoCell: undoKeyCommand(); break;
    case kCmdUndoAllCells: undoAllKeyCommand(); break;
    case kCmdMultiply: multiplyCells(); break;
    case kCmdDivide: divideCells(); break;
    case kCmdSelectLoad:
    {
        int row = -1;
        int column = -1;
        // Does nothing when m_markPixel lies on no cell or the cursor already stands on that cell,
        // which keeps the highlight in the second case.
        if (cellAt(m_markPixel, &row, &column) && (row != m_cursorRow || column != m_cursorCol))
        {
            // The old position has to be marked for repainting before the cursor fields are
            // overwritten.
            addDirtyCell(m_cursorRow, m_cursorCol);
            m_cursorRow = row;
            m_cursorCol = column;
            clearHighlight();
            Refresh();
        }
        break;
    }
    case kCmdWrite: postTableEditorEvent(kCodeWrite); break;
    case kCmdBurn: postTableEditorEvent(kCodeBurn); break;
    case kCmdRefresh:
        Logger::logMessage(0, wxString("QUOR_TABLE_EDITOR_REFRESH_FW_CONFIG"));
        postTableEditorEvent(kCodeRefresh);
        break;
    case kCmdAutoFollowLoad: m_autoFollowLoad = !m_autoFollowLoad; break;
    case kCmdDisplayHelp:
        m_helpShown = !m_helpShown;
        m_helpScroll = 0;
        m_repaintAll = true;
        Refresh();
        break;
    default: break;
    }
}

void QUORTableEditor::undoAllKeyCommand()
{
    // ProcessEvent reads this flag after the handler returns and then skips recordEditOrigins, so
    // values put back are not noted as fresh edits.
    m_undoingEdits = true;
    clearHighlight();
    // Cells whose edits went to the ECU are sent back; the owner's revert of the rest only
    // copies the ECU's values, which then already hold them.
    std::vector<CellPosition> sentBack;
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (!isCellLocked(row, column) && isCellModified(row, column))
            {
                // The origin is looked up while the cell still holds its edit, before undoCell
                // changes it. Locked cells are skipped altogether and keep their values.
                if (hasEditOrigin(row, column))
                    sentBack.push_back(CellPosition{row, column});
                undoCell(row, column);
            }
    m_repaintAll = true;
    Refresh();
    // Events go out only once the whole grid is put back, so a listener that reads the table meets
    // no half-undone state. The single cells come first and kCodeUndoAll last, because the owner's
    // revert relies on the sent-back values.
    for (const CellPosition& cell : sentBack)
        postTableEditorEvent(kCodeCellChanged, cell.row, cell.col, getCellValue(cell.row, cell.col));
    postTableEditorEvent(kCodeUndoAll);
}

void QUORTableEditor::smoothCursorCell()
{
    const int row = m_cursorRow;
    const int column = m_cursorCol;
    // Smoothing needs a neighbour on every side.
    if (row < 1 || row > m_rowCount - 2 || column < 1 || column > m_colCount - 2 || isCellLocked(row, column))
    {
        ringBell();
        return;
    }
    // Reported like a step of the cell, so the value is stored and sent.
    const double before = getCellValue(row, column);
    // An event is posted only if the stored value really moved. The value is read back from the
    // cell rather than taken from the calculation, so the owner gets what the grid holds.
    if (smoothCell(row, column) && getCellValue(row, column) != before)
        postTableEditorEvent(kCodeCellChanged, row, column, getCellValue(row, column));
}

void QUORTableEditor::editCursorValue(const wxString& initialText)
{
    if (!isCursorValid())
        return;
    if (isCellLocked(m_cursorRow, m_cursorCol))
        ringBell();
    else
        openCellEditor(initialText);
    // Focus returns to the grid after a refused edit on a locked cell as well.
    SetFocus();
}

void QUORTableEditor::openCellEditor(const wxString& initialText)
{
    // Text and count are set before the dialog is shown, so both are up to date for code that runs
    // while it is open.
    m_cellEditorText = initialText;
    ++m_cellEditorCount;
    showValueDialog(initialText);
}

void QUORTableEditor::undoKeyCommand()
{
    m_undoingEdits = true;
    // The owner hears of each value put back as of a typed one, so it is stored and, where the
    // edit had gone to the ECU, sent again: left out, the working configuration or the ECU
    // would keep what the grid no longer shows.
    if (hasHighlight())
    {
        // The restored positions are collected first and reported after the loop, when the
        // highlight is gone and every value is back in place. Each event then carries the restored
        // value, not the edited one.
        std::vector<CellPosition> restored;
        for (int row = 0; row < m_rowCount; ++row)
            for (int column = 0; column < m_colCount; ++column)
                if (isCellHighlighted(row, column) && isCellModified(row, column))
                {
                    undoCell(row, column);
                    restored.push_back(CellPosition{row, column});
                }
        clearHighlight();
        Refresh(false);
        for (const CellPosition& cell : restored)
            postTableEditorEvent(kCodeCellChanged, cell.row, cell.col, getCellValue(cell.row, cell.col));
        return;
    }
    if (isCursorValid() && isCellModified(m_cursorRow, m_cursorCol))
    {
        undoCell(m_cursorRow, m_cursorCol);
        addDirtyCell(m_cursorRow, m_cursorCol);
        Refresh(false);
        postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, getCellValue(m_cursorRow, m_cursorCol));
    }
}

void QUORTableEditor::interpolateHighlightedCells()
{
    // The bounds start inverted, first beyond the table and last at -1, so the first highlighted
    // cell sets all four. A lastRow still at -1 means that nothing is highlighted.
    int firstRow = m_rowCount;
    int lastRow = -1;
    int firstColumn = m_colCount;
    int lastColumn = -1;
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column))
            {
                firstRow = std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
                firstColumn = std::min(firstColumn, column);
                lastColumn = std::max(lastColumn, column);
            }
    if (lastRow >= 0)
    {
        auto corner = [this](int row, int column) {
            // Axis values serve as coordinates, not indexes, so unevenly spaced axes count with
            // their true distances: with columns at 1000, 1500 and 3000, the middle one is placed
            // at 1500 and not halfway.
            return GridPoint(getColumnValue(column), getRowValue(row), getCellValue(row, column));
        };
        // The four corners of the bounding box are read before any cell is written. Reading them
        // inside the loop would let cells already changed influence the ones that follow.
        const GridPoint topLeft = corner(firstRow, firstColumn);
        const GridPoint topRight = corner(firstRow, lastColumn);
        const GridPoint bottomLeft = corner(lastRow, firstColumn);
        const GridPoint bottomRight = corner(lastRow, lastColumn);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                // The box can contain cells outside the highlight; those keep their values, though
                // a corner among them still counts as a support point.
                if (!isCellHighlighted(row, column))
                    continue;
                // The -1.0 only fills z until interpolate3D sets it; when that call returns false
                // the cell is left as it was.
                GridPoint target(getColumnValue(column), getRowValue(row), -1.0);
                if (Math::interpolate3D(topLeft, topRight, bottomLeft, bottomRight, target))
                    setCellValue(row, column, target.z);
            }
    }
    postTableEditorEvent(kCodeInterpolated);
}

bool QUORTableEditor::smoothCell(int row, int column)
{
    // This checks only the cell itself, while the lines below read its diagonal neighbours. The
    // caller must therefore pass a cell that is not on the table's edge, as smoothCursorCell does.
    if (!insideTable(row, column))
        return false;
    auto at = [this](int r, int c) { return float(getCellValue(r, c)); };
    // The new value is the mean of the four diagonal neighbours; the cell's own value does not
    // enter. With 10 and 20 above and 30 and 40 below, upper is 15, lower is 35 and the cell
    // becomes 25, provided that lies within the limits.
    const float lower = (at(row + 1, column - 1) + at(row + 1, column + 1)) / 2.0f;
    const float upper = (at(row - 1, column - 1) + at(row - 1, column + 1)) / 2.0f;
    const double mean = double((lower + upper) / 2.0f);
    return setCellValue(row, column, std::min(std::max(mean, m_minValue), m_maxValue));
}

void QUORTableEditor::toggleLock()
{
    Freeze();
    if (hasHighlight())
        lockHighlightedCells();
    else if (isCursorValid())
    {
        // The cursor was checked just before, which keeps flagIndex from being asked for a
        // position outside the table.
        m_lockedCells[size_t(flagIndex(m_cursorRow, m_cursorCol))] = !isCellLocked(m_cursorRow, m_cursorCol);
        addDirtyCell(m_cursorRow, m_cursorCol);
    }
    Thaw();
    Refresh();
}

// ---- Value changes ----

void QUORTableEditor::stepCursorCell(double step, bool increase)
{
    // Steps the cursor cell alone, whatever is highlighted, and posts no event itself. The step is
    // given as a positive size, with the direction in increase.
    if (m_cursorRow < 0 || m_cursorCol < 0)
        return;
    if (isCellLocked(m_cursorRow, m_cursorCol))
    {
        ringBell();
        return;
    }
    const double value = double(float(getCellValue(m_cursorRow, m_cursorCol)));
    const double moved = double(float(value) + (increase ? float(step) : -float(step)));
    // The limit is compared and taken in the precision the cell refuses values in: a limit
    // narrowed to single precision can lie just outside itself, and the step would never land.
    if (increase && value < m_maxValue)
    {
        Freeze();
        // A step that would pass the limit lands on it: with a maximum of 25.5, a cell at 25.25
        // and a step of 0.5, moved is 25.75 and 25.5 is stored. A cell already at the limit does
        // not get here.
        setCellValue(m_cursorRow, m_cursorCol, std::min(moved, m_maxValue));
        Thaw();
    }
    else if (!increase && value > m_minValue)
    {
        Freeze();
        setCellValue(m_cursorRow, m_cursorCol, std::max(moved, m_minValue));
        Thaw();
    }
}

void QUORTableEditor::incSmall()
{
    stepCursorCell(m_smallStep, true);
}

void QUORTableEditor::decSmall()
{
    stepCursorCell(m_smallStep, false);
}

void QUORTableEditor::incLarge()
{
    stepCursorCell(m_largeStep, true);
}

void QUORTableEditor::decLarge()
{
    stepCursorCell(m_largeStep, false);
}

bool QUORTableEditor::changeCellBy(int row, int column, double delta)
{
    // Clamps rather than refuses: 98 plus 5 under a maximum of 100 gives 100. Returns false
    // without writing when the clamped value equals the old one or the cell is locked, and leaves
    // reporting to the caller.
    const double old = getCellValue(row, column);
    double value = old + delta;
    if (value > m_maxValue)
        value = m_maxValue;
    if (value < m_minValue)
        value = m_minValue;
    if (value == old || isCellLocked(row, column))
        return false;
    return setCellValue(row, column, value);
}

void QUORTableEditor::changeRangeBy(int row1, int column1, int row2, int column2, double delta)
{
    // The corners may come in any order, since the anchor can lie below or to the right of the
    // cursor; orderBlock sorts them for the loops. If it refuses the block, nothing is changed or
    // posted.
    if (!orderBlock(row1, column1, row2, column2))
        return;
    for (int row = row1; row <= row2; ++row)
        for (int column = column1; column <= column2; ++column)
            changeCellBy(row, column, delta);
    // One event stands for the whole block, so its row, column and value are plain zeros and the
    // listener has to read the cells itself.
    postTableEditorEvent(kCodeRangeChanged, 0, 0, 0.0);
}

void QUORTableEditor::changeBy(double delta, bool final)
{
    // The full highlight is tested first and takes its range from the table size, because
    // kCmdHighlightAll resets the anchor and the block from anchor to cursor need not cover the
    // table.
    if (isAllHighlighted())
        changeRangeBy(0, 0, m_rowCount - 1, m_colCount - 1, delta);
    else if (isCellHighlighted(m_cursorRow, m_cursorCol))
        changeRangeBy(m_anchorRow, m_anchorCol, m_cursorRow, m_cursorCol, delta);
    else
    {
        if (!isCursorValid())
            return;
        const double old = getCellValue(m_cursorRow, m_cursorCol);
        const double value = std::max(std::min(old + delta, m_maxValue), m_minValue);
        if (value == old || isCellLocked(m_cursorRow, m_cursorCol))
            return;
        setCellValue(m_cursorRow, m_cursorCol, value);
        // Only this single-cell path passes final on; the block paths above report through
        // changeRangeBy, which does not take it.
        postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, getCellValue(m_cursorRow, m_cursorCol),
                             final);
    }
    Refresh();
}

// ---- Table-wide and cursor commands ----

void QUORTableEditor::lockAllCellsCommand()
{
    // Takes the same steps as the kCmdLockAllCells case in runCommand, so a change to one belongs
    // in the other too. The unlock command below is paired with its case in the same way.
    clearHighlight();
    lockAllCells();
    m_repaintAll = true;
    Refresh();
}

void QUORTableEditor::unlockAllCellsCommand()
{
    clearHighlight();
    unlockAllCells();
    m_repaintAll = true;
    Refresh();
}

void QUORTableEditor::acceptAllCommand()
{
    acceptAllCells();
    clearHighlight();
    m_repaintAll = true;
    Refresh();
}

void QUORTableEditor::moveCursor(int direction, int mode)
{
    // Mode 0 only moves, mode 1 carries the old cell's value along, and mode 2 extends the
    // highlight. A step off the table is dropped before anything changes, so the highlight
    // survives a key pressed at the edge.
    if (!isCursorValid())
        return;
    int rowStep = 0;
    int columnStep = 0;
    switch (direction)
    {
    case 0: columnStep = -1; break;
    case 1: columnStep = 1; break;
    case 2: rowStep = -1; break;
    case 3: rowStep = 1; break;
    default: return;
    }
    const int oldRow = m_cursorRow;
    const int oldColumn = m_cursorCol;
    if (!insideTable(oldRow + rowStep, oldColumn + columnStep))
        return;
    Freeze();
    clearHighlight();
    m_cursorRow = oldRow + rowStep;
    m_cursorCol = oldColumn + columnStep;
    if (mode == 0)
    {
        postTableEditorEvent(kCodeCursorMoved, m_cursorRow, m_cursorCol, 0.0);
        resetAnchor();
    }
    else if (mode == 1)
    {
        // The cursor has already moved at this point, so a locked target rings the bell but still
        // becomes the cursor cell; just its value stays.
        resetAnchor();
        if (isCellLocked(m_cursorRow, m_cursorCol))
            ringBell();
        else
        {
            const double value = getCellValue(oldRow, oldColumn);
            setCellValue(m_cursorRow, m_cursorCol, value);
            // The copy is reported only if the target now differs from its accepted value; copying
            // an equal value posts nothing.
            if (differsFromAccepted(m_cursorRow, m_cursorCol))
                postTableEditorEvent(kCodeCellCopied, m_cursorRow, m_cursorCol, value);
        }
    }
    else if (mode == 2)
    {
        // Without a usable anchor the highlight starts at the cell the cursor just left, so the
        // first step covers two cells.
        if (!insideTable(m_anchorRow, m_anchorCol))
        {
            m_anchorRow = oldRow;
            m_anchorCol = oldColumn;
        }
        // The old highlight was cleared above and the block is built anew, which lets it shrink as
        // well as grow: with the anchor at column 2 and the cursor going from 4 back to 3, columns
        // 2 to 3 are highlighted.
        highlightRange(m_anchorRow, m_anchorCol, m_cursorRow, m_cursorCol);
    }
    addDirtyCell(m_cursorRow, m_cursorCol);
    // One cell further shows too, so the user sees where the next step goes.
    int aheadRow = m_cursorRow + rowStep;
    int aheadColumn = m_cursorCol + columnStep;
    // On the last row or column there is no cell ahead, so the cursor cell itself is brought into
    // view. In a table of 16 columns, a step right to column 14 shows 15, and a step to 15 shows
    // 15.
    if (!insideTable(aheadRow, aheadColumn))
    {
        aheadRow = m_cursorRow;
        aheadColumn = m_cursorCol;
    }
    ensureCellVisible(aheadRow, aheadColumn);
    Thaw();
    Refresh();
}

void QUORTableEditor::multiplyCell(int row, int column, double factor)
{
    // A result outside the limits is dropped, not clamped as in changeCellBy: 60 times 2 under a
    // maximum of 100 leaves 60. Scaling a block can thus change some cells and pass over others. A
    // result that is not a number fails both comparisons and is dropped too.
    const double value = getCellValue(row, column) * factor;
    if (value >= m_minValue && value <= m_maxValue)
        setCellValue(row, column, value);
}

void QUORTableEditor::divideCell(int row, int column, double divisor)
{
    if (divisor == 0.0)
        return;
    const double value = getCellValue(row, column) / divisor;
    if (value >= m_minValue && value <= m_maxValue)
        setCellValue(row, column, value);
}

void QUORTableEditor::multiplyHighlighted(double factor)
{
    // Locks are checked here because multiplyCell does not look at them. No event is posted and
    // nothing is repainted, so both are up to the caller.
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column) && !isCellLocked(row, column))
                multiplyCell(row, column, factor);
}

void QUORTableEditor::divideHighlighted(double divisor)
{
    if (divisor == 0.0)
        return;
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column) && !isCellLocked(row, column))
                divideCell(row, column, divisor);
}

void QUORTableEditor::copyToCursor(int row, int column)
{
    // Same rules as copying in moveCursor, but the source can be any cell and the cursor stays
    // where it is.
    if (isCellLocked(m_cursorRow, m_cursorCol))
    {
        ringBell();
        return;
    }
    const double value = getCellValue(row, column);
    setCellValue(m_cursorRow, m_cursorCol, value);
    if (differsFromAccepted(m_cursorRow, m_cursorCol))
        postTableEditorEvent(kCodeCellCopied, m_cursorRow, m_cursorCol, value);
}

// ---- Edit history and page keys ----

CellEditHistory::Cells QUORTableEditor::cellState() const
{
    // Values are listed row by row. restoreCellState walks the table in the same order, so the two
    // loops must be changed together.
    CellEditHistory::Cells cells;
    // The product is held at zero or above because a negative count converted to size_t would ask
    // for an enormous reservation.
    cells.reserve(size_t(std::max(0, m_rowCount * m_colCount)));
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            cells.push_back(m_cellValues.getValue(unsigned(r), unsigned(c)));
    return cells;
}

std::vector<int> QUORTableEditor::axisState() const
{
    // Row axis values come first, then column axis values. ProcessEvent only compares two such
    // lists to learn whether an axis changed.
    std::vector<int> axes;
    for (int r = 0; r < m_rowCount; ++r)
        axes.push_back(m_rowAxis.getValue(0, unsigned(r)));
    for (int c = 0; c < m_colCount; ++c)
        axes.push_back(m_colAxis.getValue(0, unsigned(c)));
    return axes;
}

void QUORTableEditor::restoreCellState(const CellEditHistory::Cells& cells)
{
    // A state saved for another cell count is ignored, which also keeps cells[i++] within the
    // vector.
    if (cells.size() != size_t(std::max(0, m_rowCount * m_colCount)))
        return;
    // While this is set, ProcessEvent hands events straight to the base class, so writing the old
    // values back is not recorded as a new edit. It must be cleared before returning, or later
    // edits would leave no history.
    m_replayingHistory = true;
    size_t i = 0;
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            m_cellValues.setValue(unsigned(r), unsigned(c), cells[i++]);
    m_replayingHistory = false;
    resetAnchor();
    clearHighlight();
    m_repaintAll = true;
    Refresh();
    // The owner stores and sends what changed, as after any change of many cells.
    postTableEditorEvent(kCodeRangeChanged, 0, 0, 0.0);
}

bool QUORTableEditor::undoEdit()
{
    CellEditHistory::Cells restored;
    // The current cells go in and the earlier ones come out. False means the history had nothing
    // to give and the table is untouched.
    if (!m_editHistory.undo(cellState(), &restored))
        return false;
    restoreCellState(restored);
    return true;
}

bool QUORTableEditor::redoEdit()
{
    CellEditHistory::Cells restored;
    if (!m_editHistory.redo(cellState(), &restored))
        return false;
    restoreCellState(restored);
    return true;
}

bool QUORTableEditor::ProcessEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Other event types, painting and mouse movement among them, skip the snapshots, which copy
    // the whole table each time.
    if (m_replayingHistory || (type != wxEVT_KEY_DOWN && type != wxEVT_MENU && type != wxEVT_LEFT_DCLICK))
        return TableEditorControlBase::ProcessEvent(event);
    // Before any handler bound to the grid: the window's own Escape would hand the keys to
    // another window.
    if (type == wxEVT_KEY_DOWN && handleWindowKey(static_cast<wxKeyEvent&>(event)))
        return true;
    const CellEditHistory::Cells before = cellState();
    const std::vector<int> axes = axisState();
    // Copied beforehand because the handler may change the accepted values, while
    // recordEditOrigins has to judge the edit by those in force when it was made.
    const QuorMatrix<double> acceptedBefore = m_acceptedValues;
    const unsigned undoSteps = unsigned(m_editHistory.undoCount());
    // Cleared before the handler so that only an undo within this event counts, then read and
    // cleared again after it.
    m_undoingEdits = false;
    const bool handled = TableEditorControlBase::ProcessEvent(event);
    const bool undone = m_undoingEdits;
    m_undoingEdits = false;
    const CellEditHistory::Cells after = cellState();
    if (axisState() != axes || before.size() != after.size())
    {
        // The cells now stand at other axis values: the old values would land wrongly.
        m_editHistory.clear();
        clearEditOrigins();
        return handled;
    }
    // Most keys, such as cursor moves, leave the values alone and must not add an empty step to
    // the history.
    if (after == before)
        return handled;
    if (!undone)
        recordEditOrigins(before, after, acceptedBefore);
    // The undo and redo keys move along the history themselves.
    if (unsigned(m_editHistory.undoCount()) == undoSteps)
        m_editHistory.record(before);
    return handled;
}

void QUORTableEditor::pageCursor(int direction)
{
    if (!isCursorValid())
        return;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    // A page is one row less than fits below m_originY, so a row of the old view stays visible,
    // and it is at least 1 so that the key still moves in a tiny window. With a height of 340, an
    // origin of 40 and cells 20 high, 15 rows fit and the page is 14.
    const int page = m_cellHeight > 0.0 ? std::max(1, int((height - m_originY) / m_cellHeight) - 1) : 1;
    // The target is held inside the table: from row 20 of 30, a page of 14 downwards gives 34 and
    // lands on 29. If the cursor is already there, nothing is cleared or posted.
    const int row = std::max(0, std::min(m_rowCount - 1, m_cursorRow + direction * page));
    if (row == m_cursorRow)
        return;
    Freeze();
    // The old cell is marked while the cursor fields still point to it; m_cursorRow changes a few
    // lines further down.
    markOldCursorCell(m_cursorRow, m_cursorCol);
    clearHighlight();
    resetAnchor();
    m_cursorRow = row;
    ensureCellVisible(m_cursorRow, m_cursorCol);
    addDirtyCell(m_cursorRow, m_cursorCol);
    Thaw();
    postTableEditorEvent(kCodeCursorMoved, m_cursorRow, m_cursorCol, 0.0);
    Refresh();
}
