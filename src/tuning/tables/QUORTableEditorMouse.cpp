// The table editor's mouse: clicks and drags on cells and headers, the popup menus and their entries.
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"
#include "foundation/events/TableEditorEvent.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>

// ---- Mouse and popup menus ----

void QUORTableEditor::showPopupMenu(wxMenu& menu, const wxPoint& at)
{
    // PopupMenu comes back once the menu has been dismissed, which is why the callers below can
    // delete the menu straight after this call.
    PopupMenu(&menu, at);
}

// The entry reads title, suffix, then keys. Without a hot key manager the title and keys stay
// empty and the entry still goes in under its id, showing just the suffix.
void QUORTableEditor::appendHotKeyMenuItem(wxMenu* menu, int id, const wxString& symbol, const wxString& suffix)
{
    wxString title;
    wxString keys;
    if (m_hotKeyManager != nullptr)
    {
        title = m_hotKeyManager->GetHotKeyTitleBySymbol(symbol);
        keys = m_hotKeyManager->GetKeyStringsBySymbol(symbol);
    }
    wxString text = title + suffix;
    // The toolkit shows the text after the tab only as the one shortcut it reads there, and
    // drops or misreads the rest (a second key, the keypad names): those keys go in the text.
    const std::unique_ptr<wxAcceleratorEntry> shortcut(wxAcceleratorEntry::Create("\t" + keys));
    // Create gives null for text it can't parse, and a parse that reads back differently from the
    // keys counts as a failure too. Keys the toolkit reproduces exactly go after the tab;
    // otherwise a title T with suffix " " and keys "A, B" becomes "T (A, B)", the EndsWith test
    // keeping the space from doubling.
    if (keys.empty() || (shortcut && shortcut->ToString() == keys))
        text += "\t" + keys;
    else
        text += (text.EndsWith(" ") ? "(" : " (") + keys + ")";
    menu->Append(id, text, wxString(), wxITEM_NORMAL);
}

// Builds the menu for the cell under the cursor, so the cursor has to be on the clicked cell
// before this is called; OnRightDown moves it first. The caller owns the menu and deletes it.
wxMenu* QUORTableEditor::buildCellMenu()
{
    auto* menu = new wxMenu;
    const bool cursorLocked = isCellLocked(m_cursorRow, m_cursorCol);
    appendHotKeyMenuItem(menu, kMenuMultiply, "QUOR_TABLE_EDITOR_KEY_MULTIPLY_CELLS", " ");
    appendHotKeyMenuItem(menu, kMenuDivide, "QUOR_TABLE_EDITOR_KEY_DIVIDE_CELLS", " ");
    menu->AppendSeparator();
    if (!cursorLocked)
    {
        // Builds a printf format from the cells' own digits, so the steps read like the values in
        // the table: width 6 and precision 2 give "%6.2f", and a step of 0.5 then shows as 0.50
        // padded with two spaces in front.
        const std::string format = wxString::Format("%%%d.%df", m_digitsWidth, m_digitsPrecision).ToStdString();
        const wxString large = wxString::FromAscii(formatInCLocale(format.c_str(), m_largeStep).c_str());
        const wxString small = wxString::FromAscii(formatInCLocale(format.c_str(), m_smallStep).c_str());
        appendHotKeyMenuItem(menu, kMenuDecLarge, "QUOR_TABLE_EDITOR_KEY_DEC_LARGE", large);
        appendHotKeyMenuItem(menu, kMenuDecSmall, "QUOR_TABLE_EDITOR_KEY_DEC_SMALL", small);
        appendHotKeyMenuItem(menu, kMenuIncSmall, "QUOR_TABLE_EDITOR_KEY_INC_SMALL", small);
        appendHotKeyMenuItem(menu, kMenuIncLarge, "QUOR_TABLE_EDITOR_KEY_INC_LARGE", large);
        menu->AppendSeparator();
    }
    // With a highlight the entry carries the lock id whatever the cursor cell's state; without
    // one, the cursor cell decides between lock and unlock. Just the id varies, since the title
    // comes from the same symbol in both cases.
    const int lockId = hasHighlight() ? kMenuLockCells : (cursorLocked ? kMenuUnlockCells : kMenuLockCells);
    appendHotKeyMenuItem(menu, lockId, "QUOR_TABLE_EDITOR_KEY_LOCK_CELLS", " ");
    appendHotKeyMenuItem(menu, kMenuLockAllCells, "QUOR_TABLE_EDITOR_KEY_LOCK_ALL_CELLS", " ");
    appendHotKeyMenuItem(menu, kMenuUnlockAllCells, "QUOR_TABLE_EDITOR_KEY_UNLOCK_ALL_CELLS", " ");
    menu->AppendSeparator();
    // What the key does on a highlight or on the cursor cell, reachable without the key too.
    appendHotKeyMenuItem(menu, kMenuInterpolate, "QUOR_TABLE_EDITOR_KEY_INTERPOLATE_CELLS", " ");
    menu->AppendSeparator();
    // Undoing one cell is offered only where there is something to undo and the lock doesn't
    // forbid it, while undoing all cells is offered regardless.
    if (!cursorLocked && isCellModified(m_cursorRow, m_cursorCol))
        appendHotKeyMenuItem(menu, kMenuUndoCell, "QUOR_TABLE_EDITOR_KEY_UNDO_CELL_MODIFICATION", " ");
    appendHotKeyMenuItem(menu, kMenuUndoAllCells, "QUOR_TABLE_EDITOR_KEY_UNDO_ALL_CELLS_MODIFICATION", " ");
    menu->AppendSeparator();
    menu->Append(kMenuAcceptAll, "Accept All Changes");
    menu->AppendSeparator();
    menu->Append(kMenuImport, "Import");
    menu->Append(kMenuRemap, "Remap");
    if (m_editManager != nullptr && m_editManager->isEditMode())
        m_editManager->extendPopupMenu(menu);
    return menu;
}

// Insert is greyed out rather than left out when it isn't possible, so the menu keeps its shape.
// The caller owns the returned menu.
wxMenu* QUORTableEditor::buildHeaderMenu(bool insertEnabled)
{
    auto* menu = new wxMenu;
    menu->Append(kMenuEditHeader, "Edit");
    menu->Append(kMenuMoveHeader, "Move");
    menu->Append(kMenuInsertHeader, "Insert");
    menu->Enable(kMenuInsertHeader, insertEnabled);
    return menu;
}

// Sorts a press into corner, row header, column header or cell, in that order, and does nothing in
// edit mode. A press on a cell moves the cursor and may start a drag that OnMotion carries on.
void QUORTableEditor::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // Cleared before any of the early returns, so that a press on a header, on the corner or
    // outside the cells can't leave an older drag running.
    m_dragging = false;
    if (m_editManager != nullptr && m_editManager->isEditMode())
        return;
    if (wxWindow::FindFocus() != this)
        SetFocus();
    const wxPoint point = event.GetPosition();
    int row = -1;
    int column = -1;
    if (isInCorner(point))
        return;
    if (rowHeaderAt(point, &row))
    {
        resetAnchor();
        clearHighlight();
        if (isRowHighlighted(row))
            unhighlightRow(row);
        else
            highlightRow(row);
        for (int c = 0; c < m_colCount; ++c)
            addDirtyCell(row, c);
        Refresh();
        return;
    }
    if (columnHeaderAt(point, &column))
    {
        resetAnchor();
        clearHighlight();
        if (isColumnHighlighted(column))
            unhighlightColumn(column);
        else
            highlightColumn(column);
        for (int r = 0; r < m_rowCount; ++r)
            addDirtyCell(r, column);
        Refresh();
        return;
    }
    if (!cellAt(point, &row, &column))
        return;
    // The old cursor cell has to be recorded while the members still hold its position; after the
    // assignments below it can't be found again.
    markOldCursorCell(m_cursorRow, m_cursorCol);
    clearHighlight();
    m_cursorRow = row;
    m_cursorCol = column;
    // Shift extends the block as Ctrl does, as in most grids.
    if ((event.ControlDown() || event.ShiftDown()) && insideTable(m_anchorRow, m_anchorCol))
        highlightRange(m_anchorRow, m_anchorCol, row, column);
    else
    {
        m_anchorRow = row;
        m_anchorCol = column;
    }
    m_dragging = true;
    ensureCellVisible(row, column);
    addDirtyCell(row, column);
    Refresh();
}

// Stretches the highlight from the anchor to the cell under the pointer, as long as the drag begun
// in OnLeftDown lasts.
void QUORTableEditor::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    // The button can be released outside the window, where OnLeftUp may not see it, so the
    // button's state is checked on every move and ends a stale drag.
    if (!m_dragging || !event.LeftIsDown())
    {
        m_dragging = false;
        return;
    }
    if (m_editManager != nullptr && m_editManager->isEditMode())
        return;
    int row = -1;
    int column = -1;
    // Moves within the cursor cell are ignored, which saves a highlight rebuild and a repaint for
    // each pixel of travel.
    if (!cellAt(event.GetPosition(), &row, &column) || (row == m_cursorRow && column == m_cursorCol) ||
        !insideTable(m_anchorRow, m_anchorCol))
        return;
    // The block from the cell the button went down on to the cell under the pointer.
    markOldCursorCell(m_cursorRow, m_cursorCol);
    // The block is rebuilt from nothing each time, so it also shrinks when the pointer goes back
    // towards the anchor.
    clearHighlight();
    m_cursorRow = row;
    m_cursorCol = column;
    highlightRange(m_anchorRow, m_anchorCol, row, column);
    ensureCellVisible(row, column);
    addDirtyCell(row, column);
    Refresh();
}

void QUORTableEditor::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    m_dragging = false;
}

// A double click edits: on a cell its value, on a header its axis entry through the dialog. The
// corner does nothing.
void QUORTableEditor::OnLeftDClick(wxMouseEvent& event)
{
    event.Skip();
    if (m_editManager != nullptr && m_editManager->isEditMode())
        return;
    resetAnchor();
    const wxPoint point = event.GetPosition();
    int row = -1;
    int column = -1;
    if (cellAt(point, &row, &column))
    {
        // editCursorValue is given no position, so the cursor must already be on the clicked cell
        // when it is called.
        m_cursorRow = row;
        m_cursorCol = column;
        ensureCellVisible(row, column);
        addDirtyCell(row, column);
        Refresh();
        editCursorValue(wxString());
    }
    else if (isInCorner(point))
        return;
    else if (rowHeaderAt(point, &row))
    {
        // Exactly one of the two labels is set and the other is -1; OnHeaderMenu tells rows from
        // columns by that.
        m_selectedRowLabel = row;
        m_selectedColLabel = -1;
        clearHighlight();
        ShowRowHeaderDialog(kMenuEditHeader);
    }
    else if (columnHeaderAt(point, &column))
    {
        m_selectedColLabel = column;
        m_selectedRowLabel = -1;
        clearHighlight();
        ShowColHeaderDialog(kMenuEditHeader);
    }
}

// Moves the cursor to the clicked cell but leaves the highlight alone, so that a menu entry can
// still act on a highlighted block. Edit mode doesn't stop it, as buildCellMenu then lets the edit
// manager add its entries.
void QUORTableEditor::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
    if (wxWindow::FindFocus() != this)
        SetFocus();
    resetAnchor();
    const wxPoint point = event.GetPosition();
    int row = -1;
    int column = -1;
    if (cellAt(point, &row, &column))
    {
        markOldCursorCell(m_cursorRow, m_cursorCol);
        m_cursorRow = row;
        m_cursorCol = column;
        ensureCellVisible(row, column);
        addDirtyCell(row, column);
        Refresh();
        wxMenu* menu = buildCellMenu();
        showPopupMenu(*menu, point);
        delete menu;
    }
    else if (isInCorner(point))
        return;
    else if (rowHeaderAt(point, &row))
    {
        m_selectedRowLabel = row;
        m_selectedColLabel = -1;
        // Insert is refused on row 0.
        wxMenu* menu = buildHeaderMenu(row != 0);
        showPopupMenu(*menu, point);
        delete menu;
    }
    else if (columnHeaderAt(point, &column))
    {
        m_selectedColLabel = column;
        m_selectedRowLabel = -1;
        // Insert is refused on the last column: with 16 columns, columns 0 to 14 allow it and
        // column 15 doesn't.
        wxMenu* menu = buildHeaderMenu(column <= m_colCount - 2);
        showPopupMenu(*menu, point);
        delete menu;
    }
}

// Passes the entry's id on to the dialog of the header chosen by the right click, then forgets
// that header so the choice can't carry over to a later command.
void QUORTableEditor::OnHeaderMenu(wxCommandEvent& event)
{
    if (m_selectedColLabel == -1)
        ShowRowHeaderDialog(event.GetId());
    else
        ShowColHeaderDialog(event.GetId());
    m_selectedRowLabel = -1;
    m_selectedColLabel = -1;
}

// ---- Popup menu entries ----

void QUORTableEditor::OnUndoCell(wxCommandEvent& /*event*/)
{
    undoKeyCommand();
}

void QUORTableEditor::OnMenuInterpolate(wxCommandEvent& /*event*/)
{
    // runCommand wants a key event and a menu entry has none, so a blank one stands in.
    wxKeyEvent none(wxEVT_KEY_DOWN);
    runCommand(kCmdInterpolate, none);
}

void QUORTableEditor::OnUndoAllCells(wxCommandEvent& /*event*/)
{
    // The same as the key, whose report makes the owner put the table back too.
    undoAllKeyCommand();
}

void QUORTableEditor::postTableChange(wxCommandEvent& event)
{
    const wxString text = m_menuTexts[event.GetId()];
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    TableEditorEvent change(kCodeTableChange, 0, 0, 0.0);
    change.setText(text);
    // The event is queued as a copy, so the local one may go out of scope; the parent handles it
    // later, after this handler has returned.
    parent->GetEventHandler()->AddPendingEvent(change);
}

// Steps the cursor cell and tells the owner only if the value really changed, so a step that
// leaves the cell as it was posts nothing. The step is passed as a size, with the direction given
// separately.
void QUORTableEditor::stepFromMenu(double step, bool increase)
{
    if (!isCursorValid())
        return;
    const double before = getCellValue(m_cursorRow, m_cursorCol);
    stepCursorCell(step, increase);
    const double after = getCellValue(m_cursorRow, m_cursorCol);
    // As a step key does: the owner stores and sends the cell, or the change stays on screen.
    if (after != before)
        postTableEditorEvent(kCodeCellChanged, m_cursorRow, m_cursorCol, after);
    Refresh();
}

void QUORTableEditor::OnMenuIncLarge(wxCommandEvent& /*event*/)
{
    stepFromMenu(m_largeStep, true);
}

void QUORTableEditor::OnMenuDecLarge(wxCommandEvent& /*event*/)
{
    stepFromMenu(m_largeStep, false);
}

void QUORTableEditor::OnMenuIncSmall(wxCommandEvent& /*event*/)
{
    stepFromMenu(m_smallStep, true);
}

void QUORTableEditor::OnMenuDecSmall(wxCommandEvent& /*event*/)
{
    stepFromMenu(m_smallStep, false);
}

void QUORTableEditor::OnMenuToggleLock(wxCommandEvent& /*event*/)
{
    toggleLock();
}

void QUORTableEditor::OnMenuLockAll(wxCommandEvent& /*event*/)
{
    lockAllCellsCommand();
}

void QUORTableEditor::OnMenuUnlockAll(wxCommandEvent& /*event*/)
{
    unlockAllCellsCommand();
}

void QUORTableEditor::OnMenuAcceptAll(wxCommandEvent& /*event*/)
{
    acceptAllCommand();
}

void QUORTableEditor::OnMenuImport(wxCommandEvent& /*event*/)
{
    postTableEditorEvent(kCodeImport);
}

void QUORTableEditor::OnMenuRemap(wxCommandEvent& /*event*/)
{
    postTableEditorEvent(kCodeRemap);
}

// ---- Spare cursor and highlight operations ----

void QUORTableEditor::setHighlightedCellsValue(double value)
{
    // Locked cells inside the highlight keep their values.
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_colCount; ++column)
            if (isCellHighlighted(row, column) && !isCellLocked(row, column))
                setCellValue(row, column, value);
}

// Directions are 0 for column - 1, 1 for column + 1, 2 for row - 1 and 3 for row + 1. At the
// table's edge, or for any other number, the answer is false.
bool QUORTableEditor::canMoveCursor(int direction) const
{
    switch (direction)
    {
    case 0: return m_cursorCol > 0;
    case 1: return m_cursorCol < m_colCount - 1;
    case 2: return m_cursorRow > 0;
    case 3: return m_cursorRow < m_rowCount - 1;
    default: return false;
    }
}

void QUORTableEditor::showCursorNeighbour(int direction)
{
    int row = m_cursorRow;
    int column = m_cursorCol;
    // This test also keeps the index within the two step arrays, as canMoveCursor refuses anything
    // but 0 to 3. At an edge the cursor cell itself is brought into view.
    if (canMoveCursor(direction))
    {
        static const int rowSteps[] = {0, 0, -1, 1};
        static const int columnSteps[] = {-1, 1, 0, 0};
        row += rowSteps[direction];
        column += columnSteps[direction];
    }
    ensureCellVisible(row, column);
}

void QUORTableEditor::extendHighlightTo(int row, int column)
{
    if (!insideTable(m_anchorRow, m_anchorCol))
    {
        m_anchorRow = row;
        m_anchorCol = column;
    }
    highlightRange(m_anchorRow, m_anchorCol, m_cursorRow, m_cursorCol);
}

// Puts the cursor on the cell that holds the marker's pixel. Nothing happens if that pixel lies on
// no cell or the cursor is already there.
void QUORTableEditor::moveCursorToMarker()
{
    int row = -1;
    int column = -1;
    if (!cellAt(m_markPixel, &row, &column) || (row == m_cursorRow && column == m_cursorCol))
        return;
    addDirtyCell(m_cursorRow, m_cursorCol);
    m_cursorRow = row;
    m_cursorCol = column;
    clearHighlight();
    Refresh();
}

bool QUORTableEditor::markOldCursorCell(int row, int column)
{
    return addPrevDirtyCell(row, column);
}
