/*
 * Sends the Dev menu's "Spark tester" command to a real main window, once for each build variant,
 * and checks that the row is missing in one and opens a new tester per use in the other. Testers
 * are found by scanning the top-level windows. The test then follows them to their end, where the
 * proof that their threads stopped is the exit lines in the captured log.
 */
#include "mainwindow/MainFrame.h"

#include "sparktest/SparkMyFrame.h"

#include "BuildVariantMainFrameFixture.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/log.h>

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
    // A false parameter is the variant without the row, so the lookup must fail and nothing is
    // left to open.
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

    // One closed by hand, the other with the main window: both stop their threads.
    opened[0]->Close();
    EXPECT_TRUE(EventPump::until([&] { return testers().size() == 1; }, 10000));
    destroyMainFrame(frame);
    // The window is destroyed by now, so the member must not go on pointing to it.
    frame = nullptr;
    EXPECT_TRUE(EventPump::until([&] { return testers().empty(); }, 10000));
    // wxLog holds back messages from other threads until the main thread flushes them, so the
    // counts below would miss exit lines without this.
    wxTheApp->ProcessIdle();
    wxLog::FlushActive();
    EXPECT_EQ(2u, log.count("GUIConsumerThread::Entry() exit!"));
    EXPECT_EQ(2u, log.count("AudioThread::Entry() exit"));
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BuildVariants, MainFrameSparkTesterTest, ::testing::Values(true, false),
                         MainFrameSparkTesterTest::variantName);
