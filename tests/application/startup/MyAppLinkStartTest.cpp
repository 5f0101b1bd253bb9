#include "application/startup/MyApp.h"

#include "AppTestSupport.h"

#include "application/app/QuorTuneController.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "application/mainwindow/MainFrame.h"

#include <gtest/gtest.h>

namespace
{
struct LinkStartCase
{
    const char* what;
    // A window kept off the screen does not hold the links back.
    bool keptOffScreen;
};

class MyAppLinkStartTest : public ::testing::TestWithParam<LinkStartCase>
{
};
}

TEST_P(MyAppLinkStartTest, TheLinksStartInTheFirstIdlePassAfterTheStartUp)
{
    const LinkStartCase& row = GetParam();
    SCOPED_TRACE(row.what);
    MainFrame* frame = wxGetApp().getMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getController(), nullptr);
    // The start-up, up to its last step, leaves them to the event loop.
    EXPECT_FALSE(frame->devicesStarted());
    EXPECT_FALSE(frame->getController()->isDeviceRunning());
    if (row.keptOffScreen)
        frame->Hide();
    const bool shownAtFirstIdle = frame->IsShownOnScreen();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(frame->devicesStarted());
    // The search for the ECU runs on the port of the settings.
    EXPECT_TRUE(frame->getController()->isDeviceRunning());
    EXPECT_EQ(shownAtFirstIdle, !row.keptOffScreen);
    // ...and the search window hears of it at once.
    DeviceControllerProgressBarManager* progress = frame->getProgressBarManager();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(AppTestSupport::pump(3000, [progress] { return progress->getDeviceEventCount() > 0; }));
    if (row.keptOffScreen)
        frame->Show();
}

INSTANTIATE_TEST_SUITE_P(WindowUpOrNot, MyAppLinkStartTest,
                         ::testing::Values(LinkStartCase{"window shown", false},
                                           LinkStartCase{"window kept off the screen", true}));
