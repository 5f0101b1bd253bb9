/*
 * Starts the firmware upgrade from a connected main window, cancels the wizard on its first page
 * and checks that the simulated K5 is picked up again. A watcher added to the frame's event
 * dispatcher stores the ids of the device controller events it receives, and the test judges the
 * connection by counting them. The settings name the simulated serial line and a local update
 * server and must be written before the frame is made, so the test calls build() itself once the
 * pty is open.
 */
#include "mainwindow/MainFrame.h"

#include "app/QuorTuneController.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/DirHelper.h"
#include "config/BootFileType.h"
#include "device/QuorDeviceController.h"
#include "device/QuorTuneEventDispatcher.h"
#include "gui/FirmwareUpgradeWizard.h"
#include "gui/WorkingDirDb.h"
#include "parsers/MTConfigData.h"

#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

class MainFrameFirmwareWizardTest : public ::testing::Test
{
protected:
    void build(const std::string& settings)
    {
        SettingsDir::writeFile(0, settings + "\n[gps]\nenabled=0\n[updates]\nupdateserver=" + server.baseUrl() + "\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
        frame->getEventDispatcher()->addHandler(&watcher);
        watcher.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            codes.push_back(event.GetId());
        });
    }
    void TearDown() override
    {
        // The frame is still null when a test stops before build(). Otherwise the watcher, a
        // fixture member, leaves the dispatcher while the frame that provides it still exists.
        if (frame)
            frame->getEventDispatcher()->removeHandler(&watcher);
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        WorkingDirDb::close();
        MTConfigData::destroyGlobal();
    }
    int count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }

    SettingsDir dir;
    HttpTestServer server;
    MainFrame* frame = nullptr;
    wxEvtHandler watcher;
    std::vector<int> codes;
};
}

TEST_F(MainFrameFirmwareWizardTest, WizardTakesTheLinkAndCancelLetsTheK5Reconnect)
{
    SimulatedK5::installFirmwareHeader();
    SimulatedK5 k5;
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    // The questions of a first connection in a fresh tree.
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    build(k5.portLines() + SimulatedK5::serialSection());
    // The stored codes are never cleared, so the counts further down cover the whole test, this
    // first connection included.
    ASSERT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000));
    QuorDeviceController* device = frame->getController()->getDevice();
    ASSERT_NE(device, nullptr);
    // The session-capable boot loader the wizard is for.
    device->getFirmwareInfo()->setBootFileType(BOOT_SHEX);

    int shown = 0;
    // Starts as true, so the check below fails if the wizard never opens and the script never sets
    // it.
    bool stoppedNotice = true;
    DialogTestSupport::WhenModal<FirmwareUpgradeWizard> cancel([&](FirmwareUpgradeWizard* wizard) {
        ++shown;
        // Gives events still in the queue time to reach the watcher; otherwise the count below
        // could miss a stop notice.
        EventPump::forMs(50);
        stoppedNotice = count(Code::QDC_EVENT_STOPPED) > 0;
        EXPECT_EQ(wizard->GetTitle(), "Firmware Upgrade Wizard");
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->getPage(0));
        auto* button = wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(button, nullptr);
        DialogTestSupport::click(button);
    });
    // The wizard runs modally inside this call, so the script above has to be set up first.
    frame->uploadFirmware();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(stoppedNotice) << "the link is taken quietly";
    // The same ECU found again is taken back where it was.
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_RESUMED) == 1; }, 60000))
        << "detection runs again after Cancel";
    EXPECT_EQ(count(Code::QDC_EVENT_START_RESUMING), 1);
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0);
    k5.server.stop();
}
