// The event chart drawn off screen: what lands on its canvas and what reaches its target.
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Differs from the black plot, the green text and the trace colours, so a pixel that was drawn
// over can be told apart.
const wxColour kTarget(40, 40, 40);

// A type with an empty list still gets its entry in the map, which gives the tests a type without
// events.
TriggerTimeMap eventsOf(std::initializer_list<std::pair<int, std::vector<double>>> types)
{
    TriggerTimeMap map;
    for (const auto& type : types)
    {
        DoubleArray& times = map[type.first];
        for (double t : type.second)
            times.Add(t);
    }
    return map;
}

// The limits are loose enough for softened edges, yet they exclude the magenta of type 3 by its
// blue and the yellow cursor by its green.
bool isRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
}
} // namespace

// The colours are static and shared by all charts in the process, so they are set before each test
// and put back to their defaults after it.
class TriggerLogChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TriggerLogGraphColors::setDefaults();
        TriggerLogGraphColors::textColor = wxColour(0, 255, 0);
        TriggerLogGraphColors::eventColors[1] = wxColour(255, 0, 0);
        TriggerLogGraphColors::eventColors[2] = wxColour(0, 0, 255);
        TriggerLogGraphColors::eventColors[3] = wxColour(255, 0, 255);
        chart = std::make_unique<TriggerLogChart>(nullptr, nullptr);
        chart->setSize(640, 480);
        // The canvas is created after the size is set. Tests call this again whenever they need
        // one without earlier drawing.
        chart->createCanvas(-1);
        chart->m_plotColour = wxColour(0, 0, 0);
        chart->m_fillColour = wxColour(0, 0, 0);
        // Fully transparent, so no grid line disturbs the pixel counts.
        chart->m_gridColour = wxColour(0, 0, 0, 0);
        chart->m_showInfo = false;
    }
    void TearDown() override
    {
        TriggerLogGraphColors::setDefaults();
    }

    // What one call presents onto a target cleared to kTarget.
    wxImage presented(const std::function<void()>& draw)
    {
        wxBitmap bitmap(640, 480, 24);
        {
            // The inner scope ends the DC before the bitmap is converted, since a bitmap should
            // not be read while it is selected into a DC. m_dc is cleared in the same scope, so
            // the chart keeps no pointer to a DC that is gone.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kTarget));
            dc.Clear();
            chart->m_dc = &dc;
            draw();
            chart->m_dc = nullptr;
        }
        return bitmap.ConvertToImage();
    }
    // Samples every third pixel in both directions, 160 rows of 214 pixels, and stops at the first
    // one that differs.
    static bool untouched(const wxImage& image)
    {
        for (int y = 0; y < image.GetHeight(); y += 3)
            for (int x = 0; x < image.GetWidth(); x += 3)
                if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != kTarget)
                    return false;
        return true;
    }
    wxImage canvas() const
    {
        // The caller owns the image getImage returns. The copy handed out shares its counted data,
        // so it stays valid after the pointer is released.
        std::unique_ptr<wxImage> image(chart->m_canvas->getImage(false));
        return *image;
    }
    // Maps a time to its x on the canvas: m_xMin falls on the plot's left edge, m_xMax on its
    // right. The range is the one the chart holds now, so call it after drawEvents.
    double pixelOf(double t) const
    {
        return (t - chart->m_xMin) * chart->m_plotRect.width / (chart->m_xMax - chart->m_xMin) + chart->m_plotRect.x;
    }
    // The runs of red columns along one row of the plot.
    int redRuns(const wxImage& image, int y) const
    {
        int runs = 0;
        bool in = false;
        const int from = static_cast<int>(chart->m_plotRect.x) + 1;
        const int to = static_cast<int>(chart->m_plotRect.x + chart->m_plotRect.width) - 1;
        for (int x = from; x < to; ++x)
        {
            // A run is counted where red begins, so black, red, red, black, red makes 2. Touching
            // ticks count as one.
            const bool red = isRed(image, x, y);
            if (red && !in)
                ++runs;
            in = red;
        }
        return runs;
    }
    // Averages the red rows of one column to find the middle of the trace's base line, or gives -1
    // if there is no red. The column must lie between ticks, as a tick's pixels would pull the
    // average up.
    int baseRow(const wxImage& image, int x) const
    {
        // Below the legend, which is drawn in the trace colours too.
        int sum = 0, n = 0;
        for (int y = midRow(); y < image.GetHeight(); ++y)
            if (isRed(image, x, y))
            {
                sum += y;
                ++n;
            }
        return n ? sum / n : -1;
    }
    // This row cuts through the ticks but stays clear of the base line, which would otherwise join
    // them into one run.
    int midRow() const { return static_cast<int>(chart->m_plotRect.y + 0.5 * chart->m_plotRect.height); }

    ShippedProgramTree tree;
    std::unique_ptr<TriggerLogChart> chart;
};

TEST_F(TriggerLogChartTest, NothingToDrawLeavesTheTargetOrShowsNoData)
{
    // Something on the canvas first, so that a call that presents would show.
    chart->drawEvents(eventsOf({{1, {10, 20}}}), 0, 100, 50, false);
    EXPECT_TRUE(untouched(presented([&] { chart->drawEvents(TriggerTimeMap(), 0, 100, 50, false); })));
    // A range that starts and ends at 40 has no width to spread times over, so it is treated like
    // an empty map.
    EXPECT_TRUE(untouched(presented([&] { chart->drawEvents(eventsOf({{1, {10, 20}}}), 40, 40, 40, false); })));

    chart->createCanvas(-1);
    // -5 lies before the range, 0 lies exactly on its start and type 2 has no times. None of them
    // counts as an event to draw, so the text appears instead of a plot.
    const wxImage none = presented([&] { chart->drawEvents(eventsOf({{1, {-5, 0}}, {2, {}}}), 0, 100, 50, false); });
    int green = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
        {
            const bool isGreen = none.GetGreen(x, y) > 150 && none.GetRed(x, y) < 100;
            // Inside the box around the text only green pixels are counted and softened edges are
            // ignored. Outside it every pixel must still have the target's colour.
            if (x >= 45 && y <= 280 && y >= 190)
                green += isGreen ? 1 : 0;
            else if (wxColour(none.GetRed(x, y), none.GetGreen(x, y), none.GetBlue(x, y)) != kTarget)
                ++elsewhere;
        }
    EXPECT_GT(green, 500) << "the text at (50, 260), descenders below";
    EXPECT_EQ(elsewhere, 0) << "no background, no axes";
}

TEST_F(TriggerLogChartTest, FollowKeepsTheNewestSecondaryInView)
{
    // Type 2 decides the view; type 1 stays at 5 and has no say. With 1000 as the newest, the
    // range 0 to 100 keeps its width and moves to 920 to 1020, 20 past the event. At 50 the event
    // is already in view, and a range that lies after the event is not moved back.
    struct Case
    {
        double start, end, newest;
        float from, to;
    } cases[] = {
        {0, 100, 1000, 920, 1020},
        {0, 100, 50, 0, 100},
        {2000, 2100, 1000, 2000, 2100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.newest);
        chart->drawEvents(eventsOf({{1, {5}}, {2, {1, c.newest}}}), c.start, c.end, c.start, true);
        EXPECT_FLOAT_EQ(chart->m_xMin, c.from);
        EXPECT_FLOAT_EQ(chart->m_xMax, c.to);
        chart->drawEvents(eventsOf({{1, {5}}, {2, {1, c.newest}}}), c.start, c.end, c.start, false);
        EXPECT_FLOAT_EQ(chart->m_xMin, static_cast<float>(c.start)) << "without follow";
    }
}

TEST_F(TriggerLogChartTest, TracesTickEveryPixelApartAndRunToTheEdgeWhenTheLogGoesOn)
{
    // About 6 pixels stand for one unit of time here, so 10 and 10.05 are some 0.3 pixels apart
    // and share a tick. An event at 150 gets no tick, but it keeps the base line going to the
    // right edge.
    struct Case
    {
        const char* what;
        std::vector<double> times;
        int ticks;
        bool toTheEdge;
    } cases[] = {
        {"three ticks", {10, 30, 50}, 3, false},
        {"two events under a pixel apart give one tick", {10, 10.05, 50}, 2, false},
        {"the last event past the range", {10, 50, 150}, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        chart->createCanvas(-1);
        chart->drawEvents(eventsOf({{1, c.times}}), 0, 100, 0, false);
        const wxImage image = canvas();
        EXPECT_EQ(redRuns(image, midRow()), c.ticks);
        // 20 lies between the first two ticks in all three cases, so only the base line is red
        // there.
        const int base = baseRow(image, static_cast<int>(pixelOf(20)));
        ASSERT_GT(base, 0);
        // 97 is far past the last visible event at 50, so red here means that the line runs on.
        EXPECT_EQ(isRed(image, static_cast<int>(pixelOf(97)), base), c.toTheEdge);
    }
}

TEST_F(TriggerLogChartTest, TicksCloserThanThePenJoinIntoOneBlockOverTheirSpan)
{
    auto every = [](double from, double to, double step) {
        std::vector<double> times;
        // The small allowance keeps the end value in the list when the repeated addition
        // overshoots it by a rounding error.
        for (double t = from; t <= to + 1e-9; t += step)
            times.push_back(t);
        return times;
    };
    std::vector<double> million = every(0, 100, 0.0001);
    // Equal block ends mean that no block is expected. The sparse case uses this: 10, 10.7, 11.4
    // and 12.1 make four separate runs.
    struct Case
    {
        const char* what;
        std::vector<double> times;
        int runs;
        double blockFrom, blockTo;
    } cases[] = {
        // About 1.5 px apart: the ticks overlap.
        {"dense ticks", every(10, 20, 0.25), 1, 10, 20},
        {"a dense stretch, then one tick", [&] {
             std::vector<double> t = every(10, 20, 0.25);
             t.push_back(50);
             return t;
         }(), 2, 10, 20},
        // About 4 px apart: each tick stands alone.
        {"sparse ticks", every(10, 12.1, 0.7), 4, 10, 10},
        {"a million events, the whole log in view", million, 1, 0, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TriggerTimeMap map;
        DoubleArray& times = map[1];
        for (double t : c.times)
            times.Add(t);
        chart->createCanvas(-1);
        chart->drawEvents(map, 0, 100, 0, false);
        const wxImage image = canvas();
        const int row = midRow();
        EXPECT_EQ(redRuns(image, row), c.runs);
        if (c.blockTo == c.blockFrom)
            continue;
        // The block is as wide as its ticks with the pen's width, and solid inside.
        const int from = static_cast<int>(std::lround(pixelOf(c.blockFrom)));
        const int to = static_cast<int>(std::lround(pixelOf(c.blockTo)));
        // The million events fill the whole plot, so the solid check is held 2 pixels inside its
        // edges.
        const int inside = std::max(from, static_cast<int>(chart->m_plotRect.x) + 2);
        const int end = std::min(to, static_cast<int>(chart->m_plotRect.x + chart->m_plotRect.width) - 2);
        for (int x = inside; x <= end; ++x)
            ASSERT_TRUE(isRed(image, x, row)) << x;
        // Three pixels beyond the block must be free of red, as far as that is still in the plot.
        // A block over the full width has no such place on either side.
        if (from - 3 > chart->m_plotRect.x)
        {
            EXPECT_FALSE(isRed(image, from - 3, row));
        }
        if (to + 3 < chart->m_plotRect.x + chart->m_plotRect.width)
        {
            EXPECT_FALSE(isRed(image, to + 3, row));
        }
    }
}

TEST_F(TriggerLogChartTest, AnOffsetRaisesTheTraceAndTypesComeInAscendingOrder)
{
    chart->drawEvents(eventsOf({{1, {10, 50}}}), 0, 100, 0, false);
    const int flat = baseRow(canvas(), static_cast<int>(pixelOf(30)));
    // Image rows count downwards, so a trace raised by 10 has a base row that is 10 smaller. One
    // pixel is allowed for rounding.
    TriggerLogGraphColors::eventOffsets[1] = 10;
    chart->createCanvas(-1);
    chart->drawEvents(eventsOf({{1, {10, 50}}}), 0, 100, 0, false);
    const int raised = baseRow(canvas(), static_cast<int>(pixelOf(30)));
    EXPECT_NEAR(flat - raised, 10, 1);
    TriggerLogGraphColors::eventOffsets[1] = 0;

    // Legend lines 15 px apart from the plot top, type 1 before 3 whatever the insertion order.
    chart->createCanvas(-1);
    TriggerTimeMap map;
    map[3].Add(20);
    map[1].Add(10);
    chart->drawEvents(map, 0, 100, 0, false);
    const wxImage image = canvas();
    auto countIn = [&](int line, const std::function<bool(int, int)>& is) {
        int n = 0;
        const int bottom = static_cast<int>(chart->m_plotRect.y + 15 * line);
        for (int y = bottom - 11; y <= bottom; ++y)
            for (int x = static_cast<int>(chart->m_plotRect.x) + 10; x < 400; ++x)
                n += is(x, y) ? 1 : 0;
        return n;
    };
    auto red = [&](int x, int y) { return isRed(image, x, y) && image.GetBlue(x, y) < 90; };
    auto magenta = [&](int x, int y) { return image.GetRed(x, y) > 150 && image.GetBlue(x, y) > 150 && image.GetGreen(x, y) < 90; };
    EXPECT_GT(countIn(1, red), 20);
    // No magenta in the first line shows that type 3, although inserted first, comes second.
    EXPECT_EQ(countIn(1, magenta), 0);
    EXPECT_GT(countIn(2, magenta), 20);
}

TEST_F(TriggerLogChartTest, TheCursorLineIsDrawnInItsColour)
{
    chart->drawEvents(eventsOf({{1, {10, 50}}}), 0, 100, 75, false);
    const wxImage image = canvas();
    // 75 is away from both ticks, and the row is near the top of the plot, far from the base line.
    const int x = static_cast<int>(std::lround(pixelOf(75)));
    const int y = static_cast<int>(chart->m_plotRect.y + 0.1 * chart->m_plotRect.height);
    // 255, 255, 59 at alpha 143 over the black plot.
    int best = 0;
    // The line may land a pixel beside the rounded position, so the brightest of three columns is
    // taken. Over black, red and green become 255 * 143 / 255 = 143 and blue 59 * 143 / 255, about
    // 33, which is under the limit of 60.
    for (int dx = -1; dx <= 1; ++dx)
        best = std::max(best, static_cast<int>(image.GetRed(x + dx, y)));
    EXPECT_NEAR(best, 143, 25);
    for (int dx = -1; dx <= 1; ++dx)
        if (image.GetRed(x + dx, y) == best)
        {
            EXPECT_NEAR(image.GetGreen(x + dx, y), best, 3);
            EXPECT_LT(image.GetBlue(x + dx, y), 60);
        }
    EXPECT_EQ(TriggerLogChart::kCursorColour, wxColour(255, 255, 59, 143));
}
