/*
 * Drives the log graph with real pointer and button events and then checks the graph's own members
 * and the list of log seeks it caused. The pointer fixture builds one zoomed graph over 1000
 * records, and its helpers turn pixels into records and back, move the pointer, press buttons and
 * plant a selection. A test typically reads the expected records from pixel positions first, acts,
 * and compares afterwards, because a click can move the view and with it the meaning of a pixel.
 * The last suite leaves the pointer out and checks which window holds the keyboard focus when a
 * graph starts.
 */
#include "MultiValueGraphFixture.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"

#include <wx/textctrl.h>

#include <string>

namespace
{
// The log graph under the real pointer: 1000 records in columns 10 pixels wide.
class GraphPointerTest : public MultiValueGraphFixture
{
protected:
    void SetUp() override
    {
        MultiValueGraphFixture::SetUp();
        m_log.fill(1000);
        wxVariantHash map = valueSymbol("map");
        map["customtitle"] = wxString("Manifold pressure");
        setLanes({{valueSymbol("rpm")}, {map}});
        m_graph = makeShownGraph();
        // Both limits are written before the zoom of 10 is requested, and the assert ends the
        // set-up if the graph refuses it. A fatal failure in SetUp makes the test body be skipped.
        m_graph->m_maxMagnify = 10;
        m_graph->m_minDataSize = 1;
        ASSERT_TRUE(m_graph->setMagnifyZoom(10, 1, true));
        m_graph->jumpCursorTo(500);
        m_graph->m_needsRedraw = true;
        // Widgets start hidden until their carrier shows them.
        m_graph->Show();
        EventPump::forMs(300);
        // The pointer enters once over the caption, so that each test starts with it inside.
        moveTo(5, 5);
        moveTo(6, 6);
        // Drops whatever seeks the set-up caused, so that a test can compare the whole list with
        // the seeks of its own actions.
        m_log.cursorSeeks.clear();
        m_y = m_graph->getGraphRect().y + m_graph->getGraphRect().height / 2;
    }

    // The record of the column nearest to a client x.
    int recordAt(int x) const { return m_graph->nearestColumnToX(x)->recordIndex; }
    // Only for a record that has a column in the current view: the found column is dereferenced
    // without a null test.
    int columnX(int record) const { return m_graph->columnAtIndex(record)->x; }

    void moveTo(int x, int y)
    {
        // A synced move onto the pointer's own place would wait for a motion that never comes.
        if (wxPoint(x, y) == m_pointer)
            return;
        // Remembered in client coordinates before the move, so a later call with the same point
        // returns at once.
        m_pointer = wxPoint(x, y);
        // A failed assert returns from this helper alone; the failure is recorded, but the calling
        // test runs on.
        ASSERT_TRUE(CanvasProbes::pointTo(m_graph, m_pointer));
        EventPump::forMs(40);
    }
    void moveTo(int x) { moveTo(x, m_y); }
    void buttons(const std::string& what)
    {
        ASSERT_TRUE(CanvasProbes::xdotool(what));
        EventPump::forMs(120);
    }
    // A drag from x to x2 in steps, released with the given buttons text.
    void drag(int x, int x2, const std::string& releaseWith = "mouseup 1")
    {
        moveTo(x);
        buttons("mousedown 1");
        const int steps = 4;
        // Multiplying before dividing makes the last step land exactly on x2: from 150 to 420 the
        // stops are 217, 285, 352 and 420.
        for (int i = 1; i <= steps; ++i)
            moveTo(x + (x2 - x) * i / steps);
        buttons(releaseWith);
    }
    // A selection from record far to record cursor, set as a drag would leave it.
    void select(int far, int cursor)
    {
        // A selection is held as two record indexes, the far end here and the moving end in the
        // cursor. The band is built from them, so it comes after both are written.
        m_graph->m_selectionIdx = far;
        m_graph->m_cursorIdx = cursor;
        m_graph->buildSelectionBand();
    }
    int summaryY() const
    {
        const wxRect& rect = m_graph->getGraphRect();
        // From the last row of the graph rectangle, over the separator, to the middle of the
        // summary bar.
        return rect.y + rect.height - 1 + m_graph->m_cellSeparator + m_graph->m_summaryBarSize / 2;
    }

    // Lives from before SetUp until after TearDown, so it spans every pointer move of a test.
    CanvasProbes::PointerLock m_lock;
    MultiValueGraph* m_graph = nullptr;
    int m_y = 0;
    // Lies outside the client area, so the first moveTo is not taken for a repeat and skipped.
    wxPoint m_pointer{-1, -1};
};

TEST_F(GraphPointerTest, DragSelectsFromThePressColumnAndSeeksAtPressAndReleaseOnly)
{
    const int pressed = recordAt(150);
    const int released = recordAt(420);
    drag(150, 420);
    EXPECT_EQ(m_graph->m_selectionIdx, pressed);
    EXPECT_EQ(m_graph->m_cursorIdx, released);
    EXPECT_TRUE(m_graph->hasSelection());
    // The stops between press and release move the cursor too, yet must add no seek: exactly two
    // entries, in this order.
    EXPECT_EQ(m_log.cursorSeeks, (std::vector<int>{pressed, released}));
    // The state is a set of bits, so one is masked out here; hover bits may still be set after a
    // release.
    EXPECT_EQ(m_graph->m_pointerState & MultiValueGraph::MGCS_IN_SELECT, 0u);
    EXPECT_EQ(m_graph->m_cursorId, static_cast<int>(wxCURSOR_IBEAM));
    // After the release the cursor no longer follows the pointer.
    moveTo(500);
    EXPECT_EQ(m_graph->m_cursorIdx, released);
}

TEST_F(GraphPointerTest, EachGripMovesItsOwnEndAndTheFarEndWinsAnOverlap)
{
    // Grip zones run from an end's column x over half the grip width (11 px).
    struct Row
    {
        const char* name;
        int farX;
        int cursorX;
        bool pressOnFar;
        int offset;
        int dropX;
        // True where the far end should go to dropX and the cursor stay, false for the reverse.
        bool farMoves;
    } rows[] = {{"far end", 100, 400, true, 2, 50, true},
                {"cursor end", 100, 400, false, 2, 520, false},
                {"overlap", 300, 310, true, 11, 200, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int far = recordAt(row.farX);
        const int cursor = recordAt(row.cursorX);
        select(far, cursor);
        // In the overlap row the two columns lie 10 pixels apart, so 11 pixels past the far column
        // is 1 pixel past the cursor's: both grips cover the point, and the far end has to win.
        const int pressAt = columnX(row.pressOnFar ? far : cursor) + row.offset;
        // Stopping one pixel short guarantees a real motion onto pressAt, even if the pointer
        // already rests there. The drag then starts in place, as its own first move is a repeat.
        moveTo(pressAt - 1);
        moveTo(pressAt);
        EXPECT_EQ(m_graph->m_cursorId, static_cast<int>(wxCURSOR_SIZEWE));
        const int dropped = recordAt(row.dropX);
        drag(pressAt, row.dropX);
        EXPECT_EQ(m_graph->m_selectionIdx, row.farMoves ? dropped : far);
        EXPECT_EQ(m_graph->m_cursorIdx, row.farMoves ? cursor : dropped);
        EXPECT_EQ(m_graph->m_pointerState & (MultiValueGraph::MGCS_IN_SELECT_RESIZE_START |
                                             MultiValueGraph::MGCS_IN_SELECT_RESIZE_CURRENT),
                  0u);
        // A grip drag seeks nothing.
        EXPECT_TRUE(m_log.cursorSeeks.empty());
    }
}

TEST_F(GraphPointerTest, ShiftClickMovesTheCursorAndKeepsTheFarEnd)
{
    const int far = recordAt(100);
    select(far, recordAt(200));
    const int target = recordAt(450);
    moveTo(450);
    // One command holds shift down around the click, so the press and the release both arrive with
    // the modifier.
    buttons("keydown shift click 1 keyup shift");
    EXPECT_EQ(m_graph->m_selectionIdx, far);
    EXPECT_EQ(m_graph->m_cursorIdx, target);
    EXPECT_FALSE(m_log.cursorSeeks.empty());
    EXPECT_EQ(m_log.cursorSeeks.back(), target);
}

TEST_F(GraphPointerTest, EveryReleaseEndsTheDragWithShiftHeldToo)
{
    moveTo(150);
    buttons("mousedown 1");
    moveTo(250);
    moveTo(300);
    // Shift goes down only after the drag has begun, so the release is the first button event that
    // carries it.
    buttons("keydown shift mouseup 1 keyup shift");
    EXPECT_EQ(m_graph->m_pointerState & MultiValueGraph::MGCS_IN_SELECT, 0u);
    const int cursor = m_graph->m_cursorIdx;
    moveTo(500);
    EXPECT_EQ(m_graph->m_cursorIdx, cursor);
}

TEST_F(GraphPointerTest, SummaryBarClickDropsTheSelectionAndCentresTheProportionalRecord)
{
    const int width = m_graph->GetClientSize().GetWidth();
    struct Row
    {
        int x;
        // The expected record is x over the window width times the 1000 records: half the width
        // gives 500.
        int record;
    } rows[] = {{0, 0}, {width / 2, 1000 / 2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.x);
        // Planted afresh for each row, since the click before dropped the selection and may have
        // moved the view under these pixels.
        select(recordAt(100), recordAt(200));
        moveTo(row.x, summaryY());
        EXPECT_EQ(m_graph->m_cursorId, static_cast<int>(wxCURSOR_CROSS));
        buttons("click 1");
        EXPECT_EQ(m_graph->m_selectionIdx, -1);
        EXPECT_EQ(m_graph->m_cursorIdx, row.record);
        const int first = m_graph->firstVisibleIndex();
        const int last = m_graph->lastVisibleIndex();
        // A record near the log's start cannot be centred, as nothing lies left of record 0; there
        // the view has to begin at 0 instead.
        if (row.record > (last - first))
        {
            // Two records of slack cover the rounding of the integer middle and of the view's
            // edges.
            EXPECT_LE(std::abs((first + last) / 2 - row.record), 2);
        }
        else
        {
            EXPECT_EQ(first, 0) << "the view from the log's first record";
        }
        EXPECT_EQ(m_log.cursorSeeks.back(), row.record);
    }
}

TEST_F(GraphPointerTest, ClickOnAMarkerOnlyCentresTheView)
{
    m_graph->m_markerRecords[1] = wxArrayInt();
    m_graph->m_markerRecords[1].Add(800);
    m_graph->drawSummaryBar(-1);
    // Checked by count first, because reading a missing key with brackets would add an empty
    // rectangle and the pointer would go to the wrong place.
    ASSERT_EQ(m_graph->m_summaryMarkerRects.count(800), 1u);
    const wxRect marker = m_graph->m_summaryMarkerRects[800];
    select(recordAt(100), recordAt(200));
    const int far = m_graph->m_selectionIdx;
    const int cursor = m_graph->m_cursorIdx;
    const wxPoint centre(marker.x + marker.width / 2, marker.y + marker.height / 2);
    moveTo(centre.x, centre.y);
    EXPECT_EQ(m_graph->m_cursorId, static_cast<int>(wxCURSOR_HAND));
    EXPECT_EQ(m_graph->m_hoverSummaryMarker, 800);
    buttons("click 1");
    EXPECT_EQ(m_graph->m_selectionIdx, far);
    EXPECT_EQ(m_graph->m_cursorIdx, cursor);
    // The view moves to record 800 while the cursor and the selection keep their records, which
    // may now be out of view.
    EXPECT_LE(std::abs((m_graph->firstVisibleIndex() + m_graph->lastVisibleIndex()) / 2 - 800), 2);
    EXPECT_TRUE(m_log.cursorSeeks.empty());
    // Off the marker, into the graph, the highlight ends.
    moveTo(300);
    EXPECT_EQ(m_graph->m_hoverSummaryMarker, -1);
    EXPECT_EQ(m_graph->m_pointerState & MultiValueGraph::MGCS_OVER_SUMMARY_MARKER, 0u);
}

TEST_F(GraphPointerTest, TitleClickSelectsTheSymbolWithoutADrag)
{
    ASSERT_EQ(m_graph->m_symbolTitleRegions.count("map"), 1u);
    const wxRect title = m_graph->m_symbolTitleRegions["map"].GetBox();
    ASSERT_FALSE(title.IsEmpty()) << title.x << "," << title.y << " " << title.width << "x" << title.height;
    const int cursor = m_graph->m_cursorIdx;
    moveTo(title.x + title.width / 2, title.y + title.height / 2);
    EXPECT_EQ(m_graph->m_cursorId, static_cast<int>(wxCURSOR_HAND));
    buttons("click 1");
    EXPECT_EQ(m_graph->m_selectedSymbol, "map");
    EXPECT_EQ(m_graph->m_cursorIdx, cursor);
    EXPECT_EQ(m_graph->m_selectionIdx, -1);
    EXPECT_EQ(m_graph->m_pointerState & MultiValueGraph::MGCS_IN_SELECT, 0u);
}

TEST_F(GraphPointerTest, LeavingTheWindowEndsTheDragWithoutAFinalSeek)
{
    const int pressed = recordAt(300);
    moveTo(300);
    buttons("mousedown 1");
    moveTo(450);
    moveTo(590);
    // Taken after the last motion inside the window; leaving must not carry the cursor any
    // further.
    const int reached = m_graph->m_cursorIdx;
    // Out to the frame beside the graph, released there.
    moveTo(m_width + 100);
    buttons("mouseup 1");
    EXPECT_EQ(m_graph->m_pointerState, 0u);
    EXPECT_EQ(m_graph->m_cursorIdx, reached);
    // Just the seek of the press: a release inside the window would have added a second one.
    EXPECT_EQ(m_log.cursorSeeks, std::vector<int>{pressed});
    // The default cursor, whether the leave or a motion outside under the button's grab came last.
    EXPECT_LT(m_graph->m_cursorId, 0);
}

TEST_F(GraphPointerTest, EditModeIgnoresTheButtonsAndShowsTheDefaultCursor)
{
    m_groups.setEditMode(true);
    const int cursor = m_graph->m_cursorIdx;
    moveTo(200);
    EXPECT_EQ(m_graph->m_cursorId, -4);
    // Press, motions and release are really sent, so the unchanged indexes below show that the
    // graph ignored them.
    drag(200, 400);
    EXPECT_EQ(m_graph->m_cursorIdx, cursor);
    EXPECT_EQ(m_graph->m_selectionIdx, -1);
    EXPECT_TRUE(m_log.cursorSeeks.empty());
    m_groups.setEditMode(false);
}
} // namespace

namespace
{
// Adds nothing to the base fixture, but gives the focus test its own suite without the pointer
// suite's set-up.
class GraphFocusTest : public MultiValueGraphFixture
{
};
} // namespace

// The graph takes the keys as it starts when its window has them, and leaves them where the
// user types when another window of the program has them: the first records of a connection
// can come after the user opened a dialog.
TEST_F(GraphFocusTest, TheGraphTakesTheKeysAsItStartsOnlyFromItsOwnWindow)
{
    ASSERT_TRUE(EventPump::until([&] { return m_frame->IsShownOnScreen(); }, 2000));
    EventPump::forMs(100);
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    ASSERT_TRUE(EventPump::until([&] { return m_frame->IsActive(); }, 2000));
    MultiValueGraph* graph = makeShownGraph();
    graph->Show();
    ASSERT_TRUE(graph->isInitialized());
    // Focus arrives through the event loop some time after the call, so it is polled for up to two
    // seconds.
    EXPECT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == graph; }, 2000))
        << "the graph did not take the keys in its own window";

    auto* dialog = new wxFrame(nullptr, wxID_ANY, "typing", wxPoint(300, 300), wxSize(300, 120));
    auto* field = new wxTextCtrl(dialog, wxID_ANY);
    dialog->Show();
    ASSERT_TRUE(EventPump::until([&] { return dialog->IsShownOnScreen(); }, 2000));
    EventPump::forMs(100);
    ASSERT_TRUE(CanvasProbes::focusFrame(dialog));
    field->SetFocus();
    ASSERT_TRUE(EventPump::until([&] { return dialog->IsActive() && field->HasFocus(); }, 2000));
    // Created while the text field has the focus, which is the situation under test.
    MultiValueGraph* later = makeShownGraph(1);
    later->Show();
    ASSERT_TRUE(later->isInitialized());
    // A fixed wait, not a poll: the checks below expect nothing to change, so the graph first
    // needs time in which it could take the focus.
    EventPump::forMs(300);
    EXPECT_TRUE(dialog->IsActive()) << "the graph's window came over the one the user types in";
    EXPECT_TRUE(field->HasFocus());
    EXPECT_FALSE(m_frame->IsActive());
    // The frame has no parent that would destroy it, so the test does; its text field goes with
    // it.
    dialog->Destroy();
}
