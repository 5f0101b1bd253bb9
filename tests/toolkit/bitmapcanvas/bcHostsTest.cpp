/*
 * Puts the windows that host bitmap canvas widgets into a real frame and checks what they paint,
 * how they lay out their widgets and which events they send. Each fixture test gets a fresh frame
 * and hangs its panels, controls or dialogs on it. Colours are read back from the screen, so those
 * tests show the frame first, while geometry is checked without showing it. Queued page events
 * take effect only once EventPump has run the loop.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCarrierPanel.h"
#include "toolkit/bitmapcanvas/bcPageParentPanel.h"
#include "toolkit/bitmapcanvas/bcParentDialog.h"
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcStdDialogButtonSizer.h"
#include "toolkit/bitmapcanvas/bcWidgetControl.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/events/PagePerformEvent.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealSize.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <utility>
#include <vector>

using namespace CanvasProbes;

namespace
{
// Counts its live instances, so a test sees whether the control deleted it.
class LooseObject : public wxObject
{
public:
    LooseObject() { ++live; }
    ~LooseObject() override { --live; }
    static int live;

private:
    // The runtime class information lets an instance be made from the string "LooseObject" alone,
    // which the test for non-widget classes relies on.
    wxDECLARE_DYNAMIC_CLASS(LooseObject);
};
int LooseObject::live = 0;
wxIMPLEMENT_DYNAMIC_CLASS(LooseObject, wxObject);

// Gives each test its own frame, which owns the windows created under it. m_tree is a member, so
// it is constructed before SetUp and outlives the frame.
class HostWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapCanvasParentBase::initDefaultTheme();
        // Without a border the client area is the full 300 x 200, so (299, 199) is the last
        // visible pixel of a panel that size.
        m_frame = new wxFrame(nullptr, wxID_ANY, "hosts", wxPoint(40, 40), wxSize(300, 200), wxBORDER_NONE);
    }
    void TearDown() override
    {
        // Destroy() does not delete a frame at once but leaves that to the event loop when idle,
        // hence the short pump after it.
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    void show(wxWindow* shown)
    {
        m_frame->Show();
        m_frame->Raise();
        // Waits up to 3 seconds and carries on either way; a window that failed to appear is left
        // to the pixel checks. The further 100 ms give the first paint time to arrive.
        EventPump::until([shown] { return shown->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
    }

    ShippedProgramTree m_tree;
    wxFrame* m_frame = nullptr;
};

// Compares channel by channel and ignores alpha. With the default tolerance (32, 138, 90) still
// matches (30, 140, 90), while (33, 140, 90) does not.
bool near(const wxColour& a, const wxColour& b, int tolerance = 2)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}
}

TEST_F(HostWindowsTest, AnEmptyPanelPaintsItsBackColourOnly)
{
    PointerLock lock;
    auto* panel = new bcParentPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    panel->SetBackgroundColour(wxColour(30, 140, 90));
    show(panel);
    panel->Refresh();
    EventPump::forMs(100);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(150, 100), wxPoint(299, 199), wxPoint(7, 180)})
        EXPECT_TRUE(near(screenPixel(panel, p), wxColour(30, 140, 90))) << p.x << "," << p.y;
}

TEST_F(HostWindowsTest, APanelPaintsItsWidgetsOverItsBackColour)
{
    PointerLock lock;
    auto* panel = new bcParentPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    panel->SetBackgroundColour(*wxWHITE);
    new ProbeWidget(panel, 1, wxRect(20, 30, 40, 20), *wxBLUE);
    show(panel);
    panel->Refresh();
    EventPump::forMs(100);
    // The widget covers x 20 to 59 and y 30 to 49. Its first and last pixels must be blue and the
    // neighbours at x 60 and x 19 white, which catches a rectangle that is off by one.
    EXPECT_TRUE(near(screenPixel(panel, wxPoint(20, 30)), *wxBLUE));
    EXPECT_TRUE(near(screenPixel(panel, wxPoint(59, 49)), *wxBLUE));
    EXPECT_TRUE(near(screenPixel(panel, wxPoint(60, 49)), *wxWHITE));
    EXPECT_TRUE(near(screenPixel(panel, wxPoint(19, 30)), *wxWHITE));
}

TEST_F(HostWindowsTest, APageAnnouncesEveryShowAndHideLater)
{
    auto* page = new bcPageParentPanel(m_frame, 3, 4711);
    EXPECT_EQ(page->m_pageIndex, 3);
    EXPECT_EQ(page->m_pageFlags, 0u);
    std::vector<std::pair<wxEventType, int>> seen;
    page->Bind(wxEVT_PAGE_PERFORM_SHOW, [&](PagePerformEvent& e) { seen.emplace_back(e.GetEventType(), e.GetId()); });
    page->Bind(wxEVT_PAGE_PERFORM_HIDE, [&](PagePerformEvent& e) { seen.emplace_back(e.GetEventType(), e.GetId()); });

    // Even a call with false announces the show event, with the page's id 4711. It waits in the
    // queue, so nothing is seen until the loop runs.
    page->Show(false);
    EXPECT_TRUE(seen.empty()) << "queued, not processed";
    EventPump::forMs(30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, wxEVT_PAGE_PERFORM_SHOW);
    EXPECT_EQ(seen[0].second, 4711);

    // Cleared so that the two events counted next come from hidePage() alone: the show first, then
    // the hide.
    seen.clear();
    page->hidePage();
    EventPump::forMs(30);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, wxEVT_PAGE_PERFORM_SHOW);
    EXPECT_EQ(seen[1].first, wxEVT_PAGE_PERFORM_HIDE);
    EXPECT_EQ(seen[1].second, 4711);
    EXPECT_FALSE(page->IsShown());
}

TEST_F(HostWindowsTest, TheCarrierFlagsGiveTheirLayouts)
{
    // Expected sizer settings and rectangles for a 200 x 100 carrier. In the first row the probe
    // 20 high needs 22 with its borders, which leaves 78, half of it above: 39 + 1 gives y 40. The
    // second starts at x 33, after 1 + 30 + 1 and its own border. In the last row each probe gets
    // half of 200 less 2 for the borders, so 98.
    const struct
    {
        uint32_t carrier;
        int orientation;
        int itemFlags;
        int proportion;
        wxRect first;
        wxRect second;
    } rows[] = {
        // Own sizes, side by side, centred across, 1 pixel all round.
        {0, wxHORIZONTAL, 0x9F0, 0, wxRect(1, 40, 30, 20), wxRect(33, 45, 40, 10)},
        // Full width of a vertical box, own heights. With wxEXPAND the centring bits go, as
        // wx 3.2 refuses them there (they never had an effect).
        {bcCarrierPanel::BCCP_VERTICAL | bcCarrierPanel::BCCP_FILL_X, wxVERTICAL, 0x20F0, 0, wxRect(1, 1, 198, 20),
         wxRect(1, 23, 198, 10)},
        // Shared width, full height.
        {bcCarrierPanel::BCCP_HORIZONTAL | bcCarrierPanel::BCCP_FILL_X | bcCarrierPanel::BCCP_FILL_Y, wxHORIZONTAL,
         0x20F0, 1, wxRect(1, 1, 98, 98), wxRect(101, 1, 98, 98)},
    };
    for (const auto& r : rows)
    {
        auto* carrier = new bcCarrierPanel(m_frame, r.carrier, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
        // No Add() call is needed: a widget created with the carrier as parent turns up in its
        // sizer. The sizes given here survive in directions that are not filled, while the
        // positions come from the layout.
        auto* first = new ProbeWidget(carrier, 1, wxRect(0, 0, 30, 20), *wxRED);
        auto* second = new ProbeWidget(carrier, 2, wxRect(0, 0, 40, 10), *wxGREEN);
        auto* box = dynamic_cast<wxBoxSizer*>(carrier->GetSizer());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetOrientation(), r.orientation) << r.carrier;
        ASSERT_EQ(box->GetItemCount(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            const wxSizerItem* item = box->GetItem(i);
            EXPECT_EQ(item->GetFlag(), r.itemFlags) << r.carrier;
            EXPECT_EQ(item->GetProportion(), r.proportion) << r.carrier;
            EXPECT_EQ(item->GetBorder(), 1) << r.carrier;
        }
        carrier->Layout();
        EXPECT_EQ(first->getRect(), r.first) << r.carrier;
        EXPECT_EQ(second->getRect(), r.second) << r.carrier;
        carrier->Destroy();
    }
}

TEST_F(HostWindowsTest, AWidgetControlMakesOneWidgetByClassName)
{
    auto* control = new bcWidgetControl(m_frame, 77, "bcButton", wxDefaultPosition, wxSize(60, 22),
                                        bcButton::BCB_STYLE_FIXED_SIZE);
    auto* button = wxDynamicCast(control->getWidget(), bcButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), control);
    EXPECT_EQ(button->getId(), 77);
    EXPECT_EQ(button->getSize().GetCeil(), wxSize(60, 22));
    EXPECT_EQ(button->getFlags(), bcButton::BCB_STYLE_FIXED_SIZE);
    EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(control->getChildren().size(), 1u);

    // An id of -1 is not handed on as it is; the widget must end up with another one.
    auto* fresh = new bcWidgetControl(m_frame, -1, "bcButton");
    ASSERT_NE(fresh->getWidget(), nullptr);
    EXPECT_NE(fresh->getWidget()->getId(), -1);
}

TEST_F(HostWindowsTest, AWidgetControlForANonWidgetHostsNothingAndLeaksNothing)
{
    // The first name can be created but is no canvas widget, the second is no class at all. Both
    // must end alike: no widget, no child, and false from create().
    for (const char* name : {"LooseObject", "NoSuchClassAnywhere"})
    {
        auto* control = new bcWidgetControl(m_frame, 5, name);
        EXPECT_EQ(control->getWidget(), nullptr) << name;
        EXPECT_TRUE(control->getChildren().empty()) << name;
        EXPECT_FALSE(control->create(5, name, wxSize(10, 10), 0)) << name;
        EXPECT_EQ(LooseObject::live, 0) << name;
    }
}

// The wrapper

TEST_F(HostWindowsTest, TheWrapperReportsTheWidgetsGeometryRoundedUp)
{
    auto* panel = new bcParentPanel(m_frame);
    auto* widget = new ProbeWidget(panel, 1, wxRect(0, 0, 10, 10), *wxRED);
    // 10.2 becomes 11 and 50.5 becomes 51, while whole values stay as they are. A size rounded
    // down would make a sizer reserve less room than the widget covers.
    wxRealPointEx at(10.2, 4.0);
    widget->setPropertyRealPoint(BitmapCanvasWidgetBase::PROP_POSITION, at);
    widget->setPropertyRealSize(BitmapCanvasWidgetBase::PROP_SIZE, wxRealSize(50.5, 20.0));
    auto* wrapper = new bcWrapper(widget);
    EXPECT_EQ(widget->getWrapper(), wrapper);
    EXPECT_EQ(wrapper->GetPosition(), wxPoint(11, 4));
    EXPECT_EQ(wrapper->GetSize(), wxSize(51, 20));
    EXPECT_EQ(wrapper->GetBestSize(), wxSize(51, 20));
    EXPECT_EQ(wrapper->GetHandle(), nullptr) << "no native window";
}

TEST_F(HostWindowsTest, APlacementRepaintsOnlyWhatChanged)
{
    auto* panel = new bcParentPanel(m_frame);
    auto* widget = new ProbeWidget(panel, 1, wxRect(10, 10, 40, 20), *wxRED);
    auto* wrapper = new bcWrapper(widget);
    // Each row starts from the place the row before left behind, so their order matters. The third
    // differs from the second only in its width, and the last changes position and size at once
    // yet asks for a single repaint.
    const struct
    {
        wxRect place;
        int refreshes;
        int draws;
    } rows[] = {
        {wxRect(10, 10, 40, 20), 0, 0}, // what it reports already
        {wxRect(30, 12, 40, 20), 1, 0}, // a move repaints, without a redraw
        {wxRect(30, 12, 44, 20), 1, 1}, // a resize redraws
        {wxRect(0, 0, 10, 5), 1, 1},
    };
    for (const auto& r : rows)
    {
        widget->refreshes = 0;
        widget->draws = 0;
        wrapper->SetSize(r.place);
        EXPECT_EQ(widget->refreshes, r.refreshes) << r.place.x << "," << r.place.width;
        EXPECT_EQ(widget->draws, r.draws) << r.place.x << "," << r.place.width;
        EXPECT_EQ(widget->getRect(), r.place);
    }
    // -1 keeps the current value, as wx means it.
    wrapper->SetSize(wxSize(25, 15));
    EXPECT_EQ(widget->getRect(), wxRect(0, 0, 25, 15));
    wrapper->Move(7, 8);
    EXPECT_EQ(widget->getRect(), wxRect(7, 8, 25, 15));
    widget->draws = 0;
    wrapper->SetClientSize(25, 15);
    EXPECT_EQ(widget->draws, 0) << "an unchanged client size redraws nothing";
    // The wrapper's client size is its full size, so 30 x 15 reaches the widget unchanged and its
    // position stays.
    wrapper->SetClientSize(30, 15);
    EXPECT_EQ(widget->draws, 1);
    EXPECT_EQ(widget->getRect(), wxRect(7, 8, 30, 15));
}

TEST_F(HostWindowsTest, AHiddenWidgetTakesNoRoomAndADeletedOneLeavesTheSizer)
{
    auto* panel = new bcParentPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 100));
    auto* first = new ProbeWidget(panel, 1, wxRect(0, 0, 40, 20), *wxRED);
    auto* second = new ProbeWidget(panel, 2, wxRect(0, 0, 50, 20), *wxGREEN);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* firstWrapper = new bcWrapper(first);
    sizer->Add(firstWrapper, 0, wxALL, 5);
    sizer->Add(new bcWrapper(second), 0, wxALL, 5);
    panel->SetSizer(sizer);
    panel->Layout();
    // The first item takes 5 + 40 + 5 = 50 pixels and the second's own border adds 5, so it starts
    // at x 55.
    EXPECT_EQ(second->getRect(), wxRect(55, 5, 50, 20));

    // Show() and Enable() on the wrapper act on the widget, and true means that the state changed.
    // A sizer leaves out a hidden item together with its border, so the next Layout() moves the
    // second widget to x 5.
    EXPECT_TRUE(firstWrapper->Show(false));
    EXPECT_FALSE(first->IsShown());
    EXPECT_FALSE(firstWrapper->IsShown());
    panel->Layout();
    EXPECT_EQ(second->getRect(), wxRect(5, 5, 50, 20));
    EXPECT_TRUE(firstWrapper->Enable(false));
    EXPECT_FALSE(first->IsEnabled());

    EXPECT_TRUE(firstWrapper->Show(true));
    panel->Layout();
    EXPECT_EQ(second->getRect(), wxRect(55, 5, 50, 20));
    // The sizer refers to the widget through its wrapper, so the deletion itself has to take the
    // item out; otherwise the next Layout() would work on a dead widget. firstWrapper is not used
    // after this.
    delete first;
    EXPECT_EQ(sizer->GetItemCount(), 1u);
    panel->Layout();
    EXPECT_EQ(second->getRect(), wxRect(5, 5, 50, 20));
}

// The dialog button row

TEST_F(HostWindowsTest, TheButtonRowFilesButtonsByIdAndLaysThemOutInItsOrder)
{
    auto* dialog = new bcParentDialog(m_frame, wxID_ANY, "row");
    const struct
    {
        int id;
        int role; // 0 affirmative, 1 apply, 2 negative, 3 cancel, 4 help, -1 none
    } rows[] = {
        {wxID_OK, 0}, {wxID_YES, 0},     {wxID_SAVE, 0},         {wxID_APPLY, 1}, {wxID_NO, 2},
        {wxID_CANCEL, 3}, {wxID_HELP, 4}, {wxID_CONTEXT_HELP, 4}, {wxID_CLOSE, -1},
    };
    for (const auto& r : rows)
    {
        // A new row for each id keeps the buttons of earlier rounds out of the slots.
        bcStdDialogButtonSizer row;
        auto* button = new bcButton(dialog, r.id, "b");
        row.AddButton(button);
        BitmapCanvasWidgetBase* slots[] = {row.GetAffirmativeButton(), row.GetApplyButton(),
                                           row.GetNegativeButton(), row.GetCancelButton(), row.GetHelpButton()};
        // The button must sit in the slot of its role and the other four must be null. A role of
        // -1 equals no slot, so wxID_CLOSE leaves all five empty.
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(slots[slot], slot == r.role ? button : nullptr) << r.id << " slot " << slot;
    }

    auto* row = new bcStdDialogButtonSizer();
    // Added in another order than the one expected, so the test shows that Realize() arranges by
    // role.
    auto* cancel = new bcButton(dialog, wxID_CANCEL, "Cancel");
    auto* ok = new bcButton(dialog, wxID_OK, "OK");
    auto* help = new bcButton(dialog, wxID_HELP, "Help");
    auto* close = new bcButton(dialog, wxID_CLOSE, "Close");
    for (bcButton* b : {cancel, ok, help, close})
        row->AddButton(b);
    row->Realize();
    // One stretching spacer and three buttons, as Close has no role. The spacer takes the spare
    // width and so pushes the buttons to the far end.
    ASSERT_EQ(row->GetItemCount(), 4u);
    // A plain 0 could also be read as a null pointer by the other GetItem() overloads, hence
    // size_t{0}.
    EXPECT_TRUE(row->GetItem(size_t{0})->IsSpacer());
    EXPECT_EQ(row->GetItem(size_t{0})->GetProportion(), 1);
    const bcButton* order[] = {ok, cancel, help};
    for (size_t i = 0; i < 3; ++i)
    {
        const wxSizerItem* item = row->GetItem(i + 1);
        auto* wrapper = dynamic_cast<bcWrapper*>(item->GetWindow());
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getWidget(), order[i]) << i;
        EXPECT_EQ(item->GetFlag(), 0x930);
        EXPECT_EQ(item->GetBorder(), 2);
    }
    EXPECT_EQ(close->getWrapper(), nullptr) << "an unknown id is not laid out";
    // This row was never given to a window with SetSizer(), so the test has to delete it.
    delete row;
}

TEST_F(HostWindowsTest, TheDialogsButtonRowFocusesAndSetsTheAffirmativeId)
{
    // wxNO_DEFAULT moves the focus to No but leaves Yes as the affirmative button. With Cancel
    // alone nothing gets the focus, and the affirmative id set before the call stays.
    const struct
    {
        long flags;
        int focused; // widget id, 0 for none
        int affirmative;
        std::vector<int> order;
    } rows[] = {
        {wxYES | wxNO | wxNO_DEFAULT, wxID_NO, wxID_YES, {wxID_YES, wxID_NO}},
        {wxYES | wxNO, wxID_YES, wxID_YES, {wxID_YES, wxID_NO}},
        {wxOK | wxCANCEL | wxHELP, wxID_OK, wxID_OK, {wxID_OK, wxID_CANCEL, wxID_HELP}},
        {wxCANCEL, 0, wxID_OK, {wxID_CANCEL}},
    };
    for (const auto& r : rows)
    {
        auto* dialog = new bcParentDialog(m_frame, wxID_ANY, "row");
        dialog->SetAffirmativeId(wxID_OK);
        bcStdDialogButtonSizer* row = dialog->CreateStdDialogButtonSizer(r.flags);
        BitmapCanvasWidgetBase* focus = dialog->getFocusWidget();
        EXPECT_EQ(focus ? focus->getId() : 0, r.focused) << r.flags;
        EXPECT_EQ(dialog->GetAffirmativeId(), r.affirmative) << r.flags;
        ASSERT_EQ(row->GetItemCount(), r.order.size() + 1) << r.flags;
        for (size_t i = 0; i < r.order.size(); ++i)
        {
            auto* wrapper = dynamic_cast<bcWrapper*>(row->GetItem(i + 1)->GetWindow());
            ASSERT_NE(wrapper, nullptr);
            EXPECT_EQ(wrapper->getWidget()->getId(), r.order[i]) << r.flags;
            auto* button = wxDynamicCast(wrapper->getWidget(), bcButton);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getFlags(), 0x405);
        }
        // Hands the row over to the dialog, which deletes it along with itself.
        dialog->SetSizer(row);
        dialog->Destroy();
    }
    EventPump::forMs(20);
}
