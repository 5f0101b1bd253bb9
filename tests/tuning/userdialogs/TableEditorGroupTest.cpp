#include "tuning/tables/TableEditor.h"

#include "foundation/common/QuorContext.h"
#include "foundation/geometry/GeometryVariants.h"
#include "tuning/tables/TableEditorFactory.h"
#include "tuning/userdialogs/UserConfigGauge.h"
#include "tuning/tables/UserConfigGaugeBase.h"
#include "tuning/userdialogs/UserConfigGaugeFactory.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/TitleBarControl.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "tuning/tables/TableEditorProbes.h"

#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/settings.h>

#include <array>
#include <memory>

namespace
{
// Two table editors and the type-14 gauge built by their factories on a carrier panel, the
// groups in edit mode: editor A and the gauge G in "Main", editor B in "Other". The editors
// come with title bars, as on every carrier of several widgets.
class TableEditorGroupTest : public TableEditorFixture
{
protected:
    TableEditorGroupTest()
    {
        context.setObject("GaugeGroupManager", &groups);
        context.setObject("STDataMgrBase", &manager);
        context.setObject("RTDataMgrBase", &live);
        tableFactory.setConfigData(&data);
        factories.registerFactory(&tableFactory);
        factories.registerFactory(&gaugeFactory);
        factories.publish(&context);
        carrier = new GaugeCarrierPanel(frame, &context, wxID_ANY, "carrier");
        carrier->SetSize(0, 0, 700, 500);
        GaugeProperties recordA = record("fuelTbl", false, "Main", {10, 10, 300, 200});
        a = dynamic_cast<TableEditor*>(carrier->AddQuorTable(recordA));
        GaugeProperties recordB = record("plainTbl", false, "Other", {320, 10, 300, 200});
        b = dynamic_cast<TableEditor*>(carrier->AddQuorTable(recordB));
        GaugeProperties gaugeRecord = record("rpm", false, "Main", {10, 250, 120, 80});
        gaugeRecord.type = 14;
        g = dynamic_cast<UserConfigGauge*>(carrier->AddGauge(gaugeRecord));
        if (a == nullptr || b == nullptr || g == nullptr)
        {
            ADD_FAILURE() << "the carrier built " << a << " " << b << " " << g;
            return;
        }
        groups.addGroupMember("Main", a);
        groups.addGroupMember("Other", b);
        groups.addGroupMember("Main", g);
        groups.setEditMode(true);
        EventPump::forMs(20);
    }
    ~TableEditorGroupTest() override
    {
        for (QuorControlBase* member : {static_cast<QuorControlBase*>(a), static_cast<QuorControlBase*>(b),
                                        static_cast<QuorControlBase*>(g)})
            groups.removeGroupMember(member);
        // Before the registry and the managers it was built with go.
        if (carrier != nullptr)
            carrier->Destroy();
        EventPump::forMs(10);
    }

    bool built() const { return a != nullptr && b != nullptr && g != nullptr; }

    static void mouse(TableEditor* editor, wxEventType type, const wxPoint& at, bool shift = false,
                      bool leftDown = false)
    {
        wxWindow* control = editor->getTableControl();
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetShiftDown(shift);
        event.SetLeftDown(leftDown);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void select(bool selectA, bool selectB, bool selectG)
    {
        a->setSelected(selectA);
        b->setSelected(selectB);
        g->setSelected(selectG);
    }
    std::array<bool, 3> selected() const { return {a->isSelected(), b->isSelected(), g->isSelected()}; }
    size_t sent(const char* cmd) const
    {
        size_t count = 0;
        for (const wxVariantHash& command : groups.commands)
        {
            const auto found = command.find("cmd");
            count += found != command.end() && found->second.GetString() == cmd ? 1 : 0;
        }
        return count;
    }
    void dispatch(const char* cmd, long sender, const wxVariant& extra = wxVariant(), const char* key = nullptr,
                  const char* group = "Main", const wxVariant& target = wxVariant(wxS("0")))
    {
        wxVariantHash command;
        command["groupname"] = wxString(group);
        command["cmd"] = wxString(cmd);
        command["sender_id"] = sender;
        command["target_id"] = target;
        if (key != nullptr)
            command[key] = extra;
        groups.sendGroupCommand(command);
    }

    RecordingGroupManager groups;
    QuorContext context;
    TableEditorFactory tableFactory{&context};
    UserConfigGaugeFactory gaugeFactory{&context};
    WidgetFactoryManager factories;
    GaugeCarrierPanel* carrier = nullptr;
    TableEditor* a = nullptr;
    TableEditor* b = nullptr;
    UserConfigGauge* g = nullptr;
};
} // namespace

TEST_F(TableEditorGroupTest, ClicksSelectWithinTheOwnGroupAndShiftClicksToggleSilently)
{
    ASSERT_TRUE(built());
    ASSERT_NE(a->getTableControl(), nullptr);
    select(false, true, true);
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(30, 40));
    ASSERT_EQ(groups.commands.size(), 1u);
    wxVariantHash& click = groups.commands[0];
    EXPECT_EQ(click["cmd"].GetString(), "gauge_click");
    EXPECT_EQ(click["groupname"].GetString(), "Main");
    EXPECT_EQ(click["sender_id"].GetLong(), long(a->GetId()));
    EXPECT_EQ(click["target_id"].GetType(), "string");
    EXPECT_EQ(click["target_id"].GetString(), "0");
    // Its own group's other members only; the clicked editor is framed.
    EXPECT_EQ(selected(), (std::array<bool, 3>{true, true, false}));
    EXPECT_NE(a->getSelectionShape(), nullptr);
    mouse(a, wxEVT_LEFT_UP, wxPoint(30, 40));

    // A plain click on a selected editor changes nothing and sends nothing.
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(30, 40));
    mouse(a, wxEVT_LEFT_UP, wxPoint(30, 40));
    EXPECT_EQ(groups.commands.size(), 1u);
    EXPECT_EQ(selected(), (std::array<bool, 3>{true, true, false}));

    for (bool expected : {false, true})
    {
        mouse(a, wxEVT_LEFT_DOWN, wxPoint(30, 40), true);
        mouse(a, wxEVT_LEFT_UP, wxPoint(30, 40), true);
        EXPECT_EQ(a->isSelected(), expected);
    }
    EXPECT_EQ(groups.commands.size(), 1u);
    EXPECT_TRUE(b->isSelected());
}

TEST_F(TableEditorGroupTest, DragsAndKeyMovesCarryTheSelectedMembersAlong)
{
    ASSERT_TRUE(built());
    select(true, true, false);
    // The gauge is selected by a command naming it, and framed itself.
    dispatch("gauge_select", 1, wxVariant(), nullptr, "Main", wxVariant(long(g->GetId())));
    EXPECT_TRUE(g->isSelected());
    EXPECT_NE(g->getSelectionShape(), nullptr);
    groups.commands.clear();

    const wxPoint startA = a->GetPosition();
    const wxPoint startB = b->GetPosition();
    const wxPoint startG = g->GetPosition();
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(20, 20));
    EXPECT_TRUE(a->isDragPending());
    EXPECT_TRUE(groups.commands.empty());
    mouse(a, wxEVT_MOTION, wxPoint(30, 20), false, true);
    ASSERT_EQ(sent("gauge_move"), 1u);
    EXPECT_EQ(wxPointExFromVariant(groups.commands[0]["deltapos"]), wxPoint(10, 0));
    EXPECT_EQ(groups.commands[0]["target_id"].GetString(), "0");
    EXPECT_EQ(a->GetPosition(), startA + wxPoint(10, 0));
    EXPECT_EQ(g->GetPosition(), startG + wxPoint(10, 0));
    EXPECT_EQ(b->GetPosition(), startB);
    // Without a button held the motion does nothing; after the release motion moves nothing.
    mouse(a, wxEVT_MOTION, wxPoint(60, 20));
    mouse(a, wxEVT_LEFT_UP, wxPoint(30, 20));
    EXPECT_FALSE(a->isDragPending());
    mouse(a, wxEVT_MOTION, wxPoint(90, 20), false, true);
    EXPECT_EQ(a->GetPosition(), startA + wxPoint(10, 0));
    EXPECT_EQ(sent("gauge_move"), 1u);

    // An arrow key moves the editor by a pixel, and the selected gauge with it.
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    a->getTableControl()->GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(sent("gauge_move"), 2u);
    EXPECT_EQ(a->GetPosition(), startA + wxPoint(11, 0));
    EXPECT_EQ(g->GetPosition(), startG + wxPoint(11, 0));

    // Another member's size change reaches the selected members only.
    const wxSize sizeA = a->GetSize();
    const wxSize sizeG = g->GetSize();
    dispatch("gauge_size", 1, wxSizeExToVariant(wxSizeEx(5, -3)), "deltasize");
    EXPECT_EQ(a->GetSize(), sizeA + wxSize(5, -3));
    EXPECT_EQ(g->GetSize(), sizeG + wxSize(5, -3));
    g->setSelected(false);
    dispatch("gauge_size", 1, wxSizeExToVariant(wxSizeEx(5, -3)), "deltasize");
    EXPECT_EQ(g->GetSize(), sizeG + wxSize(5, -3));
    EXPECT_EQ(a->GetSize(), sizeA + wxSize(10, -6));

    // A deselect reaches every selected member of the group, whoever sent it.
    dispatch("gauge_deselect", long(a->GetId()));
    EXPECT_EQ(selected(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(TableEditorGroupTest, GroupCommandRulesActOnlyForTheirGroupAndTarget)
{
    ASSERT_TRUE(built());
    select(true, true, true);
    const wxPoint startA = a->GetPosition();
    const wxPoint startB = b->GetPosition();
    // Another group's move, one without a group, another gauge's select, an unknown command.
    dispatch("gauge_move", 1, wxPointExToVariant(wxPointEx(5, 5)), "deltapos", "Nowhere");
    dispatch("gauge_select", 1, wxVariant(), nullptr, "Other", wxVariant(long(a->GetId())));
    dispatch("gauge_wiggle", 1);
    wxVariantHash groupless;
    groupless["cmd"] = wxString("gauge_click");
    groupless["sender_id"] = 1L;
    a->onGroupCommand(groupless);
    EXPECT_EQ(a->GetPosition(), startA);
    EXPECT_EQ(b->GetPosition(), startB);
    EXPECT_EQ(selected(), (std::array<bool, 3>{true, true, true}));
    // Its own move does not move the sender a second time.
    dispatch("gauge_move", long(a->GetId()), wxPointExToVariant(wxPointEx(5, 5)), "deltapos");
    EXPECT_EQ(a->GetPosition(), startA);
    EXPECT_EQ(g->GetPosition(), wxPoint(15, 255));
    // Another member's click deselects.
    dispatch("gauge_click", long(b->GetId()));
    EXPECT_EQ(selected(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(TableEditorGroupTest, OutsideEditModeEventsGoOnAndF12ResetsTheGroupsPeaks)
{
    ASSERT_TRUE(built());
    groups.setEditMode(false);
    select(false, false, false);
    mouse(a, wxEVT_LEFT_DOWN, wxPoint(30, 40));
    EXPECT_TRUE(groups.commands.empty());
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(a->isDragPending());

    for (bool editMode : {false, true})
    {
        SCOPED_TRACE(editMode);
        groups.setEditMode(editMode);
        groups.peakResets.clear();
        wxKeyEvent f12(wxEVT_KEY_DOWN);
        f12.m_keyCode = WXK_F12;
        a->UserConfigGaugeBase::OnKeyDown(f12);
        EXPECT_EQ(groups.peakResets, editMode ? std::vector<wxString>{} : std::vector<wxString>{"Main"});
        EXPECT_EQ(f12.GetSkipped(), !editMode);
    }

    // In edit mode a motion before any press goes to the carrier and on as well.
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(5, 5));
    a->OnMotion(motion);
    EXPECT_TRUE(motion.GetSkipped());
    groups.setEditMode(false);
    wxMouseEvent plain(wxEVT_MOTION);
    a->OnMotion(plain);
    EXPECT_TRUE(plain.GetSkipped());
}

TEST_F(TableEditorGroupTest, TitleBarReadsTestUntilSetAndFollowsTheControlsFocus)
{
    ASSERT_TRUE(built());
    GaugeProperties barRecord = record("rpm", true, "Main", {0, 300, 200, 100});
    auto* bare = new UserConfigGaugeBase(carrier, wxID_ANY, &groups, nullptr, barRecord);
    ASSERT_NE(bare->getTitleBar(), nullptr);
    EXPECT_EQ(bare->getTitle(), "Test");
    EXPECT_TRUE(bare->GetWindowStyleFlag() & wxBORDER_RAISED);
    EXPECT_EQ(bare->GetSize(), wxSize(200, 100));
    EXPECT_EQ(bare->GetShape().GetBox(), wxRect(0, 0, 200, 100));
    EXPECT_EQ(bare->GetBorderRegion().GetBox(), wxRect(0, 0, 200, 100));
    bare->setTitle("Boost");
    EXPECT_EQ(bare->getTitle(), "Boost");

    GaugeProperties plainRecord = record("rpm", false, "Main", {0, 300, 200, 100});
    auto* plain = new UserConfigGaugeBase(carrier, wxID_ANY, &groups, nullptr, plainRecord);
    EXPECT_EQ(plain->getTitleBar(), nullptr);
    EXPECT_TRUE(plain->getTitle().empty());
    plain->setTitle("ignored");
    plain->onChildFocus(true);
    EXPECT_TRUE(plain->getTitle().empty());
    EXPECT_EQ(plain->GetWindowStyleFlag() & wxBORDER_MASK, long(wxBORDER_NONE));

    EXPECT_EQ(a->getTitle(), "Fuel table");
    TitleBarControl* bar = a->getTitleBar();
    ASSERT_NE(bar, nullptr);
    const struct
    {
        wxEventType type;
        wxSystemColour background;
        wxSystemColour text;
    } steps[] = {{wxEVT_SET_FOCUS, wxSYS_COLOUR_ACTIVECAPTION, wxSYS_COLOUR_CAPTIONTEXT},
                 {wxEVT_KILL_FOCUS, wxSYS_COLOUR_INACTIVECAPTION, wxSYS_COLOUR_INACTIVECAPTIONTEXT},
                 {wxEVT_SET_FOCUS, wxSYS_COLOUR_ACTIVECAPTION, wxSYS_COLOUR_CAPTIONTEXT}};
    for (const auto& step : steps)
    {
        wxFocusEvent focus(step.type, a->getTableControl()->GetId());
        focus.SetEventObject(a->getTableControl());
        a->getTableControl()->GetEventHandler()->ProcessEvent(focus);
        EXPECT_EQ(bar->GetBackgroundColour(), wxSystemSettings::GetColour(step.background));
        EXPECT_EQ(bar->getLabel()->GetForegroundColour(), wxSystemSettings::GetColour(step.text));
    }
    // The control reports its focus to the editor as well.
    a->onChildFocus(false);
    EXPECT_EQ(bar->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));

    // Resized, the control fills the editor below the bar.
    a->SetSize(wxSize(360, 260));
    EventPump::forMs(20);
    const wxRect area = a->getTableControl()->GetRect();
    EXPECT_EQ(area.GetTop(), bar->GetRect().GetBottom() + 1);
    EXPECT_EQ(area.GetBottom(), a->GetClientSize().GetHeight() - 1);
    EXPECT_EQ(area.GetWidth(), a->GetClientSize().GetWidth());

    // Made by class name: a panel without window, title bar or control.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("UserConfigGaugeBase"));
    auto* unbuilt = dynamic_cast<UserConfigGaugeBase*>(made.get());
    ASSERT_NE(unbuilt, nullptr);
    EXPECT_TRUE(unbuilt->IsKindOf(wxCLASSINFO(wxPanel)));
    EXPECT_EQ(unbuilt->GetHandle(), nullptr);
    EXPECT_EQ(unbuilt->getTitleBar(), nullptr);
    EXPECT_EQ(unbuilt->getControl(), nullptr);
    bare->Destroy();
    plain->Destroy();
}
