/*
 * Tests two tip windows: one that draws its text into a bitmap and shows it after a delay, and a
 * plain one that shows at once. The timing rules are checked with a tipper whose timer is fired by
 * hand, so they do not depend on the machine's speed. A few tests use the real timer, pointer and
 * focus, and wait for a state with a generous limit instead of a fixed time. The fixture supplies
 * a frame with a text control as anchor, and the tips are children of one of these.
 */
#include "toolkit/bitmapcanvas/WindowTipper.h"
#include "toolkit/bitmapcanvas/WindowTipperAgg.h"
#include "foundation/common/DirHelper.h"
#include "foundation/geometry/wxRealRect.h"

#include "CanvasProbes.h"
#include "SteppedTipper.h"
#include "support/EventPump.h"
#include "support/MsSince.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>

using namespace CanvasProbes;

namespace
{
using Clock = std::chrono::steady_clock;

// The tips load the program's fonts/arial.ttf.
class TipWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "tip anchor", wxPoint(60, 760), wxSize(200, 100), wxBORDER_NONE);
        m_anchor = new wxTextCtrl(m_frame, wxID_ANY, "anchor");
    }
    void TearDown() override
    {
        // The tips go with the frame, so no test deletes one. Destroying a top-level window is put
        // off until the event loop runs, hence the pumping afterwards.
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    void showFrame()
    {
        m_frame->Show();
        EventPump::until([this] { return m_anchor->IsShownOnScreen(); }, 2000);
        EventPump::forMs(50);
    }

    // Members are destroyed in reverse order, so this lock is taken before the program tree is set
    // up and released after it is gone.
    PointerLock m_lock;
    ShippedProgramTree m_tree;
    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_anchor = nullptr;
};
}

TEST(WindowTipperAggSizeTest, TheTipCoversTheMeasuredTextWithThreePixelsOfRoom)
{
    const struct
    {
        wxRealRect extent;
        wxSize size;
    } rows[] = {
        {wxRealRect(0, -9.5, 50.4, 12.2), wxSize(57, 19)},
        {wxRealRect(0, -9, 10, 11), wxSize(16, 17)},
        {wxRealRect(0.5, 0.5, 0, 0), wxSize(7, 7)},
    };
    // The rows fit an extent widened outwards to whole pixels with three more on each side. The
    // first spans 0 to 50.4 across, so 51 + 6 = 57, and -9.5 to 2.7 down, so -10 to 3 and 13 + 6 =
    // 19. The empty extent at 0.5 still touches one pixel: 1 + 6 = 7.
    for (const auto& r : rows)
        EXPECT_EQ(WindowTipperAgg::sizeForTextExtent(r.extent), r.size) << r.extent.width;
}

TEST_F(TipWindowTest, EachTextIsDrawnOnceAndSizesTheTip)
{
    auto* tip = new WindowTipperAgg(m_frame, -1, wxDefaultPosition);
    EXPECT_FALSE(tip->IsShown());
    const wxSize before = tip->GetSize();
    // An empty text on a fresh tip draws nothing and keeps the size.
    tip->setText("");
    EXPECT_EQ(tip->getRenderCount(), 0);
    EXPECT_EQ(tip->GetSize(), before);

    tip->setText("RPM 6500");
    ASSERT_EQ(tip->getRenderCount(), 1);
    ASSERT_NE(tip->getBitmap(), nullptr);
    const wxSize size = tip->getBitmap()->GetSize();
    EXPECT_GT(size.x, 40);
    EXPECT_GT(size.y, 14);
    EXPECT_EQ(tip->GetSize(), size);
    EXPECT_EQ(tip->getText(), "RPM 6500");
    tip->setText("RPM 6500");
    // The same text again must not be drawn anew; the count rises only with a different text.
    EXPECT_EQ(tip->getRenderCount(), 1);
    EXPECT_EQ(tip->GetSize(), size);
    tip->setText("RPM 6500 and more");
    EXPECT_EQ(tip->getRenderCount(), 2);
    EXPECT_GT(tip->GetSize().x, size.x);

    // Black outline, the tooltip colour (read from the system) inside at the top.
    const wxImage image = tip->getBitmap()->ConvertToImage();
    EXPECT_EQ(image.GetRed(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
    const wxColour info = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    EXPECT_NEAR(image.GetRed(1, 1), info.Red(), 8);
    EXPECT_NEAR(image.GetGreen(1, 1), info.Green(), 8);
    EXPECT_NEAR(image.GetBlue(1, 1), info.Blue(), 8);
}

TEST_F(TipWindowTest, ADelayedTipShowsAfterTheDelayForTheShowTimeAndHideTipCancelsIt)
{
    auto* tip = new SteppedTipper(m_frame);
    tip->setText("tip");
    // The show time comes before the delay: wait 500 ms, then stay for 1000 ms. One timer serves
    // both, so the first firing shows the tip and starts the timer again, and the second hides it.
    tip->showAt(wxPoint(300, 800), 1000, 500);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_TRUE(tip->isShowPending());
    EXPECT_EQ(tip->started, std::vector<int>{500});
    ASSERT_TRUE(tip->fire());
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetScreenPosition(), wxPoint(300, 800));
    EXPECT_EQ(tip->started, (std::vector<int>{500, 1000}));
    ASSERT_TRUE(tip->fire());
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->running);

    // Without a delay it shows at once, for its show time.
    tip->showAt(wxPoint(300, 800), 300, 0);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->started.back(), 300);
    ASSERT_TRUE(tip->fire());
    EXPECT_FALSE(tip->IsShown());

    // Hidden during the delay, it stops the timer, and a firing already on its way shows nothing.
    tip->showAt(wxPoint(300, 800), 1000, 300);
    tip->hideTip();
    EXPECT_FALSE(tip->running);
    EXPECT_FALSE(tip->isShowPending());
    // The fake refuses to fire a stopped timer, so it is marked as running to imitate an event
    // that was already queued when the tip was hidden.
    tip->running = true;
    tip->fire();
    EXPECT_FALSE(tip->IsShown());
}

// The real timer: a tip shown for a moment hides by itself.
TEST_F(TipWindowTest, TheTipsOwnTimerHidesItAfterItsShowTime)
{
    auto* tip = new WindowTipperAgg(m_frame, -1, wxDefaultPosition);
    tip->setText("tip");
    tip->showAt(wxPoint(300, 800), 200, 0);
    EXPECT_TRUE(tip->IsShown());
    // The long limit only bounds a slow machine; the wait ends as soon as the tip is hidden.
    EXPECT_TRUE(EventPump::until([&] { return !tip->IsShown(); }, 10000));
}

TEST_F(TipWindowTest, ThePointerEnteringTheTipHidesIt)
{
    auto* tip = new WindowTipperAgg(m_frame, -1, wxDefaultPosition);
    tip->setText("move in to hide");
    showFrame();
    // Parks the pointer away from the tip first, so that the later move really enters the window.
    ASSERT_TRUE(xdotool("mousemove --sync 1250 1000"));
    // The show time is well above the waits below, so a tip that vanishes there was hidden by the
    // pointer and not by its timer.
    tip->showAt(wxPoint(300, 900), 5000, 0);
    EventPump::until([&] { return tip->IsShownOnScreen(); }, 1000);
    EventPump::forMs(100);
    ASSERT_TRUE(tip->IsShown());
    ASSERT_TRUE(xdotool("mousemove --sync 310 905"));
    EXPECT_TRUE(EventPump::until([&] { return !tip->IsShown(); }, 2000));
}

TEST_F(TipWindowTest, APlainTipRestartsItsTimerAndLeavesTheFocusWithTheAnchor)
{
    showFrame();
    auto* tip = new WindowTipper(m_anchor, wxID_ANY, m_anchor->GetScreenPosition());
    ASSERT_TRUE(focusFrame(m_frame));
    m_anchor->SetFocus();
    EventPump::forMs(50);
    const wxSize empty = tip->GetSize();

    const auto start = Clock::now();
    tip->showTip(wxString::Format("xpos=%i\nypos=%i", 12, 34), 1000, true);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->getText(), "xpos=12\nypos=34");
    EXPECT_EQ(tip->GetScreenPosition(), m_anchor->GetScreenPosition());
    // Two lines and the border.
    EXPECT_GT(tip->GetSize().y, empty.y);
    EventPump::forMs(100);
    // Showing the tip must not take the focus from the control the user is typing in.
    EXPECT_EQ(wxWindow::FindFocus(), m_anchor);

    // With the 100 ms above, the second tip starts about 600 ms after the first. 700 ms later the
    // first tip's 1000 ms have passed, but not the second's, so only a restarted timer leaves the
    // tip up.
    EventPump::forMs(500);
    tip->showTip("width=10\nheight=20", 1000, false);
    const auto second = Clock::now();
    EventPump::forMs(700);
    // Past the first tip's second, the restarted timer keeps the tip up. Judged only while the
    // second tip's own second has not run out: a loaded machine may run the pump late.
    const long long sinceSecond = msSince(second);
    if (sinceSecond < 1000)
    {
        EXPECT_TRUE(tip->IsShown()) << msSince(start) << " ms after the first tip";
    }
    EXPECT_TRUE(EventPump::until([&] { return !tip->IsShown(); }, 2000));
    // Accepts 100 ms less than the show time, as timers and clock readings do not agree exactly.
    EXPECT_GE(msSince(second), 900);
    tip->showTip("again", 1000, false);
    // Hides the tip at once, long before its own second is over.
    tip->hideTip();
    EXPECT_FALSE(tip->IsShown());
}
