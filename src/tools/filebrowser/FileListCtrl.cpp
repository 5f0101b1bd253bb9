/*
 * A virtual list: the rows live in m_rows and the control asks for texts and images as it draws.
 * Callers append rows, set their cells and then call showRows, because the control learns the new
 * row count only there.
 */
#include "tools/filebrowser/FileListCtrl.h"

FileListCtrl::FileListCtrl(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL)
{
}

long FileListCtrl::appendRow(int image)
{
    Row row;
    row.image = image;
    m_rows.push_back(row);
    return static_cast<long>(m_rows.size()) - 1;
}

// Grows the row's cells up to the column asked for, leaving the ones between empty. A row that
// does not exist is ignored.
void FileListCtrl::setCell(long row, size_t column, const wxString& text)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    std::vector<wxString>& cells = m_rows[static_cast<size_t>(row)].cells;
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = text;
}

void FileListCtrl::clearRows()
{
    m_rows.clear();
    SetItemCount(0);
}

void FileListCtrl::showRows()
{
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
}

wxString FileListCtrl::OnGetItemText(long item, long column) const
{
    // The control may ask for a cell that was never set; it is drawn blank.
    if (item < 0 || static_cast<size_t>(item) >= m_rows.size() || column < 0)
        return wxString();
    const std::vector<wxString>& cells = m_rows[static_cast<size_t>(item)].cells;
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : wxString();
}

int FileListCtrl::OnGetItemImage(long item) const
{
    return item >= 0 && static_cast<size_t>(item) < m_rows.size() ? m_rows[static_cast<size_t>(item)].image : -1;
}
