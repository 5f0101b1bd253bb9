/*
 * Drives the title strip of a gauge with real pointer input and hand-made mouse events, and checks
 * its colours, focus, dragging and what it passes on. The strip depends on the group manager's
 * edit mode: outside it a press takes the focus only; inside it a press captures the mouse and
 * pointer moves shift the gauge panel. Motion and release without a drag go on to the holder,
 * whose handlers count them. Tests switch the mode through m_groups, even in the middle of a drag.
 */
#include "viewers/widgets/TitleBarControl.h"

#include "viewers/widgets/GaugeGroupManagerIF.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

namespace
{
// Only the edit-mode flag matters to the title bar.
class EditModeGroups : public GaugeGroupManagerIF
{
public:
    bool isEditMode() override { return editMode; }
    void sendGroupCommand(wxVariantHash&) override {}
    void updateGaugeTheme(int, const wxString&) override {}
    void resetGroupPeaks(const wxString&) override {}
    int getFocusWidgetId() override { return -1; }
    void setGaugeSymbol(int, const wxString&) override {}
    void setGaugeDescriptor(int, const wxString&) override {}
    void createGauge(GaugeProperties&) override {}
    bool editMode = false;
};

// Frame > holder (the grandparent) > gauge panel at (40, 20) > title bar, as a
// user-configuration gauge builds it; the holder's client origin sits at screen (450, 270), so
// a press at screen (500, 300) lands on the strip.
class TitleBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "title bar", wxPoint(450, 270), wxSize(400, 300), wxBORDER_NONE);
        m_holder = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        m_gauge = new wxPanel(m_holder, wxID_ANY, wxPoint(40, 20), wxSize(200, 120));
        m_bar = new TitleBarControl(m_gauge, wxID_ANY, "Test");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_bar, 0, wxEXPAND | wxALL, 0);
        m_gauge->SetSizer(sizer);
        m_gauge->Layout();
        // The bar keeps a pointer into the fixture, so m_groups has to outlive the window.
        m_bar->m_groupManager = &m_groups;
        m_holder->Bind(wxEVT_MOTION, [this](wxMouseEvent&) { ++m_holderMotions; });
        m_holder->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { ++m_holderReleases; });
        m_frame->Show();
        EventPump::forMs(50);
        // Without a window manager the frame stands where it is put; correct any offset.
        const wxPoint origin = m_holder->ClientToScreen(wxPoint(0, 0));
        // Moves the frame by the error found: a holder origin at (455, 290) would give a shift of
        // (-5, -20).
        m_frame->Move(m_frame->GetPosition() + (wxPoint(450, 270) - origin));
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT between press and release leaves the button down,
        // and the next test would start with it held.
        CanvasProbes::xdotool("mouseup 1");
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    // Pumps events for 100 ms after the command, because the input arrives through the display
    // server and is handled only while the event loop runs. The result is that of the command and
    // says nothing about how the window reacted.
    static bool xdo(const std::string& command)
    {
        const bool done = CanvasProbes::xdotool(command);
        EventPump::forMs(100);
        return done;
    }
    // Hands the event straight to the bar, so it has been handled on return. The real pointer
    // takes no part, and leftDown sets the button state the event reports, whatever its type.
    void synthetic(wxEventType type, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(5, 5));
        event.SetLeftDown(leftDown);
        event.SetEventObject(m_bar);
        m_bar->GetEventHandler()->ProcessEvent(event);
    }

    // Declared before the other members, so it is constructed first and destroyed last, and lives
    // through SetUp(), the test body and TearDown().
    CanvasProbes::PointerLock m_lock;
    EditModeGroups m_groups;
    wxFrame* m_frame = nullptr;
    wxPanel* m_holder = nullptr;
    wxPanel* m_gauge = nullptr;
    TitleBarControl* m_bar = nullptr;
    int m_holderMotions = 0;
    int m_holderReleases = 0;
};
} // namespace

TEST_F(TitleBarTest, StripIsThirtyHighAndSwitchesBetweenTheCaptionLooks)
{
    // The sizer's wxEXPAND stretches the strip to the gauge's width of 200, while proportion 0
    // leaves it at its own height of 30 out of 120.
    EXPECT_EQ(m_bar->GetSize().GetHeight(), 30);
    EXPECT_EQ(m_bar->GetSize().GetWidth(), 200);
    EXPECT_EQ(m_bar->getTitle(), "Test");
    m_bar->setTitle("Boost");
    EXPECT_EQ(m_bar->getTitle(), "Boost");
    EXPECT_EQ(m_bar->getLabel()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    const struct
    {
        // Step 0 looks at the strip as built, 1 calls setActive(true) and 2 calls
        // setActive(false), so the rows depend on their order.
        int step;
        wxSystemColour background;
        wxSystemColour text;
    } looks[] = {
        // Before the first setActive: the inactive background with the active text colour.
        {0, wxSYS_COLOUR_INACTIVECAPTION, wxSYS_COLOUR_CAPTIONTEXT},
        {1, wxSYS_COLOUR_ACTIVECAPTION, wxSYS_COLOUR_CAPTIONTEXT},
        {2, wxSYS_COLOUR_INACTIVECAPTION, wxSYS_COLOUR_INACTIVECAPTIONTEXT},
    };
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.step);
        if (look.step > 0)
            m_bar->setActive(look.step == 1);
        EXPECT_EQ(m_bar->GetBackgroundColour(), wxSystemSettings::GetColour(look.background));
        EXPECT_EQ(m_bar->getLabel()->GetBackgroundColour(), wxSystemSettings::GetColour(look.background));
        EXPECT_EQ(m_bar->getLabel()->GetForegroundColour(), wxSystemSettings::GetColour(look.text));
    }
    // Step 2 left the strip inactive, so the active background checked below can only come from
    // this press, which is sent to the label and not to the bar.
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetEventObject(m_bar->getLabel());
    m_bar->getLabel()->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(m_bar->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
}

TEST_F(TitleBarTest, OutsideEditModeAClickOnlyTakesTheFocus)
{
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    ASSERT_TRUE(xdo("mousemove --sync 500 300 mousedown 1"));
    EXPECT_EQ(wxWindow::FindFocus(), m_bar);
    EXPECT_FALSE(m_bar->isDragging());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    ASSERT_TRUE(xdo("mousemove --sync 530 310 mouseup 1"));
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(40, 20));
    EXPECT_EQ(m_holderMotions, 0);
    EXPECT_EQ(m_holderReleases, 0);
}

TEST_F(TitleBarTest, InEditModeADragMovesTheGaugeByThePointersWay)
{
    m_groups.editMode = true;
    ASSERT_TRUE(xdo("mousemove --sync 500 300 mousedown 1"));
    ASSERT_TRUE(m_bar->isDragging());
    // The press point on the screen less the gauge's position: (500, 300) - (40, 20). Taking it
    // from the next pointer position gives the new place of the gauge: (530, 310) - (460, 280) =
    // (70, 30).
    EXPECT_EQ(m_bar->getDragOffset(), wxPoint(460, 280));
    EXPECT_NE(wxWindow::GetCapture(), nullptr);
    ASSERT_TRUE(xdo("mousemove --sync 530 310"));
    EXPECT_TRUE(EventPump::until([&] { return m_gauge->GetPosition() == wxPoint(70, 30); }, 2000));
    EXPECT_EQ(m_gauge->GetSize(), wxSize(200, 120));
    ASSERT_TRUE(xdo("mouseup 1"));
    EXPECT_FALSE(m_bar->isDragging());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(70, 30));
    // The release that ends a drag stays with the bar and is not passed on.
    EXPECT_EQ(m_holderReleases, 0);
}

TEST_F(TitleBarTest, InEditModeWithoutADragMotionAndReleaseReachTheGrandparent)
{
    m_groups.editMode = true;
    ASSERT_TRUE(xdo("mousemove --sync 600 300"));
    ASSERT_TRUE(xdo("mousemove --sync 505 302"));
    ASSERT_TRUE(xdo("mousemove --sync 515 305"));
    EXPECT_TRUE(EventPump::until([&] { return m_holderMotions > 0; }, 2000));
    // A release without a press on the strip cannot come from the pointer.
    synthetic(wxEVT_LEFT_UP, false);
    EXPECT_TRUE(EventPump::until([&] { return m_holderReleases == 1; }, 2000));
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(40, 20));

    // Without a group manager nothing is passed on.
    m_bar->m_groupManager = nullptr;
    // Earlier moves have already raised the count by a number that depends on timing, so only a
    // change from here on matters.
    const int motions = m_holderMotions;
    ASSERT_TRUE(xdo("mousemove --sync 520 306 mousedown 1 mousemove --sync 540 310 mouseup 1"));
    EventPump::forMs(50);
    EXPECT_EQ(m_holderMotions, motions);
    EXPECT_EQ(m_holderReleases, 1);
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(40, 20));
}

TEST_F(TitleBarTest, MotionWithoutTheLeftButtonKeepsTheDragAndMovesNothing)
{
    m_groups.editMode = true;
    synthetic(wxEVT_LEFT_DOWN, true);
    ASSERT_TRUE(m_bar->isDragging());
    // The event says the button is up, yet the bar must neither move the gauge nor end the drag;
    // the release below does that.
    synthetic(wxEVT_MOTION, false);
    EXPECT_TRUE(m_bar->isDragging());
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(40, 20));
    synthetic(wxEVT_LEFT_UP, false);
    EXPECT_FALSE(m_bar->isDragging());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(TitleBarTest, LeavingEditModeMidDragGivesTheCaptureBack)
{
    m_groups.editMode = true;
    ASSERT_TRUE(xdo("mousemove --sync 500 300 mousedown 1"));
    ASSERT_TRUE(m_bar->isDragging());
    ASSERT_NE(wxWindow::GetCapture(), nullptr);
    // Changing the flag notifies nobody. The bar can notice only when it next asks, here on the
    // motion that follows, and must then let go of the mouse, or all pointer input would stay tied
    // to the strip.
    m_groups.editMode = false;
    ASSERT_TRUE(xdo("mousemove --sync 520 310"));
    EXPECT_TRUE(EventPump::until([&] { return wxWindow::GetCapture() == nullptr; }, 2000));
    EXPECT_FALSE(m_bar->isDragging());
    ASSERT_TRUE(xdo("mouseup 1"));
    EXPECT_EQ(m_gauge->GetPosition(), wxPoint(40, 20));
}
