/*
 * Builds a read-only grid of fixed size, labels it with the lower bound of each bin and fills it
 * from the cells MixtureCells works out; with a null description the cells stay blank.
 */
#include "tools/races/QUORDataLogMixtureView.h"

#include "tools/races/MixtureCells.h"

QUORDataLogMixtureView::QUORDataLogMixtureView(wxWindow* parent, const QUORDataLogDesc* logDesc)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS), m_logDesc(logDesc)
{
    CreateGrid(MixtureCells::kRows, MixtureCells::kCols, wxGridSelectCells);
    BeginBatch();
    SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    EnableEditing(false);
    for (int c = 0; c < MixtureCells::kCols; ++c)
        SetColLabelValue(c, wxString::Format("%u", static_cast<unsigned>(c * 500)));
    for (int r = 0; r < MixtureCells::kRows; ++r)
        SetRowLabelValue(r, wxString::Format("%u", static_cast<unsigned>(r * 10)));
    if (m_logDesc)
    {
        // Indexed by MixtureCells::Band, so the order must follow the enum: close, near, far.
        const wxColour colours[] = {wxColour(0, 255, 0), wxColour(0, 0, 255), wxColour(255, 0, 0)};
        for (const MixtureCells::Cell& cell : MixtureCells::collect(*m_logDesc))
        {
            SetCellValue(cell.row, cell.col, cell.text);
            SetCellBackgroundColour(cell.row, cell.col, colours[cell.band]);
        }
    }
    AutoSize();
    EndBatch();
}
