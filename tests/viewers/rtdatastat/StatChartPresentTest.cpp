/*
 * Checks what is laid over or derived from a finished picture: the selection band, the mapping of
 * cursor positions to values, the info box, and the copy of the canvas to a device context. Most
 * tests start from a series plot about 500 pixels wide, so that expected positions are simple
 * fractions. A cursor or selection is set before presenting, because present is the step that adds
 * the info box to the chart's text list. Canvas alpha tells drawn from untouched pixels, while
 * colours are read from the bitmap.
 */
#include "StatChartFixture.h"

#include <cmath>

namespace
{

class StatChartPresentTest : public StatChartFixture
{
protected:
    // A series plot whose plot is about 500 wide, the line low, clear of the info box.
    std::unique_ptr<StatChart> seriesChart()
    {
        // Built in two passes. The first drawing makes the chart Cartesian, so that the next
        // layout can measure the y labels and yield the real left margin. The new width is 500
        // plus that margin plus the fixed 20 on the right, rounded up, so the plot is at least 500
        // and less than 501 wide.
        auto chart = makeChart(600, 400);
        const double xs[] = {0, 10};
        const double ys[] = {0, 0.2};
        chart->addSeries(2, xs, ys, *wxBLUE, "line", false, wxNullColour);
        // The line climbs to 0.2 in a range of 1 and stays in the lowest fifth of the plot.
        chart->setRange(0, 10, 0, 1);
        chart->computeLayout();
        chart->drawSeries(true, false);
        chart->computeLayout();
        // The margin depends on the y labels only, so one resize gives a plot 500 wide.
        chart->setSize(static_cast<unsigned>(std::ceil(500 + chart->m_plotRect.x + 20)), 400);
        chart->computeLayout();
        chart->drawSeries(true, false);
        return chart;
    }
    // Alpha of the canvas along a row through the plot.
    static int alphaAt(const StatChart& chart, int x, int y) { return imageOf(*chart.m_canvas).GetAlpha(x, y); }
    const StatChartText* infoText(const StatChart& chart)
    {
        // The info box is recognised by how its first line begins. Null means that no such text
        // has been drawn; otherwise the pointer refers to an entry in the chart's list and is
        // valid only while that entry exists.
        for (const StatChartText& t : chart.drawnTexts())
            if (t.text.StartsWith("x = ") || t.text.StartsWith("y = ") || t.text.StartsWith("r = "))
                return &t;
        return nullptr;
    }
};
}

TEST_F(StatChartPresentTest, SelectionBandSpansTheSelectedRangeOverThePlotHeight)
{
    struct Case
    {
        float xMin;
        double from, to;
        int inLeft, outLeft, inRight, outRight;
    };
    // A start left of the range begins the band at the canvas's left edge, not before the plot.
    for (const Case& c : {Case{0, 2, 5, 151, 148, 299, 301}, Case{2, 1, 5, 0, -1, 236, 239}, Case{2, 1.9, 5, 20, -1, 236, 239}})
    {
        auto chart = makeChart(600, 200);
        chart->setRange(c.xMin, 10, 0, 1);
        // Set by hand for round numbers, after which no layout may be computed, as it would
        // replace them. Rows 15 and 125 lie just outside the plot's 20 to 120.
        chart->m_plotRect.Set(50, 20, 500, 100);
        chart->setSelection(c.from, c.to);
        chart->drawSelection();
        EXPECT_GT(alphaAt(*chart, c.inLeft, 70), 100) << c.xMin;
        if (c.outLeft >= 0)
        {
            EXPECT_EQ(alphaAt(*chart, c.outLeft, 70), 0) << c.xMin;
        }
        EXPECT_GT(alphaAt(*chart, c.inRight, 70), 100) << c.xMin;
        EXPECT_EQ(alphaAt(*chart, c.outRight, 70), 0) << c.xMin;
        EXPECT_EQ(alphaAt(*chart, c.inRight, 15), 0) << c.xMin;
        EXPECT_EQ(alphaAt(*chart, c.inRight, 125), 0) << c.xMin;
    }
    // Presenting paints the band only while both bounds are set.
    for (double to : {-1.0, 3.0})
    {
        auto chart = makeChart(600, 200);
        chart->setRange(0, 10, 0, 1);
        chart->m_plotRect.Set(50, 20, 500, 100);
        // Gives first no bound at all, then a start of 3 without an end. The fields are written
        // directly because setSelection sorts its arguments and would store -1 and 3 the other way
        // round.
        chart->m_selectionFrom = to < 0 ? -1 : 3;
        chart->m_selectionTo = -1;
        presented(*chart);
        EXPECT_TRUE(inkedBox(imageOf(*chart->m_canvas)).IsEmpty()) << to;
    }
}

TEST_F(StatChartPresentTest, HitTestMapsThePlotEdgesToTheRangeEnds)
{
    auto chart = seriesChart();
    const wxRealRect p = chart->m_plotRect;
    // The value of one pixel, about 0.02 along x, is the tolerance. The plot edges can fall
    // between pixels, so left and top are rounded up and right and bottom down to stay inside. The
    // y axis points up, so the top row gives 1.
    const double perPixelX = 10 / p.width, perPixelY = 1 / p.height;
    double x = -7, y = -7;
    ASSERT_TRUE(chart->hitTest(static_cast<unsigned>(std::ceil(p.x)), static_cast<unsigned>(std::ceil(p.y)), &x, &y));
    EXPECT_NEAR(x, 0, perPixelX);
    EXPECT_NEAR(y, 1, perPixelY);
    const unsigned right = static_cast<unsigned>(std::floor(p.x + p.width));
    const unsigned bottom = static_cast<unsigned>(std::floor(p.y + p.height));
    ASSERT_TRUE(chart->hitTest(right, bottom, &x, &y));
    EXPECT_NEAR(x, 10, perPixelX);
    EXPECT_NEAR(y, 0, perPixelY);
    // Outside the plot the outputs keep what they held.
    x = y = -7;
    EXPECT_FALSE(chart->hitTest(right + 1, bottom, &x, &y));
    EXPECT_DOUBLE_EQ(x, -7);
    // Left of a chart drawn at x 100 wraps round to far outside.
    chart->setOrigin(100, 0);
    // The chart-relative x is 40 - 100, which in 32-bit unsigned arithmetic is 4294967236 and thus
    // beyond the right edge.
    EXPECT_FALSE(chart->hitTest(40, static_cast<unsigned>(p.y + 10), &x, &y));
    EXPECT_DOUBLE_EQ(y, -7);

    StatChart fresh(nullptr, nullptr);
    fresh.setSize(600, 400);
    // Before anything has been laid out the test also fails, but here the outputs are set to 0
    // instead of being left as they were.
    EXPECT_FALSE(fresh.hitTest(0, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 0);
}

TEST_F(StatChartPresentTest, PolarHitTestGivesDistanceAndAngle)
{
    // W = 488 - 1.36 x 50 - 20 = 400; the centre at (268, 475).
    auto chart = makeChart(488, 1000);
    chart->drawPolar(unitRadius, 0, 2 * kChartPi, 100);
    ASSERT_NEAR(chart->m_plotRect.width, 400, 1e-9);
    struct Case
    {
        unsigned y;
        double distance, angle;
    };
    // The unit radius spans half of the 400 wide plot, 200 pixels. Rows 435 and 515 are 40 pixels
    // above and below the centre, which gives 40 / 200 = 0.2, with angles counted anticlockwise
    // from the right.
    for (const Case& c : {Case{435, 0.2, 90}, Case{515, 0.2, 270}})
    {
        double r = 0, theta = 0;
        ASSERT_TRUE(chart->hitTest(268, c.y, &r, &theta));
        EXPECT_NEAR(r, c.distance, 1e-6) << c.y;
        EXPECT_NEAR(theta, c.angle, 1e-6) << c.y;
    }
    chart->setCursorPosition(268, 435);
    presented(*chart);
    const StatChartText* info = infoText(*chart);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, wxString::FromUTF8("r = 0.2, θ = 90.0°"));
}

TEST_F(StatChartPresentTest, InfoBoxShowsTheCursorValuesSelectionAndText)
{
    auto chart = seriesChart();
    const wxRealRect p = chart->m_plotRect;
    ASSERT_NEAR(p.width, 500, 1);
    const unsigned cx = static_cast<unsigned>(p.x + p.width / 2);
    const unsigned cy = static_cast<unsigned>(p.y + p.height / 2);
    double x = 0, y = 0;
    // The centre is cut down to whole pixels, so the expected texts use the values hitTest gives
    // there and not exactly 5 and 0.5.
    chart->hitTest(cx, cy, &x, &y);
    chart->setCursorPosition(static_cast<int>(cx), static_cast<int>(cy));
    chart->setSelection(2, 5);
    const wxImage image = presented(*chart);
    const StatChartText* info = infoText(*chart);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, wxString::Format("x = %.3g, y = %.3g\nSelection:3", x, y));
    // Text 2 inside a box whose right edge stands 4 inside the plot: 2 W / 10 wide.
    const double boxLeft = info->x - 2;
    EXPECT_NEAR(p.x + p.width - 4 - boxLeft, 2 * p.width / 10, 1e-9);
    EXPECT_NEAR(p.x + p.width - 4 - boxLeft, 100, 0.5);
    // The plot's white has blue at 255, so a lower blue shows that the box was painted over it.
    const Rgba inBox = pixelAt(image, static_cast<int>(p.x + p.width - 10), static_cast<int>(p.y + 6));
    EXPECT_GT(inBox.r, 200);
    EXPECT_LT(inBox.b, 200);

    struct Case
    {
        bool xLabels, yLabels;
        const char* infoText;
        wxString expected;
    };
    // Switching off an axis's labels also removes its coordinate from the box. The caller's text
    // comes last, after the selection's width of 5 - 2 = 3.
    const Case cases[] = {
        {false, true, "", wxString::Format("y = %.3g\nSelection:3", y)},
        {true, false, "gear 3", wxString::Format("x = %.3g\nSelection:3\ngear 3", x)},
    };
    for (const Case& c : cases)
    {
        // seriesChart lays out the same plot each time, so the cursor position and values taken
        // from the first chart still apply.
        auto other = seriesChart();
        other->m_showXLabels = c.xLabels;
        other->m_showYLabels = c.yLabels;
        other->setInfoText(c.infoText);
        other->setSelection(2, 5);
        other->setCursorPosition(static_cast<int>(cx), static_cast<int>(cy));
        other->drawSeries(true, false);
        presented(*other);
        const StatChartText* shown = infoText(*other);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text, c.expected);
    }

    // A long line widens the box leftwards from the same right edge.
    auto wide = seriesChart();
    wide->setInfoText("a rather long note that needs far more room than the box has");
    wide->setCursorPosition(static_cast<int>(cx), static_cast<int>(cy));
    wide->drawSeries(true, false);
    presented(*wide);
    const StatChartText* long_ = infoText(*wide);
    ASSERT_NE(long_, nullptr);
    EXPECT_LT(long_->x - 2, p.x + p.width - 4 - 2 * p.width / 10 - 50);
}

TEST_F(StatChartPresentTest, PaintToAndANullContextNeverDrawTheInfoBox)
{
    auto chart = seriesChart();
    const wxRealRect p = chart->m_plotRect;
    chart->setCursorPosition(static_cast<int>(p.x + 20), static_cast<int>(p.y + 20));
    ASSERT_TRUE(chart->m_showInfo);
    // The baseline count: an info box would add an entry, so an unchanged count means that none
    // was drawn.
    const size_t texts = chart->drawnTexts().size();
    // No device context: nothing is painted, the overlays neither.
    chart->present();
    EXPECT_EQ(chart->drawnTexts().size(), texts);

    wxBitmap bitmap(static_cast<int>(chart->m_width), 400, 24);
    {
        // The block ends the memory device context before the bitmap is converted, since wxWidgets
        // wants a bitmap deselected before it is used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        chart->paintTo(&dc);
        chart->paintTo(nullptr);
    }
    EXPECT_EQ(chart->drawnTexts().size(), texts);
    const wxImage image = bitmap.ConvertToImage();
    // The same spot that holds the info box when a chart is presented. On the black background,
    // pure white here can only come from the plot.
    const Rgba corner = pixelAt(image, static_cast<int>(p.x + p.width - 10), static_cast<int>(p.y + 6));
    EXPECT_EQ(corner, (Rgba{255, 255, 255, 255}));
    // The picture itself did arrive.
    EXPECT_EQ(pixelAt(image, static_cast<int>(p.x + p.width / 20), static_cast<int>(p.y + p.height / 3)),
              (Rgba{255, 255, 255, 255}));
}

TEST_F(StatChartPresentTest, PresentDrawsTheCanvasAtTheOriginThroughItsAlpha)
{
    auto chart = makeChart(100, 80);
    chart->m_canvas->setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    chart->m_canvas->setTransparentPen();
    chart->m_canvas->drawRect(0, 0, 10, 10);
    chart->setOrigin(30, 20);
    wxBitmap bitmap(200, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        chart->m_dc = &dc;
        chart->present();
        // The context dies with this block, so the chart must not keep its address.
        chart->m_dc = nullptr;
    }
    const wxImage image = bitmap.ConvertToImage();
    // The canvas covers x 30 to 129 and y 20 to 99. (35, 25) is in the red square, (5, 5) is where
    // the square would be without the origin, and (50, 50) is on the canvas but undrawn, so the
    // white shows through.
    EXPECT_EQ(pixelAt(image, 35, 25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 5, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 50, 50), (Rgba{255, 255, 255, 255}));
}
