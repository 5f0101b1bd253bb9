/*
 * Sends the About menu command to a main window built on its own settings tree and checks that a
 * single modal box captioned "About" answers it.
 */
#include "mainwindow/MainFrame.h"

#include "gui/WorkingDirDb.h"
#include "mainwindow/MainFrameCommands.h"
#include "parsers/MTConfigData.h"

#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace
{
class MainFrameAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SettingsDir::writeFile(0, "\n[gps]\nenabled=0\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
    }
    void TearDown() override
    {
        // The frame goes first, then whatever top-level windows are left, and the shared
        // configuration data last.
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }

    SettingsDir m_settings;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameAboutTest, HelpAboutShowsTheAboutBoxModally)
{
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnAbout"));
    // In place before the event is sent, so that a box opened inside the handler is recorded.
    ModalRecorder boxes;
    wxCommandEvent event(wxEVT_MENU, MF_ABOUT);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnAbout");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "About");
}
