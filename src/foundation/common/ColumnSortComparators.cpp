/*
 * Compares two rows by one fixed column, as text or as numbers. The sort callback takes no column
 * argument, so each column and direction has its own small function, and these pass their column
 * to two shared helpers.
 */
#include "foundation/common/ColumnSortComparators.h"

#include <cstdlib>

namespace
{
// The row is not const because operator[] inserts an empty cell when the column is missing.
wxString cellText(Int2wxVariantHash& row, int column)
{
    // MakeString, unlike GetString, reads an empty cell as "" instead of failing.
    return row[column].MakeString();
}

// The whole number at the start of the cell, as strtol reads it; 0 when there is none.
long cellNumber(Int2wxVariantHash& row, int column)
{
    const wxVariant& cell = row[column];
    if (cell.IsNull())
        return 0;
    // A cell that holds a long is read directly; other types go through their text, so "12 km"
    // counts as 12 and "km" as 0.
    if (cell.GetType() == "long")
        return cell.GetLong();
    const wxString text = cell.MakeString();
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

int compareText(Int2wxVariantHash** first, Int2wxVariantHash** second, int column)
{
    return cellText(**first, column).CmpNoCase(cellText(**second, column));
}

int compareNumber(Int2wxVariantHash** first, Int2wxVariantHash** second, int column)
{
    const long a = cellNumber(**first, column);
    const long b = cellNumber(**second, column);
    // Compared rather than subtracted, because the difference of two longs can overflow and would
    // not always fit the int result.
    return a < b ? -1 : (a > b ? 1 : 0);
}
}

int compareTextAsc0(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(first, second, 0);
}

int compareTextAsc1(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(first, second, 1);
}

int compareTextAsc2(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(first, second, 2);
}

// Descending order comes from swapping the rows, so equal cells still compare as 0.
int compareTextDesc0(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(second, first, 0);
}

int compareTextDesc1(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(second, first, 1);
}

int compareTextDesc2(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareText(second, first, 2);
}

int compareNumberAsc0(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(first, second, 0);
}

int compareNumberAsc1(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(first, second, 1);
}

int compareNumberAsc2(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(first, second, 2);
}

// With 3 in the first row and 7 in the second, the swapped call compares 7 with 3 and returns 1,
// which puts the row with 7 ahead.
int compareNumberDesc0(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(second, first, 0);
}

int compareNumberDesc1(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(second, first, 1);
}

int compareNumberDesc2(Int2wxVariantHash** first, Int2wxVariantHash** second)
{
    return compareNumber(second, first, 2);
}
