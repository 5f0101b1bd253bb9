#pragma once

#include <wx/listctrl.h>

#include <vector>

// The file browser's report list. Rows are kept here and drawn on demand, so a folder of many
// thousand documents is listed without a control item per cell.
class FileListCtrl : public wxListCtrl
{
public:
    FileListCtrl(wxWindow* parent, wxWindowID id);

    // A new empty row at the end, with the image of its first cell; its index.
    long appendRow(int image);
    void setCell(long row, size_t column, const wxString& text);
    void clearRows();
    // Tells the control how many rows there are now.
    void showRows();
    long rowCount() const { return static_cast<long>(m_rows.size()); }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

private:
    struct Row
    {
        int image = -1;
        std::vector<wxString> cells;
    };
    std::vector<Row> m_rows;
};
