/*
 * Checks a grid that lists a histogram's counted cells as text, in order of row and then phase,
 * with a "..." line for a stretch of empty cells. Tests fill a histogram, point the grid's
 * m_histogram at it and call rebuild, which hands over a value set and runs the queued work. The
 * value set only triggers the listing; the content comes from the histogram. Whole listings are
 * compared, padded with empty rows, so leftover text fails too. The last test fills the histogram
 * on a worker thread while the GUI thread rebuilds.
 */
#include "tuning/sparktest/QuorSignalGridWidget.h"

#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/SignalProcessThread.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/grid.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Row = std::vector<std::string>;

struct Cell
{
    int row;
    int phase;
    int count;
};

// A signal grid in its own window over a histogram the test fills.
class QuorSignalGridWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = new QuorSignalGridWidget(nullptr, wxID_ANY, "QuorSignalGridWidget");
        histogram = std::make_unique<Histogram>();
    }
    // Has to run before SetUp when a test calls both by hand: SetUp replaces the histogram, and
    // the old grid may still point at it.
    void TearDown() override
    {
        grid->Destroy();
        EventPump::forMs(20);
    }

    void fill(Histogram& target, const std::vector<Cell>& cells)
    {
        for (const Cell& cell : cells)
            for (int i = 0; i < cell.count; ++i)
                target.add(static_cast<uint16_t>(cell.row), static_cast<uint16_t>(cell.phase));
    }
    // One value set as the consumer thread hands it over, and its rebuild on the GUI thread.
    void rebuild()
    {
        // refresh alone leaves the cells as they are; processing the pending events makes the
        // rebuild happen before this returns.
        grid->refresh(&table);
        grid->GetEventHandler()->ProcessPendingEvents();
    }
    Row row(int index) const
    {
        Row texts;
        for (int column = 0; column < QuorSignalGridWidget::kColumns; ++column)
            texts.push_back(grid->getGrid()->GetCellValue(index, column).ToStdString());
        return texts;
    }
    // Every row from the first on, empty rows included.
    std::vector<Row> rows() const
    {
        std::vector<Row> all;
        for (int index = 0; index < QuorSignalGridWidget::kRows; ++index)
            all.push_back(row(index));
        return all;
    }
    static std::vector<Row> padded(std::vector<Row> written)
    {
        // Fills up to forty rows of four empty strings, so a comparison also demands that every
        // row after the listing is blank.
        written.resize(QuorSignalGridWidget::kRows, Row(QuorSignalGridWidget::kColumns));
        return written;
    }

    QuorSignalGridWidget* grid = nullptr;
    std::unique_ptr<Histogram> histogram;
    DoubleHash table;
};

TEST_F(QuorSignalGridWidgetTest, OpensAsItsOwnWindowWithFortyLabelledRowsOfFourColumns)
{
    EXPECT_TRUE(grid->IsShown());
    EXPECT_EQ(grid->GetTitle(), "QuorSignalGridWidget");
    EXPECT_TRUE(grid->IsTopLevel());
    wxGrid* cells = grid->getGrid();
    ASSERT_EQ(cells->GetNumberRows(), 40);
    ASSERT_EQ(cells->GetNumberCols(), 4);
    EXPECT_EQ(cells->GetColLabelValue(0), "amp sum");
    EXPECT_EQ(cells->GetColLabelValue(1), "sparkphs");
    EXPECT_EQ(cells->GetColLabelValue(2), "Rate");
    EXPECT_EQ(cells->GetColLabelValue(3), "sumofpow");
    EXPECT_EQ(cells->GetRowLabelValue(0), "0");
    EXPECT_EQ(cells->GetRowLabelValue(39), "39");
    EXPECT_EQ(rows(), padded({}));
}

TEST_F(QuorSignalGridWidgetTest, WithoutAHistogramValueSetsChangeNothing)
{
    fill(*histogram, {{0, 10, 3}});
    rebuild();
    rebuild();
    EXPECT_EQ(rows(), padded({}));
    // Looking a name up with operator[] would have inserted it, so an empty table shows that no
    // name was looked up that way.
    EXPECT_TRUE(table.empty()) << "the value set is not read";
}

TEST_F(QuorSignalGridWidgetTest, ListsDataRowsAndTheGapsBetweenThem)
{
    struct Case
    {
        const char* what;
        std::vector<Cell> cells;
        std::vector<Row> expected;
    };
    // S and Q stand for the sum and the sum of squares of the row number behind them and are
    // replaced below. A gap line shows its first and last empty cell, with the row times 256: from
    // row 0, phase 701 to row 1, phase 4 reads "0-256" and "701-4". For a first cell at row 5,
    // phase 100 the gap ends at row 5, phase 99, hence "0-1280" and "0-99".
    const Case cases[] = {
        {"an empty histogram", {}, {}},
        {"one cell", {{0, 10, 3}}, {{"0-0", "0-9", "...", ""}, {"S0", "10", "3", "Q0"}}},
        {"a first cell opens no gap", {{0, 0, 2}}, {{"S0", "0", "2", "Q0"}}},
        {"neighbours", {{5, 100, 1}, {5, 101, 4}},
         {{"0-1280", "0-99", "...", ""}, {"S5", "100", "1", "Q5"}, {"S5", "101", "4", "Q5"}}},
        {"a single empty cell opens no gap", {{0, 0, 1}, {0, 2, 1}}, {{"S0", "0", "1", "Q0"}, {"S0", "2", "1", "Q0"}}},
        {"a gap over the end of a row",
         {{0, 700, 1}, {1, 5, 2}},
         {{"0-0", "0-699", "...", ""}, {"S0", "700", "1", "Q0"}, {"0-256", "701-4", "...", ""}, {"S1", "5", "2", "Q1"}}},
        {"the last cell of all", {{255, 719, 9}}, {{"0-65280", "0-718", "...", ""}, {"S255", "719", "9", "Q255"}}},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        fill(*histogram, c.cells);
        for (const Cell& cell : c.cells)
            for (int i = 0; i < cell.count; ++i)
                histogram->addAmplitude(static_cast<uint16_t>(cell.row * 128 + 7));
        grid->m_histogram = histogram.get();
        rebuild();
        // Copied because the placeholders are overwritten. The empty last column of a gap line is
        // harmless in text[0], which yields the null character for an empty string.
        std::vector<Row> expected = c.expected;
        // Sums and sums of squares are the row's, whatever phase a data row shows.
        for (Row& line : expected)
            for (std::string& text : line)
                if (text[0] == 'S' || text[0] == 'Q')
                {
                    const Histogram::RowSums& sums = histogram->rowSums(std::stoi(text.substr(1)));
                    text = std::to_string(static_cast<int32_t>(text[0] == 'S' ? sums.sum : sums.squares));
                }
        EXPECT_EQ(rows(), padded(expected)) << c.what;
    }
}

TEST_F(QuorSignalGridWidgetTest, SumsBeyondTheSignedRangeShowAsNegative)
{
    fill(*histogram, {{255, 0, 1}});
    // The sum is 40000 * 65535 = 2621400000, which is above the signed 32-bit limit and reads as
    // that minus 4294967296, or -1673567296.
    for (int i = 0; i < 40000; ++i)
        histogram->addAmplitude(65535);
    grid->m_histogram = histogram.get();
    rebuild();
    // The unsigned factors make the product wrap instead of overflowing a signed type. 65535 *
    // 65535 still fits in 32 bits; times 40000 it wraps and reads as -947872704 when signed.
    const uint32_t squares = static_cast<uint32_t>(40000u * (65535u * 65535u));
    EXPECT_EQ(row(0), (Row{"0-65024", "0-719", "...", ""}));
    EXPECT_EQ(row(1), (Row{"-1673567296", "0", "1", std::to_string(static_cast<int32_t>(squares))}));
}

TEST_F(QuorSignalGridWidgetTest, OnlyTheFirstFortyRowsShow)
{
    // Every other phase of row 0: fifty data rows and no gap.
    std::vector<Cell> cells;
    // The single empty cells between these phases open no gap, so line n shows phase 2n and the
    // last visible line, 39, shows phase 78.
    for (int phase = 0; phase < 100; phase += 2)
        cells.push_back({0, phase, 1});
    fill(*histogram, cells);
    grid->m_histogram = histogram.get();
    rebuild();
    ASSERT_EQ(grid->getGrid()->GetNumberRows(), 40);
    EXPECT_EQ(row(0), (Row{"0", "0", "1", "0"}));
    EXPECT_EQ(row(39), (Row{"0", "78", "1", "0"}));
}

TEST_F(QuorSignalGridWidgetTest, NoTextOfAnEarlierListingStays)
{
    // A histogram that is replaced by a fresh one (the analysis started anew) lists less.
    std::vector<Cell> many;
    for (int phase = 0; phase < 30; phase += 2)
        many.push_back({3, phase, 1});
    fill(*histogram, many);
    grid->m_histogram = histogram.get();
    rebuild();
    ASSERT_EQ(row(15), (Row{"0", "28", "1", "0"}));
    // Lives until the end of the test, past the TearDown call below that destroys the grid
    // pointing at it.
    Histogram fresh;
    fill(fresh, {{0, 10, 3}});
    grid->m_histogram = &fresh;
    rebuild();
    EXPECT_EQ(rows(), padded({{"0-0", "0-9", "...", ""}, {"0", "10", "3", "0"}}));

    // A growing histogram moves the rows down: a row that held data can become a gap row,
    // whose last column is not one of its own.
    TearDown();
    SetUp();
    fill(*histogram, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 20, 1}, {0, 21, 1}});
    histogram->addAmplitude(100);
    grid->m_histogram = histogram.get();
    rebuild();
    ASSERT_EQ(row(5), (Row{"100", "21", "1", "10000"}));
    fill(*histogram, {{0, 10, 1}});
    rebuild();
    EXPECT_EQ(row(5), (Row{"0-0", "11-19", "...", ""}));
    EXPECT_EQ(row(7), (Row{"100", "21", "1", "10000"}));
    EXPECT_EQ(row(8), Row(4));
}

TEST_F(QuorSignalGridWidgetTest, TheSignalAnalysisFillsWhileValueSetsArriveFromAnotherThread)
{
    // Used only as a source of points and owner of the histogram; the test calls its method from
    // its own worker.
    SignalProcessThread analysis(nullptr, nullptr, nullptr);
    grid->m_histogram = &analysis.histogram();
    std::vector<std::pair<int, int>> points;
    std::atomic<bool> done{false};
    // The analysis and the consumer thread are one worker here, as in the tester.
    std::thread worker([&] {
        DoubleHash values;
        for (int i = 0; i < 3000; ++i)
        {
            // The low 16 bits hold the row and the high 16 bits the phase. A pair of row and phase
            // sorts in the order in which the grid lists cells.
            const uint32_t point = analysis.addRandomDiagonalPoint();
            points.emplace_back(point & 0xFFFF, point >> 16);
            grid->refresh(&values);
        }
        done = true;
    });
    ASSERT_TRUE(EventPump::until([&] { return done.load(); }, 20000));
    worker.join();
    // Only after the join may points be read here, and this last rebuild brings the listing up to
    // the final counts.
    rebuild();

    // The data rows name the cells in walking order with their counts.
    std::map<std::pair<int, int>, int> counts;
    for (const auto& point : points)
        ++counts[point];
    auto next = counts.begin();
    int dataRows = 0;
    for (const Row& line : rows())
    {
        if (line[2] == "...")
            continue;
        // An unused grid line would be taken for a data line and fail, so the test relies on the
        // points filling all forty lines.
        ASSERT_NE(next, counts.end());
        EXPECT_EQ(line[1], std::to_string(next->first.second));
        EXPECT_EQ(line[2], std::to_string(next->second));
        ++next;
        ++dataRows;
    }
    // At worst a gap stands before each data line, which still leaves twenty of the forty for
    // data.
    EXPECT_GT(dataRows, 15);
    // The analysis goes before the window.
    grid->m_histogram = nullptr;
}
}
