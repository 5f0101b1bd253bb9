/*
 * Checks that real clicks on a status bar field post the events selected by the style bits, and
 * that a field's background colour reaches the screen. Each case gets its own frame and bar,
 * collects the posted events in a list, clicks the middle field and compares type, button flags
 * and text in order. The frame is destroyed before the next case, so that the pointer does not
 * meet an old window.
 */
#include "toolkit/bitmapcanvas/StatusBarEvent.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <vector>

using namespace CanvasProbes;

namespace
{
struct Posted
{
    wxEventType type;
    bool down, up;
    wxString text;
};
}

// A left click on a field, through the X server, posts what the bar's style bits ask for.
TEST(StatusBarPointerTest, ClicksOnAFieldPostDownAndUpEventsPerStyleBit)
{
    // Declared first and so released last, after the program tree is gone.
    PointerLock lock;
    ShippedProgramTree tree;
    BitmapCanvasParentBase::initDefaultTheme();

    // The first half of a style name picks the event type and the second half the button change
    // that posts it. The flags mark only the matching pairs: a down event posted on release, or an
    // up event posted on press, has both false. With both bits set the press is reported before
    // the release.
    const struct
    {
        long style;
        std::vector<Posted> expected;
    } cases[] = {
        {0, {}},
        {BCSB_DOWN_EVENT_ON_LEFT_DOWN, {{wxEVT_STATUS_BAR, true, false, "two"}}},
        {BCSB_DOWN_EVENT_ON_LEFT_UP, {{wxEVT_STATUS_BAR, false, false, "two"}}},
        {BCSB_UP_EVENT_ON_LEFT_UP, {{wxEVT_STATUS_BAR_UP, false, true, "two"}}},
        {BCSB_UP_EVENT_ON_LEFT_DOWN, {{wxEVT_STATUS_BAR_UP, false, false, "two"}}},
        {BCSB_DOWN_EVENT_ON_LEFT_DOWN | BCSB_UP_EVENT_ON_LEFT_UP,
         {{wxEVT_STATUS_BAR, true, false, "two"}, {wxEVT_STATUS_BAR_UP, false, true, "two"}}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        // Another point each time: a synchronous move to where the pointer is already waits.
        const int shift = 7 * round++;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "status clicks", wxPoint(50, 50), wxSize(500, 120),
                                  wxBORDER_NONE);
        auto* bar = new bcStatusBar(frame, wxID_ANY, c.style);
        frame->SetStatusBar(bar);
        // The width -1 takes what the two fixed fields leave, about 300 of the frame's 500 pixels,
        // which gives the shifted clicks room.
        const int widths[] = {100, -1, 100};
        bar->SetFieldsCount(3, widths);
        bar->SetStatusText("two", 1);
        // Sunken: the border drawer fills the field with its colour.
        const StatusTextDesc red(2, "", 100, wxNullColour, wxColour(255, 0, 0));
        bar->setStatusTextDesc(red, true);
        std::vector<Posted> seen;
        // The handler holds a reference to seen, which lives only for this round, so the bar must
        // not post anything after the round ends.
        for (wxEventType type : {wxEVT_STATUS_BAR, wxEVT_STATUS_BAR_UP})
            bar->Bind(wxEventTypeTag<StatusBarEvent>(type), [&seen](StatusBarEvent& e) {
                seen.push_back({e.GetEventType(), e.isLeftDown(), e.isLeftUp(), e.getDesc().m_textItem.m_text});
            });
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(EventPump::until([bar] { return bar->IsShownOnScreen(); }, 3000));
        EventPump::forMs(150);

        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(1, field));
        ASSERT_GT(field.width, 50);
        ASSERT_TRUE(clickAt(bar, wxPoint(field.x + 20 + shift, field.y + field.height / 2)));
        // When no event is expected the condition stays false and the full second passes, which
        // gives an unwanted event time to show up. The further 50 ms do the same for surplus
        // events in the other cases.
        EventPump::until([&] { return seen.size() >= c.expected.size() && !c.expected.empty(); }, 1000);
        EventPump::forMs(50);

        // Stops the test on a different count, since the loop indexes both lists together.
        ASSERT_EQ(seen.size(), c.expected.size()) << c.style;
        for (size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].type, c.expected[i].type) << c.style;
            EXPECT_EQ(seen[i].down, c.expected[i].down) << c.style;
            EXPECT_EQ(seen[i].up, c.expected[i].up) << c.style;
            EXPECT_EQ(seen[i].text, c.expected[i].text) << c.style;
        }

        // The bar paints its fields: the filled one shows on the screen.
        if (c.style != 0)
        {
            // Destroy() only marks a frame for deletion; the pumping afterwards lets the event
            // loop carry it out before the next round opens its frame at the same place.
            frame->Destroy();
            EventPump::forMs(30);
            continue;
        }
        // Only the case without style bits gets here, as the colour does not depend on them. The
        // middle of the field is read to stay clear of its border.
        wxRect filled;
        ASSERT_TRUE(bar->GetFieldRect(2, filled));
        const wxColour shown = screenPixel(bar, wxPoint(filled.x + filled.width / 2, filled.y + filled.height / 2));
        EXPECT_EQ(shown, wxColour(255, 0, 0)) << shown.GetAsString();

        frame->Destroy();
        EventPump::forMs(30);
    }
}
