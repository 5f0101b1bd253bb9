#include "TableEditor3DProbe.h"
#include "TableEditor3DAxes.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "support/LogCapture.h"
#include "support/PixelColour.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const wxColour kColAxis(0, 128, 255);
const wxColour kRowAxis(255, 128, 128);
const wxColour kValueAxis(255, 255, 0);
const char* const kBoundaryLog = "-----TableEditor3D::updateHighlightedPoints() - boundary check failed";

// Counts the pixels of exactly that colour inside the rows [top, bottom).
int countColour(const wxImage& image, const wxColour& colour, int top = 0, int bottom = -1)
{
    if (bottom < 0)
        bottom = image.GetHeight();
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++count;
    return count;
}

// Lines are drawn smoothed: their pixels lie near the colour, blended with the black.
int countNear(const wxImage& image, const wxColour& colour, int tolerance, int top = 0)
{
    return ::countNear(image, wxRect(0, top, image.GetWidth(), image.GetHeight() - top), colour, tolerance);
}

// A 16 x 12 table: columns 500..8000, rows 120 down to 10, values rising to the far corner;
// a profile without keys, so the help card is the empty one.
class TableEditor3DPaintTest : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        wxHotKeyManager::setProfile("TableEditor3D", {});
        ShownPanelTest::SetUp();
        m_frame->SetClientSize(500, 400);
        m_view = new TableEditor3DProbe(m_panel, wxSize(480, 380));
        show();
        m_view->setSurfaceSize(12, 16);
        setStepAxes(*m_view, 12, 16, 120.0, 10.0);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 16; ++c)
                m_view->setCellValue(r, c, 2.0 * c + (11 - r));
        m_view->setMinValue(0.0);
        m_view->setMaxValue(60.0);
        m_view->setMarkXY(4200.0, 55.0);
        // The text lines take two lines of the default font; the pictures are checked below them.
        wxMemoryDC probe;
        m_textHeight = probe.GetTextExtent("(TEST)").y;
        m_below = 5 + 2 * m_textHeight + 2;
    }

    void TearDown() override
    {
        ShownPanelTest::TearDown();
        wxHotKeyManager::clearProfiles();
    }

    TableEditor3DProbe* m_view = nullptr;
    int m_textHeight = 0;
    int m_below = 0;
};

TEST_F(TableEditor3DPaintTest, SurfaceIsAWhiteWireframeOnBlackAndGreyWhileTheHelpShows)
{
    const wxImage image = m_view->paintPicture();
    const int pixels = image.GetWidth() * image.GetHeight();
    const int black = countColour(image, *wxBLACK);
    EXPECT_GT(black, pixels / 2);
    EXPECT_GT(countNear(image, *wxWHITE, 40, m_below), 1500);
    EXPECT_FALSE(m_view->sceneDirty());

    m_view->showHelp(true);
    const wxImage grey = m_view->paintPicture();
    // Only the help card is light: without hot keys it is the empty 40 x 22 card.
    EXPECT_LE(countNear(grey, *wxWHITE, 100, m_below), 40 * 22);
    EXPECT_GT(countNear(grey, wxColour(128, 128, 128), 10, m_below), 1500);
}

// Red cursor cross, yellow crosses on the selected cells, the green mark disc and, when
// enabled, the white load disc; the grey surface (help shown) keeps white for the load marker.
TEST_F(TableEditor3DPaintTest, MarkersShowInTheirColours)
{
    m_view->showHelp(true);
    int cell[2] = {8, 5};
    m_view->moveCursorToPosition(cell);
    const wxImage plain = m_view->paintPicture();
    EXPECT_GT(countNear(plain, *wxRED, 40, m_below), 10);
    EXPECT_GT(countColour(plain, *wxGREEN, m_below), 30);
    EXPECT_EQ(0, countNear(plain, kValueAxis, 40, m_below));
    EXPECT_EQ(0, countColour(plain, *wxWHITE, m_below));

    m_view->select(3, 4);
    m_view->select(7, 9);
    m_view->setLoadValueEnabled(true);
    m_view->setLoadValue(40.0);
    const wxImage marked = m_view->paintPicture();
    EXPECT_GT(countNear(marked, kValueAxis, 40, m_below), 10);
    EXPECT_GT(countColour(marked, *wxWHITE, m_below), 30);
}

TEST_F(TableEditor3DPaintTest, TextLinesShowTheCursorAndTheMarkInTheAxisColours)
{
    const wxImage image = m_view->paintPicture();
    const int firstTop = 5;
    const int secondTop = 5 + m_textHeight;
    const int end = 5 + 2 * m_textHeight;
    for (const wxColour& colour : {kColAxis, kRowAxis, kValueAxis, *wxRED})
        EXPECT_GT(countColour(image, colour, firstTop, secondTop), 0) << colour.GetAsString().ToStdString();
    for (const wxColour& colour : {kColAxis, kRowAxis, kValueAxis, *wxGREEN})
        EXPECT_GT(countColour(image, colour, secondTop, end), 0) << colour.GetAsString().ToStdString();
    // The lines start at x = 10.
    for (int y = firstTop; y < end; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(0, image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) << x << "," << y;
}

// The operating point lost (its source gone) and found again: while it is lost the second line
// says so and draws none of the axis colours of its numbers, and no mark disc shows; before the
// first point a new view shows none either.
TEST_F(TableEditor3DPaintTest, TheMarkedLineShowsNoNumbersWithoutALivePoint)
{
    const int secondTop = 5 + m_textHeight;
    const int end = 5 + 2 * m_textHeight;
    const struct
    {
        const char* what;
        bool lost;
        const char* line;
    } steps[] = {// Between columns 4000 and 4500 (0.4) and rows 60 and 50 (0.5) of 2 c + 11 - r.
                 {"live", false, "marked ( 4200.00,  55.00 ) =  19.30"},
                 {"lost", true, "marked ( N/A ) = N/A"},
                 {"back", false, "marked ( 4200.00,  55.00 ) =  19.30"}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.lost)
            m_view->clearMarkPoint();
        else
            m_view->setMarkXY(4200.0, 55.0);
        const wxImage image = m_view->paintPicture();
        EXPECT_EQ(m_view->markedLineText(), step.line);
        for (const wxColour& colour : {kColAxis, kRowAxis, kValueAxis})
            EXPECT_EQ(countColour(image, colour, secondTop, end) > 0, !step.lost) << colour.GetAsString().ToStdString();
        EXPECT_GT(countColour(image, *wxGREEN, secondTop, end), 0) << "the line's own words";
        EXPECT_EQ(countColour(image, *wxGREEN, m_below) > 30, !step.lost) << "the mark disc";
    }
    auto* fresh = new TableEditor3DProbe(m_panel, wxSize(200, 150));
    EXPECT_FALSE(fresh->isMarkShown());
    EXPECT_EQ(fresh->markedLineText(), "marked ( N/A ) = N/A");
    fresh->Destroy();
}

// A cursor outside a shrunk table draws no cursor marker, says so in the log, and the first text
// line goes without the values it cannot read.
TEST_F(TableEditor3DPaintTest, CursorOutsideTheTableIsLoggedAndDrawsNoValues)
{
    m_view->placeCursor(20, 3);
    LogCapture log;
    const wxImage image = m_view->paintPicture();
    EXPECT_TRUE(log.contains(kBoundaryLog));
    EXPECT_EQ(0, countNear(image, *wxRED, 40, m_below));
    EXPECT_EQ(0, countColour(image, kColAxis, 5, 5 + m_textHeight));
    EXPECT_GT(countColour(image, *wxRED, 5, 5 + m_textHeight), 0);
}

// A mark exactly at the last column value is interpolated in the last column segment.
TEST_F(TableEditor3DPaintTest, MarkAtTheLastColumnTakesThatColumnsValue)
{
    m_view->setMarkXY(8000.0, 70.0);
    m_view->paintPicture();
    // Table row 5 holds 70: its value in column 15 is 2 * 15 + 6.
    EXPECT_DOUBLE_EQ(36.0, m_view->markPoint().y);
    EXPECT_DOUBLE_EQ(1.0, m_view->markPoint().x);
    EXPECT_DOUBLE_EQ(70.0 / 120.0, m_view->markPoint().z);
    // Halfway between two cells in both axes: the mean of the four corners.
    m_view->setMarkXY(4250.0, 65.0);
    m_view->paintPicture();
    EXPECT_NEAR((2.0 * 7 + 6 + 2.0 * 8 + 6 + 2.0 * 7 + 5 + 2.0 * 8 + 5) / 4.0, m_view->markPoint().y, 1e-9);
}

// The mark outside the axes stays where it was last located.
TEST_F(TableEditor3DPaintTest, EmptyTableDrawsWithoutReadingCells)
{
    auto* empty = new TableEditor3DProbe(m_panel, wxSize(200, 150));
    LogCapture log;
    const wxImage image = empty->paintPicture();
    EXPECT_TRUE(log.contains(kBoundaryLog));
    EXPECT_EQ(0, countColour(image, kColAxis, 5, 5 + m_textHeight));
    EXPECT_DOUBLE_EQ(0.0, empty->markPoint().y);
    empty->Destroy();
}

// The real paint handler through the toolkit renders the scene and clears the flag.
TEST_F(TableEditor3DPaintTest, WindowPaintRendersTheScene)
{
    ASSERT_TRUE(m_view->sceneDirty());
    m_view->Refresh(false);
    m_view->Update();
    EXPECT_TRUE(EventPump::until([this] { return !m_view->sceneDirty(); }, 3000));
}
}
