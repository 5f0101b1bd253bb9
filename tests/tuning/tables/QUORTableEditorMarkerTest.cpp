/*
 * Checks where the table editor puts the marker for a pair of axis values, which cells and headers
 * it lists for repainting, and what ends up on screen. The fixture builds an editor in a shown
 * panel with fixed 40-pixel cells and paints it once, so that pixel positions can be worked out by
 * hand. A test then calls setMarkPoint with the row value first and the column value second, and
 * reads the editor's own state through a subclass. The tests that look at pixels call paintNow in
 * between, because moving the point changes the lists but the picture follows with the next paint.
 */
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include "NoEditMode.h"
#include "PaintWaitingEditor.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

#include <limits>
#include <vector>

namespace
{
class MarkedEditor : public PaintWaitingEditor
{
public:
    using PaintWaitingEditor::PaintWaitingEditor;

    CellPosition markCell() const { return m_markCell; }
    wxPoint markPixel() const { return m_markPixel; }
    int markRadius() const { return int(m_markRadius); }
    bool markDirty() const { return m_markDirty; }
    // What the editor asks for itself; windows of other tests on the same display can expose
    // it and bring paints of their own.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        // Counted before the call is passed on, so the base class still does its work and the test
        // sees a request even if no paint has followed yet.
        ++m_refreshRequests;
        PaintWaitingEditor::Refresh(eraseBackground, rect);
    }
    unsigned long refreshRequests() const { return m_refreshRequests; }
    unsigned long m_refreshRequests = 0;
    double colLow() const { return m_colAxisLowBound; }
    double colHigh() const { return m_colAxisHighBound; }
    double rowFirst() const { return m_rowAxisFirstBound; }
    double rowLast() const { return m_rowAxisLastBound; }
    // Copied into plain pairs of row and column, which a vector can compare with ==. The order is
    // kept, so tests that compare these lists also fix the order in which the editor fills them.
    std::vector<std::pair<int, int>> cells(const CellPositionArray& list) const
    {
        std::vector<std::pair<int, int>> out;
        for (size_t i = 0; i < list.GetCount(); ++i)
            out.emplace_back(list[i].row, list[i].col);
        return out;
    }
    std::vector<std::pair<int, int>> markCells() const { return cells(m_markCells); }
    std::vector<std::pair<int, int>> prevMarkCells() const { return cells(m_prevMarkCells); }
    std::vector<int> headerRows() const { return std::vector<int>(m_headerRows.begin(), m_headerRows.end()); }
    std::vector<int> headerCols() const { return std::vector<int>(m_headerCols.begin(), m_headerCols.end()); }
    wxRect gridRect() const { return m_gridRect; }
};

// Columns 500..2000 over rows 100, 80, 60 in 40 x 40 pixel cells, painted once.
class TableEditorMarkerTest : public ShownPanelTest
{
protected:
    // The table size comes first because both axis matrices must match it, and the paint comes
    // last: a point set before the first full paint gets no cell. The axes may rise or fall, as
    // the default rows do.
    void make(const std::vector<double>& rows, const std::vector<double>& cols)
    {
        m_editor = new MarkedEditor(m_panel, &m_editManager);
        ASSERT_TRUE(m_editor->setTableSize(int(rows.size()), int(cols.size())));
        QuorMatrix<double> rowAxis(1, unsigned(rows.size()), 0.0);
        for (size_t i = 0; i < rows.size(); ++i)
            rowAxis.setValue(unsigned(i), rows[i]);
        QuorMatrix<double> colAxis(1, unsigned(cols.size()), 0.0);
        for (size_t i = 0; i < cols.size(); ++i)
            colAxis.setValue(unsigned(i), cols[i]);
        m_editor->setRowAxisValues(rowAxis);
        m_editor->setColAxisValues(colAxis);
        // One extra cell each way makes room for the header bands. Four columns and three rows
        // give 200 x 160 pixels, so each cell is 40 x 40 and the grid starts at (40, 40).
        const int width = 40 * (int(cols.size()) + 1);
        const int height = 40 * (int(rows.size()) + 1);
        // The frame is larger than the editor by 40 pixels each way, so no part of the editor is
        // cut off when pixels are read.
        m_frame->SetClientSize(width + 40, height + 40);
        m_editor->SetSize(0, 0, width, height);
        show();
        ASSERT_TRUE(m_editor->paintNow());
    }
    void makeDefault() { make({100, 80, 60}, {500, 1000, 1500, 2000}); }

    NoEditMode m_editManager;
    MarkedEditor* m_editor = nullptr;
};
} // namespace

TEST_F(TableEditorMarkerTest, AxisBoundsLieHalfAStepOutsideTheEnds)
{
    makeDefault();
    // The columns are 500 apart, so half a step is 250: 500 - 250 and 2000 + 250. The rows fall by
    // 20, so the first bound is the larger one, 100 + 10, and the last is 60 - 10.
    EXPECT_DOUBLE_EQ(m_editor->colLow(), 250);
    EXPECT_DOUBLE_EQ(m_editor->colHigh(), 2250);
    EXPECT_DOUBLE_EQ(m_editor->rowFirst(), 110);
    EXPECT_DOUBLE_EQ(m_editor->rowLast(), 50);
}

TEST_F(TableEditorMarkerTest, ThePointIsPlacedInItsCellInProportionToItsBin)
{
    makeDefault();
    const wxRect grid = m_editor->gridRect();
    // Column 1 covers 750 to 1250, so 875 is a quarter of the way in: 80 + 125 / 500 * 40 = 90.
    // Row 1 covers 90 down to 70, so 75 gives 80 + 15 / 20 * 40 = 110. A value on a shared border
    // belongs to the earlier cell, though its pixel is the first one of the next: 1250 is still
    // column 1 at pixel 120. Values beyond the bounds are held to the first or last pixel of the
    // grid.
    const struct
    {
        double y;
        double x;
        int row;
        int col;
        int px;
        int py;
    } cases[] = {
        // Column 1 starts at pixel 80, row 0 at 40; the axis value sits at the cell's centre.
        {100, 1000, 0, 1, 80 + 20, 40 + 20},
        {100, 875, 0, 1, 80 + 10, 60},
        {100, 1250, 0, 1, 80 + 40, 60},
        {100, 750, 0, 0, 40 + 40, 60},
        {100, 250, 0, 0, 40, 60},
        {100, 100, 0, 0, grid.x, 60},
        {100, 3000, 0, 3, grid.x + grid.width - 1, 60},
        {90, 1000, 0, 1, 100, 40 + 40},
        {45, 1000, 2, 1, 100, grid.y + grid.height - 1},
        {200, 1000, 0, 1, 100, grid.y},
        {70, 1000, 1, 1, 100, 80 + 40},
        {75, 1000, 1, 1, 100, 80 + 30},
    };
    for (const auto& c : cases)
    {
        m_editor->setMarkPoint(c.y, c.x);
        EXPECT_EQ(m_editor->markCell().row, c.row) << c.y << " " << c.x;
        EXPECT_EQ(m_editor->markCell().col, c.col) << c.y << " " << c.x;
        EXPECT_EQ(m_editor->markPixel(), wxPoint(c.px, c.py)) << c.y << " " << c.x;
    }
}

TEST_F(TableEditorMarkerTest, TheMarkerIsTheInverseOfTheCellColourAndLeavesNoTrace)
{
    makeDefault();
    // Every cell is 0: blue.
    m_editor->setMarkPoint(100, 875);
    // Each channel is 255 minus that of the cell's blue (32, 64, 255): 223, 191 and 0.
    EXPECT_EQ(m_editor->getMarkColour(), wxColour(223, 191, 0));
    ASSERT_TRUE(m_editor->paintNow());
    const wxPoint first = m_editor->markPixel();
    // Above the centred text, inside the circle.
    const wxPoint probe(first.x - 6, first.y - 12);
    EXPECT_EQ(m_editor->pixel(probe.x, probe.y), wxColour(223, 191, 0));
    // The paint has emptied the list of cells to draw, and the cells it drew the circle over are
    // kept as the previous ones. Without them the next move could not wipe the old circle.
    const auto firstCells = m_editor->markCells();
    EXPECT_TRUE(firstCells.empty());
    const auto painted = m_editor->prevMarkCells();
    ASSERT_FALSE(painted.empty());

    // The second move repaints the cells under the first circle too.
    m_editor->setMarkPoint(60, 2000);
    EXPECT_EQ(m_editor->prevMarkCells(), painted);
    ASSERT_TRUE(m_editor->paintNow());
    EXPECT_EQ(m_editor->pixel(probe.x, probe.y), wxColour(32, 64, 255));
    const wxPoint second = m_editor->markPixel();
    EXPECT_EQ(m_editor->pixel(second.x - 6, second.y - 12), wxColour(223, 191, 0));
}

TEST_F(TableEditorMarkerTest, AnUnmovedPointRepaintsNothing)
{
    makeDefault();
    m_editor->setMarkPoint(80, 1000);
    ASSERT_TRUE(m_editor->paintNow());
    ASSERT_FALSE(m_editor->markDirty());
    const unsigned long requests = m_editor->refreshRequests();
    // Both values differ from the stored point by half a millionth, which counts as no move. The
    // events are pumped afterwards so that a delayed refresh would be counted too.
    m_editor->setMarkPoint(80 + 5e-7, 1000 - 5e-7);
    EXPECT_FALSE(m_editor->markDirty());
    EXPECT_TRUE(m_editor->markCells().empty());
    EventPump::forMs(50);
    EXPECT_EQ(m_editor->refreshRequests(), requests);
}

TEST_F(TableEditorMarkerTest, ACircleOverTheHeaderBandsListsItsHeadersAndNoCellOutsideTheTable)
{
    makeDefault();
    // Beyond both first bounds: the top-left corner of cell (0, 0).
    m_editor->setMarkPoint(500, 0);
    EXPECT_EQ(m_editor->markPixel(), wxPoint(40, 40));
    EXPECT_EQ(m_editor->markCells(), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m_editor->headerRows(), std::vector<int>{0});
    EXPECT_EQ(m_editor->headerCols(), std::vector<int>{0});

    // Near the bottom-right corner of the middle cell: its right, lower and diagonal neighbours.
    ASSERT_TRUE(m_editor->paintNow());
    // The point falls at pixel (119, 118), since 490 / 500 * 40 is 39.2 and 19 / 20 * 40 is 38,
    // while cell (1, 1) ends at 120 both ways. The circle therefore reaches over the right and
    // lower borders, and the cell holding the point is listed last.
    m_editor->setMarkPoint(71, 1240);
    EXPECT_EQ(m_editor->markCell().row, 1);
    EXPECT_EQ(m_editor->markCell().col, 1);
    EXPECT_EQ(m_editor->markCells(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}, {1, 1}}));
    EXPECT_TRUE(m_editor->headerRows().empty());
    EXPECT_TRUE(m_editor->headerCols().empty());
}

TEST_F(TableEditorMarkerTest, APointInNoBinDrawsNoMarkerAndListsNothing)
{
    makeDefault();
    // NaN compares false with every bound, so it can neither be placed in a bin nor held to an end
    // of the axis.
    m_editor->setMarkPoint(80, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m_editor->markCell().col, -1);
    EXPECT_TRUE(m_editor->markCells().empty());
    EXPECT_TRUE(m_editor->headerRows().empty());
    ASSERT_TRUE(m_editor->paintNow());
    // Nothing drawn anywhere: every cell is its own blue.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const wxRect cell = m_editor->cellRect(row, col);
            EXPECT_EQ(m_editor->pixel(cell.x + 6, cell.y + 6), wxColour(32, 64, 255)) << row << " " << col;
        }
}

TEST_F(TableEditorMarkerTest, ATableOfOneRowOrOneColumnReadsNothingBeyondItsAxes)
{
    // A single value has no neighbour to take a step from, so the expected bounds lie 0.5 on
    // either side of it. For the row this makes the first bound the smaller one, unlike the
    // falling default rows.
    make({100}, {500});
    EXPECT_DOUBLE_EQ(m_editor->colLow(), 499.5);
    EXPECT_DOUBLE_EQ(m_editor->colHigh(), 500.5);
    EXPECT_DOUBLE_EQ(m_editor->rowFirst(), 99.5);
    EXPECT_DOUBLE_EQ(m_editor->rowLast(), 100.5);
    for (double x : {0.0, 500.0, 500.25, 9000.0})
    {
        // The row value moves along with the column value, from 100 to 109, so points inside and
        // beyond the upper row bound of 100.5 are both tried.
        m_editor->setMarkPoint(100 + x / 1000, x);
        EXPECT_EQ(m_editor->markCell().row, 0) << x;
        EXPECT_EQ(m_editor->markCell().col, 0) << x;
    }
}

TEST_F(TableEditorMarkerTest, PointsBeforeTheFirstFullPaintAreStoredButNotLocated)
{
    // Built without make(), so the editor has a size but no axis values and has not been painted.
    m_editor = new MarkedEditor(m_panel, &m_editManager);
    ASSERT_TRUE(m_editor->setTableSize(3, 4));
    m_editor->setMarkPoint(80, 1000);
    EXPECT_EQ(m_editor->markCell().row, -1);
    EXPECT_TRUE(m_editor->markCells().empty());
}
