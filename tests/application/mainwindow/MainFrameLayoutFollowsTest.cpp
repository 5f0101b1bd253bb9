// The main window's tabbed area as the user resizes it: the group page and its gauges and log
// graph follow the window, Reset Layout brings back the default window, a Start here tab opened
// again fills its page, and leaving edit mode leaves the page where its gauges start.
#include "viewers/loggraph/MultiValueGraph.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "support/GroupPagesK5Window.h"

#include <wx/aui/auibook.h>
#include <wx/settings.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace
{
class MainFrameLayoutFollowsTest : public GroupPagesK5Window
{
protected:
    // The size a page of the tabbed area is given: the notebook less its tab row.
    wxSize pageRoom() const
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        const int selected = notebook->GetSelection();
        return selected == wxNOT_FOUND ? wxSize() : notebook->GetPage(static_cast<size_t>(selected))->GetSize();
    }
    void startOnline()
    {
        ASSERT_TRUE(startedOnline());
        ASSERT_TRUE(EventPump::until([&] { return page("Engine") != nullptr; }, 10000));
    }
};
} // namespace

TEST_F(MainFrameLayoutFollowsTest, TheGroupPageAndItsLogGraphFollowTheWindowsSize)
{
    NameTheEcuHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    MultiValueGraph* graph = WindowLookup::childOf<MultiValueGraph>(carrier);
    ASSERT_NE(graph, nullptr) << "the log graph of the shipped start-up group";
    const struct
    {
        const char* what;
        wxSize size;
    } steps[] = {{"enlarged", {1250, 950}}, {"smaller", {800, 600}}, {"enlarged again", {1200, 900}}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        frame->SetSize(step.size);
        EventPump::forMs(300);
        wxAuiNotebook* notebook = frame->GetNotebook();
        // The tab row takes its share; the page has all of the rest, less the notebook's border.
        EXPECT_EQ(notebook->GetSize().x, frame->GetClientSize().x);
        EXPECT_GE(carrier->GetClientSize().x, notebook->GetSize().x - 4);
        EXPECT_GE(carrier->GetClientSize().y, notebook->GetSize().y - 40);
        EXPECT_EQ(carrier->getScrollArea()->GetSize(), carrier->GetClientSize());
        // The layout (990 x 530 on this screen, the graph at 0, 240 as wide as it is and 290
        // high) is scaled by the one factor that fits it in the page less a strip of 6 pixels
        // all round, and centred in the room left: the graph spans the layout's width and ends
        // at its bottom.
        const wxSize page = carrier->getScrollArea()->GetSize();
        const wxSize room = page - wxSize(12, 12);
        const double scale = std::min(room.x / 990.0, room.y / 530.0);
        const double left = 6 + (room.x - 990 * scale) / 2, top = 6 + (room.y - 530 * scale) / 2;
        EXPECT_NEAR(graph->GetPosition().x, left, 1.0);
        EXPECT_NEAR(graph->GetRect().GetRight() + 1, left + 990 * scale, 1.0);
        EXPECT_NEAR(graph->GetPosition().y, top + 240 * scale, 1.0);
        EXPECT_NEAR(graph->GetRect().GetBottom() + 1, top + 530 * scale, 1.0);
    }
    frame->ShowFullScreen(true);
    EventPump::forMs(300);
    EXPECT_GE(carrier->GetClientSize().x, frame->GetClientSize().x - 4) << "full screen";
    const wxSize full = carrier->getScrollArea()->GetSize() - wxSize(12, 12);
    EXPECT_NEAR(graph->GetSize().x, 990 * std::min(full.x / 990.0, full.y / 530.0), 1.0) << "full screen";
    frame->ShowFullScreen(false);
    EventPump::forMs(300);
    EXPECT_EQ(carrier->getScrollArea()->GetSize(), carrier->GetClientSize()) << "back from full screen";
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, ResetLayoutGivesTheDefaultWindowAndPage)
{
    NameTheEcuHook dialogs;
    startOnline();
    frame->SetSize(wxRect(5, 5, 640, 480));
    EventPump::forMs(300);
    command(MF_RESET_LAYOUT);
    EventPump::forMs(300);
    // The window of a first start on this 1280 x 1024 screen: 1024 x 768, centred.
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
    EXPECT_EQ(frame->GetPosition(), wxPoint((1280 - 1024) / 2, (1024 - 768) / 2));
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    EXPECT_GE(carrier->GetClientSize().x, 1024 - 4);
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart(), wxPoint(0, 0));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, TheStartHereTabReopenedFillsItsPage)
{
    NameTheEcuHook dialogs;
    startOnline();
    // The start-up group closes the Start here tab and, a moment later, gives the focus to one of
    // its gauges, which brings its page to the front: a tab opened before that loses the front.
    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    ASSERT_TRUE(EventPump::until(
        [&] {
            return frame->FindWindow(FrameLayoutHandler::ID_START_TAB) == nullptr && !groups->isFocusTimerRunning();
        },
        10000));
    frame->SetSize(wxSize(1100, 800));
    EventPump::forMs(300);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        if (wxWindow* closing = frame->FindWindow(FrameLayoutHandler::ID_START_TAB))
        {
            wxCommandEvent close(wxEVT_MENU, FrameLayoutHandler::ID_START_TAB_ITEM);
            close.SetInt(0);
            frame->getFrameLayoutHandler()->ProcessEvent(close);
            // Gone for good: the tab leaves the window's children before the idle time that
            // deletes it, and its deletion takes its page from the notebook, which then selects
            // the page beside it. Opened again before that, the new tab lost the selection to it.
            ASSERT_TRUE(EventPump::until(
                [&] {
                    return frame->FindWindow(FrameLayoutHandler::ID_START_TAB) == nullptr &&
                           !wxTheApp->IsScheduledForDestruction(closing);
                },
                10000));
        }
        wxCommandEvent open(wxEVT_MENU, FrameLayoutHandler::ID_START_TAB_ITEM);
        open.SetInt(1);
        frame->getFrameLayoutHandler()->ProcessEvent(open);
        EventPump::forMs(300);
        wxWindow* tab = frame->FindWindow(FrameLayoutHandler::ID_START_TAB);
        ASSERT_NE(tab, nullptr);
        wxAuiNotebook* notebook = frame->GetNotebook();
        ASSERT_NE(notebook->GetPageIndex(tab), wxNOT_FOUND);
        EXPECT_EQ(notebook->GetPage(static_cast<size_t>(notebook->GetSelection())), tab) << "shown";
        EXPECT_TRUE(tab->IsShownOnScreen());
        EXPECT_GE(tab->GetSize().x, frame->GetClientSize().x - 4);
        EXPECT_GE(tab->GetSize().y, notebook->GetSize().y - 40);
        ASSERT_FALSE(tab->GetChildren().empty());
        EXPECT_EQ(tab->GetChildren().front()->GetSize(), tab->GetClientSize()) << "the welcome page fills it";
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameLayoutFollowsTest, LeavingEditModeLeavesThePageUnscrolled)
{
    NameTheEcuHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = enginePageAt(wxSize(600, 400));
    ASSERT_NE(carrier, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterEditMode());
    carrier->getScrollArea()->Scroll(3, 4);
    toggleEditMode();
    ASSERT_FALSE(frame->getGaugeGroupManager()->isEditMode());
    EventPump::forMs(300);
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart(), wxPoint(0, 0));
    std::vector<QuorWidgetBase*> gauges;
    WindowLookup::collect(carrier, gauges);
    ASSERT_FALSE(gauges.empty());
    // The layout's corner gauge stands at the page's top again, the layout centred across.
    wxRect all;
    for (QuorWidgetBase* gauge : gauges)
        all = all.IsEmpty() ? gauge->GetRect() : all.Union(gauge->GetRect());
    EXPECT_EQ(gauges.front()->GetPosition().y, 0);
    EXPECT_EQ(gauges.front()->GetPosition().x, all.x);
    // Where the desktop draws its scroll bars over the page the layout stands off centre by
    // the half of the room a bar beside it would take.
    EXPECT_NEAR(all.x, (carrier->getScrollArea()->GetClientSize().x - all.width) / 2.0,
                wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) / 2.0 + 1.0);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The page shows its layout scaled to the window; edit mode shows it in its own size, and what
// is stored when the page closes is the layout, not the scaled places.
TEST_F(MainFrameLayoutFollowsTest, AScaledPageEditsAndStoresTheLayoutsOwnPlaces)
{
    NameTheEcuHook dialogs;
    startOnline();
    GaugeCarrierAuiMDIChildFrame* carrier = enginePageAt(wxSize(1250, 950));
    ASSERT_NE(carrier, nullptr);
    MultiValueGraph* graph = WindowLookup::childOf<MultiValueGraph>(carrier);
    ASSERT_NE(graph, nullptr);
    ASSERT_GT(graph->GetSize().x, 990) << "scaled up to the page";

    toggleEditMode();
    EventPump::forMs(300);
    EXPECT_EQ(graph->GetRect(), wxRect(0, 240, 990, 290)) << "edit mode: the layout's own place";
    toggleEditMode();
    EventPump::forMs(300);
    EXPECT_GT(graph->GetSize().x, 990) << "scaled again";

    // The page's close box hides the group, which stores its layout.
    carrier->Close();
    ASSERT_TRUE(EventPump::until([&] { return page("Engine") == nullptr; }, 5000));
    wxSQLite3Database gauges;
    gauges.Open(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "gauges-1280x1024.db");
    wxSQLite3ResultSet rows = gauges.ExecuteQuery(
        "SELECT gauges.x, gauges.y, gauges.width, gauges.height FROM gauges WHERE group_id = 1 ORDER BY id;");
    // The shipped Engine group, as the layout file lays it out on a 1280 x 1024 screen.
    const wxRect shipped[] = {{0, 0, 220, 220},   {230, 0, 220, 220},   {460, 0, 300, 100}, {460, 120, 300, 100},
                              {770, 0, 220, 110}, {770, 120, 220, 110}, {0, 240, 990, 290}};
    for (const wxRect& expected : shipped)
    {
        ASSERT_TRUE(rows.NextRow());
        EXPECT_EQ(wxRect(rows.GetInt(0), rows.GetInt(1), rows.GetInt(2), rows.GetInt(3)), expected);
    }
    EXPECT_FALSE(rows.NextRow());
    EXPECT_TRUE(dialogs.unexpected.empty());
}
