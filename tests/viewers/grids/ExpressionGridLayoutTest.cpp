/*
 * Checks how the grid widget shares out its size among columns, rows and font, and which colours
 * end up in its cells and pixels. The tests build widgets with makeGrid from a grid name, a size,
 * a stored id and a parent, where a size of -1, -1 asks for the natural size. Layout results are
 * read after calculateSize or paint, and paint also returns the bitmap whose pixels are compared
 * with m_theme. A configuration change made by setConfig is followed by update before the cells
 * are read, while live values enter through refresh. Expected sizes are worked out from the
 * widget's own natural sizes and overheads.
 */
#include "ExpressionGridFixture.h"

#include <cmath>
#include <numeric>

namespace
{
using ExpressionGridLayoutTest = ExpressionGridFixture;

// The int start value keeps the whole addition in int, and an empty vector gives 0.
int sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}
} // namespace

TEST_F(ExpressionGridLayoutTest, AnUnsizedGridTakesItsNaturalSizeAndItsParentToo)
{
    // The holder starts at 50 by 50 and has to end up at the grid's totals. As a child window it
    // is deleted by m_frame, so there is no delete here.
    auto* holder = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(-1, -1), -1, holder);
    EXPECT_GT(grid->getTotalWidth(), grid->getHorizontalOverhead());
    EXPECT_EQ(grid->GetSize(), wxSize(grid->getTotalWidth(), grid->getTotalHeight()));
    EXPECT_EQ(holder->GetClientSize(), wxSize(grid->getTotalWidth(), grid->getTotalHeight()));
    // The cast comes before the division because both totals are ints: 300 by 120 must give 2.5
    // and not 2.
    EXPECT_DOUBLE_EQ(grid->getSideRatio(), static_cast<double>(grid->getTotalWidth()) / grid->getTotalHeight());

    // A stored gauge leaves its carrier alone.
    auto* other = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 100), wxSize(50, 50));
    // The only difference to the first grid is the id 12 in place of -1: the grid still takes its
    // natural size, but the parent must keep its own.
    QuorExpressionGridWidget* stored = makeGrid("status", wxSize(-1, -1), 12, other);
    EXPECT_EQ(stored->GetSize(), wxSize(stored->getTotalWidth(), stored->getTotalHeight()));
    EXPECT_EQ(other->GetClientSize(), wxSize(50, 50));
}

TEST_F(ExpressionGridLayoutTest, TwiceTheNaturalSizeDoublesTheColumnsAndTheFont)
{
    // The probe is left at its natural size and only supplies measures. Overheads do not scale, so
    // they are added once after doubling: with a natural width of 100 and an overhead of 10 the
    // grid asks for 210, not 220.
    QuorExpressionGridWidget* probe = makeGrid("lines");
    const int naturalWidth = probe->getNaturalWidth();
    const int contentHeight = probe->getTotalHeight() - probe->getVerticalOverhead();
    QuorExpressionGridWidget* grid = makeGrid("lines", wxSize(2 * naturalWidth + probe->getHorizontalOverhead(),
                                                              2 * contentHeight + probe->getVerticalOverhead()));
    grid->calculateSize(false);
    // Widths are whole pixels, so each column may be one off its exact double.
    for (size_t c = 0; c < grid->getColWidths().size(); ++c)
        EXPECT_NEAR(grid->getColWidths()[c], 2 * grid->getNaturalColWidths()[c], 1) << c;
    // 16 is twice 8, the size at which the search below bottoms out.
    EXPECT_EQ(grid->getCellFont().GetPointSize(), 16);

    // Rows of the natural height: the font shrinks until the texts fit, but not below 8.
    QuorExpressionGridWidget* flat = makeGrid("lines", wxSize(2 * naturalWidth + probe->getHorizontalOverhead(),
                                                              contentHeight + probe->getVerticalOverhead()));
    // Same doubled width as before but the height is not doubled, so height alone must hold the
    // font below 16.
    flat->calculateSize(false);
    EXPECT_LT(flat->getCellFont().GetPointSize(), 16);
    EXPECT_GE(flat->getCellFont().GetPointSize(), 8);
    // Far too little room: the search ends at 8.
    QuorExpressionGridWidget* tight = makeGrid("lines", wxSize(2 * naturalWidth + probe->getHorizontalOverhead(),
                                                               probe->getVerticalOverhead() + 4));
    // Four pixels are left for all rows together, so no font size fits and the lower limit has to
    // end the search.
    tight->calculateSize(false);
    EXPECT_EQ(tight->getCellFont().GetPointSize(), 8);
}

TEST_F(ExpressionGridLayoutTest, ScaledWidthsAddUpToTheRoundedScaledTotal)
{
    QuorExpressionGridWidget* grid = makeGrid("status");
    const int overhead = grid->getHorizontalOverhead();
    const int natural = grid->getNaturalWidth();
    // The first three widths lie a few pixels off 1, 1.5 and 2 times the natural size, so that the
    // scaled columns rarely come out whole. For natural 100 and overhead 10 they are 117, 161 and
    // 213, with scales of 1.07, 1.51 and 2.03.
    for (int width : {natural + overhead + 7, natural * 3 / 2 + overhead + 1, natural * 2 + overhead + 3, 301, 517})
    {
        // The same widget is resized in each pass, so widths scaled from the previous result
        // instead of the natural widths would drift and fail here.
        grid->SetSize(width, 120);
        grid->calculateSize(false);
        const double sx = static_cast<double>(grid->GetClientSize().GetWidth() - overhead) / natural;
        // Adding 0.5 before trunc rounds to the nearest pixel. The product is a whole number
        // except for floating point error, so 106.9999 must still count as 107.
        EXPECT_EQ(sum(grid->getColWidths()), static_cast<int>(std::trunc(natural * sx + 0.5))) << width;
        // No column takes the rounding of the others.
        for (size_t c = 0; c < grid->getColWidths().size(); ++c)
            EXPECT_NEAR(grid->getColWidths()[c], grid->getNaturalColWidths()[c] * sx, 1.0) << width << " " << c;
    }
}

TEST_F(ExpressionGridLayoutTest, CellsSitBetweenTheSeparators)
{
    QuorExpressionGridWidget* grid = makeGrid("lines", wxSize(240, 90));
    paint(grid);
    const ExpressionGridCell& first = grid->getCell(0, 0);
    const ExpressionGridCell& second = grid->getCell(0, 1);
    EXPECT_EQ(first.rect.GetLeft(), 2);
    // The title line covers y 19 and 20 and one more pixel follows at 21, which puts the first
    // cell at 22.
    EXPECT_EQ(first.rect.GetTop(), 22);
    // GetRight is the last pixel inside the rectangle. A cell from 2 to 51 has its separator at
    // 52, and the next cell starts at 53.
    EXPECT_EQ(grid->getColSeparators()[0], first.rect.GetRight() + 1);
    EXPECT_EQ(second.rect.GetLeft(), grid->getColSeparators()[0] + 1);
    // The step of 2 leaves one pixel for the horizontal separator: a bottom of 40 means a line at
    // 41 and the next row at 42.
    EXPECT_EQ(grid->getCell(1, 0).rect.GetTop(), first.rect.GetBottom() + 2);
}

TEST_F(ExpressionGridLayoutTest, VerticalSeparatorsStopAtTheTitleLine)
{
    QuorExpressionGridWidget* grid = makeGrid("lines", wxSize(300, 90));
    const wxBitmap shown = paint(grid);
    const int x = grid->getColSeparators()[1];
    // First pixel below row 0, which is where the horizontal separator runs.
    const int y = grid->getCell(0, 0).rect.GetBottom() + 1;
    EXPECT_EQ(pixel(shown, x, 40), m_theme.m_faceBorder);
    // Directly below the title line, the highest point a vertical separator reaches.
    EXPECT_EQ(pixel(shown, x, 21), m_theme.m_faceBorder);
    // The title line is drawn 2 wide over y 19 and 20; above it there is no separator.
    EXPECT_EQ(pixel(shown, x, 12), *wxBLACK);
    // The horizontal separator runs across the whole width, margins included.
    EXPECT_EQ(pixel(shown, 2, y), m_theme.m_faceBorder);
    // In a 300 wide grid x 297 has two pixels to its right, just as x 2 has two to its left.
    EXPECT_EQ(pixel(shown, 297, y), m_theme.m_faceBorder);
}

TEST_F(ExpressionGridLayoutTest, ANoteCellShowsTheLargestIconThatFitsElseTheLetterI)
{
    // Asserted first, since an icon that failed to load would otherwise show up below as a
    // puzzling lack of blue.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(makeGrid("status")->getInfoIcon(static_cast<size_t>(i)).IsOk()) << i;
    const wxColour iconBlue(40, 110, 200);
    QuorExpressionGridWidget* large = makeGrid("status", wxSize(500, 220));
    const wxBitmap big = paint(large);
    EXPECT_TRUE(holdsColour(big, large->getCell(0, 2).rect, iconBlue));

    QuorExpressionGridWidget* small = makeGrid("status", wxSize(200, 50));
    const wxBitmap tiny = paint(small);
    const wxRect note = small->getCell(0, 2).rect;
    // Guards the case itself: in a taller cell the missing blue would not show that the icons had
    // no room.
    ASSERT_LT(note.height, 12);
    EXPECT_FALSE(holdsColour(tiny, note, iconBlue));
    // The letter leaves some pixels that are not the cell's background.
    int drawn = 0;
    const wxImage image = tiny.ConvertToImage();
    // Both loops include their end, as GetBottom and GetRight still lie inside the cell: y 22 with
    // height 8 covers 22 to 29.
    for (int y = note.y; y <= note.GetBottom(); ++y)
        for (int x = note.x; x <= note.GetRight(); ++x)
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != m_theme.m_faceBackground)
                ++drawn;
    EXPECT_GT(drawn, 0);
}

TEST_F(ExpressionGridLayoutTest, ColourRulesThatHoldColourTheCell)
{
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    struct Case
    {
        double mode;
        wxColour background;
        wxColour foreground;
    };
    // The later rule always holds, but "#00FF00" and "0xFF00" are no colours.
    const Case cases[] = {{3, wxColour(0, 255, 0), wxColour(255, 0, 0)},
                          {0, m_theme.m_faceBackground, m_theme.m_gridInactive}};
    // Mode 3 runs before mode 0 on the same widget, so the second pass also shows that the rule's
    // colours are dropped once it no longer holds.
    for (const Case& c : cases)
    {
        setConfig("mode", c.mode);
        grid->update();
        const wxBitmap shown = paint(grid);
        const ExpressionGridCell& cell = grid->getCell(2, 0);
        EXPECT_EQ(cell.background, c.background) << c.mode;
        EXPECT_EQ(cell.foreground, c.foreground) << c.mode;
        // One pixel in from the corner shows the background, away from the text that the next
        // check looks for.
        EXPECT_EQ(pixel(shown, cell.rect.x + 1, cell.rect.y + 1), c.background) << c.mode;
        EXPECT_TRUE(holdsColour(shown, cell.rect, c.foreground)) << c.mode;
    }
}

TEST_F(ExpressionGridLayoutTest, CellColoursByKindAndState)
{
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    setConfig("flag", 0);
    setConfig("mode", 1);
    grid->update();
    struct Case
    {
        unsigned row;
        unsigned column;
        wxColour background;
        wxColour foreground;
    };
    // Row 1 is disabled by its condition: inactive even with its link.
    const Case cases[] = {{0, 0, m_theme.m_faceBackground, m_theme.m_faceBorder},
                          {0, 1, m_theme.m_gridVariableBackground, m_theme.m_faceBorder},
                          {1, 0, m_theme.m_gridInactiveBackground, m_theme.m_gridInactive},
                          {2, 0, m_theme.m_faceBackground, m_theme.m_gridInactive}};
    // The last case is a cell of an enabled row whose link does not hold: its foreground turns
    // inactive, but its background stays the ordinary one.
    for (const Case& c : cases)
    {
        // Taken as a copy, so applyColours writes the colours there and the grid's own cell stays
        // as it was.
        ExpressionGridCell cell = grid->getCell(c.row, c.column);
        grid->applyColours(cell);
        EXPECT_EQ(cell.background, c.background) << c.row << "," << c.column;
        EXPECT_EQ(cell.foreground, c.foreground) << c.row << "," << c.column;
    }
    setConfig("flag", 1);
    grid->update();
    ExpressionGridCell link = grid->getCell(1, 0);
    grid->applyColours(link);
    EXPECT_EQ(link.foreground, m_theme.m_gridLink);

    // Rules still apply over the inactive colours.
    setConfig("mode", 3);
    grid->update();
    ExpressionGridCell ruled = grid->getCell(2, 0);
    // No row condition disables row 2 here, so the mark is set by hand on the copy. Green must
    // still win over the inactive background.
    ruled.disabled = true;
    grid->applyColours(ruled);
    EXPECT_EQ(ruled.background, wxColour(0, 255, 0));
}

TEST_F(ExpressionGridLayoutTest, ALiveFrameRepaintsOnlyThePlaceholderCells)
{
    QuorExpressionGridWidget* grid = makeGrid("status", wxSize(360, 140));
    // The first paint uses up the pending full redraw. Without it the checks below could not tell
    // whether refresh had asked for one.
    paint(grid);
    EXPECT_FALSE(grid->needsFullRedraw());
    DoubleHash frame;
    frame["rpm"] = 1234;
    const int full = grid->getFullRefreshCount();
    grid->refresh(&frame);
    EXPECT_FALSE(grid->needsFullRedraw());
    EXPECT_EQ(grid->getFullRefreshCount(), full);
    const wxBitmap shown = paint(grid);
    // The new value is drawn over the cached picture in the placeholder colours.
    EXPECT_TRUE(holdsColour(shown, grid->getCell(0, 1).rect, m_theme.m_gridVariableBackground));
    // The value is written with one decimal, so 1234 becomes 1234.0 in front of the unit.
    EXPECT_EQ(grid->getCell(0, 1).text, "1234.0 rpm");
}
