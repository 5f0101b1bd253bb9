#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/FwDeviceTable.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/ConfigTextPersona.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/BoxesReadLive.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/WatchedMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;
using Bytes = EcuSimulator::Bytes;

// How long the user reads the box that ends an operation before answering it.
const int kBoxReadingMs = 3000;

// Leaves boot mode when the window asks, and counts the questions.
class LeaveBootMode : public wxModalDialogHook
{
public:
    LeaveBootMode() { Register(); }
    ~LeaveBootMode() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<BootModeDialog*>(dialog))
            return wxID_NONE;
        ++asked;
        return 1;
    }
    void Exit(wxDialog*) override {}
};

// srec_cat's Intel HEX of whole pages from the address: the firmware's four or the marker's one.
std::string pagesHex(const wxString& folder, unsigned pages, unsigned address)
{
    const std::string binary = (folder + "/image.bin").ToStdString();
    const std::string hex = (folder + "/image.hex").ToStdString();
    {
        std::ofstream out(binary, std::ios::binary | std::ios::trunc);
        for (unsigned i = 0; i < pages * 256; ++i)
            out.put(static_cast<char>(i * 13 + 5));
    }
    const std::string offset = " -offset " + std::to_string(address);
    if (std::system(("srec_cat '" + binary + "' -binary" + offset + " -o '" + hex + "' -intel").c_str()) != 0)
        return std::string();
    return TempDir::readText(hex);
}

// The questions of a first connection in a fresh tree, of a boot loader found, and the
// configuration offered after an upload, all cancelled; the message boxes answered and kept.
struct Questions
{
    CancelEvery<wxTextEntryDialog> names;
    CancelEvery<bcMessageDialog> notices;
    CancelEvery<BootModeDialog> bootQuestions;
    CancelEvery<CfgUploadDlg> offers;
    DialogTestSupport::BoxAnswerer boxes;
};

class MainFrameFirmwareCommandsTest : public WatchedMainFrameTest
{
protected:
    void build(const std::string& settings)
    {
        show(settings + "\n[gps]\nenabled=0\n");
    }

    // The window over the simulated K5's pty, once the ECU is connected.
    void connect(SimulatedK5& k5)
    {
        build(k5.portLines() + SimulatedK5::serialSection());
        ASSERT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000));
    }

    // The K5's configuration text, which the window downloads as its backup before an upload.
    static std::shared_ptr<ConfigTextPersona::Counters> installConfigText(EcuSimulator& ecu)
    {
        return ConfigTextPersona::install(ecu, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ""});
    }

    // The K5's boot loader as the script has it, its firmware header and a firmware to offer in
    // place, and the window connected to it. The flash is the boot loader's.
    void connectWithFirmware(SimulatedK5& k5, BootLoaderPagePersona::Script script,
                             std::shared_ptr<BootLoaderPagePersona::State>& flash)
    {
        SimulatedK5::installFirmwareHeader();
        script.otherModes = k5.persona.megatune().byteFilter();
        flash = BootLoaderPagePersona::install(k5.ecu, script);
        ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
        ASSERT_NO_FATAL_FAILURE(placeFirmware());
        ASSERT_NO_FATAL_FAILURE(connect(k5));
    }

    unsigned liveFrames() const { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); }

    // A firmware image of four pages in the projects folder, as the selection offers it for the
    // ECU's version. The K5 of the simulator has boot kind 3: the marker image of its page 503
    // goes first.
    void placeFirmware()
    {
        FwDeviceTable::table().clear();
        const std::string image = pagesHex(scratch.path(), 4, 0);
        ASSERT_FALSE(image.empty()) << "srec_cat";
        const wxString markerDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw";
        wxFileName::Mkdir(markerDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(markerDir + DirHelper::getSeparator() + "markerword_erase.uhex",
                           pagesHex(scratch.path(), 1, 503 * 256));
        const wxString firmwareDir = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                                     FirmwareIdentityPersona::kEcuVersion + DirHelper::getSeparator();
        wxFileName::Mkdir(firmwareDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"quor.hex", "quor.uhex"})
            TempDir::writeText(firmwareDir + name, image);
    }

    // The menu bar's firmware entry with its selection answered by accept, until the report
    // box numbered reports has come.
    void runFromMenu(int id, const char* label, const std::function<void(SimpleFwDlg*)>& accept,
                     const Questions& asked, size_t reports, const char* missing)
    {
        DialogTestSupport::WhenModal<SimpleFwDlg> answer(accept);
        ASSERT_NO_FATAL_FAILURE(choose(id, label));
        ASSERT_TRUE(EventPump::until([&] { return asked.boxes.shown.size() >= reports; }, 60000)) << missing;
    }

    // The command of the menu bar's entry, as a click on it sends it.
    void choose(int id, const char* label)
    {
        wxMenuItem* item = frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(id) : nullptr;
        ASSERT_NE(item, nullptr) << label;
        EXPECT_EQ(item->GetItemLabelText(), label);
        wxCommandEvent click(wxEVT_MENU, id);
        click.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(click);
    }

    TempDir scratch;
};
} // namespace

TEST_F(MainFrameFirmwareCommandsTest, UploadAndVerifyFromTheMenuRunThroughTheK5sBootLoader)
{
    // The window keeps the ECU's configuration before an upload: downloaded from the ECU's
    // configuration text, as the ECU holds it then.
    std::shared_ptr<ConfigTextPersona::Counters> config;
    SimulatedK5 k5([&](EcuSimulator& ecu) { config = installConfigText(ecu); });
    Questions asked;
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    ASSERT_NO_FATAL_FAILURE(connectWithFirmware(k5, BootLoaderPagePersona::Script(), flash));

    std::vector<wxString> titles;
    const auto acceptKeepingTitle = [&](SimpleFwDlg* dialog) {
        titles.push_back(dialog->GetTitle());
        dialog->EndModal(wxID_OK);
    };
    ASSERT_NO_FATAL_FAILURE(
        runFromMenu(MF_FIRMWARE_UPLOAD, "Firmware upload", acceptKeepingTitle, asked, 2, "no report of the upload"));
    EXPECT_EQ(titles, (std::vector<wxString>{"Firmware upload"}));
    ASSERT_EQ(asked.boxes.shown.size(), 2u);
    EXPECT_TRUE(asked.boxes.shown[0].StartsWith("Config download completed successfully!\n")) << "the backup first";
    EXPECT_EQ(config->mcd, 1);
    EXPECT_EQ(asked.boxes.shown[1], "Firmware verify was successful!");
    EXPECT_EQ(flash->flashPages().size(), 4u);
    EXPECT_EQ(flash->pageWrites, 5);
    EXPECT_EQ(flash->commandList().at(1), "AFB80") << "the marker page first";
    // The reported upload makes the main window offer a configuration for the new firmware,
    // once the K5 is back from its boot loader.
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) >= 2; }, 60000));
    EXPECT_TRUE(EventPump::until([&] { return asked.offers.count >= 1; }, 20000));

    ASSERT_NO_FATAL_FAILURE(
        runFromMenu(MF_FIRMWARE_VERIFY, "Firmware verify", acceptKeepingTitle, asked, 3, "no report of the verify"));
    EXPECT_EQ(titles, (std::vector<wxString>{"Firmware upload", "Firmware verify"}));
    EXPECT_EQ(asked.boxes.shown[2], "Firmware verify was successful!");
    EXPECT_EQ(flash->pageWrites, 5) << "a verify writes nothing";

    // The K5 leaves its boot loader after the verify: live frames within 3 s of being back.
    const auto liveBack = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(EventPump::until(
            [&] { return k5.ecu.mode() == EcuSimulator::MODE_MEGATUNE && frame->getController()->isEcuConnected(); },
            60000));
        const unsigned before = liveFrames();
        EXPECT_TRUE(EventPump::until([&] { return liveFrames() > before + 2; }, 3000));
    };
    liveBack("after the verify");
    // A program started again on the same simulator connects and syncs its pages.
    frame->getEventDispatcher()->removeHandler(&watcher);
    destroyMainFrame(frame);
    frame = nullptr;
    destroyTopLevelWindows();
    codes.clear();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_TRUE(EventPump::until([&] { return count(Code::QDC_EVENT_DEVICE_CONNECTED) == 1; }, 60000));
    EXPECT_TRUE(EventPump::until(
        [&] {
            STDataMgrFacade* data = frame->getUserDialogManager()->getDataMgr();
            return data->isOnline() && !data->isSyncing();
        },
        30000))
        << "the restarted program's pages synced";
    liveBack("after a restart");
    k5.server.stop();
}

TEST_F(MainFrameFirmwareCommandsTest, AnUploadCutOffLeavesTheRecoveryWithTheSamePackageToTheEnd)
{
    SimulatedK5 k5(installConfigText);
    // The third page write (the firmware's second page, after the marker's) is refused: the
    // flash is erased by then, and the K5 stays in its boot loader.
    BootLoaderPagePersona::Script script;
    script.rejectWrite = 3;
    // The boot loader found after the failure: the user stays in boot mode.
    Questions asked;
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    ASSERT_NO_FATAL_FAILURE(connectWithFirmware(k5, script, flash));

    // What the choice offers, as the user finds it: device, version, variant.
    std::vector<std::vector<wxString>> offered;
    const auto acceptAsOffered = [&](SimpleFwDlg* dialog) {
        SimpleFwPanel* panel = dialog->getPanel();
        offered.push_back({panel->getDeviceCombo()->GetValue(), panel->getVersionCombo()->GetValue(),
                           panel->getTypeCombo()->GetValue()});
        dialog->EndModal(wxID_OK);
    };
    ASSERT_NO_FATAL_FAILURE(
        runFromMenu(MF_FIRMWARE_UPLOAD, "Firmware upload", acceptAsOffered, asked, 2, "no report of the upload"));
    ASSERT_EQ(asked.boxes.shown.size(), 2u);
    EXPECT_TRUE(asked.boxes.shown[0].StartsWith("Config download completed successfully!\n")) << "the backup first";
    EXPECT_EQ(asked.boxes.captions[1], "Communication Error");
    EXPECT_TRUE(asked.boxes.shown[1].StartsWith("Firmware upload failed.")) << asked.boxes.shown[1];
    EXPECT_TRUE(asked.boxes.shown[1].Contains("boot loader")) << "the user is told where the ECU may be left";
    EXPECT_TRUE(asked.boxes.shown[1].Contains("Tools > Firmware > Firmware upload")) << "and the way back";
    EXPECT_EQ(flash->pageWrites, 3);
    EXPECT_LT(flash->flashPages().size(), 4u) << "the flash was left without the whole image";
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0][0], "k5");
    EXPECT_EQ(offered[0][1], FirmwareIdentityPersona::kEcuVersion);

    // The K5 comes back in its boot loader; the window knows it so.
    QuorDeviceController* device = frame->getController()->getDevice();
    ASSERT_TRUE(EventPump::until([&] { return device->isBootMode(); }, 60000)) << "the boot loader is not found";
    EXPECT_EQ(k5.ecu.mode(), EcuSimulator::MODE_BOOT);
    // The window asks whether to stay in boot mode; the user stays.
    ASSERT_TRUE(EventPump::until([&] { return asked.bootQuestions.count >= 1; }, 30000)) << "no boot-mode question";
    EventPump::forMs(200);

    // The recovery: the same package stands chosen, and its upload completes. A K5 in its
    // boot loader has no configuration to download first.
    ASSERT_NO_FATAL_FAILURE(
        runFromMenu(MF_FIRMWARE_UPLOAD, "Firmware upload", acceptAsOffered, asked, 3, "no report of the recovery"));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], offered[0]) << "the recovery offers the package of the upload that failed";
    ASSERT_EQ(asked.boxes.shown.size(), 3u);
    EXPECT_EQ(asked.boxes.shown[2], "Firmware verify was successful!");
    const std::map<unsigned, Bytes> pages = flash->flashPages();
    EXPECT_EQ(pages.size(), 4u);
    // The K5 leaves its boot loader, and live data flows again.
    ASSERT_TRUE(EventPump::until(
        [&] { return k5.ecu.mode() == EcuSimulator::MODE_MEGATUNE && frame->getController()->isEcuConnected(); },
        60000));
    const unsigned before = liveFrames();
    EXPECT_TRUE(EventPump::until([&] { return liveFrames() > before + 2; }, 5000));
    // The configuration offered for the new firmware is answered before the window goes.
    EXPECT_TRUE(EventPump::until([&] { return asked.offers.count >= 1; }, 20000));
    k5.server.stop();
}

// The box that ends a verify or an upload waits with the K5 out of its boot loader and its live
// frames flowing; the configuration offered for a new firmware still comes once it is answered.
TEST_F(MainFrameFirmwareCommandsTest, TheBoxThatEndsAVerifyOrAnUploadWaitsWithLiveFramesFlowing)
{
    SimulatedK5 k5(installConfigText);
    Questions asked;
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    ASSERT_NO_FATAL_FAILURE(connectWithFirmware(k5, BootLoaderPagePersona::Script(), flash));
    BoxesReadLive read([this] { return liveFrames(); }, kBoxReadingMs);

    const struct
    {
        const char* name;
        int command;
        const char* label;
        // The start of the box that ends it.
        const char* box;
        // The configurations offered so far, once the box is answered.
        int offers;
    } roads[] = {
        // The flash holds nothing of the image yet.
        {"verify of another flash", MF_FIRMWARE_VERIFY, "Firmware verify", "Firmware verify was failed!", 0},
        {"upload", MF_FIRMWARE_UPLOAD, "Firmware upload", "Firmware verify was successful!", 1},
        {"verify of the uploaded flash", MF_FIRMWARE_VERIFY, "Firmware verify", "Firmware verify was successful!", 1},
    };
    const auto accept = [](SimpleFwDlg* dialog) { dialog->EndModal(wxID_OK); };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.name);
        read.boxes.clear();
        DialogTestSupport::WhenModal<SimpleFwDlg> answer(accept);
        ASSERT_NO_FATAL_FAILURE(choose(road.command, road.label));
        ASSERT_TRUE(EventPump::until([&] { return read.startingWith(road.box) != nullptr; }, 60000)) << read.all();
        EventPump::forMs(kBoxReadingMs + 500);
        EXPECT_GE(read.startingWith(road.box)->frames, 3u) << read.all();
        EXPECT_EQ(k5.ecu.mode(), EcuSimulator::MODE_MEGATUNE);
        // The ECU was back before the box was answered: the offer comes now, not at some
        // later connection.
        EventPump::until([&] { return asked.offers.count >= road.offers; }, 5000);
        EXPECT_EQ(asked.offers.count, road.offers);
    }
    EXPECT_EQ(flash->flashPages().size(), 4u);
    k5.server.stop();
}

// A verify that the K5 stops answering in its boot loader ends with its box; the link looks for
// the ECU meanwhile, finds the boot loader and, asked, leaves it: live frames flow while the
// box still waits.
TEST_F(MainFrameFirmwareCommandsTest, TheBoxOfAVerifyTheEcuStoppedAnsweringWaitsWithTheLinkLookingForTheEcu)
{
    SimulatedK5 k5;
    BootLoaderPagePersona::Script script;
    script.silentChecksum = 1;
    Questions asked;
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    ASSERT_NO_FATAL_FAILURE(connectWithFirmware(k5, script, flash));
    BoxesReadLive read([this] { return liveFrames(); }, kBoxReadingMs);
    LeaveBootMode leave;

    DialogTestSupport::WhenModal<SimpleFwDlg> answer([](SimpleFwDlg* dialog) { dialog->EndModal(wxID_OK); });
    ASSERT_NO_FATAL_FAILURE(choose(MF_FIRMWARE_VERIFY, "Firmware verify"));
    ASSERT_TRUE(EventPump::until([&] { return read.startingWith("Firmware verify failed.") != nullptr; }, 60000))
        << read.all();
    EventPump::forMs(kBoxReadingMs + 500);
    EXPECT_EQ(read.startingWith("Firmware verify failed.")->caption, "Communication Error");
    EXPECT_GE(leave.asked, 1) << "the boot loader was found while the box waited";
    EXPECT_GE(read.startingWith("Firmware verify failed.")->frames, 3u) << read.all();
    EXPECT_EQ(k5.ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    k5.server.stop();
}
