#pragma once

#include "viewers/rtdatastat/TablePanelBase.h"

// The table panel with its owner: the cell is selected by a left click or the End, Home and
// arrow keys, and a right click on a cell posts a table event of code 3 with the cell's value to
// the owner.
template <typename T>
class TablePanel : public TablePanelBase<T>
{
public:
    TablePanel(wxWindow* parent, int width, int height, const wxArrayInt& xAxis, const wxArrayInt& yAxis,
               bool showHeaders, bool drawCellBorders);

    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftDClick(wxMouseEvent& event) override;
    void OnRightDown(wxMouseEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void sendTableEvent(int code, const TableCell& cell);

    // Not owned; null sends nothing.
    wxWindow* m_owner;
    TableCell m_lastCell = NO_TABLE_CELL;

private:
    void moveCurrentCell(const TableCell& cell);
};

extern template class TablePanel<int>;
extern template class TablePanel<double>;
