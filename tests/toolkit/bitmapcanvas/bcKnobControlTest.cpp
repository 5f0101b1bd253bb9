/*
 * Drives a knob control with synthetic key and mouse events and checks its value, angles, ticks,
 * labels and repaints, then checks the shaded disc drawing by itself. Unless a test resizes it,
 * the dial is 200 x 200 with its centre at (100, 100), and angles run counter-clockwise in degrees
 * from the right. The value is held within the range and steps are checked against it, so the
 * range has to be set before both. Tests of painting, dragging or the cached scale call show()
 * first.
 */
#include "toolkit/bitmapcanvas/bcKnobControl.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"

#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const double kPi = 3.141592653589793;

// Counts its paints and its repaint requests, so that a test sees whether a change repainted;
// the requests are the knob's own, the paints may also come from the X server.
class CountingKnob : public bcKnobControl
{
public:
    using bcKnobControl::bcKnobControl;
    int paints = 0;
    int refreshes = 0;

    // Catches the knob's own requests because Refresh() is virtual in wx. This count rises at
    // once, whereas paints rises only when a paint event is handled.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        bcKnobControl::Refresh(eraseBackground, rect);
    }

protected:
    void OnPaint(wxPaintEvent& event) override
    {
        ++paints;
        bcKnobControl::OnPaint(event);
    }
};

class KnobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "knob", wxPoint(50, 50), wxSize(320, 240), wxBORDER_NONE);
        knob = new CountingKnob(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
        // A frame stretches an only child over its client area.
        new wxWindow(frame, wxID_ANY, wxPoint(310, 230), wxSize(4, 4));
    }
    void TearDown() override
    {
        frame->Destroy();
        EventPump::forMs(20);
    }
    void show()
    {
        frame->Show();
        EventPump::until([this] { return knob->IsShownOnScreen() && knob->paints > 0; }, 3000);
        EventPump::forMs(30);
    }
    // Sends the event straight to the knob, so the keyboard focus does not matter. Returns true if
    // the knob skipped the key, that is, left it for others to handle.
    bool key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(knob);
        knob->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }
    void mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(knob);
        knob->GetEventHandler()->ProcessEvent(event);
    }
    // The window point at the angle, 80 pixels from the centre of the 200 x 200 dial.
    static wxPoint at(double degrees)
    {
        // Window y grows downwards, so the sine is subtracted: at(90) is (100, 20) and at(0) is
        // (180, 100).
        const double a = degrees * kPi / 180.0;
        return wxPoint(static_cast<int>(std::lround(100.0 + 80.0 * std::cos(a))),
                       static_cast<int>(std::lround(100.0 - 80.0 * std::sin(a))));
    }

    ShippedProgramTree m_tree;
    wxFrame* frame = nullptr;
    CountingKnob* knob = nullptr;
};
}

TEST_F(KnobTest, StartsWithTheDefaultDial)
{
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMin(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMax(), 100.0);
    EXPECT_DOUBLE_EQ(knob->getKeyStep(), 1.0);
    EXPECT_DOUBLE_EQ(knob->getMinorStep(), 10.0);
    EXPECT_DOUBLE_EQ(knob->getMajorStep(), 20.0);
    // The counts leave out the ends: 100 / 20 gives five intervals with 4 ticks between them, and
    // 20 / 10 gives two with 1 tick between.
    EXPECT_EQ(knob->getMinorCount(), 1);
    EXPECT_EQ(knob->getMajorCount(), 4);
    EXPECT_DOUBLE_EQ(knob->getStartAngle(), 225.0);
    EXPECT_DOUBLE_EQ(knob->getEndAngle(), 315.0);
    EXPECT_EQ(knob->getKnobStyle(), 3);
    EXPECT_EQ(knob->getPointerStyle(), 2);
    EXPECT_EQ(knob->getRingStyle(), 0);
    EXPECT_TRUE(knob->isClockwise());
    EXPECT_TRUE(knob->isShowingNumbers());
    EXPECT_FALSE(knob->isSnapping());
    // Clockwise from 225 to 315 the way leads through 0, so the sweep is 225 + 45 = 270 and not
    // the 90 between the two figures.
    EXPECT_DOUBLE_EQ(knob->getSweep(), 270.0);
    EXPECT_DOUBLE_EQ(knob->getRadius(), 100.0);
    EXPECT_DOUBLE_EQ(knob->getBodyRadius(), 65.0);
    EXPECT_EQ(knob->scaleLabels(), (std::vector<wxString>{"0", "20", "40", "60", "80", "100"}));
}

TEST_F(KnobTest, PointerAngleFollowsTheValue)
{
    struct Case
    {
        bool clockwise;
        double value;
        double angle;
    };
    // Clockwise the angle is 225 - 270 * value / 100, so 100 gives -45, which is not brought back
    // to 315. Counter-clockwise it is 225 + 90 * value / 100, so 50 gives 270.
    const Case cases[] = {
        {true, 0, 225}, {true, 50, 90}, {true, 100, -45}, {false, 0, 225}, {false, 50, 270}, {false, 100, 315},
    };
    for (const Case& c : cases)
    {
        knob->setClockwise(c.clockwise);
        EXPECT_DOUBLE_EQ(knob->angleForValue(c.value), c.angle) << c.clockwise << " " << c.value;
    }
}

TEST_F(KnobTest, AngleOfAPointAboutTheCentre)
{
    struct Case
    {
        wxPoint point;
        double angle;
    };
    // A result of 0 means either no angle or a true angle of 0, as for (150, 100) inside the dial.
    // (150, 150) is 50 right of and 50 below the centre, hence 315, while (199, 199) is about 140
    // away, beyond the radius of 100.
    const Case cases[] = {
        {{100, 0}, 90},  {{0, 100}, 180}, {{100, 200}, 270}, {{150, 150}, 315}, {{50, 50}, 135},
        {{200, 100}, 0},  // on the rim straight right: no angle
        {{100, 100}, 0},  // the centre
        {{199, 199}, 0},  // outside the dial
        {{150, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(knob->angleAt(c.point.x, c.point.y), c.angle, 1e-9) << c.point.x << "," << c.point.y;
}

TEST_F(KnobTest, SetValueHoldsTheRangeAndRepaintsOnlyOnChange)
{
    show();
    knob->SetValue(250);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 100.0);
    knob->SetValue(-3);
    EXPECT_DOUBLE_EQ(knob->GetValue(), 0.0);

    knob->SetValue(40);
    // A loaded machine delivers the earlier changes' paints late: wait until none comes.
    for (int settled = -1, i = 0; i < 30 && settled != knob->paints; ++i)
    {
        // As settled starts at -1, the first round is sure to run. The loop ends once 100 ms bring
        // no new paint, or after 30 rounds.
        settled = knob->paints;
        EventPump::forMs(100);
    }
    const int paints = knob->paints;
    const int refreshes = knob->refreshes;
    knob->SetValue(40);
    EventPump::forMs(60);
    // The same value asks for no repaint; a paint seen now would be the X server's own.
    EXPECT_EQ(knob->refreshes, refreshes);
    knob->SetValue(41);
    EXPECT_GT(knob->refreshes, refreshes);
    EXPECT_TRUE(EventPump::until([&] { return knob->paints > paints; }, 2000));
}

TEST_F(KnobTest, KeysStepAndStopAtTheEnds)
{
    struct Case
    {
        bool snap;
        double min, max, from;
        int key;
        double to;
    };
    // Without snapping the arrows move by the key step of 1 and the page keys by the minor step of
    // 10, cut off at the ends: 99.5 + 1 gives 100. With snapping both land on marks 10 apart: 37
    // goes down to 30, and Page Up from 64 gives 70, not 74.
    const Case cases[] = {
        {false, 0, 100, 99.5, WXK_UP, 100},   {false, 0, 100, 100, WXK_UP, 100},
        {false, 0, 100, 5, WXK_PAGEDOWN, 0},  {false, 0, 100, 95, WXK_PAGEUP, 100},
        {false, 0, 100, 50, WXK_PAGEUP, 60},  {false, 0, 100, 0.5, WXK_LEFT, 0},
        {false, 0, 100, 3, WXK_RIGHT, 4},     {false, 0, 100, 50, WXK_DOWN, 49},
        {true, 10, 110, 10, WXK_UP, 20},      {true, 10, 110, 105, WXK_UP, 110},
        {true, 10, 110, 37, WXK_DOWN, 30},    {true, 10, 110, 15, WXK_LEFT, 10},
        {true, 10, 110, 64, WXK_PAGEUP, 70},  {true, 10, 110, 44, WXK_RIGHT, 50},
    };
    for (const Case& c : cases)
    {
        // The range comes first because SetValue() limits to it: 105 would become 100 if the range
        // were still 0 to 100.
        ASSERT_TRUE(knob->setRange(c.min, c.max));
        ASSERT_TRUE(knob->setSteps(10, 20));
        knob->setSnap(c.snap);
        knob->SetValue(c.from);
        EXPECT_FALSE(key(c.key));
        EXPECT_NEAR(knob->GetValue(), c.to, 1e-9) << "key " << c.key << " from " << c.from << " snap " << c.snap;
    }

    knob->SetValue(42);
    EXPECT_TRUE(key('A'));  // not ours: passed on, nothing changes
    EXPECT_DOUBLE_EQ(knob->GetValue(), 42.0);
}

TEST_F(KnobTest, DragTurnsTheValueByTheAngleTheShortWay)
{
    show();
    struct Case
    {
        bool clockwise;
        double from, to;
        double change;  // a turn through the whole sweep covers the whole range
    };
    // The change is the angle turned, times the range of 100, over the sweep. From 10 to 350 the
    // short way is 20 degrees clockwise, which adds about 7.4; the long way would be 340 degrees
    // in the other direction.
    const Case cases[] = {
        {true, 10, 350, 20 * 100.0 / 270},   // clockwise across 0/360
        {true, 300, 240, 60 * 100.0 / 270},  // clockwise through the gap at the bottom
        {true, 350, 10, -20 * 100.0 / 270},
        {true, 135, 45, 90 * 100.0 / 270},
        {false, 45, 60, 15 * 100.0 / 90},  // counter-clockwise the default dial spans 90 degrees
        {false, 60, 45, -15 * 100.0 / 90},
    };
    for (const Case& c : cases)
    {
        knob->setClockwise(c.clockwise);
        // Starting at 50 leaves room for the largest change in the table, 33.3, so the range
        // limits cannot hide a wrong result.
        knob->SetValue(50);
        mouse(wxEVT_LEFT_DOWN, at(c.from));
        EXPECT_TRUE(knob->isDragging());
        EXPECT_TRUE(knob->HasCapture());
        mouse(wxEVT_MOTION, at(c.to));
        mouse(wxEVT_LEFT_UP, at(c.to));
        EXPECT_FALSE(knob->isDragging());
        EXPECT_FALSE(knob->HasCapture());
        // at() rounds to whole pixels, and 80 pixels from the centre one pixel is about 0.7
        // degrees, hence the tolerance.
        EXPECT_NEAR(knob->GetValue(), 50 + c.change, 0.4) << c.from << " -> " << c.to;
    }
}

TEST_F(KnobTest, DragOutsideTheDialStartsNothingAndForgetsItsLastAngle)
{
    show();
    knob->SetValue(50);
    // The press lands outside the dial, so the motion after it must not count although the button
    // is held.
    mouse(wxEVT_LEFT_DOWN, wxPoint(199, 199));
    EXPECT_FALSE(knob->isDragging());
    mouse(wxEVT_MOTION, at(10));
    EXPECT_DOUBLE_EQ(knob->GetValue(), 50.0);
    mouse(wxEVT_LEFT_UP, at(10));

    mouse(wxEVT_LEFT_DOWN, at(10));
    mouse(wxEVT_MOTION, wxPoint(199, 199));  // leaves the dial
    // Leaving the dial drops the last angle. Measured from 10, this motion would have added about
    // 7.4. The next one is measured from 350 and adds its 20 degrees.
    mouse(wxEVT_MOTION, at(350));            // only records where it came back
    EXPECT_DOUBLE_EQ(knob->GetValue(), 50.0);
    mouse(wxEVT_MOTION, at(330));
    EXPECT_NEAR(knob->GetValue(), 50 + 20 * 100.0 / 270.0, 0.4);
    mouse(wxEVT_LEFT_UP, at(330));
}

TEST_F(KnobTest, SnapsOnReleaseAfterADrag)
{
    show();
    knob->setSnap(true);
    knob->SetValue(50);
    mouse(wxEVT_LEFT_DOWN, at(10));
    mouse(wxEVT_MOTION, at(350));
    // The 20 degrees add about 7.4, so the value stands near 57.4 during the drag. The release
    // moves it to 60, the nearest multiple of the minor step.
    EXPECT_GT(knob->GetValue(), 56.0);  // no snapping while dragging
    EXPECT_LT(knob->GetValue(), 59.0);
    mouse(wxEVT_LEFT_UP, at(350));
    EXPECT_DOUBLE_EQ(knob->GetValue(), 60.0);
}

TEST_F(KnobTest, StepsThatDoNotDivideTheRangeAreEvenedOut)
{
    // 100 / 30 is closest to 3 intervals, so the major step becomes 33.3 with 2 ticks inside the
    // range. Each interval holds 3 minor steps of 11.1, again with 2 ticks between. Labels are
    // rounded to whole numbers, so 66.7 reads 67.
    ASSERT_TRUE(knob->setSteps(10, 30));
    EXPECT_NEAR(knob->getMajorStep(), 100.0 / 3.0, 1e-9);
    EXPECT_EQ(knob->getMajorCount(), 2);
    EXPECT_EQ(knob->getMinorCount(), 2);
    EXPECT_NEAR(knob->getMinorStep(), 100.0 / 9.0, 1e-9);
    EXPECT_EQ(knob->scaleLabels(), (std::vector<wxString>{"0", "33", "67", "100"}));
    // Evening out again, as every paint does, changes nothing.
    EXPECT_EQ(knob->scaleLabels(), (std::vector<wxString>{"0", "33", "67", "100"}));
    EXPECT_NEAR(knob->getMajorStep(), 100.0 / 3.0, 1e-9);

    // Both steps end up at 100, so no minor tick fits between the major ones and only the two ends
    // get a label.
    ASSERT_TRUE(knob->setSteps(0, 0));  // 0: the whole range, and the major step
    EXPECT_EQ(knob->scaleLabels(), (std::vector<wxString>{"0", "100"}));
    EXPECT_EQ(knob->getMinorCount(), 0);
}

TEST_F(KnobTest, RefusesEmptyRangesAndStepsBeyondTheRange)
{
    // A refused call returns false and changes nothing, so the checks below still find the default
    // range and steps.
    EXPECT_FALSE(knob->setRange(5, 5));
    EXPECT_FALSE(knob->setRange(10, 0));
    EXPECT_FALSE(knob->setSteps(10, 150));
    EXPECT_FALSE(knob->setSteps(-1, 20));
    EXPECT_FALSE(knob->setKeyStep(0));
    EXPECT_DOUBLE_EQ(knob->getMin(), 0.0);
    EXPECT_DOUBLE_EQ(knob->getMax(), 100.0);
    EXPECT_DOUBLE_EQ(knob->getMajorStep(), 20.0);
    EXPECT_DOUBLE_EQ(knob->getMinorStep(), 10.0);

    knob->SetValue(80);
    ASSERT_TRUE(knob->setRange(0, 10));  // the major step shrinks to the new range
    EXPECT_DOUBLE_EQ(knob->GetValue(), 10.0);
    EXPECT_EQ(knob->scaleLabels(), (std::vector<wxString>{"0", "10"}));
}

TEST_F(KnobTest, AddValueIsLimitedAtBothEnds)
{
    struct Case
    {
        bool snap;
        double from, delta, to;
    };
    // With snapping the sum goes to the nearest minor mark: 53 falls back to 50 and 56 goes up to
    // 60.
    const Case cases[] = {
        {false, 5, -20, 0}, {false, 95, 20, 100}, {false, 50, 2.5, 52.5}, {true, 50, 3, 50}, {true, 50, 6, 60},
        {true, 5, -20, 0},
    };
    for (const Case& c : cases)
    {
        knob->setSnap(c.snap);
        knob->SetValue(c.from);
        knob->addValue(c.delta);
        EXPECT_DOUBLE_EQ(knob->GetValue(), c.to) << c.from << " + " << c.delta;
    }
}

TEST_F(KnobTest, WiderThanHighSitsLeftWithTheHeightAsDiameter)
{
    // The shorter side is the diameter, so the radius is 50 and the centre is (50, 50). The scale
    // bitmap covers the dial alone, 100 x 100, and not the whole window.
    knob->SetSize(300, 100);
    show();
    EXPECT_DOUBLE_EQ(knob->getRadius(), 50.0);
    EXPECT_NEAR(knob->angleAt(50, 0), 90.0, 1e-9);
    EXPECT_NEAR(knob->angleAt(0, 50), 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(knob->angleAt(150, 50), 0.0);  // right of the dial
    ASSERT_TRUE(knob->hasCachedScale());
    EXPECT_EQ(knob->getScaleBitmap()->GetWidth(), 100);
    EXPECT_EQ(knob->getScaleBitmap()->GetHeight(), 100);
}

TEST_F(KnobTest, SizeChangeDropsTheCachedScaleAndTheNextPaintRendersItAgain)
{
    show();
    ASSERT_TRUE(knob->hasCachedScale());
    EXPECT_EQ(knob->getScaleBitmap()->GetWidth(), 200);
    knob->SetSize(120, 160);
    // The width tells the new bitmap from the old one: 120 is the shorter side now, where the old
    // bitmap had 200.
    EXPECT_TRUE(EventPump::until([this] { return knob->hasCachedScale(); }, 2000));
    EXPECT_EQ(knob->getScaleBitmap()->GetWidth(), 120);

    // The first major tick of the clockwise scale lies at the end angle (315 degrees) between
    // 0.65 R and 0.73 R: black there, transparent at the centre.
    const wxImage scale = knob->getScaleBitmap()->ConvertToImage();
    // 0.69 is the middle of the tick's length and 60 the new radius. That gives 41.4 from the
    // centre (60, 60), which is the pixel (89, 89).
    const double r = 0.69 * 60.0;
    const int x = static_cast<int>(60 + r * std::cos(315 * kPi / 180));
    const int y = static_cast<int>(60 - r * std::sin(315 * kPi / 180));
    ASSERT_TRUE(scale.HasAlpha());
    EXPECT_GT(scale.GetAlpha(x, y), 100);
    EXPECT_LT(scale.GetRed(x, y), 60);
}

TEST_F(KnobTest, EveryLookPaints)
{
    show();
    for (int style = 0; style <= 4; ++style)
        for (int ring = 0; ring <= 1; ++ring)
            for (int pointer = 0; pointer <= 2; ++pointer)
                for (bool numbers : {true, false})
                {
                    knob->setKnobStyle(style);
                    knob->setRingStyle(ring);
                    knob->setPointerStyle(pointer);
                    knob->setShowNumbers(numbers);
                    // Read after the setters and before Update(), which carries out the pending
                    // paint at once. numbers flips from round to round, so something changes each
                    // time even where the other settings stay.
                    const int paints = knob->paints;
                    knob->Update();
                    EXPECT_GT(knob->paints, paints);
                    EXPECT_TRUE(knob->hasCachedScale()) << style << ring << pointer << numbers;
                }
}

TEST(ShadedCircle, IsLitFromTheGivenAngleAndDarkAtTheFarRim)
{
    struct Case
    {
        double angle;
        wxPoint lit;
        wxPoint dark;
    };
    // Radius 20 about (30, 30): the light spot lies halfway to the edge toward the light.
    const Case cases[] = {
        {135, {22, 22}, {43, 43}},
        {315, {37, 37}, {16, 16}},
        {0, {40, 30}, {12, 30}},
    };
    // For 135 the light spot is 10 from the centre, up and to the left, at about (23, 23), so (22,
    // 22) is bright. (43, 43) is about 18 out on the far side, just inside the rim, where the
    // shade must be close to the 160 passed in.
    for (const Case& c : cases)
    {
        wxAgg2 context(60, 60, wxColour(0, 0, 0, 0));
        context.drawShadedCircle(wxColour(255, 255, 255), wxColour(160, 160, 160), c.angle, 30, 30, 20);
        std::unique_ptr<wxImage> image(context.getImage(true));
        ASSERT_TRUE(image && image->IsOk());
        EXPECT_GT(image->GetRed(c.lit.x, c.lit.y), 240) << c.angle;
        EXPECT_LT(image->GetRed(c.dark.x, c.dark.y), 185) << c.angle;
        EXPECT_GE(image->GetRed(c.dark.x, c.dark.y), 155) << c.angle;
        EXPECT_EQ(image->GetAlpha(2, 2), 0) << c.angle;  // outside the disc
        EXPECT_EQ(image->GetAlpha(30, 30), 255) << c.angle;
    }

    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    // With a radius of 0 not even the centre pixel may be drawn, so its alpha stays 0.
    context.drawShadedCircle(*wxWHITE, *wxBLACK, 90, 10, 10, 0);
    std::unique_ptr<wxImage> empty(context.getImage(true));
    EXPECT_EQ(empty->GetAlpha(10, 10), 0);
}
