/*
 * Drives a bitmap scroll bar in a real frame and checks its geometry, its drawn pixels, its
 * response to presses, drags and auto-repeat, and the scroll events it posts to its host. Input
 * takes two routes: mouse events handed straight to the bar, or the real pointer moved by xdotool,
 * which needs the frame shown first. A subclass replaces the repeat timer with steps fired by
 * hand, while the last test runs the real one. Posted events arrive through the event queue, so it
 * has to be pumped before they are read.
 */
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcScrollBar.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/MsSince.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mousestate.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace CanvasProbes;

namespace
{
// The repeat timer is stepped by the test: tick() is one firing, taken only while the bar
// has the timer running, as a real timer would.
class DrivenScrollBar : public bcScrollBar
{
public:
    DrivenScrollBar(BitmapCanvasParentBase* parent, const wxPoint& position, const wxSize& size, long style)
        : bcScrollBar(parent, 7, position, size, style)
    {
    }

    // Returns whether a firing took place, not whether the repeat goes on: repeatStep() may call
    // stopRepeat(), so a tick can return true and leave running false.
    bool tick()
    {
        if (!running)
            return false;
        repeatStep();
        return true;
    }
    // Hands the event to the bar synchronously, so its state can be checked on the next line even
    // with the frame hidden. The point is in the bar's own coordinates.
    void press(wxEventType type, const wxPoint& at, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(leftDown);
        ProcessEvent(event);
    }

    bool running = false;
    // Delays in ms in the order they were asked for: 300 first, then 40 per arrow step or 50 per
    // page step.
    std::vector<int> starts;
    // While empty, a repeat step reads the real pointer. Once set, it supplies both the button
    // state and the position, in screen coordinates.
    std::optional<wxMouseState> fakePointer;

protected:
    // Records the delay instead of waiting for it. A tick does not clear running, so a step that
    // asks for another delay just adds to starts.
    void startRepeat(int ms) override
    {
        running = true;
        starts.push_back(ms);
    }
    void stopRepeat() override { running = false; }
    bool isRepeatRunning() const override { return running; }
    wxMouseState pointerState() const override { return fakePointer ? *fakePointer : bcScrollBar::pointerState(); }
};

// Copy of the event fields the tests compare, since the event itself does not outlive its handler.
struct Posted
{
    wxEventType type;
    int position;
    int orientation;
    int id;
};

// The bar's corner in the host. It is off the origin on both axes, so mixing up host and bar
// coordinates changes the result. A 200 pixel bar ends at x 220, which leaves 40 pixels of host
// beyond it.
const wxPoint kBarAt(20, 30);

// Bars are created with new and left to the host panel, unless a test holds one in a unique_ptr to
// remove it sooner.
class ScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDefaultTheme(-1);
        m_frame = new wxFrame(nullptr, wxID_ANY, "scroll bar", wxPoint(300, 200), wxSize(260, 260), wxBORDER_NONE);
        host = new bcParentPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(260, 260));
        // wxEVT_SCROLL_CHANGED is in the list so that TearDown() can notice one; without a binding
        // it would pass unseen.
        const std::vector<wxEventType> types = {wxEVT_SCROLL_LINEUP,   wxEVT_SCROLL_LINEDOWN,  wxEVT_SCROLL_PAGEUP,
                                                wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_TOP,       wxEVT_SCROLL_BOTTOM,
                                                wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE,
                                                wxEVT_SCROLL_CHANGED};
        for (wxEventType type : types)
            host->Bind(wxEventTypeTag<wxScrollEvent>(type), [this](wxScrollEvent& e) {
                posted.push_back({e.GetEventType(), e.GetPosition(), e.GetOrientation(), e.GetId()});
            });
    }
    // Checks the events that no drain() call has taken, then lets the frame go.
    void TearDown() override
    {
        for (const Posted& p : posted)
            EXPECT_NE(p.type, wxEVT_SCROLL_CHANGED);
        // The widgets go with the panel; the frame goes at the next idle time.
        m_frame->Destroy();
        // Gives the loop that idle time, so this frame is not still around when the next test
        // opens its own.
        EventPump::forMs(20);
    }

    // The default bar has two 20 pixel buttons and a track from x 20 to 180; the coordinates in
    // the tests rest on these numbers.
    DrivenScrollBar* makeBar(const wxSize& size = wxSize(200, 20), long style = 0)
    {
        return new DrivenScrollBar(host, kBarAt, size, style);
    }
    // Events reach the bar and its posts reach the host through the queue.
    std::vector<Posted> drain()
    {
        EventPump::forMs(30);
        std::vector<Posted> out;
        // Leaves posted empty, so the next drain() returns just the events that came after this
        // one.
        out.swap(posted);
        return out;
    }
    // Call this before using the real pointer or reading screen pixels. It waits up to 3 s for the
    // host to appear, then 100 ms more for things to settle.
    void show()
    {
        m_frame->Show();
        m_frame->Raise();
        EventPump::until([this] { return host->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
    }
    // Takes bar coordinates: (190, 10), on the second arrow, becomes (210, 40) in the host.
    void pointAt(const wxPoint& inBar) { pointTo(host, kBarAt + inBar); }
    // Presses or releases the real left button, with xdotool's mousedown or mouseup as the action.
    // The pump lets the bar handle the event before the caller checks it.
    static bool button(const std::string& action)
    {
        const bool done = xdotool(action + " 1");
        EventPump::forMs(80);
        return done;
    }

    // Declared first, so it is constructed before the other members and destroyed after them, once
    // TearDown() is done.
    PointerLock m_lock;
    ShippedProgramTree m_tree;
    wxFrame* m_frame = nullptr;
    bcParentPanel* host = nullptr;
    std::vector<Posted> posted;
};

// Reads the image the bar has drawn, so it works with the frame hidden; screenPixel() is for cases
// where the repaint itself matters. Without a usable image the colour is invalid.
wxColour pixel(const bcScrollBar* bar, int x, int y)
{
    const wxImage* image = bar->getImage();
    if (!image || !image->IsOk())
        return wxColour();
    return wxColour(image->GetRed(x, y), image->GetGreen(x, y), image->GetBlue(x, y));
}

// Compares the channels one by one, so a tint fails as well as a wrong brightness.
void expectGrey(const wxColour& c, int value, int tolerance, const std::string& where)
{
    EXPECT_NEAR(c.Red(), value, tolerance) << where;
    EXPECT_NEAR(c.Green(), value, tolerance) << where;
    EXPECT_NEAR(c.Blue(), value, tolerance) << where;
}
}

// A thumb of 0 ends the checks after the width, so the -1 values in that row are never compared.
struct GeometryCase
{
    wxSize size;
    long style;
    int range;
    int page;
    int position;
    int orientation;
    double button;
    double track;
    int thumb;
    double thumbFrom;  // long axis
    double thumbTo;
};

// The thumb is track * page / range long and centred on 20 + track * position / range. Position 5
// of 10 gives a length of 160 / 10 = 16 and a centre of 20 + 80 = 100, hence 92 to 108. At
// position 0 it would start at 12 and is held at 20.
TEST_F(ScrollBarTest, GeometryFollowsSizeRangePageAndPosition)
{
    // Position 19 of 20 with page 4 centres a 32 pixel thumb on 172; it would end at 188, so it is
    // pulled back to 148..180. Page 4 of range 2 makes it 320 long, and the end clamp wins over
    // the start clamp: 180 - 320 = -140. The horizontal bar 20 pixels wide has to fit two 20 pixel
    // buttons, hence the track of -20.
    const GeometryCase cases[] = {
        {{200, 20}, 0, 10, 1, 0, wxHORIZONTAL, 20, 160, 16, 20, 36},
        {{200, 20}, 0, 10, 1, 9, wxHORIZONTAL, 20, 160, 16, 156, 172},  // centred, no end clamp
        {{200, 20}, 0, 10, 1, 5, wxHORIZONTAL, 20, 160, 16, 92, 108},
        {{200, 20}, 0, 1000, 1, 0, wxHORIZONTAL, 20, 160, 6, 20, 26},  // never below 6 pixels
        {{200, 20}, 0, 20, 4, 19, wxHORIZONTAL, 20, 160, 32, 148, 180},  // end clamp
        {{200, 20}, 0, 2, 4, 0, wxHORIZONTAL, 20, 160, 320, -140, 180},  // longer than the track
        {{20, 200}, wxSB_VERTICAL, 10, 1, 0, wxVERTICAL, 20, 160, 16, 20, 36},
        {{20, 200}, wxSB_VERTICAL, 10, 1, 9, wxVERTICAL, 20, 160, 16, 156, 172},
        {{20, 200}, wxSB_HORIZONTAL, 10, 1, 0, wxHORIZONTAL, 20, -20, 0, -1, -1},  // no track, no thumb
        {{200, 20}, 12345, 10, 1, 0, wxHORIZONTAL, 20, 160, 16, 20, 36},
    };
    for (const GeometryCase& c : cases)
    {
        const std::string name = std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + " style " +
                                 std::to_string(c.style) + " range " + std::to_string(c.range) + " pos " +
                                 std::to_string(c.position);
        // Deleted at the end of the pass, so bars do not pile up on the same spot of the host.
        std::unique_ptr<DrivenScrollBar> bar(makeBar(c.size, c.style));
        bar->SetScrollbar(c.position, 0, c.range, c.page);
        EXPECT_EQ(bar->getOrientation(), c.orientation) << name;
        EXPECT_DOUBLE_EQ(bar->getButtonSize(), c.button) << name;
        EXPECT_DOUBLE_EQ(bar->getTrackLength(), c.track) << name;
        EXPECT_EQ(bar->GetThumbSize(), c.thumb) << name;
        const wxRealRect& r = bar->getThumbRect();
        const bool horizontal = c.orientation == wxHORIZONTAL;
        if (c.thumb == 0)
        {
            EXPECT_DOUBLE_EQ(r.width, 0.0) << name;
            continue;
        }
        EXPECT_DOUBLE_EQ(horizontal ? r.x : r.y, c.thumbFrom) << name;
        EXPECT_DOUBLE_EQ(horizontal ? r.x + r.width : r.y + r.height, c.thumbTo) << name;
        EXPECT_DOUBLE_EQ(horizontal ? r.height : r.width, 20.0) << name;
    }
}

TEST_F(ScrollBarTest, StartsWithTheDefaultsAndSetScrollbarIgnoresTheThumbSize)
{
    DrivenScrollBar* bar = makeBar();
    EXPECT_EQ(bar->GetRange(), 10);
    EXPECT_EQ(bar->GetPageSize(), 1);
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    EXPECT_EQ(bar->GetThumbSize(), 16);  // drawn at construction

    // The 99 is the thumb size argument. The size comes from page and range instead: 160 * 4 / 20
    // = 32.
    bar->SetScrollbar(5, 99, 20, 4);
    EXPECT_EQ(bar->GetThumbPosition(), 5);
    EXPECT_EQ(bar->GetRange(), 20);
    EXPECT_EQ(bar->GetPageSize(), 4);
    EXPECT_EQ(bar->GetThumbSize(), 32);

    bar->SetThumbPosition(7);
    EXPECT_EQ(bar->GetThumbPosition(), 7);
    EXPECT_EQ(bar->GetRange(), 20);
}

// The position is held to 0..range - 1, and a negative range or page becomes 0. Range -5 therefore
// takes position 3 down to 0 as well, while page -1 leaves position 3 alone.
TEST_F(ScrollBarTest, SetScrollbarClampsAndRepaints)
{
    struct Case
    {
        int position, range, page;
        int wantPosition, wantRange, wantPage;
    };
    const Case cases[] = {
        {50, 20, 4, 19, 20, 4}, {-3, 20, 4, 0, 20, 4}, {3, -5, 2, 0, 0, 2}, {3, 10, -1, 3, 10, 0},
    };
    DrivenScrollBar* bar = makeBar();
    show();
    for (const Case& c : cases)
    {
        bar->SetScrollbar(c.position, 0, c.range, c.page);
        EXPECT_EQ(bar->GetThumbPosition(), c.wantPosition) << c.position << "/" << c.range;
        EXPECT_EQ(bar->GetRange(), c.wantRange);
        EXPECT_EQ(bar->GetPageSize(), c.wantPage);
    }

    // Reads the screen, not the bar's image, because SetScrollbar() has to bring about the repaint
    // by itself. Column 24 lies in the thumb at 20..36 and in bare track once the thumb has moved.
    bar->SetScrollbar(0, 0, 10, 1);
    EventPump::forMs(80);
    expectGrey(screenPixel(host, kBarAt + wxPoint(24, 4)), 0, 8, "thumb at 0");
    bar->SetScrollbar(9, 0, 10, 1);
    EventPump::forMs(80);
    // The thumb moved on the screen: black at 156..172, the track where it was.
    expectGrey(screenPixel(host, kBarAt + wxPoint(164, 4)), 0, 8, "thumb at 9");
    expectGrey(screenPixel(host, kBarAt + wxPoint(24, 4)), 148, 8, "track at 0");
}

// Both zeros are special for the thumb length, track * page / range: a range of 0 would be a
// division by zero, and a page of 0 must give no thumb rather than the 6 pixel minimum.
TEST_F(ScrollBarTest, EmptyRangeOrPageDrawsAnEmptyTrackAndReportsZero)
{
    for (const auto& [range, page] : {std::pair<int, int>{0, 1}, {10, 0}, {0, 0}})
    {
        std::unique_ptr<DrivenScrollBar> bar(makeBar());
        bar->SetScrollbar(0, 0, range, page);
        EXPECT_EQ(bar->GetThumbSize(), 0);
        ASSERT_NE(bar->getImage(), nullptr);
        // Only track colour between the buttons.
        for (int x : {24, 60, 100, 170})
            expectGrey(pixel(bar.get(), x, 10), 148, 2, "track x " + std::to_string(x));

        // Paging by an empty page stays put; an empty range has only position 0.
        bar->press(wxEVT_LEFT_DOWN, wxPoint(100, 10), true);  // track
        bar->press(wxEVT_LEFT_UP, wxPoint(100, 10), false);
        EXPECT_EQ(bar->GetThumbPosition(), 0);
        // The arrow is tried with an empty range only; with range 10 it would step to 1 even
        // though the page is empty.
        if (range == 0)
        {
            bar->press(wxEVT_LEFT_DOWN, wxPoint(190, 10), true);  // second arrow
            bar->press(wxEVT_LEFT_UP, wxPoint(190, 10), false);
            EXPECT_EQ(bar->GetThumbPosition(), 0);
        }
        // Drained inside the loop, so the events of one pair are not held against the next.
        for (const Posted& p : drain())
            EXPECT_EQ(p.position, 0) << range << "/" << page;
    }
}

TEST_F(ScrollBarTest, ColoursEnabledDisabledAndTheArrowGradients)
{
    DrivenScrollBar* bar = makeBar();
    struct Probe
    {
        wxPoint at;
        int enabled;
        int disabled;
        const char* what;
    };
    // Thumb at 20..36 with grip lines near 27 and 29; the first arrow's triangle round (11, 10).
    const Probe probes[] = {
        {{100, 10}, 148, 190, "track"},
        {{23, 10}, 0, 210, "thumb"},
        {{11, 10}, 224, 190, "arrow"},
    };
    for (const Probe& p : probes)
        expectGrey(pixel(bar, p.at.x, p.at.y), p.enabled, 3, p.what);

    // Not pressed: black at the top to 102 at the bottom, along column 10 above and below
    // the triangle; pressed: 154 at the top to black.
    for (int y : {2, 3, 4, 15, 16, 17})
    {
        // Samples the centre of the pixel row. Row 2 gives k = 2.5 / 20 = 0.125, so 12 when idle
        // and, further down, 154 * 0.875 = 134 when pressed, far apart beside a tolerance of 12.
        const double k = (y + 0.5) / 20.0;
        expectGrey(pixel(bar, 10, y), static_cast<int>(102 * k), 12, "idle y " + std::to_string(y));
        expectGrey(pixel(bar, 190, y), static_cast<int>(102 * k), 12, "idle second y " + std::to_string(y));
    }
    bar->SetScrollbar(5, 0, 10, 1);
    bar->press(wxEVT_LEFT_DOWN, wxPoint(5, 5), true);
    ASSERT_TRUE(bar->isFirstArrowPressed());
    for (int y : {2, 3, 4, 15, 16, 17})
    {
        const double k = (y + 0.5) / 20.0;
        expectGrey(pixel(bar, 10, y), static_cast<int>(154 * (1.0 - k)), 12, "pressed y " + std::to_string(y));
    }
    bar->press(wxEVT_LEFT_UP, wxPoint(5, 5), false);
    EXPECT_FALSE(bar->isFirstArrowPressed());
    expectGrey(pixel(bar, 10, 2), static_cast<int>(102 * 2.5 / 20), 12, "released");

    // Puts the thumb back at 20..36, where the probe at x 23 looks for it.
    bar->SetScrollbar(0, 0, 10, 1);
    bar->Disable();
    for (const Probe& p : probes)
        expectGrey(pixel(bar, p.at.x, p.at.y), p.disabled, 3, std::string("disabled ") + p.what);

    // Disabled: every mouse event passes by.
    drain();
    // The arrow press further up posted an event, which is why the queue was emptied first:
    // whatever is drained after this comes from the disabled bar.
    bar->press(wxEVT_LEFT_DOWN, wxPoint(190, 10), true);
    bar->press(wxEVT_LEFT_DOWN, wxPoint(100, 10), true);
    EXPECT_FALSE(bar->isSecondArrowPressed());
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    EXPECT_TRUE(drain().empty());
}

TEST_F(ScrollBarTest, VerticalBarStepsAlongItsHeight)
{
    // The same layout along y: the bottom arrow covers 180..200 and steps to 1, which puts the
    // thumb at 28..44. A press at y 150 is past it and pages by one, to 2.
    DrivenScrollBar* bar = makeBar(wxSize(20, 200), wxSB_VERTICAL);
    bar->press(wxEVT_LEFT_DOWN, wxPoint(10, 190), true);  // bottom arrow
    bar->press(wxEVT_LEFT_UP, wxPoint(10, 190), false);
    bar->press(wxEVT_LEFT_DOWN, wxPoint(10, 150), true);  // track below the thumb
    bar->press(wxEVT_LEFT_UP, wxPoint(10, 150), false);
    // With the axes mixed up, x 190 would hit the second arrow and add a third event.
    bar->press(wxEVT_LEFT_DOWN, wxPoint(190, 10), true);  // right of a vertical bar's top arrow: nothing
    const std::vector<Posted> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(got[0].position, 1);
    EXPECT_EQ(got[0].orientation, wxVERTICAL);
    EXPECT_EQ(got[1].type, wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(got[1].position, 2);
    // Centre 20 + 2 * 16 = 52, less half of the 16 pixel thumb, gives 44.
    EXPECT_DOUBLE_EQ(bar->getThumbRect().y, 20 + 2 * 16 - 8);
}

// A step that lands on an end is reported as TOP or BOTTOM in place of LINEUP or LINEDOWN, and a
// step that cannot move posts nothing. With range 10 the last position is 9.
TEST_F(ScrollBarTest, ArrowsStepAndStopAtTheEnds)
{
    DrivenScrollBar* bar = makeBar();
    show();

    clickAt(host, kBarAt + wxPoint(10, 10));
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(bar->starts, std::vector<int>({300}));  // the repeat starts all the same

    // SetScrollbar() posts nothing itself, so the single event found below belongs to the click.
    bar->SetScrollbar(8, 0, 10, 1);
    clickAt(host, kBarAt + wxPoint(190, 10));
    std::vector<Posted> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, wxEVT_SCROLL_BOTTOM);
    EXPECT_EQ(got[0].position, 9);
    EXPECT_EQ(got[0].orientation, wxHORIZONTAL);
    EXPECT_EQ(got[0].id, 7);

    clickAt(host, kBarAt + wxPoint(190, 10));
    EXPECT_EQ(bar->GetThumbPosition(), 9);
    EXPECT_TRUE(drain().empty());

    clickAt(host, kBarAt + wxPoint(10, 10));
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(got[0].position, 8);
    bar->SetScrollbar(1, 0, 10, 1);
    clickAt(host, kBarAt + wxPoint(10, 10));
    got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, wxEVT_SCROLL_TOP);
    EXPECT_EQ(got[0].position, 0);
}

// The ticks read the real pointer here, so it has to rest on the arrow while they fire. The six
// steps are 1 on the press, 2 to 4 by ticks, 5 on the pointer's return and 6 by the last tick.
TEST_F(ScrollBarTest, HeldArrowRepeatsStopsWhenLeftAndRestartsOnReturn)
{
    DrivenScrollBar* bar = makeBar();
    bar->SetScrollbar(0, 0, 100, 10);
    show();

    pointAt(wxPoint(190, 10));
    button("mousedown");
    EXPECT_EQ(bar->GetThumbPosition(), 1);  // at once
    EXPECT_EQ(bar->starts, std::vector<int>({300}));
    EXPECT_TRUE(bar->tick());
    EXPECT_TRUE(bar->tick());
    EXPECT_TRUE(bar->tick());
    EXPECT_EQ(bar->GetThumbPosition(), 4);
    EXPECT_EQ(bar->starts, std::vector<int>({300, 40, 40, 40}));

    pointAt(wxPoint(120, 10));  // over the track, button still held
    EXPECT_FALSE(bar->running);
    EXPECT_FALSE(bar->tick());
    EXPECT_EQ(bar->GetThumbPosition(), 4);

    pointAt(wxPoint(191, 11));  // back: a step at once and a fresh first delay
    EXPECT_EQ(bar->GetThumbPosition(), 5);
    EXPECT_EQ(bar->starts.back(), 300);
    EXPECT_TRUE(bar->tick());
    EXPECT_EQ(bar->starts.back(), 40);
    button("mouseup");
    EXPECT_FALSE(bar->running);
    EXPECT_FALSE(bar->isSecondArrowPressed());

    std::vector<Posted> got = drain();
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].type, wxEVT_SCROLL_LINEDOWN);
        EXPECT_EQ(got[i].position, static_cast<int>(i) + 1);
    }
}

// With range 100 a page of 10 moves the thumb by 16 pixels. At 40 it spans 76..92 and misses x
// 100; at 50 it covers it. So the press and four ticks move the thumb, and the remaining ticks
// change nothing.
TEST_F(ScrollBarTest, PagingRepeatsUntilTheThumbCoversThePointer)
{
    DrivenScrollBar* bar = makeBar();
    bar->SetScrollbar(0, 0, 100, 10);
    show();

    pointAt(wxPoint(100, 10));
    button("mousedown");
    // More ticks than needed. Their results are not checked, because the repeat may stop on the
    // way.
    for (int i = 0; i < 8; ++i)
        bar->tick();
    button("mouseup");

    // 10 .. 50; at 50 the thumb (92..108) covers x 100, and the release lands on it.
    const std::vector<Posted> got = drain();
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(got[i].type, wxEVT_SCROLL_PAGEDOWN);
        EXPECT_EQ(got[i].position, 10 * (static_cast<int>(i) + 1));
    }
    EXPECT_EQ(got[5].type, wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_EQ(got[5].position, 50);
    ASSERT_GE(bar->starts.size(), 2u);
    EXPECT_EQ(bar->starts[0], 300);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(bar->starts[i], 50);

    // Toward the start: from 50 a press at x 22 pages up to the top, where the thumb
    // (20..36) covers it.
    pointAt(wxPoint(22, 10));
    button("mousedown");
    for (int i = 0; i < 8; ++i)
        bar->tick();
    button("mouseup");
    // At 10 the thumb spans 28..44 and still misses x 22, so a fifth step follows. It lands on 0
    // and is therefore reported as TOP, not PAGEUP.
    const std::vector<Posted> up = drain();
    ASSERT_EQ(up.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(up[i].type, wxEVT_SCROLL_PAGEUP);
        EXPECT_EQ(up[i].position, 40 - 10 * static_cast<int>(i));
    }
    EXPECT_EQ(up[4].type, wxEVT_SCROLL_TOP);
    EXPECT_EQ(up[4].position, 0);
    EXPECT_EQ(up[5].type, wxEVT_SCROLL_THUMBRELEASE);
}

TEST_F(ScrollBarTest, DraggedThumbStaysInRangeAndReportsItsRelease)
{
    DrivenScrollBar* bar = makeBar();
    show();

    // x 28 is inside the thumb at 20..36, so the press starts a drag and not a page step.
    pointAt(wxPoint(28, 10));
    button("mousedown");
    EXPECT_TRUE(bar->isDragging());
    for (int x : {60, 120, 178, 179})
        pointAt(wxPoint(x, 10));
    EXPECT_EQ(bar->GetThumbPosition(), 9);
    for (int x : {100, 40, 21})
        pointAt(wxPoint(x, 10));
    EXPECT_EQ(bar->GetThumbPosition(), 0);
    button("mouseup");
    EXPECT_FALSE(bar->isDragging());

    const std::vector<Posted> got = drain();
    ASSERT_FALSE(got.empty());
    // The number of motions a real pointer yields is not fixed, so the loop checks the type and
    // range of the track events, not their count.
    for (size_t i = 0; i + 1 < got.size(); ++i)
    {
        EXPECT_EQ(got[i].type, wxEVT_SCROLL_THUMBTRACK);
        EXPECT_GE(got[i].position, 0);
        EXPECT_LE(got[i].position, 9);
    }
    EXPECT_EQ(got.back().type, wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_EQ(got.back().position, 0);

    // A plain click on the thumb reports a release too.
    bar->SetScrollbar(5, 0, 10, 1);
    // At position 5 the thumb covers 92..108. The pointer does not move between press and release,
    // so no THUMBTRACK comes first.
    clickAt(host, kBarAt + wxPoint(100, 10));
    const std::vector<Posted> click = drain();
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].type, wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_EQ(click[0].position, 5);
}

TEST_F(ScrollBarTest, ReleaseElsewhereUnpressesTheArrow)
{
    DrivenScrollBar* bar = makeBar();
    bar->SetScrollbar(5, 0, 10, 1);
    show();

    pointAt(wxPoint(10, 10));
    button("mousedown");
    EXPECT_TRUE(bar->isFirstArrowPressed());
    pointAt(wxPoint(120, 10));
    button("mouseup");
    EXPECT_FALSE(bar->isFirstArrowPressed());
    // Row 2 is about 12 when idle and about 134 when pressed, so this proves a redraw and not just
    // a cleared flag.
    expectGrey(pixel(bar, 10, 2), static_cast<int>(102 * 2.5 / 20), 12, "drawn released");

    // Released outside the bar: the next motion over it without the button clears it.
    pointAt(wxPoint(190, 10));
    button("mousedown");
    EXPECT_TRUE(bar->isSecondArrowPressed());
    // x 230 is past the 200 pixel bar but still in the host, at x 250 of 260.
    pointAt(wxPoint(230, 10));
    button("mouseup");
    pointAt(wxPoint(100, 10));
    EXPECT_FALSE(bar->isSecondArrowPressed());
    EXPECT_FALSE(bar->running);
}

TEST_F(ScrollBarTest, RepeatStopsWhenTheButtonIsUp)
{
    DrivenScrollBar* bar = makeBar();
    show();
    // The press is synthetic and the tick below reads fakePointer, so the real button state has no
    // say in the repeat step.
    bar->press(wxEVT_LEFT_DOWN, wxPoint(190, 10), true);
    ASSERT_TRUE(bar->running);
    ASSERT_TRUE(bar->isSecondArrowPressed());
    const int position = bar->GetThumbPosition();

    bar->fakePointer = wxMouseState();  // no button down, wherever the pointer is
    // True because the timer was running when it fired. The step then finds the button up, stops
    // the repeat and unpresses the arrow without moving the thumb.
    EXPECT_TRUE(bar->tick());
    EXPECT_FALSE(bar->running);
    EXPECT_FALSE(bar->isSecondArrowPressed());
    EXPECT_EQ(bar->GetThumbPosition(), position);
}

// The pointer state is in screen coordinates, so a repeat step has to convert to the host and then
// to the bar. The arrow point is (210, 40) in the host; mistaken for a bar point it would be
// outside the 200 by 20 bar, and the position would not reach 2.
TEST_F(ScrollBarTest, TimerHitTestUsesTheHostsClientCoordinates)
{
    DrivenScrollBar* bar = makeBar();
    bar->SetScrollbar(0, 0, 100, 10);
    show();
    bar->press(wxEVT_LEFT_DOWN, wxPoint(190, 10), true);
    ASSERT_EQ(bar->GetThumbPosition(), 1);

    wxMouseState state;
    state.SetLeftDown(true);
    state.SetPosition(host->ClientToScreen(kBarAt + wxPoint(190, 10)));
    bar->fakePointer = state;
    EXPECT_TRUE(bar->tick());
    EXPECT_EQ(bar->GetThumbPosition(), 2);
    // A pointer one pixel past the bar's end is outside every zone: the repeat stops.
    state.SetPosition(host->ClientToScreen(kBarAt + wxPoint(201, 10)));
    // fakePointer holds a copy, so the changed state has to be assigned again.
    bar->fakePointer = state;
    EXPECT_TRUE(bar->tick());
    EXPECT_EQ(bar->GetThumbPosition(), 2);
    EXPECT_FALSE(bar->running);
}

TEST_F(ScrollBarTest, RealTimerRepeatsAfterTheFirstDelay)
{
    // The plain class, with its own timer. A range of 1000 keeps the end out of reach, so the end
    // of the range cannot be what halts the steps.
    auto* bar = new bcScrollBar(host, 8, kBarAt, wxSize(200, 20), 0);
    bar->SetScrollbar(0, 0, 1000, 1);
    show();
    pointAt(wxPoint(190, 10));
    // The most steps a press can have given so many milliseconds after it: its own until the
    // first delay, then the first repeat and one every 40 ms, and one more once it repeats, for
    // the timer's rounding. The time runs from before the press, so a loaded machine that runs
    // the pumps late gets a looser bound, never a false failure; the delays themselves are
    // pinned by the stepped cases above.
    const auto mostSteps = [](long long ms) -> long long {
        if (ms < bcScrollBar::FIRST_REPEAT_MS)
            return 1;
        // The 3 is the press, the first repeat and the spare one. With delays of 300 and 40 ms,
        // 620 ms allows 3 + 320 / 40 = 11 steps.
        return 3 + (ms - bcScrollBar::FIRST_REPEAT_MS) / bcScrollBar::ARROW_REPEAT_MS;
    };
    const auto down = std::chrono::steady_clock::now();
    button("mousedown");
    EXPECT_GE(bar->GetThumbPosition(), 1) << "the press steps at once";
    EXPECT_LE(bar->GetThumbPosition(), mostSteps(msSince(down)));
    EventPump::forMs(150);
    EXPECT_LE(bar->GetThumbPosition(), mostSteps(msSince(down)));
    EventPump::forMs(470);
    // Held for at least 620 ms of pumping, twice the first delay: the timer has repeated.
    EXPECT_GE(bar->GetThumbPosition(), 2) << "no repeat while the arrow was held";
    button("mouseup");
    const int released = bar->GetThumbPosition();
    EXPECT_LE(released, mostSteps(msSince(down)));
    // Long enough for five repeats at 40 ms, so a timer left running would show.
    EventPump::forMs(200);
    EXPECT_EQ(bar->GetThumbPosition(), released) << "the repeat goes on with the button up";
}
