/*
 * Turns mouse and key input on the table into a selected cell and into events for the owner
 * window. A left press or a navigation key ends in moveCurrentCell, which repaints the cell left
 * and the cell entered; a right press ends in sendTableEvent, which reads the value and queues an
 * event. Pixel positions go through the base class's hitTest first, so a press on a header or
 * outside the table selects and sends nothing.
 */
#include "viewers/rtdatastat/TablePanel.h"

#include "foundation/events/TableEvent.h"

#include <wx/variant.h>

#include <algorithm>
#include <type_traits>

template <typename T>
TablePanel<T>::TablePanel(wxWindow* parent, int width, int height, const wxArrayInt& xAxis,
                          const wxArrayInt& yAxis, bool showHeaders, bool drawCellBorders)
    : TablePanelBase<T>(parent, width, height, xAxis, yAxis, showHeaders, drawCellBorders), m_owner(parent)
{
    // One handler per mouse event, so the press handlers run before the general one in a fixed
    // order; each skips, so the default processing follows.
    const wxEventTypeTag<wxMouseEvent> mouseEvents[] = {wxEVT_LEFT_DOWN,     wxEVT_LEFT_UP,      wxEVT_MIDDLE_DOWN,  wxEVT_MIDDLE_UP,
                                       wxEVT_RIGHT_DOWN,    wxEVT_RIGHT_UP,     wxEVT_MOTION,       wxEVT_LEFT_DCLICK,
                                       wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW,
                                       wxEVT_MOUSEWHEEL};
    for (const wxEventTypeTag<wxMouseEvent>& type : mouseEvents)
        this->Bind(type, [this](wxMouseEvent& event) {
            const wxEventType t = event.GetEventType();
            if (t == wxEVT_LEFT_DOWN)
                OnLeftDown(event);
            else if (t == wxEVT_RIGHT_DOWN)
                OnRightDown(event);
            else if (t == wxEVT_LEFT_DCLICK)
                OnLeftDClick(event);
            OnMouseEvent(event);
        });
    this->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { OnKeyDown(event); });
}

template <typename T>
void TablePanel<T>::moveCurrentCell(const TableCell& cell)
{
    this->m_currentCell = cell;
    CellIndexSet cells;
    for (const TableCell& c : {m_lastCell, cell})
    {
        // While no cell is selected, (-1, -1) gives a negative index, folded to -1; drawDirtyCells
        // reads that as a row far beyond the table and skips it. In a table of 5 columns, cell (2,
        // 3) gives 13.
        const long long index = static_cast<long long>(c.x) * this->m_columnCount + c.y;
        cells.insert(index < 0 ? -1 : static_cast<int>(index));
    }
    this->refreshCells(cells);
    m_lastCell = cell;
}

template <typename T>
void TablePanel<T>::OnLeftDown(wxMouseEvent& event)
{
    const TableCell cell = this->hitTest(event.GetX(), event.GetY());
    if (!(cell == NO_TABLE_CELL))
        moveCurrentCell(cell);
    event.Skip();
}

template <typename T>
void TablePanel<T>::OnLeftDClick(wxMouseEvent& event)
{
    event.Skip();
}

template <typename T>
void TablePanel<T>::OnRightDown(wxMouseEvent& event)
{
    const TableCell cell = this->hitTest(event.GetX(), event.GetY());
    if (!(cell == NO_TABLE_CELL))
        sendTableEvent(3, cell);
    event.Skip();
}

template <typename T>
void TablePanel<T>::OnMouseEvent(wxMouseEvent& event)
{
    event.Skip();
}

template <typename T>
void TablePanel<T>::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The codes from WXK_END to WXK_DOWN follow one another in wxWidgets: End, Home, Left, Up,
    // Right, Down. Other keys go on untouched.
    if (key < WXK_END || key > WXK_DOWN)
    {
        event.Skip();
        return;
    }
    const TableCell current = this->m_currentCell;
    TableCell next = current;
    if (current == NO_TABLE_CELL)
        next = TableCell{0, 0};
    else if (key == WXK_END)
        next = TableCell{this->m_rowCount - 1, this->m_columnCount - 1};
    else if (key == WXK_HOME)
        next = TableCell{0, 0};
    else if (key == WXK_LEFT)
        next.y = std::max(current.y - 1, 0);
    else if (key == WXK_UP)
        next.x = std::max(current.x - 1, 0);
    else if (key == WXK_RIGHT)
        next.y = std::min(current.y + 1, this->m_columnCount - 1);
    else if (key == WXK_DOWN)
        next.x = std::min(current.x + 1, this->m_rowCount - 1);
    moveCurrentCell(next);
    event.Skip();
}

// The cell must lie inside the value matrix; OnRightDown passes on only what hitTest found.
template <typename T>
void TablePanel<T>::sendTableEvent(int code, const TableCell& cell)
{
    if (m_owner == nullptr)
        return;
    TableEvent event(code, cell.x, cell.y);
    const T value = this->m_valueMatrix != nullptr
                        ? this->m_valueMatrix->getValue(static_cast<unsigned>(cell.x), static_cast<unsigned>(cell.y))
                        : T();
    // Value type 2 goes with a double in the variant, 1 with a long. Both branches are compiled
    // for either T, hence the casts.
    if (std::is_floating_point<T>::value)
    {
        event.setVariant(wxVariant(static_cast<double>(value)));
        event.setValueType(2);
    }
    else
    {
        event.setVariant(wxVariant(static_cast<long>(value)));
        event.setValueType(1);
    }
    // AddPendingEvent queues a copy, so the owner handles it later, with the value as it was at
    // the press.
    event.setSender(this);
    event.SetEventObject(this);
    m_owner->GetEventHandler()->AddPendingEvent(event);
}

// The member bodies are in this source file, so another cell type needs its own line here to link.
template class TablePanel<int>;
template class TablePanel<double>;
