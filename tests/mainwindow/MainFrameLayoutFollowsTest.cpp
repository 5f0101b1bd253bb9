// The main window's tabbed area as the user resizes it: the group page and its log graph
// follow the window, Reset Layout brings back the default window, a Start here tab opened
// again fills its page, and leaving edit mode leaves the page where its gauges start.
#include "config/DisplaySizeProvider.h"
#include "gui/DisplayHelper.h"
#include "loggraph/MultiValueGraph.h"
#include "mainwindow/MainFrameCommands.h"
#include "toolbars/FrameLayoutHandler.h"
#include "toolbars/TbTbEditMode.h"
#include "widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "widgets/GaugeGroupManagerSQL.h"
#include "widgets/QuorWidgetBase.h"

#include "support/SampleK5Window.h"

#include <wx/aui/auibook.h>

namespace
{
class MainFrameLayoutFollowsTest : public SampleK5Window
{
protected:
    // The program learns the screen's size at its start; the gauges file is chosen by it.
    MainFrameLayoutFollowsTest() { DisplayHelper::installDisplaySize(); }
    ~MainFrameLayoutFollowsTest() override { DisplaySizeProvider::set(DisplaySizeProvider::Lookup()); }

    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        wxAuiNotebook* notebook = frame->GetNotebook();
        for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
            if (notebook->GetPageText(i) == title)
                return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
        return nullptr;
    }
    void toggleEditMode()
    {
        TbTbEditMode* tool = nullptr;
        for (QuorToolBarToolBase* one : frame->getFrameLayoutHandler()->getTools())
            if (auto* mode = dynamic_cast<TbTbEditMode*>(one))
                tool = mode;
        ASSERT_NE(tool, nullptr) << "the edit-mode tool of the main tool bar";
        wxCommandEvent press(wxEVT_MENU);
        tool->OnTool(press);
    }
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
        // The graph keeps the place and size the group's layout gives it at any window size.
        EXPECT_EQ(graph->GetSize(), wxSize(980, 340));
        EXPECT_EQ(graph->GetPosition(), wxPoint(0, 240));
    }
    frame->ShowFullScreen(true);
    EventPump::forMs(300);
    EXPECT_GE(carrier->GetClientSize().x, frame->GetClientSize().x - 4) << "full screen";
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
    frame->SetSize(wxSize(600, 450));
    EventPump::forMs(300);
    GaugeCarrierAuiMDIChildFrame* carrier = page("Engine");
    ASSERT_NE(carrier, nullptr);
    toggleEditMode();
    ASSERT_TRUE(frame->getGaugeGroupManager()->isEditMode());
    EventPump::forMs(300);
    carrier->getScrollArea()->Scroll(3, 4);
    toggleEditMode();
    ASSERT_FALSE(frame->getGaugeGroupManager()->isEditMode());
    EventPump::forMs(300);
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart(), wxPoint(0, 0));
    std::vector<QuorWidgetBase*> gauges;
    WindowLookup::collect(carrier, gauges);
    ASSERT_FALSE(gauges.empty());
    // The first gauge of the layout stands at the page's corner again.
    EXPECT_EQ(gauges.front()->GetPosition(), wxPoint(0, 0));
    EXPECT_TRUE(dialogs.unexpected.empty());
}
