/*
 * Drives the firmware wizard of the real main window against a simulated K5 on a pseudo terminal
 * and an HTTP server inside the test. Each test prepares the simulator, opens its port, waits for
 * the window to connect and then registers a handler for the modal wizard, which has to be in
 * place before uploadFirmware opens it. The handler works the wizard's buttons from inside that
 * modal call and leaves its findings in locals, which the test body checks afterwards. Outside the
 * wizard, progress is read from counts of controller events that run on from the start of the
 * window.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/TxData.h"
#include "tools/firmware/FUWDownloadFirmwarePage.h"
#include "tools/firmware/FUWUploadFirmwarePage.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "shell/gui/WorkingDirDb.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/SessionPersona.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/WatchedMainFrameTest.h"
#include "foundation/web/PackageZip.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

class MainFrameFirmwareWizardTest : public WatchedMainFrameTest
{
protected:
    void build(const std::string& settings)
    {
        // Each added section starts with a line break, so the settings passed in need not end with
        // one. The last line belongs to [webservice] only because it directly follows that
        // heading.
        show(settings + "\n[gps]\nenabled=0\n[updates]\nupdateserver=" + server.baseUrl() + "\n[webservice]\n" +
             kAllowHttpTestServerLine);
    }
    // The window on the K5 until it is found, the found ECU given the session-capable boot
    // loader the wizard is for.
    ::testing::AssertionResult connectedWithSessionLoader(SimulatedK5& k5)
    {
        build(k5.portLines() + SimulatedK5::serialSection());
        // The count covers the whole life of the window, so waiting for exactly one suits the
        // first connection only; a later reconnect has to be waited for with a higher number.
        if (!EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000))
            return ::testing::AssertionFailure() << "the K5 was not found";
        QuorDeviceController* device = frame->getController()->getDevice();
        if (device == nullptr)
            return ::testing::AssertionFailure() << "no device after the connection";
        // Set on the device object, not in the simulator, so it can only be done once a device
        // exists, and it has to be done before the wizard is opened.
        device->getFirmwareInfo()->setBootFileType(BOOT_SHEX);
        return ::testing::AssertionSuccess();
    }

    HttpTestServer server;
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
    ASSERT_TRUE(connectedWithSessionLoader(k5));

    int shown = 0;
    // Starts as true so that the check after the wizard also fails when the handler never ran.
    bool stoppedNotice = true;
    DialogTestSupport::WhenModal<FirmwareUpgradeWizard> cancel([&](FirmwareUpgradeWizard* wizard) {
        ++shown;
        // Events still queued when the wizard opens are delivered first; without this pause a stop
        // notice on its way would be missed by the count below.
        EventPump::forMs(50);
        stoppedNotice = count(Code::QDC_EVENT_STOPPED) > 0;
        EXPECT_EQ(wizard->GetTitle(), "Firmware Upgrade Wizard");
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->getPage(0));
        auto* button = wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton);
        ASSERT_NE(button, nullptr);
        DialogTestSupport::click(button);
    });
    frame->uploadFirmware();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(stoppedNotice) << "the link is taken quietly";
    // The same ECU found again is taken back where it was.
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_RESUMED) == 1; }, 60000))
        << "detection runs again after Cancel";
    EXPECT_EQ(count(Code::QDC_EVENT_START_RESUMING), 1);
    // Asked again after the resume, so that the whole way from taking the link to getting it back
    // is covered, not only the moment the wizard opened.
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0);
    k5.server.stop();
}

namespace
{
// An Intel HEX image of whole pages from srec_cat, behind the session line the server writes.
std::string sessionImage(const std::string& session, const std::string& folder)
{
    const std::string binary = folder + "/image.bin";
    const std::string hex = folder + "/image.hex";
    {
        // The inner block closes the stream, and so writes out the file, before srec_cat reads it.
        std::ofstream out(binary, std::ios::binary);
        // 768 bytes make three pages of 256. The values run 1, 6, 11 and wrap at i = 51, where 256
        // becomes 0; as 5 is odd, a page holds each byte value exactly once, so no page looks
        // blank.
        for (unsigned i = 0; i < 3 * 256; ++i)
            out.put(static_cast<char>(i * 5 + 1));
    }
    // An empty string stands for a failed conversion, which the caller asserts on. The quotes keep
    // a folder name with spaces in one piece.
    if (std::system(("srec_cat '" + binary + "' -binary -o '" + hex + "' -intel").c_str()) != 0)
        return std::string();
    std::ifstream in(hex, std::ios::binary);
    return "#" + session + "\n" + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}

TEST_F(MainFrameFirmwareWizardTest, FullUpgradeThroughTheWizardReportsTheUploadAndTheK5Reconnects)
{
    SimulatedK5::installFirmwareHeader();
    SimulatedK5 k5;
    // One session string goes both into the simulated ECU and into the first line of the image, so
    // the two agree.
    const std::string session = SessionPersona::sessionOf("123456", 'L');
    SessionPersona::install(k5.ecu, {session, {}});
    BootLoaderPagePersona::Script script;
    // The guard is taken from the uploader itself instead of being written out here, so the
    // simulated boot loader expects the very bytes the uploader uses.
    const TxData guard = FirmwareUploader::readMarkerGuard(nullptr);
    script.markerGuard = EcuSimulator::Bytes(guard.data, guard.data + guard.len);
    script.otherModes = k5.persona.megatune().byteFilter();
    auto flash = BootLoaderPagePersona::install(k5.ecu, script);
    k5.ecu.answerModeCommands(SelectorTestSupport::bootEntry(), SelectorTestSupport::altBootEntry());
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    TempDir files;
    const std::string image = sessionImage(session, files.path().ToStdString());
    ASSERT_FALSE(image.empty()) << "srec_cat";
    // One address answers two requests: a query with cmd=list gets the list of versions, and any
    // other query gets the zip with the image as quor.hex.
    server.route("/k5update/fwupdate.php", [&](const HttpTestServer::Request& request) {
        if (request.query.find("cmd=list") != std::string::npos)
            return HttpTestServer::text(200, "{\"firmwares\":[{\"version\":\"1.1.55\"}],\"matfactors\":[],"
                                             "\"coolants\":[]}");
        HttpTestServer::Response response;
        response.headers.push_back({"Content-Disposition", "attachment; filename=\"k5_fw_1.1.55.zip\""});
        response.body = PackageZip::bytesOf({{"quor.hex", image}});
        return response;
    });
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    ASSERT_TRUE(connectedWithSessionLoader(k5));

    CancelEvery<CfgUploadDlg> offers;
    // Both results live outside the handler because a failed ASSERT in there leaves only the
    // lambda; the test body has to assert them again to stop.
    bool verified = false;
    bool succeeded = false;
    DialogTestSupport::WhenModal<FirmwareUpgradeWizard> run([&](FirmwareUpgradeWizard* wizard) {
        // The same button serves every page, so it is looked up once; its last click is the Finish
        // that closes the wizard.
        auto* next = wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton);
        ASSERT_NE(next, nullptr);
        auto* download = dynamic_cast<FUWDownloadFirmwarePage*>(wizard->getPage(3));
        auto* upload = dynamic_cast<FUWUploadFirmwarePage*>(wizard->getPage(4));
        ASSERT_TRUE(download && upload);
        // Welcome, the offer from the server, the choice of version.
        for (unsigned page = 1; page <= 3; ++page)
        {
            // The loop variable is the page to arrive at, so the wait happens one page earlier:
            // with page = 1 the button of page 0 must become enabled. After page = 3 the download
            // page is open.
            ASSERT_TRUE(EventPump::until([&] { return next->IsEnabled(); }, 30000)) << "page " << page - 1;
            DialogTestSupport::click(next);
            ASSERT_EQ(wizard->GetCurrentPage(), wizard->getPage(page));
        }
        // Nothing is clicked here: the page is only watched until the download is verified, and on
        // failure its three labels tell which step it stopped at.
        verified = EventPump::until([&] { return download->isVerified(); }, 60000);
        ASSERT_TRUE(verified) << download->getSessionText()->GetLabel() << " / "
                              << download->getDownloadText()->GetLabel() << " / "
                              << download->getVerifyText()->GetLabel();
        DialogTestSupport::click(next);
        ASSERT_EQ(wizard->GetCurrentPage(), upload);
        succeeded = EventPump::until([&] { return upload->getState() == FUWUploadFirmwarePage::STATE_SUCCEEDED; },
                                     60000);
        ASSERT_TRUE(succeeded) << upload->getStatusText()->GetLabel();
        EXPECT_TRUE(wizard->isFirmwareUploaded());
        // The new firmware starts after the boot loader is left.
        k5.ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        // The upload is over: while the last page waits 3 s for Finish, the ECU is live.
        const auto liveFrames = [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); };
        // The result is not checked here, since the growth of the packet count below decides.
        EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 10000);
        const unsigned before = liveFrames();
        EventPump::forMs(3000);
        // Only the growth counts, as packets from before may be included: a count of 40 at the
        // start has to reach 43.
        EXPECT_GE(liveFrames() - before, 3u) << "live frames while the last page waited";
        DialogTestSupport::click(next);
    });
    frame->uploadFirmware();
    ASSERT_TRUE(verified);
    ASSERT_TRUE(succeeded);
    // The 768 bytes of the image, in pages of 256.
    EXPECT_EQ(flash->flashPages().size(), 3u);
    // The first connection counts as one, so a second event is the reconnect. Unlike after Cancel,
    // a new connection is expected here, not a resumed one.
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) >= 2; }, 60000))
        << "the K5 is found again after Finish";
    // The reported upload makes the main window offer a configuration for the new firmware.
    EXPECT_TRUE(EventPump::until([&] { return offers.count >= 1; }, 20000));
    // The wait above ends at the first offer; this pause gives a second one time to appear before
    // the exact count is checked.
    EventPump::forMs(500);
    EXPECT_EQ(offers.count, 1) << "offered once";
    k5.server.stop();
}
