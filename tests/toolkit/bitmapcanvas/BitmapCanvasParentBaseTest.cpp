/*
 * Tests a canvas on which many light widgets share one host window: it passes the host's mouse,
 * key and focus events on to widgets and paints their bitmaps in order. Most tests place probe
 * widgets on the fixture's host, move the pointer, click or press keys, and read from one shared
 * log who saw which event and when. Because the log is shared, it is cleared between the
 * preparation and the step under test. Widgets are created with new and belong to the canvas,
 * which deletes them with itself. The last two tests do without the fixture and check ownership
 * and lifetimes.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <memory>

using namespace CanvasProbes;

namespace
{
// A widget that never draws: the canvas has no bitmap to paint for it.
class BlankWidget : public BitmapCanvasWidgetBase
{
public:
    BlankWidget(BitmapCanvasParentBase* parent, const wxRect& rect)
        : BitmapCanvasWidgetBase(parent, -1, rect.GetPosition(), rect.GetSize(), 50, 0)
    {
    }
};

// Counts destructor runs in an integer of the caller, which therefore has to outlive the widget.
class CountingDeletes : public BitmapCanvasWidgetBase
{
public:
    CountingDeletes(BitmapCanvasParentBase* parent, int& deletes)
        : BitmapCanvasWidgetBase(parent, -1, wxPoint(0, 0), wxSize(5, 5)), m_deletes(deletes)
    {
    }
    ~CountingDeletes() override { ++m_deletes; }

private:
    int& m_deletes;
};

class CanvasRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDefaultTheme(-1);
        // Drops what an earlier test logged before the new frame can add events of its own.
        log().clear();
        m_frame = std::make_unique<HostFrame>("canvas routing", wxPoint(420, 60), wxSize(300, 200));
        host = m_frame->host;
    }
    void TearDown() override { m_frame.reset(); }

    // Lets the events of the preparation arrive first and only then clears the log. The other way
    // round, late ones would be counted in the test.
    void settle()
    {
        EventPump::forMs(60);
        log().clear();
    }

    // Declared before the frame, so it is held before the frame is created and released only after
    // the frame has gone.
    PointerLock m_lock;
    std::unique_ptr<HostFrame> m_frame;
    // Borrowed from m_frame and not valid after TearDown().
    TestHost* host = nullptr;
};

// The position in which a kind of event first came, or -1.
int firstIndex(const void* who, wxEventType type, int lines = -1)
{
    // Comparing two of these indexes tells which event came first. A negative lines value accepts
    // any event; another value must match exactly, which picks out the events the canvas marks as
    // its own.
    const auto& all = log();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].who == who && all[i].type == type && (lines < 0 || all[i].lines == lines))
            return static_cast<int>(i);
    return -1;
}
}

TEST_F(CanvasRoutingTest, ThePointerEnteringAndLeavingAWidgetSwapsTheHostsEnterAndLeave)
{
    auto* widget = new ProbeWidget(host, 10, wxRect(20, 20, 60, 40), *wxRED);
    m_frame->show();
    // Starts outside the widget, which covers columns 20 to 79 and rows 20 to 59, so that the next
    // move crosses its edge.
    ASSERT_TRUE(pointTo(host, wxPoint(200, 150)));
    settle();

    ASSERT_TRUE(pointTo(host, wxPoint(30, 25)));
    const int hostLeave = firstIndex(host, wxEVT_LEAVE_WINDOW, BitmapCanvasParentBase::SYNTHETIC_MARK);
    const int enter = firstIndex(widget, wxEVT_ENTER_WINDOW);
    const int motion = firstIndex(widget, wxEVT_MOTION);
    ASSERT_GE(hostLeave, 0);
    ASSERT_GE(enter, 0);
    ASSERT_GE(motion, 0);
    // A single pointer move must give this order: the host is left, the widget is entered, then
    // the widget gets the motion.
    EXPECT_LT(hostLeave, enter);
    EXPECT_LT(enter, motion);
    // Positions arrive relative to the widget: (30, 25) less its corner (20, 20) is (10, 5).
    EXPECT_EQ(log()[enter].position, wxPoint(10, 5));
    EXPECT_EQ(log()[motion].position, wxPoint(10, 5));
    EXPECT_EQ(host->getHoverWidget(), widget);
    // The widget took the motion; the host's own handler did not see it, and the synthetic
    // leave did not come back to the widget as a leave.
    EXPECT_EQ(count(host, wxEVT_MOTION), 0);
    EXPECT_EQ(count(widget, wxEVT_LEAVE_WINDOW), 0);

    // Cleared so that the indexes on the way back cannot find events of the way in.
    log().clear();
    ASSERT_TRUE(pointTo(host, wxPoint(200, 150)));
    const int leave = firstIndex(widget, wxEVT_LEAVE_WINDOW);
    const int hostEnter = firstIndex(host, wxEVT_ENTER_WINDOW, BitmapCanvasParentBase::SYNTHETIC_MARK);
    ASSERT_GE(leave, 0);
    ASSERT_GE(hostEnter, 0);
    EXPECT_LT(leave, hostEnter);
    EXPECT_EQ(host->getHoverWidget(), nullptr);
    // Back on the bare host, the motion stays the host's.
    EXPECT_GE(count(host, wxEVT_MOTION), 1);
    EXPECT_EQ(count(widget, wxEVT_MOTION), 0);
}

TEST_F(CanvasRoutingTest, OverlappingWidgetsBothGetAClickInTheirOwnCoordinatesAndFadedOnesNone)
{
    auto* a = new ProbeWidget(host, 1, wxRect(20, 20, 60, 40), *wxRED);
    auto* b = new ProbeWidget(host, 2, wxRect(60, 30, 60, 40), *wxGREEN);
    auto* faded = new ProbeWidget(host, 3, wxRect(200, 100, 50, 50), *wxBLUE);
    // At fade level 0 the widget gets no mouse events, although it is neither hidden nor disabled.
    faded->setFadeLevel(0, false);
    m_frame->show();
    ASSERT_TRUE(pointTo(host, wxPoint(150, 180)));
    settle();

    // The point lies in both widgets: less (20, 20) it is (50, 25) for the first, less (60, 30) it
    // is (10, 15) for the second.
    ASSERT_TRUE(clickAt(host, wxPoint(70, 45)));
    const auto downs = [](const void* who)
    {
        std::vector<wxPoint> at;
        for (const Seen& s : seenBy(who))
            if (s.type == wxEVT_LEFT_DOWN)
                at.push_back(s.position);
        return at;
    };
    // Comparing whole lists also proves that each widget got the press exactly once.
    EXPECT_EQ(downs(a), std::vector<wxPoint>{wxPoint(50, 25)});
    EXPECT_EQ(downs(b), std::vector<wxPoint>{wxPoint(10, 15)});
    EXPECT_EQ(count(host, wxEVT_LEFT_DOWN), 0);
    // Both took the focus in turn; the later one in the list keeps it.
    EXPECT_EQ(host->getFocusWidget(), b);

    log().clear();
    ASSERT_TRUE(pointTo(host, wxPoint(220, 120)));
    ASSERT_TRUE(clickAt(host, wxPoint(225, 125)));
    EXPECT_TRUE(seenBy(faded).empty());
    // Nothing took it, so the host's own handlers did.
    EXPECT_GE(count(host, wxEVT_LEFT_DOWN), 1);
}

TEST_F(CanvasRoutingTest, ARealClickAtTheHostsOriginReachesTheWidgetThere)
{
    auto* corner = new ProbeWidget(host, 4, wxRect(0, 0, 30, 30), *wxRED);
    m_frame->show();
    ASSERT_TRUE(clickAt(host, wxPoint(150, 150)));
    settle();
    // (0, 0) is an ordinary position, the first pixel of the widget, and must not be taken for a
    // missing one.
    ASSERT_TRUE(clickAt(host, wxPoint(0, 0)));
    EXPECT_EQ(count(corner, wxEVT_LEFT_DOWN), 1);
    EXPECT_EQ(host->getFocusWidget(), corner);
}

TEST_F(CanvasRoutingTest, ClicksTabAndShiftTabMoveTheFocusAndKeysGoToTheFocusedWidgetOnly)
{
    auto* first = new ProbeWidget(host, 11, wxRect(10, 10, 40, 30), *wxRED);
    // The false at the end makes this widget decline the focus: a click on it only takes the focus
    // from another, and Tab passes over it.
    auto* label = new ProbeWidget(host, 12, wxRect(60, 10, 40, 30), *wxCYAN, -1, false);
    auto* second = new ProbeWidget(host, 13, wxRect(110, 10, 40, 30), *wxGREEN);
    auto* disabled = new ProbeWidget(host, 14, wxRect(160, 10, 40, 30), *wxBLUE);
    auto* hidden = new ProbeWidget(host, 15, wxRect(210, 10, 40, 30), *wxBLACK);
    auto* third = new ProbeWidget(host, 16, wxRect(10, 100, 40, 30), *wxLIGHT_GREY);
    // Both stand between the second and the third widget in the list, so Tab from the second has
    // to step over them.
    disabled->Disable();
    hidden->Hide();
    m_frame->show();
    // Key presses reach the host only while its frame has the keyboard focus, so this comes before
    // the host takes it.
    ASSERT_TRUE(focusFrame(m_frame->frame));
    host->SetFocus();
    ASSERT_TRUE(pointTo(host, wxPoint(150, 180)));
    settle();

    // The first focus takes it from the host.
    ASSERT_TRUE(clickAt(host, wxPoint(120, 20)));
    EXPECT_EQ(host->getFocusWidget(), second);
    EXPECT_EQ(count(second, wxEVT_SET_FOCUS), 1);
    EXPECT_GE(firstIndex(host, wxEVT_KILL_FOCUS), 0);

    // A click away from the focused widget takes the focus away; one that does not take
    // the focus does not get it.
    ASSERT_TRUE(clickAt(host, wxPoint(70, 20)));
    EXPECT_EQ(host->getFocusWidget(), nullptr);
    EXPECT_EQ(count(label, wxEVT_LEFT_DOWN), 1);
    ASSERT_TRUE(clickAt(host, wxPoint(120, 20)));
    EXPECT_EQ(host->getFocusWidget(), second);
    // Pressing a widget that comes before the focused one in the list moves the focus
    // there; it is not cleared again by the widget that had it.
    ASSERT_TRUE(clickAt(host, wxPoint(20, 20)));
    EXPECT_EQ(host->getFocusWidget(), first);
    ASSERT_TRUE(clickAt(host, wxPoint(120, 20)));
    EXPECT_EQ(host->getFocusWidget(), second);

    // Each key starts from the focus that the row before it left, and the first from the second
    // widget. Only the first, second and third widget can be reached.
    const struct
    {
        const char* key;
        BitmapCanvasWidgetBase* focus;
    } steps[] = {
        {"Tab", third},         // past the disabled and the hidden one
        {"Tab", first},         // wrapping to the start
        {"shift+Tab", third},   // and back over the end
        {"shift+Tab", second},
        {"shift+Tab", first},
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE(key(step.key));
        // A key press arrives with a delay, so this waits for up to a second. If the time runs
        // out, the check after it fails and names the key.
        EventPump::until([&] { return host->getFocusWidget() == step.focus; }, 1000);
        EXPECT_EQ(host->getFocusWidget(), step.focus) << step.key;
    }

    log().clear();
    // The last step left the focus on the first widget, which alone must see the key.
    ASSERT_TRUE(key("a"));
    EXPECT_EQ(count(first, wxEVT_KEY_DOWN), 1);
    EXPECT_EQ(count(second, wxEVT_KEY_DOWN) + count(third, wxEVT_KEY_DOWN), 0);

    // A focused widget that is disabled gets no keys.
    first->Disable();
    log().clear();
    ASSERT_TRUE(key("a"));
    EXPECT_EQ(count(first, wxEVT_KEY_DOWN), 0);
    // Disabling does not move the focus. The widget keeps it and merely gets no keys.
    EXPECT_EQ(host->getFocusWidget(), first);
}

TEST_F(CanvasRoutingTest, FocusEventsGoToTheWidgetsAndTheHostAsTheFocusMoves)
{
    auto* a = new ProbeWidget(host, 21, wxRect(10, 10, 20, 20), *wxRED);
    auto* b = new ProbeWidget(host, 22, wxRect(40, 10, 20, 20), *wxRED);
    // Waits for pending events, returns the focus events in the order they came and empties the
    // log, so each call reports only what happened since the one before.
    const auto focusLog = [&]
    {
        EventPump::forMs(30);
        std::vector<std::pair<const void*, wxEventType>> out;
        for (const Seen& s : log())
            if (s.type == wxEVT_SET_FOCUS || s.type == wxEVT_KILL_FOCUS)
                out.emplace_back(s.who, s.type);
        log().clear();
        return out;
    };
    using Log = std::vector<std::pair<const void*, wxEventType>>;
    settle();
    // Tab without a focused widget does nothing.
    host->moveFocus(1);
    EXPECT_EQ(host->getFocusWidget(), nullptr);

    a->SetFocus();
    // The widget that gains the focus is told before the one that loses it. While no widget has
    // it, the host counts as the holder and gets the loss.
    EXPECT_EQ(focusLog(), (Log{{a, wxEVT_SET_FOCUS}, {host, wxEVT_KILL_FOCUS}}));
    b->SetFocus();
    EXPECT_EQ(focusLog(), (Log{{b, wxEVT_SET_FOCUS}, {a, wxEVT_KILL_FOCUS}}));
    EXPECT_TRUE(b->HasFocus());
    host->setFocusWidget(nullptr);
    // Giving the focus back to the host runs the other way round: the widget loses it first, then
    // the host gains it.
    EXPECT_EQ(focusLog(), (Log{{b, wxEVT_KILL_FOCUS}, {host, wxEVT_SET_FOCUS}}));
    host->setFocusWidget(nullptr);
    // Clearing a focus that is already clear sends nothing.
    EXPECT_TRUE(focusLog().empty());

    // Fewer than two focusable widgets: Tab changes nothing.
    b->SetFocus();
    // A widget deleted directly must leave the parent's list, or the parent would delete it a
    // second time.
    delete a;
    focusLog();
    host->moveFocus(1);
    EXPECT_EQ(host->getFocusWidget(), b);
    EXPECT_TRUE(focusLog().empty());
    delete b;
    // Deleting the focused widget clears the focus, so the canvas keeps no pointer to it.
    EXPECT_EQ(host->getFocusWidget(), nullptr);
}

TEST_F(CanvasRoutingTest, WidgetsPaintByZOrderThenIdAndHiddenOrBlankOnesNot)
{
    // Red over green by z order; of the equal z orders the higher id (blue) comes last.
    new ProbeWidget(host, 100, wxRect(10, 10, 40, 40), *wxRED, 5);
    new ProbeWidget(host, 101, wxRect(30, 30, 40, 40), *wxGREEN, 1);
    new ProbeWidget(host, 900, wxRect(100, 10, 40, 40), *wxBLUE, 2);
    new ProbeWidget(host, 800, wxRect(120, 30, 40, 40), wxColour(255, 255, 0), 2);
    auto* hidden = new ProbeWidget(host, 700, wxRect(10, 100, 40, 40), wxColour(255, 0, 255), 9);
    hidden->Hide();
    new BlankWidget(host, wxRect(100, 100, 40, 40));
    m_frame->show();
    // The pixels below are read from the screen, so the repaint is forced and then given time to
    // get there.
    host->Refresh(false);
    host->Update();
    EventPump::forMs(150);

    // (40, 40) lies in red and green, and red wins with z order 5 over 1. (130, 40) lies in blue
    // and yellow, both at 2: blue wins with id 900 over 800, although yellow was created later.
    // The white points are where the hidden and the blank widget stand.
    const struct
    {
        wxPoint at;
        wxColour colour;
    } pixels[] = {
        {{15, 15}, *wxRED},    {{40, 40}, *wxRED}, {{65, 65}, *wxGREEN},
        {{105, 15}, *wxBLUE},  {{130, 40}, *wxBLUE}, {{155, 65}, wxColour(255, 255, 0)},
        {{20, 110}, *wxWHITE}, {{110, 110}, *wxWHITE},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(screenPixel(host, p.at), p.colour) << p.at.x << "," << p.at.y;

    // Only widgets that meet the update box are drawn at all.
    const wxRect box(0, 0, 60, 60);
    host->Refresh(false, &box);
    host->Update();
    EventPump::until([&] { return host->offscreen.IsOk(); }, 1000);
    EventPump::forMs(100);
    // Read from the host's own bitmap, because the screen still shows blue at (130, 40) from the
    // full repaint. The 60 by 60 box does not reach blue, which starts at column 100, so that
    // place stays white here.
    const wxImage drawn = host->offscreen.ConvertToImage();
    EXPECT_EQ(wxColour(drawn.GetRed(40, 40), drawn.GetGreen(40, 40), drawn.GetBlue(40, 40)), *wxRED);
    EXPECT_EQ(wxColour(drawn.GetRed(130, 40), drawn.GetGreen(130, 40), drawn.GetBlue(130, 40)), *wxWHITE);
}

TEST_F(CanvasRoutingTest, ThePaintPassDrawsOnlyWhatMeetsTheBox)
{
    new ProbeWidget(host, 1, wxRect(0, 0, 20, 20), *wxRED);
    new ProbeWidget(host, 2, wxRect(50, 50, 20, 20), *wxBLUE);
    wxBitmap target(100, 100);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        host->paint(dc, wxRect(0, 0, 30, 30));
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(image.GetRed(5, 5), 255);
    EXPECT_EQ(image.GetBlue(5, 5), 0);
    // White has every channel at 255. Had the blue widget been painted outside the box, red and
    // green would be 0 here.
    EXPECT_EQ(image.GetRed(55, 55), 255);
    EXPECT_EQ(image.GetGreen(55, 55), 255);
}

TEST_F(CanvasRoutingTest, RefreshWidgetFindsTheLastChildWithTheIdAndWholeRefreshKeepsTheDirtyArea)
{
    new ProbeWidget(host, 5, wxRect(0, 0, 10, 10), *wxRED);
    auto* last = new ProbeWidget(host, 5, wxRect(40, 40, 10, 10), *wxRED);
    m_frame->show();
    host->addDirtyRect(wxRect(1, 2, 3, 4));
    // -1 stands for the whole canvas, and such a refresh leaves the collected dirty area as it
    // was. An id that no widget has, like 77 below, changes nothing either.
    host->refreshWidget(-1);
    EXPECT_EQ(host->getDirtyRect(), wxRect(1, 2, 3, 4));
    host->refreshWidget(77);
    EXPECT_EQ(host->getDirtyRect(), wxRect(1, 2, 3, 4));
    last->Hide();
    // Set again so that the check does not depend on what Hide() did to the area.
    host->addDirtyRect(wxRect(1, 2, 3, 4));
    // The lookup ends at the last widget with id 5. As that one is hidden nothing is refreshed,
    // and the visible one with the same id does not take its place.
    host->refreshWidget(5);
    EXPECT_EQ(host->getDirtyRect(), wxRect(1, 2, 3, 4));
    last->Show();
    host->refreshWidget(5);
    // Refreshing a visible widget uses up the dirty area.
    EXPECT_EQ(host->getDirtyRect(), wxRect());

    // Without a host there is nothing to repaint: the dirty area is kept and the client size is
    // wxDefaultSize.
    BitmapCanvasParentBase unattached;
    unattached.addDirtyRect(wxRect(0, 0, 5, 5));
    unattached.refreshRect(wxRect(10, 10, 5, 5));
    EXPECT_EQ(unattached.getDirtyRect(), wxRect(0, 0, 5, 5));
    EXPECT_EQ(unattached.getClientSize(), wxDefaultSize);
}

TEST(BitmapCanvasParentBaseTest, DeletingTheParentDeletesEveryChildOnceAndZOrdersCount)
{
    // Declared outside the block, because the destructors write to it while the parent goes.
    int deletes = 0;
    {
        BitmapCanvasParentBase parent;
        auto* a = new CountingDeletes(&parent, deletes);
        new CountingDeletes(&parent, deletes);
        new CountingDeletes(&parent, deletes);
        // Z orders are handed out in order of creation, from 0, so after three widgets the next is
        // 3.
        EXPECT_EQ(a->getPropertyLong(BitmapCanvasWidgetBase::PROP_ZORDER, -1), 0);
        EXPECT_EQ(parent.nextZOrder(), 3);
        // The list starts with one entry to show that getChildren() appends: 1 + 3 = 4, with the
        // first widget at index 1.
        std::vector<BitmapCanvasWidgetBase*> children{nullptr};
        parent.getChildren(children);
        EXPECT_EQ(children.size(), 4u);
        EXPECT_EQ(children[1], a);
    }
    // Fewer than 3 would mean a leak, more a double deletion.
    EXPECT_EQ(deletes, 3);
}

TEST(BitmapCanvasParentBaseTest, TheHostOutlivesItsParentBaseAndTheOtherWayRound)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas lifetimes", wxPoint(420, 60), wxSize(100, 100));
    auto* host = new wxWindow(frame, wxID_ANY);
    int ownMotions = 0;
    // Bound before the canvas attaches. wxWidgets runs the handler bound last first, so the
    // counter stays at 0 while a widget takes the motion.
    host->Bind(wxEVT_MOTION, [&](wxMouseEvent& e) { ++ownMotions; e.Skip(); });
    // Hands the event straight to the host's handlers, so neither the real pointer nor a visible
    // frame is needed.
    const auto move = [host](const wxPoint& at)
    {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(at);
        motion.SetEventObject(host);
        host->GetEventHandler()->ProcessEvent(motion);
    };
    {
        BitmapCanvasParentBase parent(host);
        new ProbeWidget(&parent, 1, wxRect(0, 0, 50, 50), *wxRED);
        move(wxPoint(10, 10));
        EXPECT_EQ(ownMotions, 0);
    }
    // The router and its widgets are gone; the host's events are its own again.
    move(wxPoint(12, 12));
    EXPECT_EQ(ownMotions, 1);

    auto parent = std::make_unique<BitmapCanvasParentBase>(host);
    new ProbeWidget(parent.get(), 2, wxRect(0, 0, 50, 50), *wxRED);
    // Now the host goes first. The deletion takes place while the event loop runs, and after that
    // the parent must delete its widget without touching the window that is gone.
    frame->Destroy();
    EventPump::forMs(30);
    parent.reset();
    // The log holds plain addresses. An entry of a deleted object could match a new one that gets
    // the same address in a later test.
    log().clear();
}
