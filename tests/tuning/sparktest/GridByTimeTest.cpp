/*
 * Feeds sets of named values to a GridByTime and checks the rows it makes of them: cell text, row
 * labels and the red paint on a phase jump. A set goes through a shared table into refresh(), and
 * its row appears only when the event loop runs, so feed() pumps until the row count has grown as
 * expected. The grid remembers the phase of the last set, which makes the order of the sets part
 * of each test.
 */
#include "tuning/sparktest/GridByTime.h"

#include "foundation/common/LiveValue.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/grid.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using ValueSet = std::map<std::string, double>;

// A grid by time fed on the GUI thread; refresh only posts, so every set waits for the pump.
class GridByTimeTest : public ::testing::Test
{
protected:
    void SetUp() override { grid = new GridByTime(nullptr, wxID_ANY, "GridByTime"); }
    void TearDown() override
    {
        grid->Destroy();
        EventPump::forMs(20);
    }

    // Waits for exactly one new row per set, so it cannot be used for sets that are meant to get
    // none. Its assert leaves only this function, hence the ASSERT_NO_FATAL_FAILURE around the
    // calls.
    void feed(const std::vector<ValueSet>& sets)
    {
        const int before = rows();
        for (const ValueSet& set : sets)
        {
            // Drops the names of the set before, which would otherwise show up in this one. The
            // table is overwritten before the pump has run, so the tests count on refresh() taking
            // its values during the call.
            table.clear();
            for (const auto& entry : set)
                table[entry.first] = entry.second;
            grid->refresh(&table);
        }
        ASSERT_TRUE(EventPump::until([&] { return rows() == before + static_cast<int>(sets.size()); }));
    }

    int rows() const { return grid->getGrid()->GetNumberRows(); }
    wxString cell(int row, int column) const { return grid->getGrid()->GetCellValue(row, column); }
    // True only if all three cells are pure red. It is not the opposite of plain(): a row painted
    // in part is neither.
    bool red(int row) const
    {
        for (int column = 0; column < 3; ++column)
            if (grid->getGrid()->GetCellBackgroundColour(row, column) != wxColour(255, 0, 0))
                return false;
        return true;
    }
    bool plain(int row) const
    {
        const wxColour normal = grid->getGrid()->GetDefaultCellBackgroundColour();
        for (int column = 0; column < 3; ++column)
            if (grid->getGrid()->GetCellBackgroundColour(row, column) != normal)
                return false;
        return true;
    }

    GridByTime* grid = nullptr;
    DoubleHash table;
};

TEST_F(GridByTimeTest, StartsWithOneEmptyRowUnderThreeColumns)
{
    // This first row is never filled, so set i, counted from 0, lands in row i + 1.
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(grid->getGrid()->GetNumberCols(), 3);
    EXPECT_EQ(grid->getGrid()->GetColLabelValue(0), "SparkPhase");
    EXPECT_EQ(grid->getGrid()->GetColLabelValue(1), "RPM");
    EXPECT_EQ(grid->getGrid()->GetColLabelValue(2), "Dwell");
    EXPECT_TRUE(grid->IsShown());
}

TEST_F(GridByTimeTest, APhaseJumpOfMoreThanTwoPaintsTheWholeRowRed)
{
    struct Case
    {
        std::vector<double> phases;
        std::vector<bool> redRows;
    };
    // A step of exactly 2 up or down stays plain, and 3 either way is red. Each phase is compared
    // with the one just before it: in the last case 13 to 14 is 1, 14 to 20 is 6 and 20 to 20 is
    // 0. The first set has nothing to compare with, so neither 100 nor -50 is painted.
    const Case cases[] = {
        {{100}, {false}},
        {{-50}, {false}},
        {{10, 12}, {false, false}},
        {{10, 8}, {false, false}},
        {{10, 13}, {false, true}},
        {{10, 7}, {false, true}},
        {{10, 13, 14, 20, 20}, {false, true, false, true, false}},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new grid, or its first phase would be compared with the last one of
        // the case before and its rows would not start at 1.
        TearDown();
        SetUp();
        std::vector<ValueSet> sets;
        for (double phase : c.phases)
            sets.push_back({{"phase", phase}, {"rpm", 1000}, {"dwell", 3}});
        ASSERT_NO_FATAL_FAILURE(feed(sets));
        for (size_t i = 0; i < c.redRows.size(); ++i)
        {
            const int row = static_cast<int>(i) + 1;
            if (c.redRows[i])
                EXPECT_TRUE(red(row)) << "set " << i << " of case starting " << c.phases[0];
            else
                EXPECT_TRUE(plain(row)) << "set " << i << " of case starting " << c.phases[0];
        }
    }
}

TEST_F(GridByTimeTest, AMissingSparkShowsTheWordAndStillSetsThePreviousPhase)
{
    // The four sets fill rows 1 to 4. The second has a "missing" value of 1, so the word takes the
    // place of its phase, while its 250 still counts for the next row: 250 to 251 is a step of 1,
    // and 251 to 100 one of 151.
    ASSERT_NO_FATAL_FAILURE(feed({{{"phase", 100}},
                                  {{"missing", 1}, {"phase", 250}, {"rpm", 900}, {"dwell", 4}},
                                  {{"phase", 251}},
                                  {{"phase", 100}}}));
    EXPECT_EQ(cell(2, 0), "missing");
    EXPECT_EQ(cell(2, 1), "900");
    EXPECT_EQ(cell(2, 2), "4");
    EXPECT_TRUE(red(2)) << "100 to 250 jumps, missing or not";
    EXPECT_EQ(cell(3, 0), "251");
    EXPECT_TRUE(plain(3)) << "250 was the previous phase";
    EXPECT_TRUE(red(4));
}

TEST_F(GridByTimeTest, ValuesAreTruncatedTowardZeroAndAbsentOnesReadZero)
{
    // Rounding down would turn -3.7 into -4, and -0.5 has to read "0" without a sign. The second
    // set has no dwell, so its last cell falls back to 0.
    ASSERT_NO_FATAL_FAILURE(feed({{{"phase", 12.9}, {"rpm", 1234.99}, {"dwell", 7.5}}, {{"phase", -3.7}, {"rpm", -0.5}}}));
    EXPECT_EQ(cell(1, 0), "12");
    EXPECT_EQ(cell(1, 1), "1234");
    EXPECT_EQ(cell(1, 2), "7");
    EXPECT_EQ(cell(2, 0), "-3");
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(cell(2, 2), "0");
    // Viewers served after this one find the names it read.
    ASSERT_EQ(table.count("dwell"), 1u);
    EXPECT_EQ(table["dwell"], 0.0);
    EXPECT_EQ(table.count("missing"), 1u);
}

// A set with a lost input's mark is no spark: it gets no row, and the next one compares with
// the spark before it.
TEST_F(GridByTimeTest, ASetOfALostInputGetsNoRow)
{
    ASSERT_NO_FATAL_FAILURE(feed({{{"phase", 100}, {"rpm", 900}, {"dwell", 3}}}));
    for (const char* lost : {"phase", "rpm", "dwell", "missing"})
    {
        SCOPED_TRACE(lost);
        table.clear();
        table["phase"] = 101;
        table["rpm"] = 900;
        table["dwell"] = 3;
        // Spoils one value of an otherwise good set; for "missing" it adds the name.
        table[lost] = LiveValue::kNone;
        // Called directly, as feed() would wait for a row that must not come.
        grid->refresh(&table);
    }
    ASSERT_NO_FATAL_FAILURE(feed({{{"phase", 101}, {"rpm", 910}, {"dwell", 3}}}));
    // feed() returns as soon as the count fits, so the extra time lets any surplus row turn up.
    // Three rows are the empty one, phase 100 and phase 101.
    EventPump::forMs(50);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(2, 0), "101");
    EXPECT_EQ(cell(2, 1), "910");
    EXPECT_TRUE(plain(2));
}

TEST_F(GridByTimeTest, EverySetAddsARowLabelledWithTheTimeOfDayAndRowZeroStaysEmpty)
{
    // Taken before any set arrives, to show later that row 0 keeps its label.
    const wxString defaultLabel = grid->getGrid()->GetRowLabelValue(0);
    const wxDateTime before = wxDateTime::Now();
    std::vector<ValueSet> sets(7, ValueSet{{"phase", 5}, {"rpm", 800}, {"dwell", 2}});
    ASSERT_NO_FATAL_FAILURE(feed(sets));
    const wxDateTime after = wxDateTime::Now();
    EXPECT_EQ(rows(), 8);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(cell(0, column), "");
    EXPECT_EQ(grid->getGrid()->GetRowLabelValue(0), defaultLabel);
    for (int row = 1; row < rows(); ++row)
    {
        const wxString label = grid->getGrid()->GetRowLabelValue(row);
        // The feed may run over the turn of a second, so a label may match the time before it or
        // the one after.
        EXPECT_TRUE(label == before.Format("%X") || label == after.Format("%X")) << label;
    }
}

TEST_F(GridByTimeTest, RowsKeepGrowingWithEverySet)
{
    std::vector<ValueSet> sets(500, ValueSet{{"phase", 5}});
    ASSERT_NO_FATAL_FAILURE(feed(sets));
    ASSERT_NO_FATAL_FAILURE(feed(sets));
    // The empty row and twice 500: no old row is dropped to make room.
    EXPECT_EQ(rows(), 1001);
}

TEST_F(GridByTimeTest, ScrollEventsOnlyLog)
{
    ASSERT_NO_FATAL_FAILURE(feed({{{"phase", 5}}, {{"phase", 50}}}));
    LogCapture log;
    for (wxEventType type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
    {
        wxScrollEvent scroll(type, grid->GetId(), 3);
        scroll.SetEventObject(grid);
        // The handler runs inside this call, so the log can be checked without pumping.
        grid->GetEventHandler()->ProcessEvent(scroll);
    }
    EXPECT_EQ(log.count("-------------------------------GridByTime::scrollGrid(wxScrollEvent& event)"), 4u);
    // The rows, their text and their paint are as they were before the scrolling.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(cell(2, 0), "50");
    EXPECT_TRUE(red(2));
}
}
