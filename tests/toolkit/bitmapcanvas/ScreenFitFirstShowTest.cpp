// Windows shown for the first time under a window manager (openbox on the test's own 1280 x 800
// screen), each case the first window of its process, as the toolkit learns the manager's frame
// only then: the inside keeps the room its content needs, within the work area, and a size the
// user gives the window afterwards stays.
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/platform/FirstShowSize.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace
{
// A frame whose content is one panel of a fixed least size; the smallest height the panel was
// laid out at is kept.
struct ContentFrame
{
    wxFrame* frame = nullptr;
    wxPanel* content = nullptr;
    int lowest = INT_MAX;

    ContentFrame(const wxSize& size, const wxSize& least)
    {
        FirstShowSize::install();
        frame = new wxFrame(nullptr, wxID_ANY, "Rows", wxPoint(0, 0), size);
        content = new wxPanel(frame, wxID_ANY, wxDefaultPosition, least);
        content->SetMinSize(least);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(content, 1, wxEXPAND);
        frame->SetSizer(top);
        content->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            lowest = std::min(lowest, event.GetSize().y);
            event.Skip();
        });
    }
    ~ContentFrame()
    {
        frame->Destroy();
        EventPump::forMs(20);
    }

    // Shown, and waited for until the manager has framed it and it has settled there.
    void showFramed()
    {
        auto shown = std::make_shared<bool>(false);
        frame->Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
            *shown = *shown || event.IsShown();
            event.Skip();
        });
        frame->Show();
        EventPump::until([&] { return *shown && (frame->GetSize() - frame->GetClientSize()).y > 0; }, 10000);
        EventPump::until([&] { return !FirstShowSize::settling(frame->GetHandle()); }, 10000);
        EventPump::forMs(100);
    }
};
} // namespace

// Fitted to its content, the window keeps that room as the manager's frame is learned, and its
// content is never laid out lower; a size the user gives it afterwards, lower than the content
// needs, stays.
TEST(ScreenFitTest, AWindowKeepsTheRoomItsContentNeeds)
{
    ContentFrame f(wxSize(400, 400), wxSize(300, 240));
    f.frame->Fit();
    f.showFramed();
    ASSERT_GT((f.frame->GetSize() - f.frame->GetClientSize()).y, 0) << "the window manager framed nothing";
    EXPECT_GE(f.frame->GetClientSize().y, 240);
    EXPECT_GE(f.content->GetSize().y, 240);
    EXPECT_GE(f.lowest, 240) << "laid out lower than it needs";

    f.frame->SetClientSize(wxSize(300, 100));
    EventPump::until([&] { return f.frame->GetClientSize().y == 100; }, 3000);
    EventPump::forMs(500);
    EXPECT_EQ(f.frame->GetClientSize().y, 100) << "the user's size did not stay";
    EXPECT_EQ(f.content->GetSize().y, 100);
}

// More than the screen has: as much as the work area has, and the content laid out in that,
// also once the manager's frame is known.
TEST(ScreenFitTest, AWindowWhoseContentIsTallerThanTheScreenStaysWithinTheWorkArea)
{
    const wxRect area = ScreenFit::workArea(nullptr);
    ContentFrame f(wxSize(400, 400), wxSize(300, area.height + 200));
    ScreenFit::fitContent(f.frame);
    f.showFramed();
    ASSERT_GT((f.frame->GetSize() - f.frame->GetClientSize()).y, 0) << "the window manager framed nothing";
    const wxRect r = f.frame->GetScreenRect();
    EXPECT_LE(r.height, area.height);
    EXPECT_TRUE(area.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_EQ(f.content->GetSize().y, f.frame->GetClientSize().y);
}
