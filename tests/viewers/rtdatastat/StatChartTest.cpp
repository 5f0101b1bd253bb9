/*
 * Covers the chart's stored state, the entry of series into it, its layout, and the drawing of
 * axes, grid and labels. The model tests look mainly at fields and sample arrays and often need no
 * canvas. The axes tests draw over a range and compare the recorded texts, whose order tells in
 * which direction the ticks were walked, and count grid lines as runs of pixels that are not
 * white. Layout depends on earlier drawing: once a chart has become Cartesian, computeLayout sizes
 * the left margin from the y labels, so several tests draw and lay out more than once.
 */
#include "StatChartFixture.h"

#include <cmath>
#include <cstring>

namespace
{
double squared(double x)
{
    return x * x;
}
double identity(double t)
{
    return t;
}
double twice(double t)
{
    return 2 * t;
}

class StatChartModelTest : public StatChartFixture
{
};
class StatChartAxesTest : public StatChartFixture
{
protected:
    // A 600 x 400 chart (label size 20) with its axes drawn over the range.
    std::unique_ptr<StatChart> axes(float xMin, float xMax, float yMin, float yMax, unsigned height = 400)
    {
        // The first pass serves to make the chart Cartesian; the picture to be tested is that of
        // the second. With an empty range neither pass draws, and the chart comes back blank.
        auto chart = makeChart(600, height);
        chart->setRange(xMin, xMax, yMin, yMax);
        chart->computeLayout();
        chart->drawAxes();
        // As a repaint does: once a Cartesian picture exists, the margin fits its y labels.
        chart->createCanvas(-1);
        chart->computeLayout();
        chart->drawAxes();
        return chart;
    }
};

// Turns plain literals into a vector of wxString, so that a whole list of labels, order included,
// is compared in one expectation.
std::vector<wxString> strings(std::initializer_list<const char*> texts)
{
    std::vector<wxString> out;
    for (const char* t : texts)
        out.push_back(t);
    return out;
}
}

TEST_F(StatChartModelTest, NewChartHasTheDefaults)
{
    StatChart chart(nullptr, nullptr);
    EXPECT_EQ(chart.m_yDivisions, 8);
    EXPECT_EQ(chart.m_xDivisions, 10);
    EXPECT_TRUE(chart.m_showXLabels);
    EXPECT_TRUE(chart.m_showYLabels);
    EXPECT_EQ(chart.m_xFormat, "%.3g");
    EXPECT_EQ(chart.m_yFormat, "%.3g");
    EXPECT_DOUBLE_EQ(chart.m_zeroEpsilon, 0.00001);
    EXPECT_DOUBLE_EQ(chart.m_lineWidth, 1.0);
    // -1 stands for "not set" in the selection bounds and in the cursor position.
    EXPECT_DOUBLE_EQ(chart.m_selectionFrom, -1);
    EXPECT_DOUBLE_EQ(chart.m_selectionTo, -1);
    EXPECT_EQ(chart.m_cursorX, -1);
    EXPECT_EQ(chart.m_cursorY, -1);
    EXPECT_EQ(chart.m_canvas, nullptr);
    EXPECT_EQ(chart.m_series.GetCount(), 0u);
    EXPECT_EQ(chart.m_plotKind, StatChart::PLOT_NONE);
    EXPECT_EQ(chart.m_selectionColour, wxColour(217, 228, 241, 128));
    EXPECT_EQ(chart.m_gridColour, wxColour(200, 200, 200, 255));
    EXPECT_EQ(chart.m_axisColour, wxColour(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(chart.m_plotRect.x, -1);
    EXPECT_DOUBLE_EQ(chart.m_plotRect.width, 0);
    // Never cleared, never drawn: nothing to free or to do.
    chart.clearSeries();
    chart.deleteCanvas();
}

TEST_F(StatChartModelTest, SelectionAndDivisionsAreStoredInOrderAndAtLeastOne)
{
    StatChart chart(nullptr, nullptr);
    struct Case
    {
        double a, b, from, to;
    };
    // The bounds are sorted, so a selection given from right to left, 5 then 2, is stored as 2 to
    // 5. Equal bounds are kept as they are.
    for (const Case& c : {Case{5, 2, 2, 5}, Case{2, 5, 2, 5}, Case{3, 3, 3, 3}})
    {
        chart.setSelection(c.a, c.b);
        EXPECT_DOUBLE_EQ(chart.m_selectionFrom, c.from) << c.a << ", " << c.b;
        EXPECT_DOUBLE_EQ(chart.m_selectionTo, c.to) << c.a << ", " << c.b;
    }
    // The y count comes first and the x count second. Zero and negative counts are raised to 1, so
    // a range can be divided by them.
    chart.setDivisions(0, -4);
    EXPECT_EQ(chart.m_yDivisions, 1);
    EXPECT_EQ(chart.m_xDivisions, 1);
    chart.setDivisions(4, 6);
    EXPECT_EQ(chart.m_yDivisions, 4);
    EXPECT_EQ(chart.m_xDivisions, 6);
}

TEST_F(StatChartModelTest, AddFunctionSamplesOncePerPlotPixelColumnAndSetsTheRanges)
{
    // Registration is by name and through the class, not a chart; addFunction later looks the
    // function up by that name.
    StatChart::registerFunction("square", squared);
    StatChart chart(nullptr, nullptr);
    chart.setSize(200, 400);
    // The left margin before any Cartesian drawing is 1.36 label sizes: a plot 101.7 wide.
    chart.m_labelSize = static_cast<float>(78.3 / 1.36);
    chart.computeLayout();
    ASSERT_NEAR(chart.m_plotRect.width, 101.7, 1e-4);

    chart.addFunction("square", 0, 10, wxNullColour, "", false, wxNullColour);
    ASSERT_EQ(chart.m_series.GetCount(), 1u);
    const StatChartSeries& s = chart.m_series[0];
    // 101 samples make 100 steps of 10 / 100 = 0.1, so the first and last samples sit on both ends
    // of the range.
    ASSERT_EQ(s.m_count, 101u);
    for (unsigned i = 0; i < s.m_count; ++i)
    {
        EXPECT_NEAR(s.m_x[i], 0.1 * i, 1e-9) << i;
        EXPECT_DOUBLE_EQ(s.m_y[i], s.m_x[i] * s.m_x[i]) << i;
    }
    EXPECT_FLOAT_EQ(chart.m_xMin, 0);
    EXPECT_FLOAT_EQ(chart.m_xMax, 10);
    EXPECT_FLOAT_EQ(chart.m_yMin, 0);
    // The chart keeps its range as float while the samples are double, hence a tolerance and not
    // equality.
    EXPECT_NEAR(chart.m_yMax, s.m_y[100], 1e-4);
    // No label and no colours: the name and the chart's colours stand in.
    EXPECT_EQ(s.m_label, "square");
    EXPECT_EQ(s.m_name, "square");
    EXPECT_EQ(s.m_colour, chart.m_axisColour);
    EXPECT_EQ(s.m_fillColour, chart.m_fillColour);
    EXPECT_DOUBLE_EQ(s.m_lineWidth, 1.0);
    EXPECT_TRUE(s.m_ownsData);

    // A name nobody registered, or a plot too narrow for two samples, adds nothing.
    chart.addFunction("cube", 0, 1, *wxRED, "c", false, wxNullColour);
    // With the margin of 78.3 a chart 20 wide has a negative plot width, so there is no column to
    // sample. The range end stays at 10 and does not become the 1 that both refused calls asked
    // for.
    chart.setSize(20, 400);
    chart.addFunction("square", 0, 1, *wxRED, "c", false, wxNullColour);
    EXPECT_EQ(chart.m_series.GetCount(), 1u);
    EXPECT_FLOAT_EQ(chart.m_xMax, 10);
}

TEST_F(StatChartModelTest, SeriesEnterTheChartAsOwningCopies)
{
    double xs[] = {3, 1, 2};
    double ys[] = {-4, 8, 0.5};
    // Points at arrays on the stack without owning them, so its destructor must not free them.
    StatChartSeries borrowed;
    borrowed.m_x = xs;
    borrowed.m_y = ys;
    borrowed.m_count = 3;
    {
        // Copying always allocates, even from a source that only borrows: the copy owns its arrays
        // and frees them when this block ends.
        const StatChartSeries copy(borrowed);
        EXPECT_TRUE(copy.m_ownsData);
        EXPECT_NE(copy.m_x, xs);
        EXPECT_EQ(std::memcmp(copy.m_y, ys, sizeof ys), 0);
    }
    // The source borrowed its arrays: destroying it must leave them alone.
    EXPECT_DOUBLE_EQ(xs[0], 3);

    StatChart chart(nullptr, nullptr);
    chart.setRange(0, 1, 0, 1);
    chart.addSeries(3, xs, ys, wxNullColour, "points", true, wxNullColour);
    // A count of zero and a missing array are both ignored, which leaves the one series added
    // before them.
    chart.addSeries(0, xs, ys, *wxRED, "none", false, wxNullColour);
    chart.addSeries(3, nullptr, ys, *wxRED, "none", false, wxNullColour);
    ASSERT_EQ(chart.m_series.GetCount(), 1u);
    // Changes the caller's array after the series was added; the chart still has the 3 because it
    // holds its own copy.
    xs[0] = 99;
    const StatChartSeries& s = chart.m_series[0];
    EXPECT_DOUBLE_EQ(s.m_x[0], 3);
    // The bounds are searched over all samples, not taken from the first and last: x comes as 3,
    // 1, 2 and gives 1 to 3.
    EXPECT_DOUBLE_EQ(s.m_xMin, 1);
    EXPECT_DOUBLE_EQ(s.m_xMax, 3);
    EXPECT_DOUBLE_EQ(s.m_yMin, -4);
    EXPECT_DOUBLE_EQ(s.m_yMax, 8);
    EXPECT_EQ(s.m_label, "points");
    EXPECT_EQ(s.m_colour, chart.m_axisColour);
    EXPECT_EQ(s.m_fillColour, chart.m_fillColour);
    EXPECT_TRUE(s.m_filled);
    // Adding series leaves the ranges to the caller.
    EXPECT_FLOAT_EQ(chart.m_xMax, 1);

    RealPointArray points;
    points.Add(wxRealPoint(1, 2));
    points.Add(wxRealPoint(5, 6));
    chart.addSeries(points, *wxBLUE, "pairs", false, *wxGREEN);
    ASSERT_EQ(chart.m_series.GetCount(), 2u);
    EXPECT_DOUBLE_EQ(chart.m_series[1].m_y[1], 6);
    EXPECT_EQ(chart.m_series[1].m_colour, *wxBLUE);
    EXPECT_EQ(chart.m_series[1].m_fillColour, *wxGREEN);

    // This object keeps its own arrays and frees them at the end of the test, after clearSeries
    // has freed the chart's. The chart must therefore hold a further copy, or the same memory
    // would be freed twice.
    StatChartSeries appended(chart.m_series[1]);
    chart.appendSeries(appended);
    chart.clearSeries();
    EXPECT_EQ(chart.m_series.GetCount(), 0u);
}

TEST_F(StatChartModelTest, AddCurveSamplesTheParameterByAccumulatedStepsAndSetsTheRanges)
{
    StatChart chart(nullptr, nullptr);
    chart.setSize(600, 400);
    chart.m_lineWidth = 2.5;
    // Five samples make four steps of 0.25, a value that binary floating point adds up without
    // error, so the comparisons can be exact. The series takes the chart's line width of the
    // moment it is added.
    chart.addCurve(identity, twice, 0, 1, 5, *wxRED, "line", false, wxNullColour);
    ASSERT_EQ(chart.m_series.GetCount(), 1u);
    const StatChartSeries& s = chart.m_series[0];
    ASSERT_EQ(s.m_count, 5u);
    for (unsigned i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(s.m_x[i], 0.25 * i);
        EXPECT_DOUBLE_EQ(s.m_y[i], 0.5 * i);
    }
    EXPECT_DOUBLE_EQ(s.m_lineWidth, 2.5);
    EXPECT_FLOAT_EQ(chart.m_xMax, 1);
    EXPECT_FLOAT_EQ(chart.m_yMax, 2);

    // t0 not below t1, or no samples: nothing, ranges kept.
    chart.addCurve(identity, twice, 1, 1, 5, *wxRED, "flat", false, wxNullColour);
    chart.addCurve(identity, twice, 0, 3, 0, *wxRED, "empty", false, wxNullColour);
    EXPECT_EQ(chart.m_series.GetCount(), 1u);
    EXPECT_FLOAT_EQ(chart.m_yMax, 2);
}

TEST_F(StatChartModelTest, CanvasLabelSizeFollowsTheHeightUnlessTheTextIsLarger)
{
    struct Case
    {
        double textSize;
        float labelSize;
    };
    // A height of 600 gives a label size of 30. A text size of 40 is above that and yields twice
    // itself, 80. A text size of 20 is below it and leaves 30, although doubled it would be 40:
    // the comparison is with the size as passed. The font is half the label size in each case.
    for (const Case& c : {Case{-1, 30}, Case{40, 80}, Case{20, 30}})
    {
        auto chart = makeChart(800, 600);
        chart->createCanvas(c.textSize);
        ASSERT_NE(chart->m_canvas, nullptr);
        EXPECT_FLOAT_EQ(chart->m_labelSize, c.labelSize) << c.textSize;
        EXPECT_DOUBLE_EQ(chart->m_canvas->getFontSize(), c.labelSize / 2.0) << c.textSize;
        EXPECT_EQ(chart->m_canvas->getWidth(), 800);
        // Fully transparent until something is drawn.
        EXPECT_TRUE(inkedBox(imageOf(*chart->m_canvas)).IsEmpty());
    }
}

TEST_F(StatChartModelTest, LayoutLeavesBandsForTitleLabelsAndMargin)
{
    auto chart = makeChart(600, 400);
    chart->m_labelSize = 20;
    chart->computeLayout();
    // In label sizes of 20, the left margin is 1.36, the top band 1.5, and top and bottom together
    // 4. This gives 27.2, 30, 600 - 27.2 - 20 = 552.8 and 400 - 80 = 320.
    EXPECT_NEAR(chart->m_plotRect.x, 27.2, 1e-9);
    EXPECT_NEAR(chart->m_plotRect.y, 30, 1e-9);
    EXPECT_NEAR(chart->m_plotRect.width, 552.8, 1e-9);
    EXPECT_NEAR(chart->m_plotRect.height, 320, 1e-9);

    // After a Cartesian drawing the margin follows the widest y label; a range that is empty
    // or upside down has none to measure and falls back to the plain margin.
    chart->setRange(0, 10, -1000, 1000);
    // Makes the chart Cartesian, so that the layout after it measures labels as wide as "-1000".
    chart->drawAxes();
    chart->computeLayout();
    EXPECT_GT(chart->m_plotRect.x, 27.2 + 1);
    for (float top : {-1000.0f, -2000.0f})
    {
        chart->setRange(0, 10, -1000, top);
        // The kind is set by hand so that computeLayout takes the path that measures labels, even
        // with a range that has none. 1.7 * 0.8 * 20 is again the plain 27.2.
        chart->m_plotKind = StatChart::PLOT_CARTESIAN;
        chart->computeLayout();
        EXPECT_NEAR(chart->m_plotRect.x, 1.7 * 0.8 * 20, 1e-6) << top;
    }
}

TEST_F(StatChartAxesTest, UnitRangeGetsNineYLabelsTenXLabelsAndDashedGrid)
{
    auto chart = axes(0, 10, 0, 1);
    EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_CARTESIAN);
    // Eight divisions of 1 make steps of 0.125 and nine labels, drawn from the top down. The x
    // labels leave out the one at the left edge, so ten divisions give ten and not eleven.
    EXPECT_EQ(textsLeftOfPlot(*chart), strings({"1", "0.875", "0.75", "0.625", "0.5", "0.375", "0.25", "0.125", "0"}));
    EXPECT_EQ(textsBelowPlot(*chart), strings({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));

    const wxImage image = presented(*chart);
    const wxRealRect& p = chart->m_plotRect;
    // Inside a dash of the vertical lines, clear of the frame; and likewise across.
    const int row = static_cast<int>(p.y) + 1;
    const int column = static_cast<int>(p.x) + 2;
    // Ten columns have nine lines between them and eight rows have seven. The count begins 3
    // pixels inside, so the frame does not add a run.
    EXPECT_EQ(runsAlongRow(image, row, static_cast<int>(p.x) + 3, static_cast<int>(p.x + p.width) - 3), 9);
    EXPECT_EQ(runsAlongColumn(image, column, static_cast<int>(p.y) + 3, static_cast<int>(p.y + p.height) - 3), 7);
    // The lines are dashed: a gap further down the same vertical line.
    const int lineX = static_cast<int>(p.x + p.width / 10 + 0.5);
    EXPECT_GE(runsAlongColumn(image, lineX, static_cast<int>(p.y) + 1, static_cast<int>(p.y) + 25), 3);
    // The plot is filled and framed; outside it the canvas stayed transparent.
    EXPECT_TRUE(isWhite(image, static_cast<int>(p.x + p.width / 20), static_cast<int>(p.y + p.height / 16)));
    EXPECT_EQ(pixelAt(image, 2, 2), (Rgba{40, 40, 40, 255}));
}

TEST_F(StatChartAxesTest, ZeroLinesSplitTheTicksIntoMultiplesOfTheStep)
{
    auto centred = axes(-5, 5, 0, 1);
    const wxRealRect& p = centred->m_plotRect;
    const StatChartText* zero = nullptr;
    // The y axis has a "0" as well, so the position selects the one below the plot and right of
    // its left edge.
    for (const StatChartText& t : centred->drawnTexts())
        if (t.text == "0" && t.box.y > p.y + p.height && t.box.x > p.x)
            zero = &t;
    ASSERT_NE(zero, nullptr);
    const double zx = p.x + p.width / 2;
    EXPECT_LT(zero->x, zx);
    EXPECT_GT(zero->x, zx - 10);
    // With 0 inside the range the ticks start there and go outwards, first down to -5 and then up
    // to 5, so they stay whole multiples of the step 1.
    EXPECT_EQ(textsBelowPlot(*centred), strings({"0", "-1", "-2", "-3", "-4", "-5", "1", "2", "3", "4", "5"}));

    auto lifted = axes(0, 10, -1, 3);
    const wxRealRect& q = lifted->m_plotRect;
    ASSERT_NEAR(q.height, 320, 1e-9);
    // The step is 4 / 8 = 0.5, walked from 0 up to 3 and then down to -1. Zero lies three quarters
    // down from the top, 0.75 * 320 = 240.
    EXPECT_EQ(textsLeftOfPlot(*lifted), strings({"0", "0.5", "1", "1.5", "2", "2.5", "3", "-0.5", "-1"}));
    // The solid zero line 240 below the top edge, across the dashes' gaps too.
    const wxImage image = presented(*lifted);
    const int zy = static_cast<int>(q.y + 240);
    // Samples every 7 pixels, so a dashed line would be caught in one of its gaps. Either of two
    // rows may hold the ink, because the line can fall between pixel rows.
    for (int x = static_cast<int>(q.x) + 5; x < q.x + q.width - 5; x += 7)
        EXPECT_FALSE(isWhite(image, x, zy) && isWhite(image, x, zy - 1)) << x;

    // A bound of exactly 0 is no crossing: labels run edge to edge.
    auto fromZero = axes(0, 10, 0, 6);
    EXPECT_EQ(textsLeftOfPlot(*fromZero), strings({"6", "5.25", "4.5", "3.75", "3", "2.25", "1.5", "0.75", "0"}));
}

TEST_F(StatChartAxesTest, TickTextsUseTheEpsilonAndTheFormat)
{
    // The lower bound 1e-7 is under the zero epsilon of 0.00001 and is written as "0" and not as
    // "1e-07". The first x tick, 12345 / 10 = 1234.5, has more digits than "%.3g" keeps and turns
    // to exponent form.
    auto residue = axes(0, 12345, 1e-7f, 1);
    EXPECT_EQ(textsLeftOfPlot(*residue).back(), "0");
    EXPECT_EQ(textsBelowPlot(*residue).front(), "1.23e+03");

    auto formatted = makeChart(600, 400);
    // The format may carry text of its own, such as a unit after the number.
    formatted->m_xFormat = "%.1f s";
    formatted->setRange(0, 1, 0, 1);
    formatted->computeLayout();
    formatted->drawAxes();
    EXPECT_EQ(textsBelowPlot(*formatted).front(), "0.1 s");
}

TEST_F(StatChartAxesTest, LabelSwitchesHideOneAxisTextsOnly)
{
    struct Case
    {
        bool x, y;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}})
    {
        auto chart = makeChart(600, 400);
        chart->m_showXLabels = c.x;
        chart->m_showYLabels = c.y;
        chart->setAxisTitles("Time (ms)", "Count");
        chart->setRange(-5, 5, -1, 3);
        chart->computeLayout();
        chart->drawAxes();
        const StatChartText* xTitle = findText(*chart, "Time (ms)");
        const StatChartText* yTitle = findText(*chart, "Count");
        EXPECT_EQ(xTitle != nullptr, c.x);
        EXPECT_EQ(yTitle != nullptr, c.y);
        if (yTitle != nullptr)
        {
            EXPECT_DOUBLE_EQ(yTitle->angle, 270);
        }
        // x labels lie below the plot; y labels and the "0" beside the zero line left of it.
        EXPECT_EQ(textsBelowPlot(*chart).empty(), !c.x) << c.x << c.y;
        // The range -1 to 3 gives seven labels from 0 up to 3 and two below it. The y title stands
        // left of the plot too, but is turned by 270 degrees and so is not among the upright texts
        // counted.
        EXPECT_EQ(textsLeftOfPlot(*chart).size(), c.y ? 9u : 0u) << c.x << c.y;
    }
}

TEST_F(StatChartAxesTest, OneYDivisionKeepsOnlyTheZeroLineAndItsLabel)
{
    auto chart = makeChart(600, 400);
    chart->setDivisions(1, 10);
    chart->setRange(0, 10, -1, 1);
    chart->computeLayout();
    chart->drawAxes();
    // One division makes the step the whole range, 2. Counted from 0, the next ticks would be at 2
    // and -2, both outside -1 to 1, so the zero line remains alone.
    EXPECT_EQ(textsLeftOfPlot(*chart), strings({"0"}));
    const wxImage image = presented(*chart);
    const wxRealRect& p = chart->m_plotRect;
    // Down the dashed column: the zero line alone crosses it.
    EXPECT_EQ(runsAlongColumn(image, static_cast<int>(p.x) + 2, static_cast<int>(p.y) + 3,
                              static_cast<int>(p.y + p.height) - 3),
              1);
}

TEST_F(StatChartAxesTest, EmptyRangeOrTinyChartDrawsNothingAndEnds)
{
    // Equal x bounds leave nothing to scale by, so drawAxes returns without marking the chart as
    // Cartesian.
    auto empty = axes(3, 3, 0, 1);
    EXPECT_TRUE(empty->drawnTexts().empty());
    EXPECT_TRUE(inkedBox(imageOf(*empty->m_canvas)).IsEmpty());
    EXPECT_EQ(empty->m_plotKind, StatChart::PLOT_NONE);

    // Too low for its bands: the plot height is negative, and the grid walk must still end.
    auto tiny = axes(0, 10, -1, 1, 20);
    EXPECT_LT(tiny->m_plotRect.height, 0);
    EXPECT_EQ(tiny->m_plotKind, StatChart::PLOT_CARTESIAN);
}
