/*
 * Reads single cells of a list control and sorts its rows outside the control. Sorting copies the
 * cell texts into an array of records, orders that array with a comparator picked from a table,
 * then empties the list and fills it again from the array.
 */
#include "toolkit/bitmapcanvas/wxListCtrlHelper.h"

#include "foundation/common/ColumnSortComparators.h"
#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/Logger.h"

#include <wx/listctrl.h>
#include <wx/variant.h>

namespace
{
// The array sort passes pointers to its element pointers, hence the double indirection.
typedef int (*RowCompare)(Int2wxVariantHash**, Int2wxVariantHash**);

// Indexed by [numeric][ascending][column].
const RowCompare kComparators[2][2][3] = {
    {{compareTextDesc0, compareTextDesc1, compareTextDesc2},
     {compareTextAsc0, compareTextAsc1, compareTextAsc2}},
    {{compareNumberDesc0, compareNumberDesc1, compareNumberDesc2},
     {compareNumberAsc0, compareNumberAsc1, compareNumberAsc2}},
};

// The item is both request and answer: row, column and mask tell GetItem what to fill in.
bool readCell(wxListCtrl* list, long row, int column, long mask, wxListItem& item)
{
    item.SetId(row);
    item.SetColumn(column);
    item.SetMask(mask);
    return list->GetItem(item);
}
}

wxString wxListCtrlHelper::GetCellText(wxListCtrl* list, long row, int column, bool* ok)
{
    wxListItem item;
    const bool found = readCell(list, row, column, wxLIST_MASK_TEXT, item);
    if (ok)
        *ok = found;
    return found ? item.GetText() : wxString();
}

long wxListCtrlHelper::GetCellData(wxListCtrl* list, long row, int column, bool* ok)
{
    wxListItem item;
    const bool found = readCell(list, row, column, wxLIST_MASK_DATA, item);
    if (ok)
        *ok = found;
    return found ? static_cast<long>(item.GetData()) : 0;
}

void wxListCtrlHelper::SortColoumData(wxListCtrl* list, int column, bool ascending, bool numeric)
{
    const int columns = list->GetColumnCount();
    ListCtrlRowArray rows;
    // Starting from -1 finds the first row; -1 comes back when there are no more.
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL))
    {
        Int2wxVariantHash record;
        for (int j = 0; j < columns; ++j)
            record[j] = wxVariant(GetCellText(list, row, j));
        rows.Add(record);
    }

    // The table has three columns per direction, so the index is checked first. Numeric,
    // ascending, column 1 picks compareNumberAsc1. With another column the rows are still rebuilt,
    // in their old order.
    if (column >= 0 && column <= 2)
        rows.Sort(kComparators[numeric ? 1 : 0][ascending ? 1 : 0][column]);
    else
        Logger::logMessage(0, "static void wxListCtrlHelper::SortColoumData() in line:76 wrong col");

    // All texts must be in the array by now, as this discards the originals.
    list->DeleteAllItems();
    list->Freeze();
    for (size_t i = 0; i < rows.GetCount(); ++i)
    {
        for (int j = 0; j < columns; ++j)
        {
            wxListItem item;
            item.SetId(static_cast<long>(i));
            item.SetColumn(j);
            item.SetMask(wxLIST_MASK_TEXT);
            item.SetText(rows[i][j].GetString());
            // Column 0 creates the row and the other columns fill it, so column 0 has to come
            // first.
            if (j == 0)
                list->InsertItem(item);
            else
                list->SetItem(item);
        }
    }
    // Pairs with Freeze above, which holds back repainting while rows are added.
    list->Thaw();
}
