/*
 * Checks how widgets of a named group react to commands and keys, without a real pointer or
 * keyboard. Commands go through m_groups and key events straight into a widget's handler, and the
 * tests compare selection masks and window rectangles before and after. WindowHelper is also
 * tested alone: OnKeyDown changes its window and returns a code, which the caller passes to
 * sendGroupCommand to tell the rest of the group. That split is why a widget moved by its own key
 * must not act on the resulting command again.
 */
#include "GroupWidgetProbes.h"

#include "toolkit/bitmapcanvas/WindowTipper.h"
#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/WindowHelper.h"

#include <wx/app.h>
#include <wx/variant.h>

#include <array>
#include <string>

using namespace GroupProbes;

namespace
{
// A, B, C in "Main", D in "Other"; each its own frame window.
class GroupCommandTest : public Dashboard
{
protected:
    void SetUp() override
    {
        Dashboard::SetUp();
        m_all = {makeWidget("Main", 5001, wxPoint(10, 10)), makeWidget("Main", 5002, wxPoint(100, 10)),
                 makeWidget("Main", 5003, wxPoint(190, 10)), makeWidget("Other", 5101, wxPoint(10, 100))};
    }

    // Sets every widget, so bits absent from the mask clear an earlier selection. The shift binds
    // tighter than the &, so bit i is what is tested.
    void select(unsigned mask)
    {
        for (size_t i = 0; i < m_all.size(); ++i)
            m_all[i]->setSelected((mask >> i & 1u) != 0);
    }
    unsigned selected() const
    {
        unsigned mask = 0;
        for (size_t i = 0; i < m_all.size(); ++i)
            mask |= m_all[i]->isSelected() ? 1u << i : 0u;
        return mask;
    }

    std::array<ProbeWidget*, 4> m_all{};
};

// Bits in the order of m_all, so that A | C is 5 and matches what selected() returns.
enum : unsigned
{
    A = 1,
    B = 2,
    C = 4,
    D = 8
};

// Both changes go into every command, whatever its kind. The rules thereby also show that a move
// ignores the size change and a sizing ignores the position change.
wxVariantHash command(const char* group, const char* cmd, const wxVariant& sender, const wxVariant& target)
{
    wxVariantHash hash;
    // A null group leaves the key out altogether, which differs from sending an empty name.
    if (group != nullptr)
        hash["groupname"] = wxString(group);
    hash["cmd"] = wxString(cmd);
    hash["sender_id"] = sender;
    hash["target_id"] = target;
    hash["deltapos"] = wxPointExToVariant(wxPointEx(5, -3));
    hash["deltasize"] = wxSizeExToVariant(wxSizeEx(4, 2));
    return hash;
}

// One command with the state before and after it. The last four fields are masks of widgets: those
// in moved must shift by (5, -3), those in grown must gain (4, 2), and the others must keep their
// rectangle.
struct Rule
{
    const char* what;
    const char* group;
    const char* cmd;
    wxVariant sender;
    wxVariant target;
    unsigned selectedBefore;
    unsigned selectedAfter;
    unsigned moved;
    unsigned grown;
};
} // namespace

TEST_F(GroupCommandTest, ReceivingRulesActInTheirOrderForTheNamedGroupOnly)
{
    // The text "0" names no single widget. As target it leaves the command to the whole group, and
    // as sender it stands for the carrier.
    const wxVariant zero(wxString("0"));
    // In the first move rule A, B and D are selected, yet only B moves: A is the sender and has
    // already moved itself, and D is in "Other". With the sender "0" nobody is left out, so A and
    // C both move.
    const Rule rules[] = {
        {"select addresses the target", "Main", "gauge_select", 5001L, 5002L, 0, B, 0, 0},
        {"select also when the target sent it", "Main", "gauge_select", 5002L, 5002L, 0, B, 0, 0},
        {"select of another group's widget", "Main", "gauge_select", 5001L, 5101L, 0, 0, 0, 0},
        {"select with the target text 0", "Main", "gauge_select", 5001L, zero, 0, 0, 0, 0},
        {"group name in other letter case", "main", "gauge_select", 5001L, 5002L, 0, 0, 0, 0},
        {"no group name", nullptr, "gauge_select", 5001L, 5002L, 0, 0, 0, 0},
        {"move: other selected widgets of the group", "Main", "gauge_move", 5001L, zero, A | B | D, A | B | D, B, 0},
        {"size: other selected widgets of the group", "Main", "gauge_size", 5001L, zero, A | B | D, A | B | D, 0, B},
        {"move from the carrier moves every selected", "Main", "gauge_move", zero, zero, A | C, A | C, A | C, 0},
        {"deselect from a carrier's deselect-all", "Main", "gauge_deselect", zero, zero, A | B | D, D, 0, 0},
        {"deselect also unselects the sender", "Main", "gauge_deselect", 5001L, zero, A, 0, 0, 0},
        {"click unselects the others", "Main", "gauge_click", 5001L, zero, A | B | C | D, A | D, 0, 0},
        {"click of a widget of another group", "Other", "gauge_click", 5101L, zero, A | B | D, A | B | D, 0, 0},
        {"unknown command", "Main", "gauge_spin", 5001L, zero, A | B, A | B, 0, 0},
    };
    for (const Rule& rule : rules)
    {
        SCOPED_TRACE(rule.what);
        select(rule.selectedBefore);
        // Rectangles are not put back between rules, so every rule compares with its own snapshot.
        std::array<wxRect, 4> before{};
        for (size_t i = 0; i < m_all.size(); ++i)
            before[i] = m_all[i]->GetRect();
        wxVariantHash hash = command(rule.group, rule.cmd, rule.sender, rule.target);
        m_groups.sendGroupCommand(hash);
        // Delivered before the sender's call returns: nothing is pumped here.
        EXPECT_EQ(selected(), rule.selectedAfter);
        for (size_t i = 0; i < m_all.size(); ++i)
        {
            SCOPED_TRACE(i);
            const wxRect after = m_all[i]->GetRect();
            const bool moved = (rule.moved >> i & 1u) != 0;
            const bool grown = (rule.grown >> i & 1u) != 0;
            EXPECT_EQ(after.GetPosition() - before[i].GetPosition(), moved ? wxPoint(5, -3) : wxPoint(0, 0));
            EXPECT_EQ(after.GetSize() - before[i].GetSize(), grown ? wxSize(4, 2) : wxSize(0, 0));
        }
    }
}

TEST_F(GroupCommandTest, MoveOrSizeWithoutItsChangeLeavesTheWidgetsWhereTheyAre)
{
    // B is selected and is not the sender, so it would follow if the command carried a change.
    select(A | B);
    for (const char* cmd : {"gauge_move", "gauge_size"})
    {
        SCOPED_TRACE(cmd);
        const wxRect before = m_all[1]->GetRect();
        wxVariantHash hash = command("Main", cmd, 5001L, wxString("0"));
        hash.erase("deltapos");
        hash.erase("deltasize");
        m_groups.sendGroupCommand(hash);
        EXPECT_EQ(m_all[1]->GetRect(), before);
    }
}

TEST_F(GroupCommandTest, MovedWidgetShowsItsNewPositionInTheTip)
{
    select(B);
    wxVariantHash hash = command("Main", "gauge_move", 5001L, wxString("0"));
    m_groups.sendGroupCommand(hash);
    ASSERT_NE(m_all[1]->tipper(), nullptr);
    // B started at (100, 10), and the command adds (5, -3).
    EXPECT_EQ(m_all[1]->tipper()->getText(), "xpos=105\nypos=7");
}

TEST_F(GroupCommandTest, FunctionKeysResetThisWidgetOrItsGroup)
{
    // Nothing is selected in this test, so F12 reaches A, B and C through their group alone.
    const struct
    {
        int key;
        std::array<int, 4> resets;
    } cases[] = {{WXK_F11, {1, 0, 0, 0}}, {WXK_F12, {1, 1, 1, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // Both keys run on the same widgets, so counts from F11 would otherwise spill into F12.
        for (ProbeWidget* widget : m_all)
            widget->peakResets = 0;
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetEventObject(m_all[0]);
        m_all[0]->GetEventHandler()->ProcessEvent(key);
        for (size_t i = 0; i < m_all.size(); ++i)
            EXPECT_EQ(m_all[i]->peakResets, c.resets[i]) << i;
    }
}

namespace
{
// One key press and its effect. The result is what OnKeyDown returns: 0 for a key it does not use,
// 1 for a move, 2 for a sizing.
struct KeyCase
{
    const char* what;
    int key;
    bool shift;
    bool control;
    int result;
    wxPoint delta;
    wxSize growth;
};

// No keyboard is involved, so the modifier states have to be written into the event by hand.
wxKeyEvent keyEvent(int code, bool shift, bool control)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.m_shiftDown = shift;
    key.m_controlDown = control;
    return key;
}
} // namespace

TEST_F(GroupCommandTest, ArrowKeysMoveOrSizeTheWindowAndTheSelectedOfItsGroup)
{
    m_groups.setEditMode(true);
    // Control makes the step 10 instead of 1, and shift applies it to the size instead of the
    // position. Control and shift with Up therefore take 10 off the height.
    const KeyCase cases[] = {
        {"right", WXK_RIGHT, false, false, 1, {1, 0}, {0, 0}},
        {"left", WXK_LEFT, false, false, 1, {-1, 0}, {0, 0}},
        {"up", WXK_UP, false, false, 1, {0, -1}, {0, 0}},
        {"down", WXK_DOWN, false, false, 1, {0, 1}, {0, 0}},
        {"ctrl right", WXK_RIGHT, false, true, 1, {10, 0}, {0, 0}},
        {"ctrl up", WXK_UP, false, true, 1, {0, -10}, {0, 0}},
        {"shift right", WXK_RIGHT, true, false, 2, {0, 0}, {1, 0}},
        {"shift left", WXK_LEFT, true, false, 2, {0, 0}, {-1, 0}},
        {"shift down", WXK_DOWN, true, false, 2, {0, 0}, {0, 1}},
        {"ctrl shift up", WXK_UP, true, true, 2, {0, 0}, {0, -10}},
        {"a letter", 'A', false, false, 0, {0, 0}, {0, 0}},
        {"home", WXK_HOME, false, false, 0, {0, 0}, {0, 0}},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        select(A | B | D);
        // Changes add up over the cases: the height goes from 40 to 41 and then to 31. Only a new
        // snapshot per case gives the single step.
        std::array<wxRect, 4> before{};
        for (size_t i = 0; i < m_all.size(); ++i)
            before[i] = m_all[i]->GetRect();

        // The helper alone reports what it did.
        {
            WindowHelper helper(m_all[2], nullptr);
            wxKeyEvent key = keyEvent(c.key, c.shift, c.control);
            const wxRect rect = m_all[2]->GetRect();
            EXPECT_EQ(helper.OnKeyDown(key), c.result);
            // C must end the case unmoved, so the helper's own change is undone before the group
            // is checked.
            m_all[2]->SetSize(rect);
        }

        wxKeyEvent key = keyEvent(c.key, c.shift, c.control);
        key.SetEventObject(m_all[0]);
        m_all[0]->GetEventHandler()->ProcessEvent(key);
        // A by its key, B by the group command; C is not selected, D is in another group.
        const std::array<bool, 4> follows = {true, true, false, false};
        for (size_t i = 0; i < m_all.size(); ++i)
        {
            SCOPED_TRACE(i);
            const wxRect after = m_all[i]->GetRect();
            EXPECT_EQ(after.GetPosition() - before[i].GetPosition(), follows[i] ? c.delta : wxPoint(0, 0));
            EXPECT_EQ(after.GetSize() - before[i].GetSize(), follows[i] ? c.growth : wxSize(0, 0));
        }
    }
}

TEST_F(GroupCommandTest, ArrowKeysDoNothingOutsideEditMode)
{
    // The same selection and key as in the test before, which turned edit mode on first. Here both
    // rectangles must stay.
    select(A | B);
    const wxRect a = m_all[0]->GetRect();
    const wxRect b = m_all[1]->GetRect();
    wxKeyEvent key = keyEvent(WXK_RIGHT, false, false);
    m_all[0]->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(m_all[0]->GetRect(), a);
    EXPECT_EQ(m_all[1]->GetRect(), b);
}

TEST_F(GroupCommandTest, SizingKeepsAPositiveAspectRatio)
{
    // The ratio is width over height, and the key's axis leads. Down makes the height 31 and the
    // width 31 * 2 = 62. With control, 100 + 10 gives 110 / (10 / 3) = 33. The negative ratio
    // leaves the axes independent.
    const struct
    {
        double ratio;
        int key;
        wxSize from;
        wxSize to;
    } cases[] = {
        {2.0, WXK_RIGHT, {60, 30}, {61, 31}},   // 61 / 2 = 30.5 rounds up
        {2.0, WXK_DOWN, {60, 30}, {62, 31}},
        {10.0 / 3.0, WXK_RIGHT, {100, 30}, {110, 33}},
        {-1.0, WXK_RIGHT, {60, 30}, {61, 30}},
        {2.0, WXK_UP, {2, 1}, {2, 1}},           // never below one pixel
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        m_all[2]->SetSize(c.from);
        WindowHelper helper(m_all[2], nullptr);
        helper.setAspectRatio(c.ratio);
        // Control is held for the 10 / 3 case only. The exact comparison holds because both sides
        // are the same constant expression.
        wxKeyEvent key = keyEvent(c.key, true, c.ratio == 10.0 / 3.0);
        // The key counts as a sizing even in the last case, where the size stays at (2, 1).
        EXPECT_EQ(helper.OnKeyDown(key), 2);
        EXPECT_EQ(m_all[2]->GetSize(), c.to);
    }
}

TEST_F(GroupCommandTest, HelperCommandsCarryTheSenderAndTheChangeSinceItWasMade)
{
    // What the group receives, through a widget of its own that records the commands.
    std::vector<wxVariantHash> received;
    class Recorder : public ProbeWidget
    {
    public:
        using ProbeWidget::ProbeWidget;
        void onGroupCommand(wxVariantHash& command) override
        {
            if (sink != nullptr)
                sink->push_back(command);
        }
        // A local class cannot use the test's own variables, so the list comes in by pointer.
        // Until it is set, commands are dropped.
        std::vector<wxVariantHash>* sink = nullptr;
    };
    GaugeProperties record;
    record.groupName = "Spare";
    auto* recorder = new Recorder(m_carrier, 5201, &m_groups, m_descriptors, record);
    recorder->sink = &received;
    m_groups.addGroupMember("Spare", recorder);

    WindowHelper helper(m_all[2], nullptr);
    wxKeyEvent right = keyEvent(WXK_RIGHT, false, true);
    helper.OnKeyDown(right);
    helper.OnKeyDown(right);
    // Sent once after two presses of 10, so the command must carry the whole 20 since the helper
    // was made, not just the last step.
    helper.sendGroupCommand(&m_groups, 1, "Spare", true);
    wxKeyEvent grow = keyEvent(WXK_DOWN, true, false);
    helper.OnKeyDown(grow);
    helper.sendGroupCommand(&m_groups, 2, "Spare", true);

    // A key the helper does not use goes to the group's handler when forwarding.
    int forwarded = 0;
    wxEvtHandler handler;
    handler.Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) { forwarded += e.GetKeyCode() == 'Q' ? 1 : 0; });
    m_groups.setGroupHandler("Spare", &handler);
    wxKeyEvent letter = keyEvent('Q', false, false);
    helper.OnKeyDown(letter);
    helper.sendGroupCommand(&m_groups, 0, "Spare", false);
    // Forwarding queues the key event. Running the queue here as well makes the 0 below mean that
    // nothing was sent, not that it is still waiting.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(forwarded, 0);
    helper.sendGroupCommand(&m_groups, 0, "Spare", true);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(forwarded, 1);
    // The handler is a local variable, so the group must let go of it before the test returns.
    m_groups.setGroupHandler("Spare", nullptr);
    m_groups.removeGroupMember(recorder);

    // Only the move and the sizing became commands. The unused letter went to the handler alone.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["cmd"].GetString(), "gauge_move");
    EXPECT_EQ(received[0]["groupname"].GetString(), "Spare");
    // The sender is C, the window the helper works on, although the command goes to a group C is
    // not in.
    EXPECT_EQ(received[0]["sender_id"].GetLong(), 5003);
    EXPECT_EQ(received[0]["target_id"].GetString(), "0");
    EXPECT_EQ(wxPointExFromVariant(received[0]["deltapos"]), wxPoint(20, 0));
    EXPECT_EQ(received[1]["cmd"].GetString(), "gauge_size");
    // The sizing carries only its own change, and the earlier 20 pixels of movement do not show up
    // in it.
    EXPECT_EQ(wxSizeExFromVariant(received[1]["deltasize"]), wxSize(0, 1));
}

TEST_F(GroupCommandTest, CarrierMovingForItsWidgetDoesNotMoveItTwice)
{
    // A widget that is not its own window: the carrier panel is its frame window. Its key
    // command names the widget, so that its own group command passes it by.
    GaugeProperties record;
    record.groupName = "Solo";
    // The widget is a child of this panel, so the arrow key has to move the panel and not the
    // widget inside it.
    auto* inner = new wxPanel(m_carrier, wxID_ANY, wxPoint(300, 200), wxSize(80, 60));
    auto* widget = new ProbeWidget(inner, 5301, &m_groups, m_descriptors, record);
    m_groups.addGroupMember("Solo", widget);
    widget->setSelected(true);
    m_groups.setEditMode(true);
    wxKeyEvent key = keyEvent(WXK_RIGHT, false, false);
    widget->GetEventHandler()->ProcessEvent(key);
    // One step from 300. Had the widget also acted on its own command, the panel would stand at
    // 302.
    EXPECT_EQ(inner->GetPosition(), wxPoint(301, 200));
    m_groups.removeGroupMember(widget);
}
