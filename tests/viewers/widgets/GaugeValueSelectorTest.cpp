/*
 * Drives the selector window through its own list and buttons and checks its size, what a choice
 * reports and when it hides. OK and a pick in the list both pass the selected index to the target
 * and hide the window; Cancel hides it without a call. The fixture sends the control events
 * itself, so no mouse or keyboard input is needed.
 */
#include "viewers/widgets/GaugeValueSelector.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Keeps the indexes in the order of the calls, so one comparison shows their number, order and
// values.
class RecordingTarget : public GaugeValueSelector::Target
{
public:
    void onValueSelected(int index) override { chosen.push_back(index); }
    std::vector<int> chosen;
};

class GaugeValueSelectorTest : public ::testing::Test
{
protected:
    GaugeValueSelectorTest() : selector(new GaugeValueSelector(nullptr))
    {
        // The controls are found by their window names. A renamed one leaves a null pointer, which
        // the tests check before they use it.
        list = dynamic_cast<wxListBox*>(wxWindow::FindWindowByName("ID_LISTBOX1", selector));
        ok = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("ID_BUTTON1", selector));
        cancel = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("ID_BUTTON2", selector));
        if (list)
            list->Append(wxArrayString(3, std::vector<wxString>{"rpm", "map", "clt"}.data()));
    }
    ~GaugeValueSelectorTest() override
    {
        // Destroying a top-level window is put off until events are handled, so the loop runs
        // briefly to let it go. The target is a member and lives on until this body has ended.
        selector->Destroy();
        EventPump::forMs(10);
    }

    void press(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        // The event is handled before this call returns, so a test can check the result straight
        // away.
        button->ProcessWindowEvent(event);
    }
    void pick(int index)
    {
        // Selecting in code sends no event in wxWidgets, so the one a user's click would cause is
        // made by hand.
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        list->ProcessWindowEvent(event);
    }
    void showIt()
    {
        selector->showSizedToDisplay(true);
        // The window may come up only after some events have been handled, so this waits for it.
        ASSERT_TRUE(EventPump::until([this] { return selector->IsShown(); }));
    }

    GaugeValueSelector* selector;
    wxListBox* list = nullptr;
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    RecordingTarget target;
};
}

TEST(GaugeValueSelectorGeometryTest, WindowAndListLeaveAMarginOfTheDisplay)
{
    struct Row
    {
        wxSize display;
        wxRect frame;
        wxSize list;
    };
    // The frame keeps 25 free on each side, and the list is 10 narrower and 40 lower than the
    // frame. A display of 1365 by 767 gives 1315 by 717 and then 1305 by 677.
    const Row rows[] = {
        {wxSize(1920, 1080), wxRect(25, 25, 1870, 1030), wxSize(1860, 990)},
        {wxSize(1280, 1024), wxRect(25, 25, 1230, 974), wxSize(1220, 934)},
        // Odd sizes: both halves are rounded down.
        {wxSize(1365, 767), wxRect(25, 25, 1315, 717), wxSize(1305, 677)},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(GaugeValueSelector::frameRectFor(row.display), row.frame) << row.display.x << "x" << row.display.y;
        EXPECT_EQ(GaugeValueSelector::listSizeFor(row.display), row.list) << row.display.x << "x" << row.display.y;
    }
}

// On a 1920x1080 screen: 1870x1030 at (25, 25), the list 1860x990.
TEST_F(GaugeValueSelectorTest, FillsTheDisplayLessAMargin)
{
    // The expected sizes are worked out from the actual display, so the test does not depend on
    // one resolution.
    const wxSize display = wxGetDisplaySize();
    const wxRect frame = GaugeValueSelector::frameRectFor(display);
    const wxSize listSize = GaugeValueSelector::listSizeFor(display);
    ASSERT_TRUE(list && ok && cancel);
    EXPECT_EQ(selector->GetTitle(), "Gauge Value Selector");
    EXPECT_EQ(selector->GetRect(), frame);
    EXPECT_EQ(list->GetSize(), listSize);
    EXPECT_EQ(ok->GetLabel(), "OK");
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    EXPECT_EQ(ok->GetSize(), wxSize(60, 20));
    EXPECT_TRUE(selector->HasFlag(wxSTAY_ON_TOP));
    EXPECT_FALSE(selector->HasFlag(wxRESIZE_BORDER));

    showIt();
    EXPECT_EQ(selector->GetRect(), frame);
    EXPECT_EQ(list->GetSize(), listSize) << "after the sizer laid it out";
    selector->showSizedToDisplay(false);
    EXPECT_FALSE(selector->IsShown());
}

TEST_F(GaugeValueSelectorTest, ChoosingHandsTheSelectedIndexOverAndHides)
{
    ASSERT_TRUE(list && ok && cancel);
    // setTarget() returns the selector itself, so that calls can be chained.
    EXPECT_EQ(selector->setTarget(&target), selector);

    showIt();
    EXPECT_TRUE(target.chosen.empty()) << "showing chooses nothing";
    EXPECT_TRUE(selector->IsShown());
    // Marks entry 2 without telling the target; OK then reads that selection and reports it.
    selector->selectEntry(2);
    EXPECT_TRUE(target.chosen.empty()) << "a selection made in code is no choice";
    press(ok);
    EXPECT_FALSE(selector->IsShown());
    showIt();
    pick(1);
    EXPECT_FALSE(selector->IsShown());
    showIt();
    press(cancel);
    EXPECT_FALSE(selector->IsShown());
    // 2 came from OK and 1 from the pick. Entry 1 was still selected when Cancel was pressed, yet
    // it was not reported a second time.
    EXPECT_EQ(target.chosen, (std::vector<int>{2, 1})) << "Cancel calls nobody";

    selector->clearEntries();
    EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(GaugeValueSelectorTest, WithoutATargetChoosingOnlyHides)
{
    ASSERT_TRUE(list && ok && cancel);
    // No target has been set yet, so OK and a pick both have to manage without one.
    showIt();
    press(ok);
    EXPECT_FALSE(selector->IsShown());
    showIt();
    pick(0);
    EXPECT_FALSE(selector->IsShown());

    // A target taken away again is not called either.
    selector->setTarget(&target)->setTarget(nullptr);
    showIt();
    press(ok);
    EXPECT_FALSE(selector->IsShown());
    // The target was replaced by null before OK was pressed, so the earlier setting has no effect.
    EXPECT_TRUE(target.chosen.empty());
}
