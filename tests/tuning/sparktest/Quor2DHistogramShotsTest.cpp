/*
 * Shows a Quor2DHistogramWidget in a real window, drives it with real pointer and button events
 * and compares what it paints with stored pictures. SetUp() fills the histogram with a fixed
 * pattern, so the pictures come out alike on each run. Within a test the steps build on each
 * other, as the magnifier's state and factor and the pointer's place carry over from one press to
 * the next.
 */
#include "tuning/sparktest/Quor2DHistogramWidget.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "tuning/editors/ScreenShots.h"
#include "ecudata/realtime/Histogram.h"
#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
const std::string kShots = std::string(TestPaths::dataDir()) + "/sparktest/";

// The view in the factory's 800 by 300 frame, over a histogram of two clouds of sparks: a
// ring of every colour of the scale and a denser band along the diagonal.
class Quor2DHistogramShotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        histogram = std::make_unique<Histogram>();
        for (int step = 0; step < 720; ++step)
        {
            // The ring spans rows 28 to 228 and phases 60 to 660. Each step adds 1 to 60 sparks, a
            // ramp that repeats twelve times on the way round.
            const double angle = 2 * M_PI * step / 720;
            const int row = 128 + int(100 * std::sin(angle));
            const int phase = 360 + int(300 * std::cos(angle));
            for (int i = 0; i <= step % 60; ++i)
                histogram->add(uint16_t(row), uint16_t(phase));
        }
        for (int phase = 100; phase < 620; ++phase)
            for (int spread = -3; spread <= 3; ++spread)
                for (int i = 0; i < 60 - 15 * std::abs(spread); ++i)
                    histogram->add(uint16_t(phase * 200 / 720 + spread), uint16_t(phase));
        frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(800, 300));
        view = new Quor2DHistogramWidget(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
        view->setHistogram(histogram.get());
        frame->Show();
        EventPump::forMs(300);
    }
    void TearDown() override
    {
        // The view holds a plain pointer to the histogram, so the frame goes first and the
        // histogram is freed later with the fixture.
        frame->Destroy();
        EventPump::forMs(50);
    }

    // A synced move onto the pointer's own place would wait for a motion that never comes.
    void moveTo(const wxPoint& at)
    {
        if (at == pointer)
            return;
        ASSERT_TRUE(CanvasProbes::pointTo(view, at));
        pointer = at;
    }
    // The buttons go to xdotool under their X numbers: 2 is the middle one, 3 the right one, 4 and
    // 5 the wheel. The wait gives the view time to handle them before the caller looks.
    void press(const wxPoint& at, const std::string& buttons)
    {
        ASSERT_NO_FATAL_FAILURE(moveTo(at));
        ASSERT_TRUE(CanvasProbes::xdotool(buttons));
        EventPump::forMs(150);
    }

    TempDir tmp;
    std::unique_ptr<Histogram> histogram;
    wxFrame* frame = nullptr;
    Quor2DHistogramWidget* view = nullptr;
    // A place no test asks for, so the first move is really made.
    wxPoint pointer{-1, -1};
};

TEST_F(Quor2DHistogramShotsTest, HistogramAndMagnifierLookAsReviewed)
{
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(view, tmp.path(), "histogram"),
                                       kShots + "histogram_view.png", 300);
    // The middle button turns the magnifier on under the pointer, at factor 4.
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(400, 150), "click 2"));
    ASSERT_EQ(view->getZoomState(), 1);
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(view, tmp.path(), "magnifier4"),
                                       kShots + "histogram_magnifier4.png", 300);
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(400, 150), "click 4"));
    ASSERT_EQ(view->getZoomFactor(), 8);
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(view, tmp.path(), "magnifier8"),
                                       kShots + "histogram_magnifier8.png", 300);
}

TEST_F(Quor2DHistogramShotsTest, PointerDrivesTheMagnifier)
{
    // Neither the wheel nor motion does anything while it is off.
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(200, 100), "click 5"));
    EXPECT_EQ(view->getZoomFactor(), 4);
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(300, 120), "click 2"));
    EXPECT_EQ(view->getZoomState(), 1);
    EXPECT_EQ(view->getZoomCentre(), wxPoint(300, 120));
    ASSERT_NO_FATAL_FAILURE(moveTo(wxPoint(320, 140)));
    EXPECT_TRUE(EventPump::until([&] { return view->getZoomCentre() == wxPoint(320, 140); }, 2000))
        << "it follows the pointer";
    // Either direction of the wheel toggles the factor.
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(320, 140), "click 4"));
    EXPECT_EQ(view->getZoomFactor(), 8);
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(320, 140), "click 5"));
    EXPECT_EQ(view->getZoomFactor(), 4);
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(320, 140), "click 2"));
    EXPECT_EQ(view->getZoomState(), 0);
    ASSERT_NO_FATAL_FAILURE(moveTo(wxPoint(500, 200)));
    // Once off, it keeps the last centre it followed, although the pointer has gone to (500, 200).
    EXPECT_EQ(view->getZoomCentre(), wxPoint(320, 140));
}

TEST_F(Quor2DHistogramShotsTest, RightButtonOpensAnEmptyTestFrame)
{
    ASSERT_NO_FATAL_FAILURE(press(wxPoint(300, 120), "click 3"));
    wxFrame* opened = nullptr;
    EXPECT_TRUE(EventPump::until(
        [&] {
            // The new frame is found by its parent, since the fixture's own frame has the same
            // title. As a child of the view it is destroyed along with it.
            for (wxWindow* window : wxTopLevelWindows)
                if (window->GetParent() == view && window->IsShown())
                    opened = dynamic_cast<wxFrame*>(window);
            return opened != nullptr;
        },
        2000));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "new widget test");
    EXPECT_EQ(opened->GetPosition(), wxPoint(400, 400));
}
}
