/*
 * Sends the About menu command to the main frame and checks that its handler ran and brought up
 * exactly one modal box.
 */
#include "application/mainwindow/MainFrame.h"

#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/PlainMainFrameTest.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace
{
class MainFrameAboutTest : public PlainMainFrameTest
{
};
} // namespace

TEST_F(MainFrameAboutTest, HelpAboutShowsTheAboutBoxModally)
{
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnAbout"));
    // Has to exist before the event is sent, since ProcessWindowEvent runs the handler before it
    // returns.
    ModalRecorder boxes;
    wxCommandEvent event(wxEVT_MENU, MF_ABOUT);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnAbout");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "About");
}
