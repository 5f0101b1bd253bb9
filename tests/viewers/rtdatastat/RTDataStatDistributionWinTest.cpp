/*
 * Drives the statistics window through its public calls, photographs it and checks the pixels
 * against positions worked out from the chart's own plot rectangle. The fixture builds a fresh
 * window under a parent frame for each test, and one shared helper loads it with a histogram and
 * two curves whose heights are known in advance. Data, series and x range are stored first and
 * then drawn by a redraw, so tests that change them directly call that before taking a picture.
 * Expected sizes are read back from the live window, because the size it gets need not be the one
 * asked for.
 */
#include "DistributionWindowFixture.h"

#include "viewers/rtdatastat/RTDataStatDistributionWin.h"
#include "viewers/rtdatastat/StatChart.h"

#include <wx/frame.h>

#include <cmath>

namespace
{
// The bars' fill (102, 153, 204) at alpha 208 over the white background.
constexpr int kBarR = 130, kBarG = 172, kBarB = 213;

RealPointArray flatCurve(double from, double to, double y)
{
    RealPointArray points;
    // Repeated additions of 0.05 drift slightly, so the 1e-9 margin keeps the end point: 10 to 20
    // gives 201 points, the last one at 20.
    for (double x = from; x <= to + 1e-9; x += 0.05)
        points.Add(wxRealPoint(x, y));
    return points;
}
} // namespace

class RTDataStatDistributionWinTest : public DistributionWindowFixture
{
protected:
    void SetUp() override
    {
        DistributionWindowFixture::SetUp();
        m_parent = new wxFrame(nullptr, wxID_ANY, "statistics", wxPoint(500, 0), wxSize(200, 100));
        m_win = new RTDataStatDistributionWin(m_parent, wxPoint(0, 0), wxSize(400, 400));
    }
    void TearDown() override
    {
        // Only the parent is destroyed here, since it takes its child window with it. Deletion of
        // a top-level window is deferred, so events are pumped before the base fixture is torn
        // down.
        m_parent->Destroy();
        EventPump::forMs(20);
        DistributionWindowFixture::TearDown();
    }

    // Values over 10..20: half of them in the first bin, one in each of the other 14 bins
    // repeated, and the two curves: a flat one at 0.2 and one at 3, far above the top.
    void fillTwoCurves()
    {
        DoubleObjArray values;
        const double binWidth = 10.0 / 15.0;
        // Each value sits at a bin's centre, (i + 0.5) widths from 10, so rounding cannot push it
        // into a neighbour. Two passes over 14 bins give 28 values.
        for (int k = 0; k < 2; ++k)
            for (int i = 1; i < 15; ++i)
                values.Add(10 + (i + 0.5) * binWidth, 1);
        // The second argument is a repeat count: 28 copies of 10.1 match the 28 values above, so
        // the first bin holds 28 of 56 and every other bin 2 of 56.
        values.Add(10.1, 28);
        m_win->setValues(10, 20, values);
        m_win->clearSeries();
        m_win->addSeries(flatCurve(10, 20, 0.2), "With filtering", wxColour(0, 102, 153));
        m_win->addSeries(flatCurve(14, 16, 3.0), "Without filtering", wxColour(255, 0, 0));
        m_win->m_xMin = 10;
        m_win->m_xMax = 20;
        m_win->redraw();
    }

    wxFrame* m_parent = nullptr;
    RTDataStatDistributionWin* m_win = nullptr;
};

TEST_F(RTDataStatDistributionWinTest, BeforeAnyDataItShowsNoDataInGreyCentredOnWhite)
{
    EXPECT_EQ(m_win->GetTitle(), "Real-time data - Histogram & distributions");
    EXPECT_FALSE(m_win->IsShown());
    EXPECT_TRUE(m_win->GetIcon().IsOk());
    const long style = m_win->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_FALSE(m_win->hasData());

    m_win->Show(true);
    const wxImage image = shot(m_win);
    const wxRect ink = nonWhite(image);
    ASSERT_FALSE(ink.IsEmpty());
    // Grey text, no other colour, in the middle of the width and of the height less 20.
    bool grey = false;
    for (int y = ink.y; y < ink.GetBottom(); ++y)
        for (int x = ink.x; x < ink.GetRight(); ++x)
        {
            EXPECT_EQ(image.GetRed(x, y), image.GetGreen(x, y));
            grey = grey || isColour(image, x, y, 160, 160, 160, 2);
        }
    EXPECT_TRUE(grey);
    const wxSize outer = m_win->GetSize();
    // The expected centre follows the real window size: 400 by 400 gives 200 across and 190 down.
    EXPECT_NEAR(ink.x + ink.width / 2.0, outer.GetWidth() / 2.0, 4);
    EXPECT_NEAR(ink.y + ink.height / 2.0, (outer.GetHeight() - 20) / 2.0, 8);
    EXPECT_GT(ink.width, 60);
}

TEST_F(RTDataStatDistributionWinTest, AnEmptyValueArrayWithoutSeriesLeavesTheWindowWhite)
{
    m_win->Show(true);
    m_win->setValues(0, 0, DoubleObjArray());
    m_win->redraw();
    // Having data means that values were handed over, even an empty array; the "no data" text must
    // therefore be gone.
    EXPECT_TRUE(m_win->hasData());
    EXPECT_TRUE(nonWhite(shot(m_win)).IsEmpty());
    // A range but still neither values nor curves: white as well.
    m_win->m_xMin = 1;
    m_win->m_xMax = 2;
    m_win->redraw();
    EXPECT_TRUE(nonWhite(shot(m_win)).IsEmpty());
}

TEST_F(RTDataStatDistributionWinTest, HistogramBarsAndCurvesOverTenToTwenty)
{
    m_win->Show(true);
    fillTwoCurves();
    const wxImage image = shot(m_win);
    const StatChart& chart = m_win->chart();
    EXPECT_EQ(chart.m_height, static_cast<unsigned>(m_win->GetSize().GetHeight() - 20));
    EXPECT_EQ(chart.m_width, static_cast<unsigned>(m_win->GetSize().GetWidth()));
    const wxRealRect plot = chart.m_plotRect;
    ASSERT_GT(plot.width, 100);
    ASSERT_GT(plot.height, 100);
    // The 14 low bars reach only 2/56 of the plot height, about 10 pixels in a plot of 300, so the
    // row has to lie just above the bottom edge to cross them all.
    const int bottom = static_cast<int>(plot.y + plot.height) - 3;

    // 15 runs of the bar colour along a row near the plot's bottom, one every 2/3 of a unit,
    // each as wide less its outline.
    const double unit = plot.width / 10.0;
    std::vector<int> starts, widths;
    bool inside = false;
    for (int x = static_cast<int>(plot.x); x <= static_cast<int>(plot.x + plot.width); ++x)
    {
        const bool bar = isColour(image, x, bottom, kBarR, kBarG, kBarB, 4);
        // A run starts where the bar colour follows another colour; bars that touched without an
        // outline would merge and make the count too low.
        if (bar && !inside)
        {
            starts.push_back(x);
            widths.push_back(0);
        }
        if (bar)
            ++widths.back();
        inside = bar;
    }
    ASSERT_EQ(starts.size(), 15u);
    for (size_t i = 0; i < starts.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_NEAR(starts[i] - starts[i - 1], unit * 2.0 / 3.0, 1.0) << i;
        }
        EXPECT_NEAR(widths[i], unit * 2.0 / 3.0 - 3.0, 2.0) << i;
    }

    // The first bin holds half of all values: its bar ends half the plot up.
    const int column = static_cast<int>(plot.x + unit / 3.0);
    int top = bottom;
    // Climbs until the pixel above is white instead of while the bar colour lasts, because the
    // flat curve at 0.2 crosses this bar and would stop the climb early.
    while (top > plot.y && !isColour(image, column, top - 1, 255, 255, 255, 10))
        --top;
    EXPECT_NEAR(top, plot.y + plot.height / 2.0, 3.0);

    // The flat curve at 0.2 in its colour; the curve at 3 clipped onto the plot's top edge.
    auto reddish = [&](int x, int y) {
        return image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 120 && image.GetBlue(x, y) < 120;
    };
    // x = 15, the middle of the curve that spans 14 to 16.
    const int midX = static_cast<int>(plot.x + 5.0 * unit);
    bool clipped = false;
    for (int dy = -1; dy <= 1; ++dy)
        clipped = clipped || reddish(midX, static_cast<int>(plot.y) + dy);
    EXPECT_TRUE(clipped);
    // Nothing red may appear above the plot; the last rows before its edge are left out to leave
    // room for the line's own thickness.
    for (int y = 0; y < static_cast<int>(plot.y) - 2; ++y)
        EXPECT_FALSE(reddish(midX, y)) << y;
    // The y axis runs from 0 to 1 upwards while pixels count downwards, so 0.2 lies 0.8 of the
    // height below the top.
    const int flatY = static_cast<int>(std::lround(plot.y + 0.8 * plot.height));
    // x = 18.5 is clear of the red curve, and the bar there is far lower than 0.2, so the line is
    // seen against white.
    const int sampleX = static_cast<int>(plot.x + 8.5 * unit);
    bool blueLine = false;
    for (int dy = -1; dy <= 1; ++dy)
        blueLine = blueLine || (image.GetRed(sampleX, flatY + dy) < 60 && image.GetBlue(sampleX, flatY + dy) > 120);
    EXPECT_TRUE(blueLine);
    // Both labels were written.
    int labels = 0;
    for (const StatChartText& t : chart.drawnTexts())
        labels += t.text == "With filtering" || t.text == "Without filtering";
    EXPECT_EQ(labels, 2);
}

TEST_F(RTDataStatDistributionWinTest, TheCloseBoxHidesItAndShowingItAgainBringsTheSamePicture)
{
    m_win->Show(true);
    fillTwoCurves();
    const wxImage before = shot(m_win);
    // Close returns true only if the close event was handled without a veto. The window must
    // survive it, as it is shown again below.
    EXPECT_TRUE(m_win->Close());
    EventPump::forMs(50);
    EXPECT_FALSE(m_win->IsShown());
    m_win->Show(true);
    const wxImage after = shot(m_win);
    EXPECT_TRUE(nearImages(before, after, 0));
}

TEST_F(RTDataStatDistributionWinTest, ResizingRedrawsWithTheChartTwentyPixelsLessHigh)
{
    m_win->Show(true);
    fillTwoCurves();
    shot(m_win);
    // From 400 by 400, one size is wider and lower, the other narrower and taller, so both
    // directions are covered on each axis.
    for (const wxSize& size : {wxSize(500, 300), wxSize(300, 450)})
    {
        m_win->SetSize(size);
        EventPump::until([&] { return m_win->GetSize() == size; }, 2000);
        const wxImage image = shot(m_win);
        const StatChart& chart = m_win->chart();
        EXPECT_EQ(chart.m_height, static_cast<unsigned>(m_win->GetSize().GetHeight() - 20));
        EXPECT_EQ(chart.m_width, static_cast<unsigned>(m_win->GetSize().GetWidth()));
        // A thirtieth of the plot width is a third of one x unit, the middle of the first bar,
        // which is two thirds of a unit wide.
        const int x = static_cast<int>(chart.m_plotRect.x + chart.m_plotRect.width / 30.0);
        const int y = static_cast<int>(chart.m_plotRect.y + chart.m_plotRect.height) - 3;
        EXPECT_TRUE(isColour(image, x, y, kBarR, kBarG, kBarB, 4)) << size.x << "x" << size.y;
    }
}

TEST_F(RTDataStatDistributionWinTest, NoDataHidesTheStoredChartUntilASeriesAndARedraw)
{
    m_win->Show(true);
    fillTwoCurves();
    const wxImage chartShown = shot(m_win);
    m_win->setNoData();
    EXPECT_FALSE(m_win->hasData());
    const wxImage noData = shot(m_win);
    EXPECT_FALSE(nearImages(chartShown, noData, 0));
    const wxRect ink = nonWhite(noData);
    EXPECT_NEAR(ink.x + ink.width / 2.0, m_win->GetSize().GetWidth() / 2.0, 4);
    // The series stay stored while the window shows no data.
    EXPECT_EQ(m_win->seriesCount(), 2u);

    // clearSeries keeps the no-data state; a series and a redraw bring back the stored values.
    m_win->clearSeries();
    EXPECT_FALSE(m_win->hasData());
    m_win->addSeries(flatCurve(10, 20, 0.2), "With filtering", wxColour(0, 102, 153));
    m_win->addSeries(flatCurve(14, 16, 3.0), "Without filtering", wxColour(255, 0, 0));
    m_win->redraw();
    // No values were set again, so an identical picture proves that the histogram was kept
    // throughout.
    EXPECT_TRUE(nearImages(chartShown, shot(m_win), 0));
}

TEST_F(RTDataStatDistributionWinTest, ScaleStepsAndTheSeriesLimit)
{
    struct Case
    {
        double value, scale;
    };
    // A value takes the first step strictly above it, so 0.1 gives 0.3 and not 0.1; from 0.75 on
    // it is 1.0. NaN compares false with every step and ends at 1.0 too.
    const Case cases[] = {{-1, 0.1}, {0.05, 0.1}, {0.1, 0.3}, {0.29, 0.3}, {0.3, 0.5}, {0.6, 0.75},
                          {0.75, 1.0}, {7, 1.0}, {std::nan(""), 1.0}};
    for (const Case& c : cases)
    {
        m_win->setScale(c.value);
        EXPECT_EQ(m_win->scale(), c.scale) << c.value;
    }
    // The last case left the scale at 1.0, so it is moved to 0.3 first; otherwise the reset by
    // clearSeries would not show.
    m_win->setScale(0.2);
    m_win->clearSeries();
    EXPECT_EQ(m_win->scale(), 1.0);

    // Past the 255 the drawing can count, a series is not kept.
    for (int i = 0; i < 260; ++i)
        m_win->addSeries(flatCurve(0, 1, 0.5), wxString::Format("s%d", i), *wxBLUE);
    EXPECT_EQ(m_win->seriesCount(), 255u);
    m_win->m_xMax = 1;
    m_win->Show(true);
    EXPECT_FALSE(nonWhite(shot(m_win)).IsEmpty());
}
