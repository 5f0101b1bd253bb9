/*
 * Checks sorting a report list by one column, as numbers or as text, and reading single cells. The
 * fixture writes a table of strings into the list and reads it back with GetCellText, so results
 * are compared as whole rows or as one column. Columns 0 to 2 can be sorted; for another column
 * the helper logs a message and keeps the order of the rows, but their item data is lost.
 */
#include "toolkit/bitmapcanvas/wxListCtrlHelper.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <vector>

namespace
{
typedef std::vector<std::vector<wxString>> Rows;

// A report list in a shown frame; each row's item data is its row number at insertion.
class ListFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_list = new wxListCtrl(m_panel, wxID_ANY, wxDefaultPosition, wxSize(400, 250), wxLC_REPORT);
        for (int c = 0; c < 4; ++c)
            m_list->AppendColumn(wxString::Format("c%i", c));
        show();
    }

    // Each row needs at least one cell, as the first is read without a check. Further cells may be
    // left out.
    void fill(const Rows& rows)
    {
        m_list->DeleteAllItems();
        for (size_t r = 0; r < rows.size(); ++r)
        {
            // InsertItem sets only the first column; the others are written one by one afterwards.
            const long index = m_list->InsertItem(static_cast<long>(r), rows[r][0]);
            for (size_t c = 1; c < rows[r].size(); ++c)
                m_list->SetItem(index, static_cast<int>(c), rows[r][c]);
            // Counting from 100 keeps row 0 apart from a row without data, which reads as 0. Row 1
            // gets 101.
            m_list->SetItemData(index, static_cast<long>(r) + 100);
        }
    }
    // Each row comes back with as many cells as the list has columns, here four, so a table
    // compared with it must spell out all four.
    Rows content() const
    {
        Rows rows;
        for (long r = 0; r < m_list->GetItemCount(); ++r)
        {
            std::vector<wxString> row;
            for (int c = 0; c < m_list->GetColumnCount(); ++c)
                row.push_back(wxListCtrlHelper::GetCellText(m_list, r, c));
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<wxString> column(int c) const
    {
        std::vector<wxString> cells;
        for (const auto& row : content())
            cells.push_back(row[c]);
        return cells;
    }

    wxListCtrl* m_list = nullptr;
};

struct SortCase
{
    int column;
    bool ascending;
    bool numeric;
    std::vector<wxString> expected;
};
}

TEST_F(ListFixture, RowsSortByNumberAndByTextInBothDirectionsCarryingTheirOtherCells)
{
    // Column 0 holds the row's name, so the whole row can be followed.
    const Rows rows = {
        {"r0", "10", "b", "n0"},
        {"r1", "9", "C", "n1"},
        {"r2", "100", "a", "n2"},
        {"r3", "-5", "d", "n3"},
    };
    const SortCase cases[] = {
        {1, true, true, {"r3", "r1", "r0", "r2"}},   // -5, 9, 10, 100
        {1, false, true, {"r2", "r0", "r1", "r3"}},  // 100, 10, 9, -5
        {1, true, false, {"r3", "r0", "r2", "r1"}},  // "-5", "10", "100", "9"
        {1, false, false, {"r1", "r2", "r0", "r3"}}, // "9", "100", "10", "-5"
        {2, true, false, {"r2", "r0", "r1", "r3"}},  // a, b, C, d: case does not count
        {2, false, false, {"r3", "r1", "r0", "r2"}},
        {0, false, false, {"r3", "r2", "r1", "r0"}},
        {0, true, false, {"r0", "r1", "r2", "r3"}},
    };
    for (const SortCase& c : cases)
    {
        // Filled anew for each case, so that no case starts from the order the one before it left.
        fill(rows);
        wxListCtrlHelper::SortColoumData(m_list, c.column, c.ascending, c.numeric);
        EXPECT_EQ(column(0), c.expected) << c.column << c.ascending << c.numeric;
        for (const auto& row : content())
        {
            // The digit in the name leads back to the source row: "r2" gives 2, and the row must
            // equal rows[2].
            const int original = wxAtoi(row[0].Mid(1));
            EXPECT_EQ(row, rows[original]) << "a row's cells stay together";
        }
    }
}

TEST_F(ListFixture, TheExampleNumbersSortAsNumbersAndAsText)
{
    fill({{"10"}, {"9"}, {"100"}});
    wxListCtrlHelper::SortColoumData(m_list, 0, true, true);
    EXPECT_EQ(column(0), (std::vector<wxString>{"9", "10", "100"}));
    wxListCtrlHelper::SortColoumData(m_list, 0, true, false);
    // As text "1" comes before "9", and "10" before the longer "100".
    EXPECT_EQ(column(0), (std::vector<wxString>{"10", "100", "9"}));
}

TEST_F(ListFixture, TextSortTreatsLetterCaseAsEqual)
{
    fill({{"b"}, {"abc"}, {"a"}, {"ABC"}});
    wxListCtrlHelper::SortColoumData(m_list, 0, true, false);
    const std::vector<wxString> sorted = column(0);
    EXPECT_EQ(sorted.front(), "a");
    EXPECT_EQ(sorted.back(), "b");
    // "abc" and "ABC" compare as equal, so either may come first. The next check makes sure that
    // both are still there.
    EXPECT_TRUE(sorted[1].IsSameAs("abc", false) && sorted[2].IsSameAs("abc", false));
    EXPECT_NE(sorted[1], sorted[2]);
}

TEST_F(ListFixture, AColumnPastTheThirdLogsAndRebuildsTheRowsInTheirOrderWithoutItemData)
{
    const Rows rows = {{"z", "1", "x", "n0"}, {"a", "3", "y", "n1"}};
    // Column 3 exists in this list of four, so it is refused for its number and not for being
    // absent; -1 tries the other end.
    for (int badColumn : {3, -1})
    {
        fill(rows);
        // Shows that the data was there before the call. The refill is needed because the previous
        // round wiped it.
        EXPECT_EQ(wxListCtrlHelper::GetCellData(m_list, 1, 0), 101);
        LogCapture log;
        wxListCtrlHelper::SortColoumData(m_list, badColumn, true, true);
        EXPECT_EQ(log.countAtAnyLine("static void wxListCtrlHelper::SortColoumData() in line:# wrong col"), 1u);
        EXPECT_EQ(content(), rows);
        // Only the texts are carried over.
        bool ok = false;
        // A value of 0 with ok set to true means that the row was found and holds no data, not
        // that the read failed.
        EXPECT_EQ(wxListCtrlHelper::GetCellData(m_list, 1, 0, &ok), 0);
        EXPECT_TRUE(ok);
    }
}

TEST_F(ListFixture, AnEmptyListStaysEmptyAndLogsNothing)
{
    LogCapture log;
    wxListCtrlHelper::SortColoumData(m_list, 0, true, true);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ListFixture, CellReadsSayWhetherTheCellExists)
{
    fill({{"a", "b"}});
    bool ok = false;
    EXPECT_EQ(wxListCtrlHelper::GetCellText(m_list, 0, 1, &ok), "b");
    EXPECT_TRUE(ok);
    EXPECT_EQ(wxListCtrlHelper::GetCellData(m_list, 0, 0, &ok), 100);
    EXPECT_TRUE(ok);
    // The ok pointer may be left out.
    EXPECT_EQ(wxListCtrlHelper::GetCellText(m_list, 0, 0), "a");
}
