/*
 * Checks the comparison functions that sort list rows by the text or the number in column 0, 1 or
 * 2. A comparator receives pointers to row pointers, the form the row array's Sort calls it with,
 * so the column is fixed in the function and not passed along. One helper sorts whole arrays, and
 * another compares two rows directly, where ties and signs matter.
 */
#include "foundation/common/ColumnSortComparators.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Comparator = int (*)(Int2wxVariantHash**, Int2wxVariantHash**);

// Rows with the given texts in the given column, sorted, read back from that column.
std::vector<wxString> sortColumn(int column, const std::vector<const char*>& cells, Comparator compare)
{
    ListCtrlRowArray rows;
    for (const char* cell : cells)
    {
        Int2wxVariantHash row;
        // The columns before the sorted one hold equal text, so a comparator reading one of them
        // would see only ties and not give the expected order.
        for (int c = 0; c < column; ++c)
            row[c] = "filler";
        row[column] = cell;
        rows.Add(row);
    }
    rows.Sort(compare);
    std::vector<wxString> out;
    for (size_t i = 0; i < rows.GetCount(); ++i)
        out.push_back(rows[i][column].GetString());
    return out;
}

// The rows are taken by value because a comparator may add a missing cell to the row it reads; the
// caller's rows stay as they were.
int compare(Comparator comparator, Int2wxVariantHash a, Int2wxVariantHash b)
{
    Int2wxVariantHash* pa = &a;
    Int2wxVariantHash* pb = &b;
    return comparator(&pa, &pb);
}

Int2wxVariantHash row(std::initializer_list<const char*> cells)
{
    Int2wxVariantHash r;
    int c = 0;
    for (const char* cell : cells)
        r[c++] = cell;
    return r;
}
}

TEST(ColumnSortComparatorsTest, TextSortIgnoresCaseInEveryColumn)
{
    const Comparator asc[] = {compareTextAsc0, compareTextAsc1, compareTextAsc2};
    const Comparator desc[] = {compareTextDesc0, compareTextDesc1, compareTextDesc2};
    for (int column = 0; column < 3; ++column)
    {
        EXPECT_EQ(sortColumn(column, {"b", "A", "c"}, asc[column]),
                  (std::vector<wxString>{"A", "b", "c"})) << column;
        EXPECT_EQ(sortColumn(column, {"b", "A", "c"}, desc[column]),
                  (std::vector<wxString>{"c", "b", "A"})) << column;
    }
    EXPECT_EQ(compare(compareTextAsc0, row({"abc"}), row({"ABC"})), 0);
    EXPECT_EQ(compare(compareTextDesc0, row({"abc"}), row({"ABC"})), 0);
}

TEST(ColumnSortComparatorsTest, NumberSortReadsTheLeadingWholeNumber)
{
    const Comparator asc[] = {compareNumberAsc0, compareNumberAsc1, compareNumberAsc2};
    const Comparator desc[] = {compareNumberDesc0, compareNumberDesc1, compareNumberDesc2};
    for (int column = 0; column < 3; ++column)
    {
        // Text without a leading number counts as 0, so x sorts between -3 and 9. Sorted as text,
        // 10 would come before 9.
        EXPECT_EQ(sortColumn(column, {"10", "9", "-3", "x"}, asc[column]),
                  (std::vector<wxString>{"-3", "x", "9", "10"})) << column;
        EXPECT_EQ(sortColumn(column, {"10", "9", "-3", "x"}, desc[column]),
                  (std::vector<wxString>{"10", "9", "x", "-3"})) << column;
    }
}

TEST(ColumnSortComparatorsTest, NumberCellsAreReadLikeTheirText)
{
    const struct
    {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"  42", "41", 1},   {"+5", "5", 0},   {"12abc", "12", 0}, {"-", "0", 0},
        {"", "0", 0},        {"3.9", "3", 0},  {"-7", "x", -1},    {"100", "99 red", 1},
    };
    for (const auto& c : cases)
    {
        const int result = compare(compareNumberAsc0, row({c.a}), row({c.b}));
        // Reduces the result to -1, 0 or 1, as a comparator promises a sign and no particular
        // magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << "'" << c.a << "' vs '" << c.b << "'";
    }
    Int2wxVariantHash longCell;
    longCell[0] = 8L;
    // A cell holding a long is compared by the same rule as a text cell: 8 against "7" is greater.
    EXPECT_GT(compare(compareNumberAsc0, longCell, row({"7"})), 0);
}

TEST(ColumnSortComparatorsTest, MissingCellsReadEmptyAndTie)
{
    const Comparator all[] = {compareTextAsc2, compareTextDesc2, compareNumberAsc2, compareNumberDesc2};
    for (Comparator comparator : all)
    {
        Int2wxVariantHash a = row({"1", "b"});
        Int2wxVariantHash b = row({"2", "a"});
        // The pointers are set up here and not through compare, so that the cell added to the row
        // can be looked at afterwards.
        Int2wxVariantHash* pa = &a;
        Int2wxVariantHash* pb = &b;
        EXPECT_EQ(comparator(&pa, &pb), 0);
        EXPECT_EQ(a.count(2), 1u) << "the missing cell is added empty";
        EXPECT_TRUE(a[2].IsNull());
    }
}
