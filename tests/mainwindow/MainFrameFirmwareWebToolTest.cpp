/*
 * Opens the firmware web tool through its menu command and follows it to the list it shows. A
 * local HTTP server hands out a one-line package listing, and the settings written before the
 * frame is built point the web service at that server. The test sends the command, finds the panel
 * among the top-level windows, waits for its list fetch to end, and then checks the request the
 * server saw and the single row in the panel.
 */
#include "mainwindow/MainFrame.h"

#include "gui/WebInterfacePanel.h"
#include "gui/WorkingDirDb.h"
#include "mainwindow/MainFrameCommands.h"
#include "parsers/MTConfigData.h"

#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/listctrl.h>

#include <vector>

namespace
{
class MainFrameFirmwareWebToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.route("/fw.php", HttpTestServer::text(200, "k5_firmware_1.2.3.zip|1024|2011-05-27\n"));
        // The server's address is known only at run time, so the section is put together here; the
        // handler gives the path that the route above answers.
        SettingsDir::writeFile(0, "\n[gps]\nenabled=0\n[webservice]\nbaseserver=" + m_server.baseUrl() +
                                      "\nhandler=fw.php\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
    }
    void TearDown() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }

    std::vector<WebInterfacePanel*> panels() const
    {
        // Hidden panels and those marked for deletion are left out, since wxWidgets keeps a
        // destroyed top-level window in its list until idle time.
        std::vector<WebInterfacePanel*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* panel = dynamic_cast<WebInterfacePanel*>(window))
                if (!panel->IsBeingDeleted() && panel->IsShown())
                    found.push_back(panel);
        return found;
    }

    SettingsDir m_settings;
    HttpTestServer m_server;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameFirmwareWebToolTest, MenuCommandOpensThePackagePanelOverTheMainWindow)
{
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnFirmwareWebTool"));
    ModalRecorder boxes;
    wxCommandEvent event(wxEVT_MENU, MF_FIRMWARE_WEB_TOOL);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->getLastCommandHandler(), "OnFirmwareWebTool");
    const std::vector<WebInterfacePanel*> opened = panels();
    ASSERT_EQ(opened.size(), 1u);
    WebInterfacePanel* panel = opened[0];
    EXPECT_EQ(panel->GetParent(), frame);
    EXPECT_EQ(panel->GetTitle(), "Firmware package downloader and installer");
    // The fetch may outlast the command, so the request and row counts are read only once it is
    // over.
    ASSERT_TRUE(EventPump::until([panel] { return !panel->isListFetchRunning(); }, 10000));
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(m_server.requests()[0].target, "/fw.php?command=list&type=k5firmware");
    EXPECT_EQ(panel->getWebList()->GetItemCount(), 1);
}
