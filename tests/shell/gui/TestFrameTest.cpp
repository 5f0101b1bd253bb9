/*
 * Drives two windows with synthetic wx events and checks the outcome through their state, the
 * captured log and drawn pixels. The fixture counts the frame's paint events; type() sends one
 * character and turns that count into a yes or no, while redPixels() has the frame draw into a
 * bitmap instead of reading the screen. The scroll bar test builds its own window and hands it
 * events directly.
 */
#include "toolkit/bitmapcanvas/bcScrollBar.h"
#include "shell/gui/TF.h"
#include "shell/gui/TestFrame.h"

#include "foundation/common/DirHelper.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/weakref.h>

#include <cstdlib>

namespace
{
class TestFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new TestFrame(nullptr);
        frame->Show();
        // A window not yet on screen gets no paint events, and type() would then report false for
        // a frame that works.
        EventPump::until([this] { return frame->IsShownOnScreen(); }, 5000);
        // Skip() passes the event on, so the frame still paints itself after being counted.
        frame->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // Destroy() on a top-level window only queues the deletion; pumping lets it happen before
        // the next test.
        EventPump::forMs(20);
    }

    // Sends a typed character; whether the frame repainted afterwards.
    bool type(int code, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = code;
        key.m_uniChar = wxChar(code);
        key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        key.SetEventObject(frame);
        // Reset just before sending, so paints left from showing or from an earlier key do not
        // count.
        paints = 0;
        frame->ProcessWindowEvent(key);
        frame->Update();
        return EventPump::until([this] { return paints > 0; }, 500);
    }

    // Pixels of strong red where the frame draws its text.
    int redPixels() const
    {
        wxBitmap bitmap(200, 200, 24);
        {
            // The DC has to let go of the bitmap before its pixels are read, hence the inner
            // scope.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            frame->drawOn(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        // Each comparison adds 0 or 1: (200, 20, 20) counts, while white (255, 255, 255) fails on
        // green.
        int red = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                red += image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
        return red;
    }

    wxWeakRef<TestFrame> frame;
    int paints = 0;

private:
    ShippedProgramTree m_tree;
};
}

TEST_F(TestFrameTest, TypedCharactersAreKeptLoggedAndDrawn)
{
    LogCapture log;
    EXPECT_TRUE(type(WXK_BACK));
    EXPECT_EQ(frame->getText(), "") << "an empty text stays empty";
    EXPECT_TRUE(log.contains("c=8"));
    EXPECT_EQ(redPixels(), 0);

    // 0xe9 is é: 233 in the log, but the two bytes c3 a9 in UTF-8.
    for (int c : {int('W'), int('M'), 0xe9})
        EXPECT_TRUE(type(c, c == 'W' || c == 'M' ? wxMOD_SHIFT : wxMOD_NONE));
    EXPECT_EQ(frame->getText(), wxString::FromUTF8("WM\xc3\xa9"));
    EXPECT_TRUE(log.contains("c=87"));
    EXPECT_TRUE(log.contains("c=233"));
    // The shipped face draws them, in red.
    EXPECT_GT(redPixels(), 40);

    EXPECT_TRUE(type(WXK_BACK));
    EXPECT_EQ(frame->getText(), "WM");
    EXPECT_EQ(log.count("c=8"), 2u);
}

TEST_F(TestFrameTest, KeysWithCtrlChangeAndLogNothing)
{
    // Typed before the capture starts, so its own log line cannot spoil the check for an empty
    // log.
    ASSERT_TRUE(type('a'));
    LogCapture log;
    type('b', wxMOD_CONTROL);
    type(WXK_BACK, wxMOD_CONTROL);
    EXPECT_EQ(frame->getText(), "a");
    EXPECT_TRUE(log.lines().empty());
}

TEST(TFTest, TheScrollBarPositionIsLoggedWhileItsThumbIsDragged)
{
    auto* tf = new TF(nullptr);
    tf->Show();
    ASSERT_NE(tf->getScrollBar(), nullptr);
    EXPECT_EQ(tf->getScrollBar()->getId(), TF::ID_SCROLL_BAR);
    LogCapture log;
    // As the drawn bar sends them: from its host window, with its own id.
    for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_THUMBRELEASE})
    {
        wxScrollEvent event(type, TF::ID_SCROLL_BAR, 42, wxHORIZONTAL);
        event.SetEventObject(tf);
        tf->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(log.count("Spin val = 42"), 1u) << "only the thumb track is logged";
    tf->Destroy();
    EventPump::forMs(20);
}
