/*
 * Sends real pointer and key input through xdotool to four widgets on one carrier window and
 * checks selection, dragging, keyboard control and a context menu. The fixture places the widgets,
 * records what gets through to the carrier and turns edit mode on. Each test then injects input at
 * screen positions and pumps events, because wx handles nothing until its queue runs. Selections
 * are compared as bit masks in the order of m_all, and moves as differences from positions taken
 * beforehand.
 */
#include "GroupWidgetProbes.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/bitmapcanvas/WindowTipper.h"


#include "toolkit/drawing/ThemesHelper.h"

#include <array>
#include <chrono>
#include <thread>
#include <string>

using namespace GroupProbes;

namespace
{
// The pointer and keyboard driven through xdotool over A, B, C of "Main" and D of "Other", in
// edit mode.
class WidgetDragTest : public Dashboard
{
protected:
    void SetUp() override
    {
        Dashboard::SetUp();
        // The index here is the bit used by selected(). The last widget belongs to the other
        // group, so it shows that commands stay within one group.
        m_all = {makeWidget("Main", 7001, wxPoint(20, 20)), makeWidget("Main", 7002, wxPoint(120, 20)),
                 makeWidget("Main", 7003, wxPoint(220, 20)), makeWidget("Other", 7101, wxPoint(20, 120))};
        // Positions arrive in the carrier's client coordinates. Skip keeps the event going to the
        // carrier's other handlers, so recording does not change what it does.
        m_carrier->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            m_carrierDowns.push_back(e.GetPosition());
            e.Skip();
        });
        m_carrier->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            ++m_carrierMotions;
            e.Skip();
        });
        m_groups.setEditMode(true);
        EventPump::forMs(50);
    }
    wxString frameTitle() const override { return wxS("drag dashboard"); }

    static std::string at(const wxPoint& screen) { return std::to_string(screen.x) + " " + std::to_string(screen.y); }
    // Parks the pointer in the screen corner first, so that each click begins with a real move
    // onto the widget. A failing ASSERT returns from this helper only, and the calling test
    // carries on.
    void click(QuorWidgetBase* widget, const wxPoint& point, bool shift = false)
    {
        CanvasProbes::xdotool("mousemove 0 0");
        EventPump::forMs(20);
        ASSERT_TRUE(CanvasProbes::pointTo(widget, point));
        // Shift goes down and up within one xdotool call, so it cannot stay pressed for a later
        // click.
        ASSERT_TRUE(CanvasProbes::xdotool(shift ? "keydown shift click 1 keyup shift" : "click 1"));
        EventPump::forMs(100);
    }
    unsigned selected() const
    {
        // Bit i stands for m_all[i]: A and C selected give 1 | 4 = 5.
        unsigned mask = 0;
        for (size_t i = 0; i < m_all.size(); ++i)
            mask |= m_all[i]->isSelected() ? 1u << i : 0u;
        return mask;
    }
    std::array<wxPoint, 4> positions() const
    {
        std::array<wxPoint, 4> out{};
        for (size_t i = 0; i < m_all.size(); ++i)
            out[i] = m_all[i]->GetPosition();
        return out;
    }

    // As a fixture member it is held for the whole of each test, since gtest builds a new fixture
    // every time.
    CanvasProbes::PointerLock m_lock;
    std::array<ProbeWidget*, 4> m_all{};
    std::vector<wxPoint> m_carrierDowns;
    int m_carrierMotions = 0;
};
} // namespace

TEST_F(WidgetDragTest, PlainClickSelectsAloneAndShiftClickToggles)
{
    // The steps build on each other, so their order matters. Shift adds B and C (1, 3, 7) and then
    // takes B out (5). A later plain click on the unselected B drops A and leaves 2.
    const struct
    {
        size_t widget;
        bool shift;
        unsigned expected;
    } steps[] = {{0, false, 1}, {1, true, 3}, {2, true, 7}, {1, true, 5},
                 // A plain click on a selected widget keeps the others.
                 {2, false, 5}, {2, true, 1}, {1, false, 2}, {1, true, 0}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.widget);
        // Two clicks on one spot would make a double click, which the carrier takes.
        click(m_all[step.widget], (&step - steps) % 2 == 0 ? wxPoint(30, 20) : wxPoint(12, 10), step.shift);
        EXPECT_EQ(selected(), step.expected);
    }
}

TEST_F(WidgetDragTest, DraggingMovesTheOtherSelectedOfItsGroupBySameStep)
{
    click(m_all[0], wxPoint(30, 20));
    click(m_all[1], wxPoint(30, 20), true);
    // D is selected by a command to its own group, which leaves the selection in "Main" alone: 1 +
    // 2 + 8.
    wxVariantHash selectD;
    selectD["groupname"] = wxString("Other");
    selectD["cmd"] = wxString("gauge_select");
    selectD["sender_id"] = 0L;
    selectD["target_id"] = 7101L;
    m_groups.sendGroupCommand(selectD);
    ASSERT_EQ(selected(), 1u | 2u | 8u);

    const std::array<wxPoint, 4> before = positions();
    // Taken in screen coordinates before the press. The widget moves under the pointer, so a
    // target worked out from it later would include the drag itself.
    const wxPoint start = m_all[0]->ClientToScreen(wxPoint(30, 20));
    CanvasProbes::xdotool("mousemove 0 0");
    EventPump::forMs(20);
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync " + at(start)));
    EventPump::forMs(50);
    // Press, motion and release are separate calls with pumping between them, so the widget has
    // handled the press before the motion arrives.
    ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
    EventPump::forMs(80);
    EXPECT_TRUE(m_all[0]->isDragging());
    ASSERT_TRUE(CanvasProbes::xdotool("mousemove --sync " + at(start + wxPoint(5, -3))));
    EventPump::forMs(150);
    ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1"));
    EventPump::forMs(100);

    const std::array<wxPoint, 4> after = positions();
    // A follows the pointer and B follows through the group. C is not selected, and D is selected
    // but belongs to "Other".
    const std::array<wxPoint, 4> expected = {wxPoint(5, -3), wxPoint(5, -3), wxPoint(0, 0), wxPoint(0, 0)};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(after[i] - before[i], expected[i]) << i;
    EXPECT_FALSE(m_all[0]->isDragging());
    EXPECT_EQ(selected(), 1u | 2u | 8u);
    ASSERT_NE(m_all[0]->tipper(), nullptr);
    // A started at (20, 20), so the step of (5, -3) ends at (25, 17).
    EXPECT_EQ(m_all[0]->tipper()->getText(), "xpos=25\nypos=17");
}

TEST_F(WidgetDragTest, ClickOutsideTheShapeReachesTheCarrierInItsCoordinates)
{
    m_all[0]->round = true;
    click(m_all[0], wxPoint(2, 2));
    ASSERT_EQ(m_carrierDowns.size(), 1u);
    // A sits at (20, 20), so its point (2, 2) is (22, 22) for the carrier. Passing the event on
    // unconverted would give (2, 2).
    EXPECT_EQ(m_carrierDowns[0], wxPoint(22, 22));
    EXPECT_EQ(selected(), 0u);

    // Inside the shape the widget takes the click itself.
    click(m_all[0], wxPoint(30, 20));
    EXPECT_EQ(m_carrierDowns.size(), 1u);
    EXPECT_EQ(selected(), 1u);
}

TEST_F(WidgetDragTest, MotionWithoutAPressedButtonDragsNothing)
{
    const std::array<wxPoint, 4> before = positions();
    CanvasProbes::xdotool("mousemove 0 0");
    EventPump::forMs(20);
    ASSERT_TRUE(CanvasProbes::pointTo(m_all[0], wxPoint(10, 10)));
    ASSERT_TRUE(CanvasProbes::pointTo(m_all[0], wxPoint(40, 30)));
    EXPECT_EQ(positions(), before);
    // Motion without a drag goes on to the carrier.
    EXPECT_GT(m_carrierMotions, 0);

    // Nor after a finished click.
    click(m_all[0], wxPoint(30, 20));
    // This point is 15 pixels each way from the click, so a drag left open by the release would
    // show as a move.
    ASSERT_TRUE(CanvasProbes::pointTo(m_all[0], wxPoint(45, 35)));
    EXPECT_EQ(positions(), before);
}

TEST_F(WidgetDragTest, KeysMoveSizeResetAndLeave)
{
    click(m_all[0], wxPoint(30, 20));
    click(m_all[1], wxPoint(30, 20), true);
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    // Each key to B, the widget the user works with (the tips of moved widgets are windows
    // of their own and may take the display's focus).
    const auto keyToB = [this](const char* name) {
        m_all[1]->SetFocus();
        EventPump::forMs(50);
        return CanvasProbes::key(name);
    };

    const std::array<wxPoint, 4> before = positions();
    ASSERT_TRUE(keyToB("Right"));
    ASSERT_TRUE(keyToB("ctrl+Down"));
    const std::array<wxPoint, 4> moved = positions();
    // The two keys add up: Right moves by 1, and ctrl+Down by 10.
    const std::array<wxPoint, 4> steps = {wxPoint(1, 10), wxPoint(1, 10), wxPoint(0, 0), wxPoint(0, 0)};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(moved[i] - before[i], steps[i]) << i;
    EXPECT_EQ(m_all[1]->tipper()->getText(), wxString::Format("xpos=%i\nypos=%i", moved[1].x, moved[1].y));

    // Shift turns the arrow from moving into sizing. A and B, both selected, widen from 60 to 61,
    // while C keeps its size.
    ASSERT_TRUE(keyToB("shift+Right"));
    EXPECT_EQ(m_all[0]->GetSize(), wxSize(61, 40));
    EXPECT_EQ(m_all[1]->GetSize(), wxSize(61, 40));
    EXPECT_EQ(m_all[2]->GetSize(), wxSize(60, 40));

    for (ProbeWidget* widget : m_all)
        widget->peakResets = 0;
    ASSERT_TRUE(keyToB("F11"));
    EXPECT_EQ(m_all[1]->peakResets, 1);
    EXPECT_EQ(m_all[0]->peakResets, 0);
    ASSERT_TRUE(keyToB("F12"));
    // The counters are not cleared between the keys. F11 reached B alone and F12 all of "Main", so
    // B has 1 + 1 = 2, A and C have 1, and D has none.
    const std::array<int, 4> resets = {1, 2, 1, 0};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_all[i]->peakResets, resets[i]) << i;

    // Escape hands the focus on past the carrier, to the window holding it.
    ASSERT_TRUE(keyToB("Escape"));
    EXPECT_EQ(wxWindow::FindFocus(), m_holder);
}

TEST_F(WidgetDragTest, ItemOfARealRightClickMenuStillActsAndItsBindingGoesWithTheMenu)
{
    for (const char* name : {"Dark", "Light"})
    {
        auto* theme = new WidgetThemeTable;
        theme->m_name = name;
        // This list is static and outlives the test, hence the release at the end. The order
        // matters too, because the keys below step past "Dark" to reach "Light".
        ThemesHelper::s_themes.push_back(theme);
    }
    m_groups.setEditMode(false);
    ProbeWidget* widget = m_all[2];
    widget->setMenuFlags(false, false, true);
    // Counted before the menu opens, so that a handler left behind by it would show as a
    // difference at the end.
    const size_t baseline = widget->dynamicBindings();
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    CanvasProbes::xdotool("mousemove 0 0");
    EventPump::forMs(20);
    ASSERT_TRUE(CanvasProbes::pointTo(widget, wxPoint(30, 20)));
    // The menu runs its own loop: the keys that choose "Themes" > "Light" come from aside.
    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        for (const char* name : {"Down", "Right", "Down", "Return"})
        {
            CanvasProbes::xdotool(std::string("key ") + name);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    });
    CanvasProbes::xdotool("click 3");
    // Returns as soon as the theme changes. The keys need about 600 + 4 * 150 = 1200 ms plus the
    // xdotool calls, so 4000 leaves room for a slow display.
    EventPump::until([&] { return widget->getThemeName() == "Light"; }, 4000);
    // A std::thread destroyed while still joinable ends the program.
    user.join();
    EventPump::forMs(100);
    EXPECT_EQ(widget->getThemeName(), "Light");
    EXPECT_EQ(widget->getBoundMenuIdCount(), 0u);
    EXPECT_EQ(widget->dynamicBindings(), baseline);
    ThemesHelper::releaseThemes();
}
