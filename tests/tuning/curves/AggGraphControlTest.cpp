/*
 * Checks what AggGraphControl computes and paints: interpolation, layout, labels, moves of the
 * selected point, repaint requests and pixels read back from its bitmaps and window. Many tests
 * set fields or points, call paintNow and then read the results, because layout and labels are
 * brought up to date by painting. Changes made through addPoint or a drag wait for a timer that
 * merges them into one plain refresh, while moves of the selected point and key presses ask for an
 * erasing refresh at once. Posted events are read after the queue has been pumped.
 */
#include "GraphControlProbe.h"

#include "foundation/common/DirHelper.h"

#include "support/TestPaths.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace GraphControlProbe;

namespace
{
class AggGraphControlTest : public GraphFixture
{
protected:
    void SetUp() override
    {
        // The program directory is set before the base SetUp, so that it is in place while the
        // fixture is built.
        DirHelper::init(TestPaths::programDir());
        GraphFixture::SetUp();
    }
    // Returns a copy, or an invalid image while the graph has no background bitmap; test IsOk
    // before reading pixels where that can happen.
    wxImage background() const
    {
        const wxBitmap* bitmap = graph->getBackgroundBitmap();
        return bitmap != nullptr ? bitmap->ConvertToImage() : wxImage();
    }
};

struct InterpolationCase
{
    const char* what;
    std::vector<AggGraphControl::Point> points;
    double x;
    double expected;
};
} // namespace

TEST_F(AggGraphControlTest, InterpolatesLinearlyAndHoldsTheEndValues)
{
    // With no points interpolate returns m_yMin, so it gets a value, 5, that differs from the
    // curve's own.
    graph->m_yMin = 5;
    // Uneven slopes tell the segments apart: x 15 lies halfway from 10 to 20, giving 20 + 0.5 *
    // (40 - 20) = 30, and outside 0 to 20 the end values 10 and 40 hold.
    const std::vector<AggGraphControl::Point> curve{{0, 10}, {10, 20}, {20, 40}};
    const InterpolationCase cases[] = {
        {"no points", {}, 3, 5},
        {"no points far out", {}, -1e9, 5},
        {"below the first x", curve, -5, 10},
        {"above the last x", curve, 25, 40},
        {"at the first x, which is 0", curve, 0, 10},
        {"at the first x, not 0", {{3, 7}, {5, 9}}, 3, 7},
        {"halfway in the first segment", curve, 5, 15},
        {"halfway in the second segment", curve, 15, 30},
        {"on an inner point", curve, 10, 20},
        {"at the last x", curve, 20, 40},
        {"a quarter in", curve, 2.5, 12.5},
    };
    for (const InterpolationCase& c : cases)
    {
        setPoints(c.points);
        EXPECT_DOUBLE_EQ(graph->interpolate(c.x), c.expected) << c.what;
    }
}

TEST_F(AggGraphControlTest, LayoutFollowsTheLabelWidthAndTheWindow)
{
    paintNow();
    const double tw = graph->getLabelWidth();
    const double th = graph->getLabelHeight();
    ASSERT_GT(tw, 0);
    // The label column takes one label width plus 10, and half a label plus 5 stays free on the
    // right. With a label 40 wide the origin is 50 and the plot 400 - 60 - 15 = 325, ending at
    // 375.
    EXPECT_DOUBLE_EQ(graph->getPlotWidth(), 400 - 1.5 * tw - 15);
    EXPECT_DOUBLE_EQ(graph->getXOrigin(), tw + 10);
    EXPECT_DOUBLE_EQ(graph->getPlotHeight(), 400 - th - 15);
    EXPECT_DOUBLE_EQ(graph->getYOrigin(), 400 - 10 - th);
    EXPECT_DOUBLE_EQ(graph->getXScale(), graph->getPlotWidth() / 100);
    // Eleven labels span ten gaps, so the range of 100 gives a step of 10.
    EXPECT_DOUBLE_EQ(graph->getXStep(), 10);
    EXPECT_DOUBLE_EQ(graph->getYStep(), 10);
    // The plot's right edge sits half a label and a margin inside the window.
    EXPECT_DOUBLE_EQ(graph->toPixelX(100), 400 - 0.5 * tw - 5);
    EXPECT_DOUBLE_EQ(graph->toPixelY(100), 5);

    // Narrow: "00000" is wider than a label slot, so the font shrinks below 10 points.
    graph->SetSize(0, 0, 150, 300);
    EventPump::forMs(40);
    paintNow();
    EXPECT_LT(graph->getLabelFontSize(), 10);
    EXPECT_GE(graph->getLabelFontSize(), 1);
    EXPECT_LT(graph->getLabelWidth(), tw);
    EXPECT_DOUBLE_EQ(graph->getPlotWidth(), 150 - 1.5 * graph->getLabelWidth() - 15);

    // Wide: the slot is roomier than the text, yet the font stays at 10.
    graph->SetSize(0, 0, 2400, 300);
    EventPump::forMs(40);
    paintNow();
    EXPECT_EQ(graph->getLabelFontSize(), 10);
    // The text is measured apart from the graph, in the 10 point font, as an independent value for
    // the label width.
    wxClientDC dc(graph);
    dc.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    EXPECT_DOUBLE_EQ(graph->getLabelWidth(), dc.GetTextExtent("00000").x);
}

TEST_F(AggGraphControlTest, ElevenLabelsReadTheRangeAndElevenGridLinesAreDrawn)
{
    paintNow();
    const std::vector<wxString> expected{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    EXPECT_EQ(graph->getXLabels(), expected);
    EXPECT_EQ(graph->getYLabels(), expected);

    const wxImage image = background();
    ASSERT_TRUE(image.IsOk());
    // Read along a row inside the plot, between two horizontal lines.
    const int y = int(graph->toPixelY(55));
    int lines = 0;
    bool inLine = false;
    // Starting two pixels left of the origin lets the scan begin off the grid and see the first
    // line as a change.
    for (int x = int(graph->getXOrigin()) - 2; x < 400; ++x)
    {
        // Dim green counts too, since smoothing can spread a line over neighbouring pixels;
        // counting the change from not green to green makes a line two pixels wide count once.
        const bool green = image.GetGreen(x, y) > 40 && image.GetRed(x, y) < 40 && image.GetBlue(x, y) < 40;
        if (green && !inLine)
            ++lines;
        inLine = green;
    }
    EXPECT_EQ(lines, 11);
    // Between two lines the plot is black.
    const int between = int(graph->toPixelX(15));
    EXPECT_EQ(image.GetRed(between, y) + image.GetGreen(between, y) + image.GetBlue(between, y), 0);
}

TEST_F(AggGraphControlTest, LabelFormatsThatAreNotOneFloatingConversionFallBack)
{
    const struct
    {
        // A format passes when it holds one floating conversion; %% is a literal sign and does not
        // count, so %.0f%% gives 0%. The rejected ones would make printf read an argument of the
        // wrong type or a missing one, or ignore the value, and they fall back to a plain 0.
        const char* format;
        const char* first;
    } cases[] = {
        {"%.1f", "0.0"}, {"%5.2f", " 0.00"}, {"%g", "0"}, {"%s", "0"}, {"%n", "0"},
        {"%d", "0"},     {"%f %f", "0"},     {"", "0"},   {"rpm", "0"}, {"%.0f%%", "0%"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(AggGraphControl::formatLabel(c.format, 0.0), c.first) << c.format;
        graph->m_xLabelFormat = c.format;
        graph->addPoint(1, 1);
        paintNow();
        ASSERT_FALSE(graph->getXLabels().empty());
        EXPECT_EQ(graph->getXLabels()[0], c.first) << c.format;
    }
}

TEST_F(AggGraphControlTest, OneLabelOrAnEmptyRangeGivesAFiniteLayout)
{
    // One label makes the number of gaps, count - 1, zero, and equal limits make the range zero;
    // either would put a division by zero into step or scale, so the results are tested for being
    // finite.
    const struct
    {
        const char* what;
        double min;
        double max;
        double count;
    } cases[] = {{"one label", 0, 100, 1}, {"no label", 0, 100, 0}, {"empty range", 50, 50, 11},
                 {"empty range, one label", 0, 0, 1}};
    for (const auto& c : cases)
    {
        graph->m_xMin = graph->m_yMin = c.min;
        graph->m_xMax = graph->m_yMax = c.max;
        graph->m_xLabelCount = graph->m_yLabelCount = c.count;
        setPoints({{c.min, c.min}});
        paintNow();
        EXPECT_TRUE(std::isfinite(graph->getXScale())) << c.what;
        EXPECT_TRUE(std::isfinite(graph->getYScale())) << c.what;
        EXPECT_TRUE(std::isfinite(graph->getXStep())) << c.what;
        EXPECT_TRUE(std::isfinite(graph->getYStep())) << c.what;
        EXPECT_EQ(graph->getXLabels().size(), size_t(c.count)) << c.what;
        EXPECT_TRUE(std::isfinite(graph->interpolate(c.min))) << c.what;
    }
}

TEST_F(AggGraphControlTest, MovesStayWithinTheDragLimitsAndPostOnlyWithASelection)
{
    // The rows run in order on the same points, so a later row starts where an earlier one left
    // its point. Point 1 goes from 99.5 to 100 instead of 100.5, and the second move up finds it
    // at the limit and still posts.
    setPoints({{0, 50}, {50, 99.5}, {100, 0.5}});
    graph->m_keyStep = 1;
    const struct
    {
        int index;
        void (AggGraphControl::*move)();
        double px;
        double py;
    } cases[] = {
        // Already at the x minimum: stays there and still posts.
        {0, &AggGraphControl::moveSelectedLeft, 0, 50},
        {0, &AggGraphControl::moveSelectedRight, 1, 50},
        {1, &AggGraphControl::moveSelectedUp, 50, 100},
        {1, &AggGraphControl::moveSelectedUp, 50, 100},
        {2, &AggGraphControl::moveSelectedDown, 100, 0},
        {2, &AggGraphControl::moveSelectedRight, 100, 0},
    };
    for (const auto& c : cases)
    {
        graph->setSelectedPoint(c.index);
        posted.clear();
        const int refreshes = graph->erasingRefreshes;
        (graph->*c.move)();
        EXPECT_EQ(graph->erasingRefreshes, refreshes + 1);
        // Read before the events are pumped, as a paint in between could clear the flag.
        EXPECT_TRUE(graph->isPointsDirty());
        EventPump::forMs(10);
        ASSERT_EQ(posted.size(), 1u) << c.index;
        EXPECT_EQ(posted[0].name, "point_moved");
        EXPECT_EQ(posted[0].idx, c.index);
        EXPECT_DOUBLE_EQ(posted[0].px, c.px);
        EXPECT_DOUBLE_EQ(posted[0].py, c.py);
        EXPECT_DOUBLE_EQ(graph->m_points[size_t(c.index)].first, c.px);
        EXPECT_DOUBLE_EQ(graph->m_points[size_t(c.index)].second, c.py);
    }

    // Selections outside the points change nothing; without a selection a move only repaints.
    setPoints({{10, 10}});
    // The fixture's graph still has a selection from the loop, so a new one, which starts at -1,
    // is needed.
    auto* fresh = new CountingGraph(frame);
    fresh->addPoint(10, 10);
    for (int index : {-1, 1, 7})
        fresh->setSelectedPoint(index);
    EXPECT_EQ(fresh->getSelectedIndex(), -1);
    posted.clear();
    fresh->moveSelectedLeft();
    fresh->moveSelectedUp();
    EventPump::forMs(10);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(fresh->erasingRefreshes, 2);
    EXPECT_DOUBLE_EQ(fresh->m_points[0].first, 10);
    fresh->Destroy();
}

TEST_F(AggGraphControlTest, RepaintRequestsCoalesceOnTheTimer)
{
    // Lets refreshes left over from the setup run out before the count is taken.
    EventPump::forMs(50);
    const int before = graph->plainRefreshes;
    // A burst of changes, faster than one timer tick.
    for (int i = 0; i < 20; ++i)
        graph->addPoint(i, i);
    // No events were handled during the burst, so the timer had no chance to fire and the request
    // is still pending.
    EXPECT_EQ(graph->plainRefreshes, before);
    EXPECT_TRUE(graph->isRefreshPending());
    EXPECT_TRUE(EventPump::until([&] { return graph->plainRefreshes > before; }, 1000));
    EventPump::forMs(80);
    EXPECT_EQ(graph->plainRefreshes, before + 1);
    EXPECT_FALSE(graph->isRefreshPending());

    // A drag step through the mouse handler is coalesced the same way.
    setPoints({{50, 50}});
    paintNow();
    const wxPoint at = pixelOf(50, 50);
    // Hands the event straight to the handler without the event loop, so no timer tick can come
    // between the steps.
    const auto send = [&](wxEventType type, const wxPoint& where, bool left) {
        wxMouseEvent event(type);
        event.SetPosition(where);
        event.m_leftDown = left;
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN, at, true);
    ASSERT_TRUE(graph->isDragging());
    const int dragBefore = graph->plainRefreshes;
    for (int i = 1; i <= 15; ++i)
        send(wxEVT_MOTION, at + wxPoint(i, -i), true);
    EXPECT_EQ(graph->plainRefreshes, dragBefore);
    EXPECT_TRUE(EventPump::until([&] { return graph->plainRefreshes > dragBefore; }, 1000));
    EventPump::forMs(80);
    EXPECT_EQ(graph->plainRefreshes, dragBefore + 1);
    send(wxEVT_LEFT_UP, at + wxPoint(15, -15), false);
    EXPECT_FALSE(graph->isDragging());
    EventPump::forMs(10);
    // Repaints are merged but reports are not: each of the 15 steps posts its own move.
    EXPECT_EQ(named("point_moved").size(), 15u);
    EXPECT_EQ(named("point_dropped").size(), 1u);
}

TEST_F(AggGraphControlTest, PaintDrawsCurvePointsSelectionCursorAndLiveLine)
{
    setPoints({{20, 20}, {80, 60}});
    graph->setSelectedPoint(1);
    graph->m_showCursor = true;
    // The cursor lies on the curve: halfway from x 20 to 80 the height is 20 + 0.5 * 40 = 40.
    graph->m_cursorX = 50;
    graph->m_cursorY = 40;
    graph->m_showHorizontalHelpLine = true;
    graph->m_showLiveLine = true;
    graph->m_liveLineY = 90;
    paintNow();
    // The graph bitmap holds the points on the background; the background stays without them.
    const wxImage drawn = graph->getGraphBitmap()->ConvertToImage();
    const wxImage plain = background();
    const wxPoint p0 = pixelOf(20, 20);
    EXPECT_GT(drawn.GetRed(p0.x, p0.y), 200);
    EXPECT_LT(drawn.GetGreen(p0.x, p0.y), 60);
    EXPECT_LT(plain.GetRed(p0.x, p0.y), 60);
    // The curve's line halfway between the points is white.
    const wxPoint mid = pixelOf(50, 40);
    // The line may fall a pixel beside the rounded position, so the brightest of the nine pixels
    // around it counts; pure white sums to 765.
    int brightest = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            brightest = std::max(brightest, drawn.GetRed(mid.x + dx, mid.y + dy) +
                                                drawn.GetGreen(mid.x + dx, mid.y + dy) +
                                                drawn.GetBlue(mid.x + dx, mid.y + dy));
    EXPECT_GT(brightest, 400);
    // Left of the first point, the held line runs at its height.
    const wxPoint held = pixelOf(10, 20);
    EXPECT_GT(drawn.GetBlue(held.x, held.y), 100);

    // What reached the window, read back from a copy of its client area.
    wxClientDC client(graph);
    wxBitmap shot(400, 400);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, 400, 400, &client, 0, 0);
    }
    const wxImage screen = shot.ConvertToImage();
    // The selection square, yellow, six pixels from the selected point's centre.
    const wxPoint p1 = pixelOf(80, 60);
    const wxColour edge(screen.GetRed(p1.x + 6, p1.y), screen.GetGreen(p1.x + 6, p1.y), screen.GetBlue(p1.x + 6, p1.y));
    EXPECT_GT(edge.Red(), 150);
    EXPECT_GT(edge.Green(), 150);
    EXPECT_LT(edge.Blue(), 100);
    // The live line, red, across the plot.
    const wxPoint live = pixelOf(30, 90);
    EXPECT_GT(screen.GetRed(live.x, live.y), 150);
    EXPECT_LT(screen.GetGreen(live.x, live.y), 60);
    // The horizontal help line ends at the plot's left edge.
    const wxPoint help = pixelOf(25, 40);
    // x 25 is between the plot's left edge and the cursor at 50, so the line crosses it.
    EXPECT_GT(screen.GetRed(help.x, help.y) + screen.GetGreen(help.x, help.y), 200);
    const int leftOfPlot = int(graph->getXOrigin()) - 3;
    EXPECT_LT(screen.GetRed(leftOfPlot, help.y), 60);
}

TEST_F(AggGraphControlTest, KeysAndSizeChangesAskForRepaints)
{
    EventPump::forMs(50);
    const int erasing = graph->erasingRefreshes;
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetEventObject(graph);
    graph->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(graph->erasingRefreshes, erasing + 1);

    paintNow();
    EXPECT_FALSE(graph->isLayoutDirty());
    graph->SetSize(0, 0, 300, 320);
    // Both outcomes count, as the event loop may already have repainted at the new size and
    // cleared the flag before the condition is read.
    EXPECT_TRUE(EventPump::until([&] { return graph->isLayoutDirty() || graph->getBackgroundBitmap()->GetWidth() == 300; },
                                 1000));
    paintNow();
    ASSERT_NE(graph->getBackgroundBitmap(), nullptr);
    EXPECT_EQ(graph->getBackgroundBitmap()->GetWidth(), 300);
    EXPECT_EQ(graph->getBackgroundBitmap()->GetHeight(), 320);
}
