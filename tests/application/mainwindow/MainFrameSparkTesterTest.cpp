/*
 * Opens the spark tester from the main window's Dev menu and checks its life beside that window,
 * once for each build variant. Both tests look the menu entry up first and end there when the
 * variant has none. Otherwise they send the menu event straight to the frame and find the
 * resulting testers among the top-level windows. One test follows two testers until both thread
 * pairs have logged their exit; the other changes a tester's pages and watches that the main tabs
 * stay put.
 */
#include "application/mainwindow/MainFrame.h"

#include "foundation/platform/PortAudioBackend.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/SparkMyFrame.h"

#include "BuildVariantMainFrameFixture.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include <vector>

namespace
{
std::vector<SparkMyFrame*> testers()
{
    return WindowLookup::topLevelsOf<SparkMyFrame>();
}

class MainFrameSparkTesterTest : public BuildVariantMainFrameTest
{
};
}

TEST_P(MainFrameSparkTesterTest, TheDevRowOpensTheTesterInTheConsoleBuildOnly)
{
    const int item = WindowLookup::menuItem(frame, "&Dev", "Spark tester");
    if (!GetParam())
    {
        EXPECT_EQ(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
        return;
    }
    ASSERT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
    ModalRecorder boxes;
    LogCapture log;
    wxCommandEvent event(wxEVT_MENU, item);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ("OnSparkTester", frame->getLastCommandHandler());
    frame->ProcessWindowEvent(event);
    std::vector<SparkMyFrame*> opened = testers();
    ASSERT_EQ(2u, opened.size()) << "every use opens another tester";
    for (SparkMyFrame* tester : opened)
    {
        EXPECT_EQ("Spark Tester", tester->GetTitle());
        EXPECT_EQ(frame, tester->GetParent());
        EXPECT_TRUE(tester->IsShown());
        EXPECT_TRUE(tester->isConsumerRunning());
        EXPECT_NE(nullptr, tester->getAudioThread());
    }
    EXPECT_NE(opened[0]->getDataMgr(), opened[1]->getDataMgr()) << "each has a chain of its own";
    // A computer without a sound card is told so at once.
    if (PortAudioBackend().devices().empty())
    {
        for (SparkMyFrame* tester : opened)
        {
            EXPECT_EQ(tester->GetStatusBar()->GetStatusText(0), "No sound card found.");
        }
    }

    // One closed by hand, the other with the main window: both stop their threads.
    opened[0]->Close();
    // wxWidgets deletes a closed top-level window later, from its event loop, so the windows are
    // counted anew on each poll. The pointers in opened must not be used from here on.
    EXPECT_TRUE(EventPump::until([&] { return testers().size() == 1; }, 10000));
    destroyMainFrame(frame);
    frame = nullptr;
    EXPECT_TRUE(EventPump::until([&] { return testers().empty(); }, 10000));
    // wxLog holds back messages from other threads until the main thread flushes them; without
    // these two steps the exit lines could be missing from the counts.
    wxTheApp->ProcessIdle();
    wxLog::FlushActive();
    EXPECT_EQ(2u, log.count("GUIConsumerThread::Entry() exit!"));
    EXPECT_EQ(2u, log.count("AudioThread::Entry() exit"));
    EXPECT_TRUE(boxes.shown.empty());
}

// The tester's pages change as the user picks them; the main window keeps its tab.
TEST_P(MainFrameSparkTesterTest, TheTestersPagesLeaveTheMainTabsAlone)
{
    const int item = WindowLookup::menuItem(frame, "&Dev", "Spark tester");
    if (!GetParam())
        return;
    ASSERT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
    wxAuiMDIClientWindow* mainTabs = frame->GetClientWindow();
    ASSERT_NE(nullptr, mainTabs);
    ASSERT_GE(mainTabs->GetPageCount(), 1u);
    const int mainPage = static_cast<int>(mainTabs->GetPageCount()) - 1;
    mainTabs->SetSelection(static_cast<size_t>(mainPage));
    // Pending activation events run first, so the child remembered next is the settled one.
    wxTheApp->Yield(true);
    wxAuiMDIChildFrame* mainChild = frame->GetActiveChild();
    ModalRecorder boxes;
    wxCommandEvent event(wxEVT_MENU, item);
    frame->ProcessWindowEvent(event);
    std::vector<SparkMyFrame*> opened = testers();
    ASSERT_EQ(1u, opened.size());
    wxNotebook* book = opened[0]->getNotebook();
    ASSERT_EQ(2u, book->GetPageCount());
    int changed = 0;
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent& page) {
        ++changed;
        page.Skip();
    });
    // A notebook reports a change only when the selection moves. From page 0, the picks 1, 0, 1
    // are three real moves, hence the count of 3 below.
    for (const int page : {1, 0, 1})
    {
        SCOPED_TRACE(book->GetPageText(static_cast<size_t>(page)));
        book->SetSelection(static_cast<size_t>(page));
        wxTheApp->Yield(true);
        EXPECT_EQ(page, book->GetSelection());
        // Page events are command events and can climb to the parent, here the main frame, which
        // has tabs of its own.
        EXPECT_EQ(mainPage, mainTabs->GetSelection());
        EXPECT_EQ(mainChild, frame->GetActiveChild());
    }
    EXPECT_EQ(3, changed) << "each pick is the notebook's own page event";
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BuildVariants, MainFrameSparkTesterTest, ::testing::Values(true, false),
                         MainFrameSparkTesterTest::variantName);
