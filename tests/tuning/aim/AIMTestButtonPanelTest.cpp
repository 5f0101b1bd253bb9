/*
 * Checks a strip of three buttons and a message that follow a test state from 0 to 3, and which
 * clicks reach the window two levels up. A StripFrame nests strip, panel and frame and records the
 * button ids heard at frame and panel. The tests read the widgets after construction and after
 * setTestState, hand click events straight to the strip, and last click with the real pointer,
 * where events must be pumped before anything arrives.
 */
#include "tuning/aim/AIMTestButtonPanel.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kNotEnabled = "AIM Test is not enabled\nClick on the AIM Port button\nto enable it";

// The display panel's place: the frame is the strip's parent's parent and hears its clicks;
// the strip's own parent must hear none.
struct StripFrame
{
    explicit StripFrame(uint8_t state, const wxPoint& place = wxPoint(60, 60))
    {
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new wxFrame(nullptr, wxID_ANY, "aim strip", place, wxSize(300, 220), wxBORDER_NONE);
        owner = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 220));
        strip = new AIMTestButtonPanel(owner, wxSize(200, 180), state);
        frame->Bind(wxEVT_COMMAND_BUTTON_CLICKED, [this](wxCommandEvent& e) { atFrame.push_back(e.GetId()); });
        // Skip lets the event travel on, so this handler records a click without keeping it from
        // the frame.
        owner->Bind(wxEVT_COMMAND_BUTTON_CLICKED, [this](wxCommandEvent& e) {
            atOwner.push_back(e.GetId());
            e.Skip();
        });
    }
    ~StripFrame()
    {
        // wxWidgets puts off deleting a destroyed frame, so events are pumped here while the
        // vectors its handlers write to still exist.
        frame->Destroy();
        EventPump::forMs(20);
    }
    // A click as the canvas hands it to its host, whether the button would take it or not.
    void click(int id)
    {
        wxCommandEvent event(wxEVT_COMMAND_BUTTON_CLICKED, id);
        // Going straight to the event handler passes by the button's own enabled check, so what
        // the frame hears depends on the strip's forwarding.
        strip->GetEventHandler()->ProcessEvent(event);
    }
    size_t heard(int id) const { return size_t(std::count(atFrame.begin(), atFrame.end(), id)); }
    void forget() { atFrame.clear(); }

    ShippedProgramTree tree;
    wxFrame* frame = nullptr;
    wxPanel* owner = nullptr;
    AIMTestButtonPanel* strip = nullptr;
    std::vector<int> atFrame;
    std::vector<int> atOwner;
};

struct StateRow
{
    uint8_t state;
    bool message;
    bool start;
    bool stop;
    bool port;
};

// Start is enabled when the low bit of the state is set and Stop when the next bit is, so 3
// enables both. Port is off at 2 alone, and the message shows at 0 alone.
const StateRow kStates[] = {
    {0, true, false, false, true},
    {1, false, true, false, true},
    {2, false, false, true, false},
    {3, false, true, true, true},
};

void expectState(const StripFrame& f, const StateRow& row)
{
    EXPECT_EQ(row.message ? kNotEnabled : "", f.strip->getMessage()->getText(0));
    EXPECT_EQ(row.start, f.strip->getStartButton()->IsEnabled());
    EXPECT_EQ(row.stop, f.strip->getStopButton()->IsEnabled());
    EXPECT_EQ(row.port, f.strip->getPortButton()->IsEnabled());
    EXPECT_EQ(row.state, f.strip->getTestState());
}

TEST(AIMTestButtonPanelTest, EachStateSetsTheMessageAndTheButtons)
{
    for (const StateRow& row : kStates)
    {
        SCOPED_TRACE(int(row.state));
        StripFrame built(row.state);
        expectState(built, row);
        // The same from every other state.
        for (const StateRow& from : kStates)
        {
            // The pair with equal states also checks that setting the held state again changes
            // nothing.
            StripFrame f(from.state);
            f.strip->setTestState(row.state);
            expectState(f, row);
        }
    }
}

TEST(AIMTestButtonPanelTest, ButtonsAndMessageSitWhereTheyShould)
{
    StripFrame f(1);
    EXPECT_EQ(wxRect(0, 90, 80, 25), f.strip->getStartButton()->getRect());
    EXPECT_EQ(wxRect(0, 120, 80, 25), f.strip->getStopButton()->getRect());
    EXPECT_EQ(wxRect(0, 150, 80, 25), f.strip->getPortButton()->getRect());
    // The message sizes itself to its text, from the top left corner.
    EXPECT_EQ(wxPoint(0, 0), f.strip->getMessage()->getRect().GetPosition());
    f.strip->setTestState(0);
    const wxRect shown = f.strip->getMessage()->getRect();
    EXPECT_EQ(wxPoint(0, 0), shown.GetPosition());
    EXPECT_GT(shown.width, 120);
    EXPECT_GT(shown.height, 30);
    // GetBottom is the last row covered, y + height - 1, so a value below 90 means no overlap with
    // Start, whose top is row 90.
    EXPECT_LT(shown.GetBottom(), 90) << "above the buttons";
    EXPECT_EQ(AIMTestButtonPanel::ID_AIM_START, f.strip->getStartButton()->getId());
    EXPECT_EQ(AIMTestButtonPanel::ID_AIM_STOP, f.strip->getStopButton()->getId());
    EXPECT_EQ(AIMTestButtonPanel::ID_AIM_PORT, f.strip->getPortButton()->getId());
    EXPECT_EQ("Start AIM", f.strip->getStartButton()->getLabel());
    EXPECT_EQ("Stop AIM", f.strip->getStopButton()->getLabel());
    EXPECT_EQ("AIM Port", f.strip->getPortButton()->getLabel());
}

TEST(AIMTestButtonPanelTest, StartAndStopGoOnOnlyWhileEnabledAndOnlyOnce)
{
    StripFrame f(0);
    f.click(AIMTestButtonPanel::ID_AIM_START);
    f.click(AIMTestButtonPanel::ID_AIM_STOP);
    f.click(AIMTestButtonPanel::ID_AIM_PORT);
    EXPECT_EQ(std::vector<int>{AIMTestButtonPanel::ID_AIM_PORT}, f.atFrame) << "only AIM Port goes on at state 0";

    // 0 -> 1 -> 0 -> 1, and non-zero to non-zero: one connection at a time.
    const uint8_t steps[] = {1, 0, 1, 3, 2, 0, 0, 2};
    // From state 0 the steps run 0-1, 1-0, 0-1, 1-3, 3-2, 2-0, 0-0, 0-2. A second handler bound at
    // 1-3 would count a click twice, and one left bound at 2-0 would let Start through.
    for (uint8_t state : steps)
    {
        SCOPED_TRACE(int(state));
        f.strip->setTestState(state);
        f.forget();
        f.click(AIMTestButtonPanel::ID_AIM_START);
        f.click(AIMTestButtonPanel::ID_AIM_STOP);
        f.click(AIMTestButtonPanel::ID_AIM_PORT);
        // Forwarding depends on the state being non-zero, not on the button being enabled: at
        // state 1 Stop is disabled, yet its event still counts once.
        const size_t once = state != 0 ? 1 : 0;
        EXPECT_EQ(once, f.heard(AIMTestButtonPanel::ID_AIM_START));
        EXPECT_EQ(once, f.heard(AIMTestButtonPanel::ID_AIM_STOP));
        EXPECT_EQ(1u, f.heard(AIMTestButtonPanel::ID_AIM_PORT));
    }
    EXPECT_TRUE(f.atOwner.empty()) << "clicks skip the strip's own parent";
}

// Real clicks through the X server on the drawn buttons.
TEST(AIMTestButtonPanelTest, PointerClicksReachTheStripsGrandparent)
{
    CanvasProbes::PointerLock lock;
    StripFrame f(0, wxPoint(80, 80));
    f.frame->Show();
    f.frame->Raise();
    ASSERT_TRUE(EventPump::until([&] { return f.strip->IsShownOnScreen(); }, 3000));
    EventPump::forMs(150);

    // Button centres in strip coordinates: 40 is half of the width 80, and each y lies 12 rows
    // below the button's top edge.
    const wxPoint start(40, 102);
    const wxPoint stop(40, 132);
    const wxPoint port(40, 162);
    ASSERT_TRUE(CanvasProbes::clickAt(f.strip, start));
    // Port is clicked after Start, so once its event is in, one from Start would have come before
    // it.
    ASSERT_TRUE(CanvasProbes::clickAt(f.strip, port));
    EventPump::until([&] { return !f.atFrame.empty(); }, 1000);
    EventPump::forMs(100);
    EXPECT_EQ(std::vector<int>{AIMTestButtonPanel::ID_AIM_PORT}, f.atFrame) << "a disabled Start takes no click";

    f.strip->setTestState(3);
    f.forget();
    EventPump::forMs(50);
    ASSERT_TRUE(CanvasProbes::clickAt(f.strip, start + wxPoint(3, 0)));
    ASSERT_TRUE(CanvasProbes::clickAt(f.strip, stop));
    EventPump::until([&] { return f.atFrame.size() >= 2; }, 1000);
    // The wait goes on after two clicks are in, so that a surplus one would break the exact
    // comparison below.
    EventPump::forMs(100);
    const std::vector<int> expected = {AIMTestButtonPanel::ID_AIM_START, AIMTestButtonPanel::ID_AIM_STOP};
    EXPECT_EQ(expected, f.atFrame);
    EXPECT_TRUE(f.atOwner.empty());
}
}
