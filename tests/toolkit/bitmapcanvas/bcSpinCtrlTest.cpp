/*
 * Drives a number field with two arrow buttons, both by handing events straight to the widgets and
 * by moving the real pointer and keyboard through xdotool. Each test builds its control on the
 * shared host, acts on it, pumps the event loop so that timers and posted events run, and then
 * compares field text, control value and arrow value, which have to agree. Posted events gather in
 * the fixture's list, so a test that counts them per row has to clear it first. The last test
 * leaves the spin control and checks creation of several widget classes by name.
 */
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcSpinButton.h"
#include "toolkit/bitmapcanvas/bcSpinCtrl.h"
#include "toolkit/bitmapcanvas/bcTextCtrl.h"

#include "ControlsTestSupport.h"
#include "support/MsSince.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <chrono>

using namespace ControlsTestSupport;

namespace
{
class SpinTest : public ControlsTest
{
protected:
    // Leaves the arrow held: the step comes from the press, and the repeat goes on until release()
    // is called. The 10 ms of pumping stays well under the first repeat delay, so a press followed
    // at once by a release gives a single step.
    void pressArrow(bcButton* arrow)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_leftDown = true;
        arrow->ProcessEvent(down);
        EventPump::forMs(10);
    }
    // The release goes to the pair and not to the arrow that was pressed, so the pair itself has
    // to end the hold.
    void release(bcSpinButton* spin)
    {
        wxMouseEvent up(wxEVT_LEFT_UP);
        spin->ProcessEvent(up);
        EventPump::forMs(10);
    }
    // Sends one half of a keystroke to the arrow, so a caller that sends wxEVT_KEY_DOWN also has
    // to send wxEVT_KEY_UP to end the key press.
    void key(bcButton* arrow, wxEventType type, int code)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        arrow->ProcessEvent(event);
        EventPump::forMs(10);
    }
    // Counts thumb-track events since m_posted was last cleared, whichever control posted them.
    int steps() const { return static_cast<int>(postedOf(wxEVT_SCROLL_THUMBTRACK).size()); }
};
}

TEST_F(SpinTest, TheDefaultControlLaysOutFieldAndStackedArrows)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10));
    // The width of 64 is 44 for the field, a gap of 2 and 18 for the arrows: the field ends at x
    // 54, the arrows start at 56 and end at 74, which is 10 + 64.
    EXPECT_EQ(spin->getRect(), wxRect(10, 10, 64, 18));
    EXPECT_EQ(spin->getTextCtrl()->getRect(), wxRect(10, 10, 44, 18));
    bcSpinButton* arrows = spin->getSpinButton();
    EXPECT_EQ(arrows->getRect(), wxRect(56, 10, 18, 18));
    EXPECT_TRUE(arrows->isStacked());
    EXPECT_EQ(arrows->getUpButton()->getRect(), wxRect(56, 10, 18, 9));
    EXPECT_EQ(arrows->getDownButton()->getRect(), wxRect(56, 19, 18, 9));
    for (bcButton* arrow : {arrows->getUpButton(), arrows->getDownButton()})
    {
        // The fallbacks 0 and -1 differ from the expected values, so a property that was never set
        // fails here instead of passing by chance.
        EXPECT_DOUBLE_EQ(arrow->getPropertyDoubleOr(BC_THEME_FONT_SIZE, 0), 6.3);
        EXPECT_DOUBLE_EQ(arrow->getPropertyDoubleOr(BC_THEME_MARGIN, -1), 0);
    }
    EXPECT_FALSE(spin->AcceptsFocus());
    EXPECT_FALSE(arrows->AcceptsFocus());
}

TEST_F(SpinTest, TheStartTextIsTheValueInTheRange)
{
    // Without a text the initial value counts, moved to the nearest end of the range: 50 in 0 to
    // 10 gives 10, and -9 in -5 to 5 gives -5. The row with the text "7" shows that a number given
    // as text wins over the initial 0.
    const struct
    {
        wxString text;
        int minimum, maximum, initial;
        wxString shown;
        int value;
    } rows[] = {
        {"", 5, 20, 0, "5", 5},
        {"", 0, 10, 50, "10", 10},
        {"7", 0, 10, 0, "7", 7},
        {"", -5, 5, -9, "-5", -5},
        {"", 0, 10, 3, "3", 3},
    };
    for (const auto& r : rows)
    {
        auto* spin = new bcSpinCtrl(host(), wxID_ANY, r.text, wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS,
                                    r.minimum, r.maximum, r.initial);
        EXPECT_EQ(spin->getTextCtrl()->getValue(), r.shown) << r.initial;
        EXPECT_EQ(spin->GetValue(), r.value) << r.initial;
        EXPECT_EQ(spin->getSpinButton()->GetValue(), r.value) << "the arrows step from what is shown";
        // Deleting the control does not delete its parts, so each is deleted by hand. The order
        // matters: the parts are reached through the control and the two arrows through the pair,
        // so the owner of each pointer has to go last.
        delete spin->getTextCtrl();
        delete spin->getSpinButton()->getUpButton();
        delete spin->getSpinButton()->getDownButton();
        delete spin->getSpinButton();
        delete spin;
    }
}

TEST_F(SpinTest, StepsWrapOrStopAtTheEnds)
{
    // At an end without wxSP_WRAP the value stays and nothing is posted. With it, a step up from
    // 10 lands on 0 and a step down from 0 lands on 10, each with one event like an ordinary step.
    const struct
    {
        long style;
        int start;
        bool up;
        int after;
        int events;
    } rows[] = {
        {0, 10, true, 10, 0},       {wxSP_WRAP, 10, true, 0, 1}, {0, 0, false, 0, 0},
        {wxSP_WRAP, 0, false, 10, 1}, {0, 4, true, 5, 1},        {0, 4, false, 3, 1},
    };
    for (const auto& r : rows)
    {
        // Events of the row before would otherwise be counted in steps() and in the line events
        // below.
        m_posted.clear();
        auto* arrows = new bcSpinButton(host(), 60, wxPoint(100, 100), wxDefaultSize, r.style);
        arrows->SetRange(0, 10);
        arrows->SetValue(r.start);
        pressArrow(r.up ? arrows->getUpButton() : arrows->getDownButton());
        release(arrows);
        EventPump::forMs(20);
        EXPECT_EQ(arrows->GetValue(), r.after) << r.style << " " << r.start;
        EXPECT_EQ(steps(), r.events) << r.style << " " << r.start;
        const auto lines = postedOf(r.up ? wxEVT_SCROLL_LINEUP : wxEVT_SCROLL_LINEDOWN);
        ASSERT_EQ(static_cast<int>(lines.size()), r.events);
        if (r.events)
        {
            // The event carries the value after the step, so a wrap up from 10 reports 0. Reading
            // the first element is guarded by the size check above, which also lets rows without
            // events through.
            EXPECT_EQ(lines[0].integer, r.after);
            EXPECT_EQ(lines[0].id, 60);
        }
        delete arrows->getUpButton();
        delete arrows->getDownButton();
        delete arrows;
    }
}

TEST_F(SpinTest, AHeldArrowRepeatsAfter300ThenEvery40WhileThePointerIsOnIt)
{
    auto* arrows = new bcSpinButton(host(), 60, wxPoint(100, 100), wxSize(18, 30));
    arrows->SetRange(0, 1000);
    arrows->SetValue(500);
    // The lower half (y 15 to 29) is the decreasing arrow's.
    ASSERT_TRUE(pointOn(wxPoint(105, 129)));
    ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
    EventPump::until([arrows] { return arrows->GetValue() == 499; }, 1000);
    EXPECT_EQ(arrows->GetValue(), 499);
    // The first step comes with the press itself and is followed by the long delay. Only the step
    // after it switches the timer to the short interval, which the next check sees.
    EXPECT_EQ(arrows->getRepeatInterval(), bcSpinButton::kFirstRepeat);
    EventPump::until([arrows] { return arrows->GetValue() < 499; }, 1000);
    EXPECT_EQ(arrows->getRepeatInterval(), bcSpinButton::kRepeat);
    // The repeats go on, at most one every 40 ms of the time measured and one more for the
    // timer's rounding: a loaded machine that runs the pump late gets a looser bound, never a
    // false failure.
    const int first = arrows->GetValue();
    const auto from = std::chrono::steady_clock::now();
    EventPump::forMs(400);
    const int repeats = first - arrows->GetValue();
    EXPECT_GE(repeats, 1) << "the held arrow stopped repeating";
    // With exactly 400 ms measured the bound is 400 / 40 + 1 = 11 steps. The elapsed time is read
    // after the steps were counted, so it can only loosen the bound.
    EXPECT_LE(repeats, msSince(from) / bcSpinButton::kRepeat + 1) << "more often than every 40 ms";
    // Over the other arrow the stepping pauses, and goes on back over the held one.
    CanvasProbes::xdotool("mousemove_relative --sync 0 -20");
    // A step that was already due may still land while the move is handled, so the value is read
    // only after this wait. The 200 ms that follow would hold about five steps if the pause
    // failed.
    EventPump::forMs(60);
    const int paused = arrows->GetValue();
    EventPump::forMs(200);
    EXPECT_EQ(arrows->GetValue(), paused);
    EXPECT_TRUE(arrows->isRepeating());
    // The pointer began at y 129 and went up 20 to 109, in the upper half. Going down 15 brings it
    // to 124, inside the lower half that starts at 115.
    CanvasProbes::xdotool("mousemove_relative --sync 0 15");
    EventPump::until([arrows, paused] { return arrows->GetValue() < paused; }, 1000);
    EXPECT_LT(arrows->GetValue(), paused);

    CanvasProbes::xdotool("mouseup 1");
    EventPump::until([arrows] { return !arrows->isRepeating(); }, 1000);
    EXPECT_FALSE(arrows->isRepeating());
    const int released = arrows->GetValue();
    EventPump::forMs(200);
    EXPECT_EQ(arrows->GetValue(), released) << "nothing is held any more";
}

TEST_F(SpinTest, AReleaseAwayFromTheArrowsEndsTheRepeat)
{
    auto* arrows = new bcSpinButton(host(), 60, wxPoint(100, 100), wxSize(18, 30));
    arrows->SetRange(0, 1000);
    arrows->SetValue(500);
    ASSERT_TRUE(pointOn(wxPoint(105, 105)));
    ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
    EventPump::until([arrows] { return arrows->isRepeating(); }, 1000);
    // Without this check a press that never arrived would let the rest of the test pass, as
    // nothing would be repeating anyway.
    ASSERT_TRUE(arrows->isRepeating());
    // Released far from the pair, which never gets that release.
    CanvasProbes::xdotool("mousemove --sync 250 200");
    CanvasProbes::xdotool("mouseup 1");
    // Longer than the first repeat delay of 300 ms, so the timer comes due at least once after the
    // button went up.
    EventPump::forMs(400);
    EXPECT_FALSE(arrows->isRepeating());
    const int after = arrows->GetValue();
    // Hovering back over the arrow steps nothing.
    ASSERT_TRUE(pointOn(wxPoint(105, 105)));
    // Again longer than the first delay, so a repeat that had only paused would show itself as a
    // changed value.
    EventPump::forMs(400);
    EXPECT_EQ(arrows->GetValue(), after);
}

TEST_F(SpinTest, TheArrowKeysStepByOrientation)
{
    // Stacked arrows listen to up and down, side-by-side ones to right and left, and the keys of
    // the other axis do nothing. Without wxSP_ARROW_KEYS even the matching key is ignored.
    const struct
    {
        long style;
        int code;
        int delta;
    } rows[] = {
        {wxSP_ARROW_KEYS, WXK_UP, 1},
        {wxSP_ARROW_KEYS, WXK_DOWN, -1},
        {wxSP_ARROW_KEYS, WXK_LEFT, 0},
        {wxSP_ARROW_KEYS, WXK_RIGHT, 0},
        {wxSP_ARROW_KEYS | bcSpinButton::SIDE_BY_SIDE, WXK_RIGHT, 1},
        {wxSP_ARROW_KEYS | bcSpinButton::SIDE_BY_SIDE, WXK_LEFT, -1},
        {wxSP_ARROW_KEYS | bcSpinButton::SIDE_BY_SIDE, WXK_UP, 0},
        {wxSP_ARROW_KEYS | bcSpinButton::SIDE_BY_SIDE, WXK_DOWN, 0},
        {0, WXK_UP, 0},
    };
    for (const auto& r : rows)
    {
        auto* arrows = new bcSpinButton(host(), 60, wxPoint(100, 100), wxSize(36, 18), r.style);
        arrows->SetValue(5);
        // Every key goes to the up button, even those that step down: the direction comes from the
        // key and not from the arrow that receives it.
        key(arrows->getUpButton(), wxEVT_KEY_DOWN, r.code);
        EXPECT_EQ(arrows->GetValue(), 5 + r.delta) << r.style << " key " << r.code;
        EXPECT_FALSE(arrows->isRepeating()) << "keys step without the timer";
        key(arrows->getUpButton(), wxEVT_KEY_UP, r.code);
        EXPECT_FALSE(arrows->isKeyPressed());
        delete arrows->getUpButton();
        delete arrows->getDownButton();
        delete arrows;
    }
}

TEST_F(SpinTest, ADoubleClickOnAnArrowStepsOnce)
{
    // The value starts at 4, so one step gives 5 and a second would give 6. The second press
    // arrives as wxEVT_LEFT_DCLICK, which must neither step nor start the repeat. The point (60,
    // 12) lies on the up arrow, which covers x 56 to 73 and y 10 to 18.
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 4);
    const wxPoint up(60, 12);
    sendMouse(wxEVT_MOTION, up);
    sendMouse(wxEVT_LEFT_DOWN, up, true);
    sendMouse(wxEVT_LEFT_UP, up);
    sendMouse(wxEVT_LEFT_DCLICK, up, true);
    sendMouse(wxEVT_LEFT_UP, up);
    EventPump::forMs(30);
    EXPECT_EQ(spin->GetValue(), 5);
    EXPECT_EQ(spin->getTextCtrl()->getValue(), "5");
    EXPECT_FALSE(spin->getSpinButton()->isRepeating());
}

TEST_F(SpinTest, RealClicksOnTheArrowsStepTheFieldAndADoubleClickStepsOnce)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 4);
    // Clicks at y 13 hit the upper arrow and those at y 24 the lower one, which begins at y 19.
    // The value goes from 4 to 5 and back to 4.
    ASSERT_TRUE(clickOn(wxPoint(64, 13)));
    EventPump::until([spin] { return spin->GetValue() == 5; }, 1000);
    EXPECT_EQ(spin->GetValue(), 5);
    ASSERT_TRUE(clickOn(wxPoint(64, 24)));
    EventPump::until([spin] { return spin->GetValue() == 4; }, 1000);
    EXPECT_EQ(spin->GetValue(), 4);
    EXPECT_EQ(spin->getTextCtrl()->getValue(), "4");
    // Keeps the two clicks below apart from the ones above, so that they form a double click of
    // their own.
    EventPump::forMs(500);

    ASSERT_TRUE(pointOn(wxPoint(65, 13)));
    ASSERT_TRUE(CanvasProbes::xdotool("click --repeat 2 --delay 60 1"));
    EventPump::forMs(400);
    EXPECT_EQ(spin->GetValue(), 5);
    EXPECT_FALSE(spin->getSpinButton()->isRepeating());
}

TEST_F(SpinTest, TheWheelDoesNotStep)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 4);
    // One full notch, as the rotation equals the delta, over the up arrow. It is handed to the
    // host, which is where wheel events for its widgets arrive.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition(wxPoint(60, 12));
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    host()->GetEventHandler()->ProcessEvent(wheel);
    EventPump::forMs(30);
    EXPECT_EQ(spin->GetValue(), 4);
}

TEST_F(SpinTest, SetValueAndSetRangeKeepFieldAndArrowsInStep)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 4);
    // Values outside 0 to 10 are moved to the nearer end, so 12 shows 10 and -1 shows 0, in the
    // field as well as in the arrows.
    const struct
    {
        int value;
        int shown;
    } rows[] = {{7, 7}, {12, 10}, {-1, 0}};
    for (const auto& r : rows)
    {
        spin->SetValue(r.value);
        EXPECT_EQ(spin->GetValue(), r.shown);
        EXPECT_EQ(spin->getSpinButton()->GetValue(), r.shown);
        EXPECT_EQ(spin->getTextCtrl()->getValue(), wxString::Format("%d", r.shown));
    }
    spin->SetValue(wxString("8"));
    EXPECT_EQ(spin->GetValue(), 8);
    // Text that is no number is ignored and the earlier 8 stays.
    spin->SetValue(wxString("eight"));
    EXPECT_EQ(spin->GetValue(), 8);
    // The current 8 lies below the new range, so it moves up to 20 in all three places.
    spin->SetRange(20, 30);
    EXPECT_EQ(spin->GetValue(), 20);
    EXPECT_EQ(spin->getSpinButton()->GetMin(), 20);
    EXPECT_EQ(spin->getTextCtrl()->getValue(), "20");
    EventPump::forMs(30);
    // Changes made by code stay silent; a handler that calls SetValue is not called again by its
    // own change.
    EXPECT_TRUE(postedOf(wxEVT_COMMAND_TEXT_UPDATED).empty());
}

TEST_F(SpinTest, PartsThatOutliveTheControlStillStep)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 4);
    bcSpinButton* arrows = spin->getSpinButton();
    // Only the control goes; the field and the arrows stay on the host. The arrows must no longer
    // reach for the deleted control when they step, here from 4 to 5.
    delete spin;
    pressArrow(arrows->getUpButton());
    release(arrows);
    EventPump::forMs(30);
    EXPECT_EQ(arrows->GetValue(), 5);
    EXPECT_EQ(steps(), 1) << "the host still hears the arrows";
}

TEST_F(SpinTest, DisablingReachesTheParts)
{
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10));
    spin->Enable(false);
    // Disabling is handed on to the field and both arrows while the control itself goes on
    // reporting that it is enabled, so callers have to ask the parts.
    EXPECT_TRUE(spin->IsEnabled());
    EXPECT_FALSE(spin->getTextCtrl()->IsEnabled());
    EXPECT_FALSE(spin->getSpinButton()->getUpButton()->IsEnabled());
    EXPECT_FALSE(spin->getSpinButton()->getDownButton()->IsEnabled());
    spin->Enable(true);
    EXPECT_TRUE(spin->getTextCtrl()->IsEnabled());
    EXPECT_TRUE(spin->getSpinButton()->getUpButton()->IsEnabled());
}

TEST_F(SpinTest, TypedNumbersSnapIntoTheRange)
{
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame->frame));
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 0, 10, 0);
    bcTextCtrl* field = spin->getTextCtrl();
    clickThroughRouter(wxPoint(20, 15));
    // The typed keys go to whatever native window has the keyboard focus, so typing has to wait
    // until the field's native control has it.
    EventPump::until([field] { return wxWindow::FindFocus() == field->getNativeControl(); }, 1000);
    ASSERT_TRUE(field->HasFocus());
    CanvasProbes::key("ctrl+a BackSpace");
    EventPump::forMs(50);
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 50 1"));
    EventPump::until([spin] { return spin->GetValue() == 1; }, 1000);
    EXPECT_EQ(spin->GetValue(), 1);
    EXPECT_EQ(field->getValue(), "1");
    // A 5 typed after the 1 makes 15, which is above the maximum, so field and arrows go to 10
    // while the user is still typing.
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 50 5"));
    EventPump::until([spin] { return spin->GetValue() == 10; }, 1000);
    EXPECT_EQ(field->getValue(), "10");
    EXPECT_EQ(spin->getSpinButton()->GetValue(), 10);
    // Letters never reach the field.
    ASSERT_TRUE(CanvasProbes::xdotool("type --delay 50 x"));
    EventPump::forMs(100);
    EXPECT_EQ(field->getValue(), "10");
}

TEST_F(SpinTest, AnEmptiedFieldShowsTheMinimum)
{
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame->frame));
    // The minimum is 3 and not 0, so the test can tell a field that falls back to its minimum from
    // one that falls back to zero. One BackSpace empties the single digit 7.
    auto* spin = new bcSpinCtrl(host(), 50, "", wxPoint(10, 10), wxDefaultSize, wxSP_ARROW_KEYS, 3, 10, 7);
    bcTextCtrl* field = spin->getTextCtrl();
    clickThroughRouter(wxPoint(20, 15));
    EventPump::until([field] { return wxWindow::FindFocus() == field->getNativeControl(); }, 1000);
    CanvasProbes::key("End BackSpace");
    EventPump::until([spin] { return spin->getTextCtrl()->getValue() == "3"; }, 1000);
    EXPECT_EQ(field->getValue(), "3");
    EXPECT_EQ(spin->GetValue(), 3);
}

TEST(ControlClassesTest, EachRegisteredControlIsMadeUnattachedByName)
{
    // wxCreateDynamicObject finds a class by its registered name and makes it with the default
    // constructor, so each of these has to be registered and work without a parent. An unknown
    // name gives null.
    for (const char* name : {"bcCheckBox", "bcRadioButton", "bcStaticLine", "bcSlider", "bcSpinCtrl"})
    {
        wxObject* made = wxCreateDynamicObject(name);
        ASSERT_NE(made, nullptr) << name;
        auto* widget = dynamic_cast<BitmapCanvasWidgetBase*>(made);
        EXPECT_NE(widget, nullptr) << name;
        if (widget)
        {
            EXPECT_EQ(widget->getParent(), nullptr) << name;
        }
        delete made;
    }
}
