/*
 * Shows the analyser's races table in a grid and lets clicks on a gear cell change the gear of a
 * race. A click goes through stepGear, which works out the next gear, hands it to the analyser and
 * rewrites the cells from a freshly computed table, so the values that depend on the gear follow
 * at once. The grid's size is fixed when it is built.
 */
#include "tools/races/QUORRacesDataView.h"

#include "foundation/common/Logger.h"
#include "tools/races/RaceLogAnalyser.h"

#include <algorithm>

QUORRacesDataView::QUORRacesDataView(wxWindow* parent, RaceLogAnalyser* analyser)
    : wxGrid(parent, wxID_ANY), m_analyser(analyser)
{
    BeginBatch();
    // The table has at least its header row, so front() is valid; that row becomes the column
    // labels and is not counted as a grid row.
    const RaceLogAnalyser::Table table = m_analyser->getRacesTable();
    CreateGrid(static_cast<int>(table.size()) - 1, static_cast<int>(table.front().size()), wxGridSelectCells);
    writeTable();
    AutoSize();
    EndBatch();
    Bind(wxEVT_GRID_CELL_LEFT_CLICK, &QUORRacesDataView::OnLeftClick, this);
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &QUORRacesDataView::OnRightClick, this);
}

// Defined here, where RaceLogAnalyser is a complete type, as the unique_ptr needs for deleting it.
QUORRacesDataView::~QUORRacesDataView() = default;

void QUORRacesDataView::writeTable()
{
    const RaceLogAnalyser::Table table = m_analyser->getRacesTable();
    const int cols = GetNumberCols();
    const int rows = GetNumberRows();
    for (int c = 0; c < cols && static_cast<size_t>(c) < table.front().size(); ++c)
        SetColLabelValue(c, table.front()[static_cast<size_t>(c)]);
    // Grid row r is table row r + 1, because the header went into the labels. Both bounds are
    // checked, as rows may be shorter than the header: a race's first row has just four cells.
    for (int r = 0; r < rows && static_cast<size_t>(r) + 1 < table.size(); ++r)
    {
        const auto& cells = table[static_cast<size_t>(r) + 1];
        for (int c = 0; c < cols && static_cast<size_t>(c) < cells.size(); ++c)
            SetCellValue(r, c, cells[static_cast<size_t>(c)]);
    }
}

void QUORRacesDataView::showRacesTable()
{
    BeginBatch();
    writeTable();
    EndBatch();
}

int QUORRacesDataView::nextGear(const wxString& text, bool up)
{
    long value = 0;
    for (const wxUniChar c : text)
    {
        // Reading stops at the first character that is no digit, and the limit on the value keeps
        // a long number from overflowing.
        if (c < '0' || c > '9' || value > 100000)
            break;
        value = value * 10 + (c - '0');
    }
    // The gears form a ring: up from 6 gives 1, down from 1 gives 6, and 3 becomes 4 or 2.
    if (up)
        return value == 6 ? 1 : static_cast<int>(value) + 1;
    return value == 1 ? 6 : static_cast<int>(value) - 1;
}

bool QUORRacesDataView::stepGear(int row, int col, bool up)
{
    // A race takes one heading row and nine value rows, so grid row 20 heads race 2, and the
    // division by ten below yields the race number.
    if (col != 3 || row % 10 != 0)
        return false;
    const wxString text = GetCellValue(row, col);
    Logger::log(0, "QUORRacesDataView::OnLeftClick: (gear select) " + text);
    m_analyser->setGearNo(row, row / 10, nextGear(text, up));
    showRacesTable();
    return true;
}

void QUORRacesDataView::OnLeftClick(wxGridEvent& event)
{
    // A gear click is consumed: the cell is neither selected nor edited.
    if (!stepGear(event.GetRow(), event.GetCol(), true))
        event.Skip();
}

void QUORRacesDataView::OnRightClick(wxGridEvent& event)
{
    if (!stepGear(event.GetRow(), event.GetCol(), false))
        event.Skip();
}
