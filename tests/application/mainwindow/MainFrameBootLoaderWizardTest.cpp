/*
 * Opens the boot-loader upgrade wizard from the main window against a simulated K5 and leaves it
 * with Cancel, once from the first page and once after the device check. Each test connects,
 * registers a WhenModal hook that drives the wizard, and only then sends the command, because the
 * hook has to be in place before the dialog opens. What the hook sees goes into locals that are
 * checked after the command returns. Both tests end on the event counts: one resumed event and no
 * stopped event show that the link was borrowed and given back quietly.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "tools/firmware/BootLoaderUpgradeWizard.h"
#include "tools/firmware/CheckDevicePage.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "ecusim/BootLoaderPersona.h"
#include "ecusim/SessionPersona.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/WatchedMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

class MainFrameBootLoaderWizardTest : public WatchedMainFrameTest
{
protected:
    void build(const std::string& settings)
    {
        // The newline before [gps] ends the caller's last line, so the section header starts a
        // line of its own. The update server is the local test server.
        show(settings + "\n[gps]\nenabled=0\n[updates]\nupdateserver=" + server.baseUrl() + "\n[webservice]\n" +
             kAllowHttpTestServerLine);
    }

    // The main window's boot-loader upgrade command, as its menu sends it.
    void runCommand()
    {
        for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
            if (std::strcmp(c->handler, "OnBootLoaderUpgrade") == 0)
            {
                wxCommandEvent event(wxEVT_MENU, *c->id);
                event.SetEventObject(frame);
                // The event is handled synchronously: a wizard shown modally has opened and closed
                // again before this returns, so callers can check its results straight after
                // runCommand.
                frame->ProcessWindowEvent(event);
                return;
            }
        ADD_FAILURE() << "no boot-loader upgrade command";
    }

    // The connected simulated K5 whose boot loader takes part in an upgrade.
    void connect(SimulatedK5& k5)
    {
        ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
        build(k5.portLines() + SimulatedK5::serialSection());
        ASSERT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000));
        ASSERT_NE(frame->getController()->getDevice(), nullptr);
    }

    HttpTestServer server;
};

// The K5's boot loader as the upgrade needs it: "mx2", the session, and version 80 for "S" in
// Boot mode (the run-time firmware's answer to "S" stays).
void addBootLoaderParts(SimulatedK5& k5)
{
    SessionPersona::install(k5.ecu, {SessionPersona::sessionOf("123456", 'L'), "\r"});
    // The run-time answer is fetched before the handler for "S" is registered below, so that it
    // can be handed on unchanged outside Boot mode.
    const EcuSimulator::Bytes options = k5.persona.identity().reply("S");
    const EcuSimulator::Bytes boot = BootLoaderPersona::ecuIdentity('P', "v1.2_s123456");
    // Both replies are captured by value because the handler outlives this function. The mode is
    // looked at on each request, so the same "S" gets a different answer once the ECU has
    // switched.
    k5.ecu.onText("S", [options, boot](EcuSimulator& device) {
        device.sendBytes(device.mode() == EcuSimulator::MODE_BOOT ? boot : options);
    });
}
}

TEST_F(MainFrameBootLoaderWizardTest, TheCommandOpensTheWizardQuietlyAndCancelLetsTheK5Reconnect)
{
    SimulatedK5::installFirmwareHeader();
    SimulatedK5 k5;
    // Declared before connect, so that dialogs raised while connecting are covered as well.
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    connect(k5);

    int shown = 0;
    // Starts as true so that the check below fails if the hook never runs.
    bool stoppedNotice = true;
    DialogTestSupport::WhenModal<BootLoaderUpgradeWizard> cancel([&](BootLoaderUpgradeWizard* wizard) {
        ++shown;
        // Lets events already queued by the opening reach the counter before it is read.
        EventPump::forMs(50);
        stoppedNotice = count(Code::QDC_EVENT_STOPPED) > 0;
        EXPECT_EQ(wizard->GetTitle(), "BootLoader Upgrade Wizard");
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->getPage(0));
        EXPECT_NE(wizard->FindWindow(wxID_HELP), nullptr);
        auto* button = wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(button, nullptr);
        DialogTestSupport::click(button);
    });
    runCommand();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(stoppedNotice) << "the link is taken quietly";
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_RESUMED) == 1; }, 60000))
        << "detection runs again after Cancel";
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0);
    k5.server.stop();
}

TEST_F(MainFrameBootLoaderWizardTest, TheDeviceCheckRunsOnTheMainWindowsLinkAndCancelGivesItBack)
{
    SimulatedK5::installFirmwareHeader();
    SimulatedK5 k5;
    addBootLoaderParts(k5);
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    connect(k5);
    // Needs the connected device, so it comes after connect and before the wizard opens.
    frame->getController()->getDevice()->getFirmwareInfo()->setBootFileType(BOOT_SHEX);

    wxString outcome;
    bool reachedBootLoader = false;
    DialogTestSupport::WhenModal<BootLoaderUpgradeWizard> run([&](BootLoaderUpgradeWizard* wizard) {
        auto* next = wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton);
        auto* cancel = wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_TRUE(next && cancel);
        DialogTestSupport::click(next);
        auto* check = dynamic_cast<CheckDevicePage*>(wizard->getPage(1));
        EXPECT_EQ(wizard->GetCurrentPage(), check);
        // Cancel being enabled again marks the end of the check; the status label is read only
        // after that.
        EventPump::until([&] { return cancel->IsEnabled(); }, 60000);
        outcome = check->getStatusText()->GetLabel();
        EXPECT_TRUE(next->IsEnabled());
        // Read before the mode is set back below, or it would be false even after a successful
        // switch.
        reachedBootLoader = k5.ecu.mode() == EcuSimulator::MODE_BOOT;
        // The user powers the ECU off and on before leaving: it starts its firmware again.
        k5.ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        DialogTestSupport::click(cancel);
    });
    runCommand();
    EXPECT_EQ(outcome, "Firmware is capable for bootloader upgrade: OK");
    EXPECT_TRUE(reachedBootLoader);
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_RESUMED) == 1; }, 60000))
        << "detection runs again after Cancel";
    // Counted after the wait for the resumed event, so a stopped event sent on the way back would
    // show here too.
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0);
    k5.server.stop();
}
