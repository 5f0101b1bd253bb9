/*
 * Places a caption panel on a borderless frame and checks its height, its place in the parent's
 * sizer, its title and colours, and that dragging it moves the frame. Constructing the panel
 * replaces the frame's sizer, and showing the frame lays it out with that new sizer. Title and
 * activation changes are sent to the frame as events and read back from the panel's bitmap, in
 * part from the screen as well. For the drag, the frame's position is asked of the X server
 * through an external program.
 */
#include "toolkit/bitmapcanvas/bcCaptionPanel.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace CanvasProbes;

namespace
{
// Where the X server has the window, read as a window manager would.
wxPoint xwininfoPosition(unsigned long window)
{
    char command[96];
    std::snprintf(command, sizeof command, "xwininfo -id 0x%lx 2>/dev/null", window);
    FILE* pipe = popen(command, "r");
    if (!pipe)
        return wxDefaultPosition;
    // Stays at (-1, -1) unless both lines are found, so a failed query cannot pass for a real
    // position on the screen.
    wxPoint at = wxDefaultPosition;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
    {
        int value = 0;
        // The leading blank in the pattern matches any amount of white space, which skips the
        // indentation of the program's output.
        if (std::sscanf(line, " Absolute upper-left X: %d", &value) == 1)
            at.x = value;
        else if (std::sscanf(line, " Absolute upper-left Y: %d", &value) == 1)
            at.y = value;
    }
    pclose(pipe);
    return at;
}

// Gives an invalid colour when there is no bitmap. The point itself is not checked, so it must lie
// inside the bitmap.
wxColour bitmapPixel(const wxBitmap* bitmap, int x, int y)
{
    if (!bitmap || !bitmap->IsOk())
        return wxColour();
    const wxImage image = bitmap->ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void expectColour(const wxColour& c, int r, int g, int b, int tolerance, const std::string& where)
{
    EXPECT_NEAR(c.Red(), r, tolerance) << where;
    EXPECT_NEAR(c.Green(), g, tolerance) << where;
    EXPECT_NEAR(c.Blue(), b, tolerance) << where;
}

// Tells when the sizer it stood for is gone.
class WatchedSizer : public wxBoxSizer
{
public:
    explicit WatchedSizer(bool& gone) : wxBoxSizer(wxVERTICAL), m_gone(gone) {}
    ~WatchedSizer() override { m_gone = true; }

private:
    // Refers to the test's own flag, which must outlive the sizer because the destructor writes to
    // it.
    bool& m_gone;
};

class CaptionPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDefaultTheme(-1);
        // With no border or title bar from the system, the client area starts at the frame's own
        // position, which the drag test relies on.
        frame = new wxFrame(nullptr, wxID_ANY, "caption frame", wxPoint(120, 140), wxSize(320, 160), wxBORDER_NONE);
    }
    void TearDown() override
    {
        frame->Destroy();
        EventPump::forMs(20);
    }
    void show(bcCaptionPanel* panel)
    {
        frame->Show();
        // The panel's constructor gave the frame a new sizer, so the layout is run to stretch the
        // panel before it is measured.
        frame->Layout();
        EventPump::until([panel] { return panel->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
    }

    // As a member, the lock is taken before SetUp runs and held until after TearDown.
    PointerLock m_lock;
    ShippedProgramTree m_tree;
    wxFrame* frame = nullptr;
};
}

TEST_F(CaptionPanelTest, HeightFromTheSystemCaptionOrAsGiven)
{
    const int system = bcCaptionPanel::systemCaptionHeight(frame);
    EXPECT_GT(system, 5) << "a caption only as high as its shadow";

    auto* panel = new bcCaptionPanel(frame, -1, 0);
    // A height of -1 asks for the system's caption height, to which 5 rows of shadow are added: a
    // system height of 20 would give 25. An explicit height, as with 30 below, is taken as it
    // stands.
    EXPECT_EQ(panel->getCaptionHeight(), system + 5);
    show(panel);
    EXPECT_EQ(panel->GetSize().GetHeight(), system + 5);
    EXPECT_EQ(panel->GetSize().GetWidth(), frame->GetClientSize().GetWidth());
    EXPECT_EQ(panel->getCaption(), "caption frame");

    auto* inner = new wxPanel(frame, wxID_ANY, wxPoint(0, 60), wxSize(200, 80));
    auto* fixed = new bcCaptionPanel(inner, 30, 0);
    EXPECT_EQ(fixed->getCaptionHeight(), 30);
    // Not on a top-level window: no title, always active.
    EXPECT_TRUE(fixed->getCaption().empty());
    EXPECT_TRUE(fixed->isActive());
}

TEST_F(CaptionPanelTest, ReplacesTheParentsSizer)
{
    bool oldGone = false;
    auto* old = new WatchedSizer(oldGone);
    auto* content = new wxPanel(frame, wxID_ANY);
    old->Add(content, 1, wxEXPAND);
    frame->SetSizer(old);

    auto* panel = new bcCaptionPanel(frame, 28, 0);
    EXPECT_TRUE(oldGone);
    wxSizer* sizer = frame->GetSizer();
    ASSERT_NE(sizer, nullptr);
    ASSERT_EQ(sizer->GetItemCount(), 1u);
    wxSizerItem* item = sizer->GetItem(static_cast<size_t>(0));
    EXPECT_EQ(item->GetWindow(), panel);
    // Proportion 0 with the expand flag lets the bar take the full width while its height stays at
    // 28, however tall the frame grows.
    EXPECT_EQ(item->GetProportion(), 0);
    EXPECT_TRUE(item->GetFlag() & wxEXPAND);
    EXPECT_EQ(item->GetMinSize().GetHeight(), 28);
    EXPECT_EQ(panel->GetMinSize(), wxSize(-1, 28));
    // The old content stays, out of the layout until the owner adds it again.
    EXPECT_EQ(content->GetParent(), frame);
}

TEST_F(CaptionPanelTest, TitleChangeShowsAtTheNextIdle)
{
    auto* panel = new bcCaptionPanel(frame, 30, 0);
    show(panel);
    // Converting makes a separate image, which keeps the old drawing when the panel redraws its
    // bitmap.
    const wxImage before = panel->getCaptionBitmap()->ConvertToImage();

    frame->SetTitle("a much longer caption text now");
    EXPECT_EQ(panel->getCaption(), "caption frame");
    // The idle event is processed by hand, and no loop runs after the title change, so the check
    // above it surely sees the old caption.
    wxIdleEvent idle;
    frame->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(panel->getCaption(), "a much longer caption text now");

    // The new words reach past where the old title ended.
    const wxImage after = panel->getCaptionBitmap()->ConvertToImage();
    int changed = 0;
    for (int x = 150; x < 300; ++x)
        for (int y = 0; y < 25; ++y)
            changed += before.GetRed(x, y) != after.GetRed(x, y);
    EXPECT_GT(changed, 20);
}

TEST_F(CaptionPanelTest, InactiveWindowGreysTheBarAndActiveRestoresTheThemeColour)
{
    auto* panel = new bcCaptionPanel(frame, 30, 0);
    show(panel);
    const wxPoint probe(310, 0);  // clear of the title
    expectColour(bitmapPixel(panel->getCaptionBitmap(), probe.x, probe.y), 171, 8, 8, 6, "active");

    // The activation events are made by hand, so the outcome does not hang on a window manager
    // changing the focus.
    wxActivateEvent off(wxEVT_ACTIVATE, false, frame->GetId());
    frame->GetEventHandler()->ProcessEvent(off);
    EXPECT_FALSE(panel->isActive());
    expectColour(bitmapPixel(panel->getCaptionBitmap(), probe.x, probe.y), 150, 150, 150, 6, "inactive");
    // Fading down to the darker shade: lightness 0.59 - 0.3.
    expectColour(bitmapPixel(panel->getCaptionBitmap(), probe.x, 24), 73, 73, 73, 8, "inactive bottom");
    // The bitmap is already new at this point. Update paints the window from it, and the short
    // wait lets the X server show it before the screen is read.
    panel->Update();
    EventPump::forMs(50);
    expectColour(screenPixel(panel, probe), 150, 150, 150, 6, "inactive on screen");

    wxActivateEvent on(wxEVT_ACTIVATE, true, frame->GetId());
    frame->GetEventHandler()->ProcessEvent(on);
    EXPECT_TRUE(panel->isActive());
    expectColour(bitmapPixel(panel->getCaptionBitmap(), probe.x, probe.y), 171, 8, 8, 6, "active again");
    panel->Update();
    EventPump::forMs(50);
    expectColour(screenPixel(panel, probe), 171, 8, 8, 6, "active on screen");
}

TEST_F(CaptionPanelTest, LeftDragMovesTheFrameRightDragDoesNot)
{
    auto* panel = new bcCaptionPanel(frame, 30, 0);
    show(panel);
    const unsigned long window =
        XWindows::waitForWindow("caption frame", getpid(), std::chrono::milliseconds(2000));
    ASSERT_NE(window, 0u);
    const wxPoint start = xwininfoPosition(window);
    ASSERT_EQ(start, wxPoint(120, 140));

    const auto drag = [&](int buttonNumber, int dx, int dy)
    {
        // The grab point is turned into screen coordinates once, before the press. The frame moves
        // during the drag, so converting again at a later step would add the movement twice.
        const wxPoint grab = panel->ClientToScreen(wxPoint(200, 10));
        pointTo(panel, wxPoint(200, 10));
        xdotool("mousedown " + std::to_string(buttonNumber));
        EventPump::forMs(60);
        for (int step = 1; step <= 4; ++step)
        {
            // Whole-number steps towards the target: for 50 and 40 they are (12, 10), (25, 20),
            // (37, 30) and (50, 40). The wait after a step lets the panel handle the motion.
            xdotool("mousemove --sync " + std::to_string(grab.x + dx * step / 4) + " " +
                    std::to_string(grab.y + dy * step / 4));
            EventPump::forMs(60);
        }
        xdotool("mouseup " + std::to_string(buttonNumber));
        EventPump::forMs(150);
    };

    // The right button goes first, so the frame must still be exactly at its start before the left
    // drag is measured.
    drag(3, 50, 40);
    EXPECT_EQ(xwininfoPosition(window), start);
    EXPECT_FALSE(panel->isDragging());

    drag(1, 50, 40);
    const wxPoint moved = xwininfoPosition(window);
    EXPECT_NEAR(moved.x, start.x + 50, 2);
    EXPECT_NEAR(moved.y, start.y + 40, 2);
    EXPECT_FALSE(panel->isDragging());
    EXPECT_FALSE(panel->HasCapture());

    // Motion after the release moves nothing.
    pointTo(panel, wxPoint(100, 10));
    EXPECT_EQ(xwininfoPosition(window), moved);
}
