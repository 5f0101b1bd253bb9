/*
 * Drives the chart's histogram, pie, polar, series, text and marker drawing and reads the outcome
 * back from recorded texts and pixels. A test makes a chart with a blank canvas, sets its colours
 * or range, draws, and then checks the chart's fields, its text list, the canvas itself or an
 * image presented onto a bitmap. Bars are found by colour, so the tests that measure them set a
 * pure red fill before drawing. Expected bar heights are parts of the chart's own plot rectangle
 * rather than fixed pixels. Refused input is recognised by an empty text list and a canvas without
 * ink.
 */
#include "StatChartFixture.h"

#include <cmath>

namespace
{
// A radius of 0 at every angle leaves a polar plot no extent to scale to.
double noRadius(double)
{
    return 0.0;
}

class StatChartPlotsTest : public StatChartFixture
{
protected:
    // Height of the bar over the plot's bottom edge, read down its middle column.
    static double barHeight(const wxImage& image, const StatChart& chart, unsigned bins, unsigned bar)
    {
        // Walks down from just above the plot until a pixel is strongly red with little green.
        // White fails on green and the dark background fails on red, so the first hit is the bar's
        // top row. With a plot from y 30 to 350 and a first hit at 190 the result is 160; a column
        // without red gives 0.
        const wxRealRect& p = chart.m_plotRect;
        const double bw = p.width / bins;
        const int x = static_cast<int>(p.x + 1 + (bar + 0.5) * bw);
        for (int y = static_cast<int>(p.y) - 1; y < p.y + p.height; ++y)
            if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100)
                return p.y + p.height - y;
        return 0;
    }
    static DoubleObjArray doubles(std::initializer_list<double> values)
    {
        DoubleObjArray out;
        for (double v : values)
            out.Add(v);
        return out;
    }
};
}

TEST_F(StatChartPlotsTest, HistogramCountsIntoBarsAndScalesThemThreeWays)
{
    // With two bars of width 0.5, 0 falls into the first and 0.5 into the second, since an inner
    // edge belongs to the bar above it. The value 1 on the upper end also goes to the second, so
    // the counts are 1 and 2.
    const double values[] = {0, 0.5, 1};
    struct Case
    {
        bool normalise, unitScale;
        float yMax;
        double first, second;  // bar heights as parts of the plot height
    };
    // Raw counts 1 and 2 against a top of 2 give 1/2 and 1. Normalised they are 1/3 and 2/3, drawn
    // as such on the unit scale. Without the unit scale the top is the tallest bar, 2/3, which
    // brings the heights back to 1/2 and 1.
    for (const Case& c : {Case{false, false, 2, 0.5, 1}, Case{true, true, 1, 1.0 / 3, 2.0 / 3},
                          Case{true, false, 2.0f / 3, 0.5, 1}})
    {
        auto chart = makeChart(600, 400);
        chart->m_fillColour = *wxRED;
        chart->drawHistogram(3, values, 0, 1, 2, c.normalise, c.unitScale);
        EXPECT_FALSE(chart->m_showInfo);
        EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_CARTESIAN);
        EXPECT_FLOAT_EQ(chart->m_yMax, c.yMax);
        const wxImage image = presented(*chart);
        const double H = chart->m_plotRect.height;
        // The bar's outline takes the top pixel row.
        EXPECT_NEAR(barHeight(image, *chart, 2, 0), c.first * H, 2.5) << c.normalise << c.unitScale;
        EXPECT_NEAR(barHeight(image, *chart, 2, 1), c.second * H, 2.5) << c.normalise << c.unitScale;
    }
}

TEST_F(StatChartPlotsTest, HistogramTakesUpToOneBarBeyondEachEndAndDropsTheRest)
{
    // Four values, one per outcome: each bar kept shows a quarter of the height.
    DoubleObjArray values = doubles({-0.05, -0.2, 1.05, 1.2});
    // Bars are 0.1 wide. -0.05 is half a bar below the range and goes to bar 0, and 1.05 goes to
    // bar 9 likewise; -0.2 and 1.2 lie two bars out and are dropped. The dropped values still
    // count in the total of 4, hence a quarter and not a half.
    auto chart = makeChart(600, 400);
    chart->m_fillColour = *wxRED;
    chart->drawHistogram(values, 0, 1, 10, true, true);
    const wxImage image = presented(*chart);
    const double H = chart->m_plotRect.height;
    EXPECT_NEAR(barHeight(image, *chart, 10, 0), H / 4, 1.5);
    EXPECT_NEAR(barHeight(image, *chart, 10, 9), H / 4, 1.5);
    for (unsigned bar = 1; bar < 9; ++bar)
        EXPECT_EQ(barHeight(image, *chart, 10, bar), 0) << bar;

    // Not-a-number counts nowhere.
    const double odd[] = {std::nan(""), 0.5};
    // The value 0.5 lands in bar 1 and reaches half the height, so the not-a-number still counts
    // in the total of 2 although no bar receives it.
    auto nan = makeChart(600, 400);
    nan->m_fillColour = *wxRED;
    nan->drawHistogram(2, odd, 0, 1, 2, true, true);
    const wxImage nanImage = presented(*nan);
    EXPECT_NEAR(barHeight(nanImage, *nan, 2, 1), nan->m_plotRect.height / 2, 1.5);
}

TEST_F(StatChartPlotsTest, HistogramWithoutDataOrRangeDrawsNothing)
{
    const double values[] = {1, 2};
    auto chart = makeChart(600, 400);
    // In turn: a range of no width, no bars, a count of zero and an empty array. One chart takes
    // all four calls, so ink or text left by any of them would show at the end. The info box is
    // off even though nothing was drawn.
    chart->drawHistogram(2, values, 1, 1, 4, false, false);
    chart->drawHistogram(2, values, 0, 1, 0, false, false);
    chart->drawHistogram(0, values, 0, 1, 4, false, false);
    chart->drawHistogram(DoubleObjArray(), 0, 1, 4, false, false);
    EXPECT_FALSE(chart->m_showInfo);
    EXPECT_TRUE(chart->drawnTexts().empty());
    EXPECT_TRUE(inkedBox(imageOf(*chart->m_canvas)).IsEmpty());
}

TEST_F(StatChartPlotsTest, PieSlicesFollowTheValuesWithLegendAndRim)
{
    auto chart = makeChart(700, 700);
    DoubleObjArray values = doubles({1, 1, 2});
    ColourArray colours;
    colours.Add(wxColour(50, 150, 250));
    colours.Add(wxColour(250, 50, 50));
    colours.Add(wxColour(50, 200, 50));
    // Set to another kind first, so that the check for PLOT_NONE shows that drawPie itself resets
    // it.
    chart->m_plotKind = StatChart::PLOT_CARTESIAN;
    // An empty label array is accepted, and the legend then numbers the rows from 1 as "Data 1",
    // "Data 2" and so on.
    chart->drawPie(values, colours, wxArrayString());
    EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_NONE);
    EXPECT_FALSE(chart->m_showInfo);
    ASSERT_NE(findText(*chart, "Data 1(1.000, 25.00 %)"), nullptr);
    ASSERT_NE(findText(*chart, "Data 2(1.000, 25.00 %)"), nullptr);
    ASSERT_NE(findText(*chart, "Data 3(2.000, 50.00 %)"), nullptr);

    const wxImage image = presented(*chart);
    // The values 1, 1, 2 of a total of 4 take 90, 90 and 180 degrees, so the slices meet at 0, 90
    // and 180. Each boundary is sampled 2 degrees to either side, 120 pixels from the centre,
    // which is about 4 pixels clear of the edge.
    const double cx = 350, cy = 350, rx = 200, ry = 200;
    auto at = [&](double degrees) {
        const double a = degrees * kChartPi / 180;
        // Angles run clockwise on the screen.
        return pixelAt(image, static_cast<int>(cx + 0.6 * rx * std::cos(a)), static_cast<int>(cy + 0.6 * ry * std::sin(a)));
    };
    const Rgba first{50, 150, 250, 255}, second{250, 50, 50, 255}, third{50, 200, 50, 255};
    EXPECT_EQ(at(2), first);
    EXPECT_EQ(at(88), first);
    EXPECT_EQ(at(92), second);
    EXPECT_EQ(at(178), second);
    EXPECT_EQ(at(182), third);
    EXPECT_EQ(at(358), third);
    // The side under the first slice, 8 pixels below its top.
    EXPECT_EQ(StatChart::rimColour(wxColour(50, 150, 250)), wxColour(0, 50, 150, 255));
    // At 45 degrees the rim of the top lies near (491, 491), so the pixel read is (491, 499). The
    // side has each channel of the slice lowered by 100, with red stopping at 0 instead of going
    // to -50.
    const double a = 45 * kChartPi / 180;
    EXPECT_EQ(pixelAt(image, static_cast<int>(cx + rx * std::cos(a)), static_cast<int>(cy + ry * std::sin(a) + 8)),
              (Rgba{0, 50, 150, 255}));
}

TEST_F(StatChartPlotsTest, PieWithoutAColourOrAValueForEveryRowDrawsNothing)
{
    ColourArray two;
    two.Add(*wxRED);
    two.Add(*wxBLUE);
    wxArrayString labels;
    labels.Add("a");
    labels.Add("b");
    labels.Add("c");
    struct Case
    {
        DoubleObjArray values;
        wxArrayString labels;
    };
    // In turn: three values for two colours, three labels for two values, values that add up to 0
    // and so have no shares, and no values at all.
    Case cases[] = {{doubles({1, 1, 2}), wxArrayString()}, {doubles({1, 2}), labels}, {doubles({0, 0}), wxArrayString()},
                    {doubles({}), wxArrayString()}};
    for (const Case& c : cases)
    {
        auto chart = makeChart(300, 300);
        chart->drawPie(c.values, two, c.labels);
        EXPECT_TRUE(chart->drawnTexts().empty()) << c.values.GetCount();
        EXPECT_TRUE(inkedBox(imageOf(*chart->m_canvas)).IsEmpty()) << c.values.GetCount();
    }
    // A label of the caller's own is used as given.
    auto named = makeChart(300, 300);
    // Two labels now match the two values and two colours, so the same label array is accepted; 3
    // of 4 gives the 75 %.
    labels.RemoveAt(2);
    named->drawPie(doubles({3, 1}), two, labels);
    EXPECT_NE(findText(*named, "a(3.000, 75.00 %)"), nullptr);
}

TEST_F(StatChartPlotsTest, PolarPlotOfTheUnitCircleHasASymmetricRangeAndRingLabels)
{
    auto chart = makeChart(600, 600);
    chart->drawPolar(unitRadius, 0, 2 * kChartPi, 100);
    EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_POLAR);
    EXPECT_FLOAT_EQ(chart->m_xMin, -1);
    EXPECT_FLOAT_EQ(chart->m_xMax, 1);
    EXPECT_FLOAT_EQ(chart->m_yMin, -1);
    EXPECT_FLOAT_EQ(chart->m_yMax, 1);
    std::vector<wxString> rings;
    // Ring labels are told from the other texts by their 15 degree slant. They come from the
    // inside out in steps of 0.2, so the fifth is the unit circle itself.
    for (const StatChartText& t : chart->drawnTexts())
        if (t.angle == 15)
            rings.push_back(t.text);
    ASSERT_GE(rings.size(), 5u);
    EXPECT_EQ(rings[0], "0.2");
    EXPECT_EQ(rings[1], "0.4");
    EXPECT_EQ(rings[4], "1");
    // The 90 degree label stands above the centre, where the curve crosses.
    const StatChartText* up = findText(*chart, wxString::FromUTF8("90°"));
    ASSERT_NE(up, nullptr);
    const wxRealRect& p = chart->m_plotRect;
    EXPECT_LT(up->y, p.y + p.height / 2);
    EXPECT_NEAR(up->x, p.x + p.width / 2, 1e-6);
    const wxImage image = presented(*chart);
    // One unit of radius is half the plot width, taken vertically as well, so the top of the
    // circle is measured from the centre by width and not by height. Three pixels beside the
    // centre column the curve has dropped by far less than one pixel.
    const int top = static_cast<int>(p.y + p.height / 2 - p.width / 2);
    bool inked = false;
    for (int y = top - 2; y <= top + 2; ++y)
        inked = inked || !isWhite(image, static_cast<int>(p.x + p.width / 2) + 3, y);
    EXPECT_TRUE(inked);
}

TEST_F(StatChartPlotsTest, PolarPlotWithOneSampleOrNoRadiusDrawsNothing)
{
    auto chart = makeChart(400, 400);
    // One sample makes no line, none makes nothing, and the third call has samples enough but a
    // largest radius of 0.
    chart->drawPolar(unitRadius, 0, 1, 1);
    chart->drawPolar(unitRadius, 0, 1, 0);
    chart->drawPolar(noRadius, 0, 2 * kChartPi, 50);
    EXPECT_TRUE(chart->drawnTexts().empty());
    EXPECT_TRUE(inkedBox(imageOf(*chart->m_canvas)).IsEmpty());
}

TEST_F(StatChartPlotsTest, SeriesOverAHistogramShareItsPlotAndBringBackTheInfoBox)
{
    const double values[] = {0.1, 0.2, 0.2, 0.8};
    auto chart = makeChart(600, 400);
    chart->m_fillColour = *wxRED;
    chart->drawHistogram(4, values, 0, 1, 4, true, true);
    // A copy, since a reference would compare the rectangle with itself after drawSeries.
    const wxRealRect before = chart->m_plotRect;
    const double xs[] = {0, 1};
    const double ys[] = {0, 1};
    chart->addSeries(2, xs, ys, *wxBLUE, "fit", false, wxNullColour);
    // With both flags off the series goes over the existing picture, with neither new axes nor a
    // new range.
    chart->drawSeries(false, false);
    EXPECT_TRUE(chart->m_showInfo);
    EXPECT_EQ(chart->m_plotRect, before);
    const StatChartText* legend = findText(*chart, "fit");
    ASSERT_NE(legend, nullptr);
    EXPECT_DOUBLE_EQ(legend->x, before.x + 4);
    // The diagonal crosses the middle of the plot, over the bars.
    const wxImage image = presented(*chart);
    const Rgba middle = pixelAt(image, static_cast<int>(before.x + before.width / 2),
                                static_cast<int>(before.y + before.height / 2));
    // White and the red fill both have red at 255, and the fill has no blue either, so the two
    // limits together accept only a pixel that the blue line has reached.
    EXPECT_GT(middle.b, 100);
    EXPECT_LT(middle.r, 200);
}

TEST_F(StatChartPlotsTest, SeriesPlotAutoscalesRebuildsAndClampsIntoThePlot)
{
    auto chart = makeChart(600, 400);
    chart->computeLayout();
    // The lowest x, 0.000003, is under the chart's zero epsilon of 0.00001 and becomes exactly 0
    // as the range start; EXPECT_FLOAT_EQ would not take 0.000003 for 0. The lowest y is -2, so
    // the small y value plays no part in the range.
    const double xs[] = {0.000003, 5, 10};
    const double ys[] = {-2, 0.000003, 40};
    chart->addSeries(3, xs, ys, *wxBLUE, "a", true, wxColour(0, 0, 255, 80));
    chart->drawSeries(true, true);
    EXPECT_FLOAT_EQ(chart->m_xMin, 0);
    EXPECT_FLOAT_EQ(chart->m_yMin, -2);
    EXPECT_FLOAT_EQ(chart->m_yMax, 40);
    EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_CARTESIAN);
    EXPECT_NE(findText(*chart, "a"), nullptr);
    EXPECT_FALSE(textsLeftOfPlot(*chart).empty());

    // A range the caller set smaller is clamped: nothing strays outside the plot.
    chart->setRange(0, 5, 0, 1);
    // A blank canvas again, so that the ink measured below is the series alone, without the
    // earlier axes and labels. The data reach x 10 and y 40, far beyond the range of 5 by 1.
    chart->createCanvas(-1);
    chart->drawSeries(false, false);
    const wxRect ink = inkedBox(imageOf(*chart->m_canvas), 20);
    const wxRealRect& p = chart->m_plotRect;
    EXPECT_GE(ink.GetLeft(), static_cast<int>(p.x) - 2);
    EXPECT_LE(ink.GetBottom(), static_cast<int>(p.y + p.height) + 2);

    // Nothing to autoscale to keeps the caller's range.
    auto none = makeChart(600, 400);
    none->setRange(0, 2, 0, 1);
    none->computeLayout();
    // Autoscaling is asked for with no series present. The axes are still drawn over 0 to 2, as
    // the end label "2" shows.
    none->drawSeries(true, true);
    EXPECT_FLOAT_EQ(none->m_xMax, 2);
    EXPECT_FLOAT_EQ(none->m_yMin, 0);
    EXPECT_NE(findText(*none, "2"), nullptr);

    // An empty range draws nothing.
    auto flat = makeChart(600, 400);
    flat->computeLayout();
    flat->addSeries(3, xs, xs, *wxBLUE, "b", false, wxNullColour);
    flat->setRange(1, 1, 0, 1);
    // Autoscaling stays off here, because it would replace the empty range 1 to 1 with that of the
    // series.
    flat->drawSeries(true, false);
    EXPECT_TRUE(flat->drawnTexts().empty());
}

TEST_F(StatChartPlotsTest, TextAndMarkerLandInsideTheChartOnly)
{
    auto chart = makeChart(300, 200);
    chart->setRange(0, 10, 0, 1);
    chart->computeLayout();
    chart->m_canvas->setPenColour(*wxBLACK);
    chart->drawTextAt("inside", 10, 50, 30);
    // The chart's columns run from 0 to 299, so x 300 is the first position outside and the text
    // is not recorded.
    chart->drawTextAt("outside", 300, 50, 0);
    ASSERT_EQ(chart->drawnTexts().size(), 1u);
    EXPECT_DOUBLE_EQ(chart->m_canvas->getFontSize(), 5);
    // Replaces the canvas that holds "inside", leaving the marker as the sole ink. The value 5 in
    // a range of 0 to 10 puts it at half the plot width.
    chart->createCanvas(-1);
    chart->drawMarkerLine(5, *wxRED);
    const wxRect ink = inkedBox(imageOf(*chart->m_canvas), 100);
    const wxRealRect& p = chart->m_plotRect;
    EXPECT_NEAR(ink.GetLeft(), p.x + p.width / 2, 1.5);
    EXPECT_LE(ink.GetWidth(), 3);
    EXPECT_NEAR(ink.GetTop(), p.y, 1.5);
}
