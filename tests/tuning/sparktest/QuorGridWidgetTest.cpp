/*
 * Checks a grid window that shows live values by name: row n displays the value called "n" in
 * column 0. The fixture registers the grid with a real manager, but the grid requests its forty
 * names only when purgeViewers runs, so tests about requests or pushes call that first. Values
 * arrive either through a direct refresh or through pushValues on a worker thread, in which case
 * the cells change later on the GUI thread.
 */
#include "tuning/sparktest/QuorGridWidget.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/grid.h>

#include <thread>

namespace
{
// The grid opened the way the spark tester opens it: shown, appended to the manager's
// viewers with the manager stored in it, the viewer list marked changed.
class GridWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = new wxFrame(nullptr, wxID_ANY, "spark tester");
        m_grid = new QuorGridWidget(m_parent, -1);
        m_grid->Show();
        m_manager.registerViewer(m_grid);
        m_grid->m_manager = &m_manager;
        m_manager.setViewersChanged();
    }
    // A test that deletes the grid itself sets m_grid to null to prevent a second destruction. The
    // pump gives wx time to delete the windows while m_manager still exists.
    void TearDown() override
    {
        if (m_grid != nullptr)
            m_grid->Destroy();
        m_parent->Destroy();
        EventPump::forMs(10);
    }

    // Adds up use counts, so 40 alone does not prove one request per name; names "0" and "39" are
    // also checked singly.
    int requestedCount() const
    {
        int count = 0;
        for (int i = 0; i < QuorGridWidget::kRows; ++i)
            count += m_manager.getUseCount(wxString::Format("%i", i));
        return count;
    }

    wxString cell(int row, int column) const { return m_grid->getGrid()->GetCellValue(row, column); }

    RTDataMgrFacade m_manager;
    wxFrame* m_parent = nullptr;
    QuorGridWidget* m_grid = nullptr;
};
} // namespace

TEST_F(GridWidgetTest, OpensWithFortyLabelledRowsAndTwoColumns)
{
    EXPECT_EQ(m_grid->GetTitle(), "gridwidget");
    wxGrid* grid = m_grid->getGrid();
    ASSERT_EQ(grid->GetNumberRows(), 40);
    EXPECT_EQ(grid->GetNumberCols(), 2);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(grid->GetRowLabelValue(row), wxString::Format("%d", row));
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(cell(1, 0), "");
    m_grid->writeTestCell();
    EXPECT_EQ(cell(1, 1), "test");
    m_grid->setCellNumber(5, 1, -7);
    EXPECT_EQ(cell(5, 1), "-7");
    // Rows 40 and -1 lie just outside the grid; these calls merely have to return.
    m_grid->setCellNumber(40, 0, 1);
    m_grid->setCellNumber(-1, 0, 1);
}

TEST_F(GridWidgetTest, RefreshWritesOnlyTheRowsOfTheNamesItHolds)
{
    // Cells carry over from case to case, which is why row 3 keeps "12.3" throughout. Names are
    // compared as text: "03" is not "3", and "40" and "-1" have no row.
    const struct
    {
        std::vector<std::pair<const char*, double>> values;
        std::vector<std::pair<int, const char*>> cells;
    } cases[] = {
        {{{"3", 12.345}, {"40", 1.0}}, {{3, "12.3"}}},
        {{{"rpm", 5.0}, {"-1", 2.0}, {"03", 4.0}}, {{3, "12.3"}}},
        {{{"0", -0.04}, {"39", 1e6}}, {{0, "-0.0"}, {3, "12.3"}, {39, "1000000.0"}}},
    };
    for (const auto& c : cases)
    {
        DoubleHash values;
        for (const auto& v : c.values)
            values[v.first] = v.second;
        m_grid->refresh(&values);
        for (int row = 0; row < 40; ++row)
        {
            wxString expected;
            for (const auto& e : c.cells)
                if (e.first == row)
                    expected = e.second;
            EXPECT_EQ(cell(row, 0), expected) << "row " << row;
        }
    }
    EXPECT_EQ(cell(1, 1), "1");
}

TEST_F(GridWidgetTest, SymbolsAreRequestedAndReleasedOnceEach)
{
    EXPECT_EQ(requestedCount(), 0);
    m_manager.purgeViewers();
    EXPECT_TRUE(m_grid->isRequested());
    EXPECT_EQ(requestedCount(), 40);
    m_grid->registerSymbols();
    EXPECT_EQ(requestedCount(), 40);
    m_grid->unregisterSymbols();
    EXPECT_EQ(requestedCount(), 0);
    m_grid->unregisterSymbols();
    EXPECT_EQ(requestedCount(), 0);
    m_grid->registerSymbols();
    EXPECT_EQ(requestedCount(), 40);
    EXPECT_EQ(m_manager.getUseCount("0"), 1);
    EXPECT_EQ(m_manager.getUseCount("39"), 1);
}

TEST_F(GridWidgetTest, ClosingTheWindowReleasesAllFortySymbols)
{
    m_manager.purgeViewers();
    ASSERT_EQ(requestedCount(), 40);
    // Deletes at once, where Destroy would wait for the event loop, so the released counts can be
    // read on the next lines.
    delete m_grid;
    m_grid = nullptr;
    EXPECT_EQ(requestedCount(), 0);
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getViewerCount(), 0);
}

TEST_F(GridWidgetTest, ValuesPushedFromAWorkerReachTheCellsOnTheGuiThread)
{
    m_manager.purgeViewers();
    (*m_manager.getValueMap())["7"] = 3.25;
    (*m_manager.getValueMap())["8"] = -1.0;
    std::thread worker([this] { m_manager.pushValues(); });
    worker.join();
    // The worker left the cells alone: they change only once the GUI thread runs.
    EXPECT_EQ(cell(7, 0), "");
    // Waits for row 7 only, so row 8 must be written by the same refresh. 3.25 lies exactly
    // between two texts and is expected as "3.2".
    EventPump::until([this] { return !cell(7, 0).empty(); }, 2000);
    EXPECT_EQ(cell(7, 0), "3.2");
    EXPECT_EQ(cell(8, 0), "-1.0");
}
