/*
 * Exercises dragging in AggGraphControl with a real pointer, from button press through motion to
 * release, against the events it posts and the points it holds. The fixture narrows the drag
 * limits, and its press and release helpers pump events so that the handlers can run before a
 * check. A drag ends either by release, which posts point_dropped, or by leaving the window, which
 * restores the point and posts no drop.
 */
#include "GraphControlProbe.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

using namespace GraphControlProbe;

namespace
{
// The real pointer through xdotool over the graph, drag limits x 10..80 and y 20..90.
class AggGraphControlDragTest : public GraphFixture
{
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        graph->m_xDragMin = 10;
        graph->m_xDragMax = 80;
        graph->m_yDragMin = 20;
        graph->m_yDragMax = 90;
        CanvasProbes::xdotool("mousemove 0 0");
        EventPump::forMs(50);
    }
    wxString frameTitle() const override { return "graph drag"; }

    void press(const wxPoint& at)
    {
        // A failed ASSERT returns from this helper alone, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(CanvasProbes::pointTo(graph, at));
        ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
        EventPump::forMs(100);
    }
    void release()
    {
        ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1"));
        EventPump::forMs(100);
    }

    // As a member it is held from before SetUp until after TearDown, thus for the whole of a
    // test's pointer use.
    CanvasProbes::PointerLock m_lock;
};
} // namespace

TEST_F(AggGraphControlDragTest, DragBeyondTheLimitsIsClampedAndReleaseDrops)
{
    setPoints({{30, 40}, {60, 70}});
    paintNow();
    ASSERT_NO_FATAL_FAILURE(press(pixelOf(60, 70)));
    ASSERT_EQ(named("point_selected").size(), 1u);
    EXPECT_EQ(named("point_selected")[0].idx, 1);
    EXPECT_TRUE(graph->isDragging());
    EXPECT_EQ(graph->getSelectedIndex(), 1);

    // Right of the plot's x 95 and below its y 5: beyond x 80 and y 20.
    ASSERT_TRUE(CanvasProbes::pointTo(graph, pixelOf(95, 5)));
    const std::vector<Posted> moved = named("point_moved");
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().idx, 1);
    EXPECT_DOUBLE_EQ(moved.back().px, 80);
    EXPECT_DOUBLE_EQ(moved.back().py, 20);
    EXPECT_DOUBLE_EQ(graph->m_points[1].first, 80);
    EXPECT_DOUBLE_EQ(graph->m_points[1].second, 20);
    // Its neighbour does not move.
    EXPECT_DOUBLE_EQ(graph->m_points[0].first, 30);
    EXPECT_TRUE(named("point_dropped").empty());

    ASSERT_NO_FATAL_FAILURE(release());
    EXPECT_EQ(named("point_dropped").size(), 1u);
    EXPECT_FALSE(graph->isDragging());
    // The point stays where it was dragged.
    EXPECT_DOUBLE_EQ(graph->m_points[1].first, 80);
}

TEST_F(AggGraphControlDragTest, OverlappingPointsAreSelectedInTurnAndTheHigherIsDragged)
{
    // Half a unit is less than two pixels here, so a press on the first point hits the second too.
    // Both are reported in index order and the last one becomes the drag target.
    setPoints({{50, 50}, {50.5, 50.5}, {20, 80}});
    paintNow();
    ASSERT_NO_FATAL_FAILURE(press(pixelOf(50, 50)));
    const std::vector<Posted> selected = named("point_selected");
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].idx, 0);
    EXPECT_EQ(selected[1].idx, 1);
    EXPECT_EQ(graph->getDragIndex(), 1);

    ASSERT_TRUE(CanvasProbes::pointTo(graph, pixelOf(70, 60)));
    ASSERT_NO_FATAL_FAILURE(release());
    EXPECT_DOUBLE_EQ(graph->m_points[0].first, 50);
    EXPECT_DOUBLE_EQ(graph->m_points[0].second, 50);
    // The pointer lands on whole pixels, so the point can miss the exact coordinate by a fraction
    // of a unit.
    EXPECT_NEAR(graph->m_points[1].first, 70, 0.5);
    EXPECT_NEAR(graph->m_points[1].second, 60, 0.5);
    for (const Posted& p : named("point_moved"))
        EXPECT_EQ(p.idx, 1);
}

TEST_F(AggGraphControlDragTest, LeavingTheWindowPutsThePointBackWithoutADrop)
{
    setPoints({{40, 40}});
    paintNow();
    ASSERT_NO_FATAL_FAILURE(press(pixelOf(40, 40)));
    ASSERT_TRUE(CanvasProbes::pointTo(graph, pixelOf(60, 60)));
    // At least one move inside must have arrived, or the return to 40, 40 would prove nothing.
    ASSERT_TRUE(EventPump::until([&] { return !named("point_moved").empty(); }, 2000));
    const size_t movesInside = named("point_moved").size();
    // Out of the graph, still over the frame.
    ASSERT_TRUE(CanvasProbes::pointTo(graph, wxPoint(430, 200)));
    // The button is still down: leaving the graph alone has to end the drag, and the release after
    // it must not post a drop.
    ASSERT_TRUE(EventPump::until([&] { return !graph->isDragging(); }, 2000));
    ASSERT_NO_FATAL_FAILURE(release());

    const std::vector<Posted> moved = named("point_moved");
    ASSERT_GE(moved.size(), movesInside + 1);
    // The last report is the point back where it was grabbed.
    EXPECT_DOUBLE_EQ(moved.back().px, 40);
    EXPECT_DOUBLE_EQ(moved.back().py, 40);
    EXPECT_EQ(moved.back().idx, 0);
    EXPECT_DOUBLE_EQ(graph->m_points[0].first, 40);
    EXPECT_DOUBLE_EQ(graph->m_points[0].second, 40);
    EXPECT_TRUE(named("point_dropped").empty());
}

TEST_F(AggGraphControlDragTest, AClickBesideEveryPointDoesNothing)
{
    setPoints({{20, 20}, {50, 50}, {80, 80}});
    // A preset selection shows whether a miss clears or changes it.
    graph->setSelectedPoint(2);
    paintNow();
    const std::vector<AggGraphControl::Point> before = graph->m_points;
    // Each offset is at least 7 pixels away on one axis, outside the reach of a point.
    for (const wxPoint offset : {wxPoint(7, 0), wxPoint(0, -7), wxPoint(-7, 7), wxPoint(12, 12)})
    {
        for (const auto& p : before)
        {
            ASSERT_TRUE(CanvasProbes::clickAt(graph, pixelOf(p.first, p.second) + offset));
        }
    }
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(graph->getSelectedIndex(), 2);
    EXPECT_FALSE(graph->isDragging());
    EXPECT_EQ(graph->m_points, before);
}
