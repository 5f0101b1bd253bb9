#pragma once

#include <wx/string.h>

class wxListCtrl;

// Cell access and sorting for report-style list controls. The list keeps no sort state:
// callers remember their own direction per column.
class wxListCtrlHelper
{
public:
    // The cell's text; "" when the list has no such cell. ok, when given, says which.
    static wxString GetCellText(wxListCtrl* list, long row, int column, bool* ok = nullptr);
    // The cell's item data; 0 when the list has no such cell.
    static long GetCellData(wxListCtrl* list, long row, int column, bool* ok = nullptr);
    // Sorts the rows in place by column 0, 1 or 2, as text ignoring case or as whole numbers.
    // The rows are rebuilt from their texts alone: item data, images, states and the
    // selection do not survive.
    static void SortColoumData(wxListCtrl* list, int column, bool ascending, bool numeric);

private:
    wxListCtrlHelper() = delete;
};
