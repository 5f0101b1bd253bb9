// A firmware upload from the running main window whose ECU dies half-way through the pages, as
// kill -9 ends the standalone simulator: the box says the upload failed and how to get back,
// nothing claims an upload or a verify, and once the simulator is started again (in its boot
// loader, its flash half written, as a real ECU wakes) the same package uploaded from the menu
// brings the firmware back whole, the ECU out of its loader and live data flowing.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/EcuSimStateFile.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FirmwareDialogClicks.h"
#include "support/HexFilePages.h"
#include "support/MainFrameClosing.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Flash = std::map<unsigned, std::vector<uint8_t>>;

// How long a user reads a box before pressing OK; the link's events go on meanwhile.
const int kReadingMs = 1500;
// How long the configuration offered for the new firmware waits for its answer.
const int kOfferReadingMs = 3000;
// The shipped package has 32 pages after the marker page: the simulator dies as the 17th
// write arrives, with 15 of the firmware's pages in its flash.
const int kKillAtWrite = 17;
const size_t kPagesBeforeTheKill = kKillAtWrite - 2;

const char* const kFailure = "Firmware upload failed.\n\nThe ECU may be left in its boot loader without a working "
                             "firmware. Once it answers again, choose Tools > Firmware > Firmware upload: the same "
                             "package is offered, and uploading it brings the ECU back.";

// The dialogs of the two uploads. The firmware choice and the boot-mode question are shown and
// clicked through the X server (OK to the package as offered, Stay); message boxes are read
// for a while and confirmed; the configuration offered for the new firmware is declined; the
// ECU is named at its first connection. Anything else is unexpected and cancelled.
class FirmwareDialogs : public wxModalDialogHook, public FirmwareDialogClicks
{
public:
    FirmwareDialogs() { Register(); }
    ~FirmwareDialogs() override { Unregister(); }

    std::vector<wxString> boxes;
    int configOffers = 0;
    // The live frames the window has had so far; the count of those that came while the
    // configuration offer waited for its answer.
    std::function<unsigned()> liveFrames;
    unsigned framesWhileOffered = 0;
    std::vector<wxString> unexpected;

    std::string all() const
    {
        std::string text;
        for (const wxString& box : boxes)
            text += "[" + box.ToStdString() + "]\n";
        return text;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (NameTheEcuHook::nameTheEcu(dialog))
            return wxID_OK;
        if (dynamic_cast<SimpleFwDlg*>(dialog) || dynamic_cast<BootModeDialog*>(dialog))
            return wxID_NONE;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            DialogTestSupport::readFor(kReadingMs);
            return wxID_OK;
        }
        if (dynamic_cast<CfgUploadDlg*>(dialog))
        {
            // Read for a while, as the user takes time to choose the file.
            const unsigned before = liveFrames ? liveFrames() : 0;
            DialogTestSupport::readFor(kOfferReadingMs);
            framesWhileOffered = liveFrames ? liveFrames() - before : 0;
            ++configOffers;
            return wxID_CANCEL;
        }
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class MainFrameFirmwareKilledTest : public SimulatorProgramWindow
{
protected:
    // The flash the simulator kept in its state file, false when it kept no state.
    bool keptFlash(EcuSimStateFile::Flash& flash)
    {
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        return state.load(firmware.pageSizes(), pages, flash) == EcuSimStateFile::LOADED;
    }

    EcuNameFallback ecuNameFallback;
};
} // namespace

TEST_F(MainFrameFirmwareKilledTest, AnUploadKilledHalfWayFailsPlainlyAndTheSamePackageBringsTheEcuBackAfterARestart)
{
    const Flash image = hexFilePages(std::string(TestPaths::programDir()) + "/quorprojects/firmware_" +
                                     SampleFirmwareEcu::kVersion + "/quor.uhex");
    ASSERT_EQ(image.size(), 32u) << "the shipped package's pages";
    FirmwareDialogs dialogs;
    dialogs.liveFrames = [this] { return frame ? device()->getRealtimeStatistics()->getPackets() : 0u; };
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {"--kill-at-page", std::to_string(kKillAtWrite)});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();

    ASSERT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware", "Firmware upload"}), "");
    ASSERT_TRUE(EventPump::until([&] { return simulator->ended(std::chrono::milliseconds(0)); }, 120000))
        << "the simulator never got to the page it dies at: " << dialogs.all();
    // The ECU's configuration downloaded first, then the report of the upload.
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.size() >= 2; }, 60000)) << "no report of the upload";
    // Once the box was read the upload is over: no further box of it follows.
    EventPump::forMs(kReadingMs + 1000);
    ASSERT_EQ(dialogs.boxes.size(), 2u) << dialogs.all();
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Config download completed successfully!\n")) << dialogs.all();
    EXPECT_EQ(dialogs.boxes[1], kFailure);
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], (std::vector<wxString>{"k5", SampleFirmwareEcu::kVersion, "PS2"}));
    // The window answers while the ECU is gone: no box is left open, and its menus open.
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (auto* dialog = dynamic_cast<wxDialog*>(window))
        {
            EXPECT_FALSE(dialog->IsModal()) << dialog->GetTitle();
        }
    }
    EXPECT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware"}), "");
    MenuClicks::closeOpenMenus();

    // The ECU died with the first 15 pages of the image in its flash and its firmware erased.
    EcuSimStateFile::Flash flash;
    ASSERT_TRUE(keptFlash(flash)) << TempDir::readText(statePath());
    EXPECT_TRUE(flash.loaderStays);
    Flash written(image.begin(), std::next(image.begin(), static_cast<long>(kPagesBeforeTheKill)));
    EXPECT_TRUE(flash.pages == written) << flash.pages.size() << " pages kept";

    // Started again it wakes in its loader, and the window says so.
    simulator = startSimulator(port, {});
    ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
    EXPECT_NE(simulator->output().find("boot loader"), std::string::npos) << simulator->output();
    ASSERT_TRUE(EventPump::until([&] { return dialogs.bootQuestions >= 1 && device()->isBootMode(); }, 60000))
        << "the boot loader is not found";
    EventPump::forMs(500);

    // The recovery, as the box told: the same package stands chosen, and its upload completes.
    ASSERT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware", "Firmware upload"}), "");
    // In its boot loader the ECU has no configuration to download first.
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.size() >= 3; }, 120000)) << "no report of the recovery";
    ASSERT_EQ(dialogs.offered.size(), 2u);
    EXPECT_EQ(dialogs.offered[1], dialogs.offered[0]) << "the recovery offers the package of the upload that failed";
    ASSERT_EQ(dialogs.boxes.size(), 3u) << dialogs.all();
    EXPECT_EQ(dialogs.boxes[2], "Firmware verify was successful!") << dialogs.all();

    // The simulator's own flash holds the whole image, and its loader started the firmware.
    ASSERT_TRUE(EventPump::until([&] { return keptFlash(flash) && !flash.loaderStays; }, 30000))
        << TempDir::readText(statePath());
    EXPECT_TRUE(flash.pages == image) << flash.pages.size() << " pages kept";
    EXPECT_TRUE(liveAgain());
    EXPECT_NE(simulator->output().find("firmware started, 32 flash pages written\n"), std::string::npos)
        << simulator->output();
    // The upload is over: the configuration offered for the new firmware waits with live data
    // flowing, not with the link held away until it is answered.
    EXPECT_TRUE(EventPump::until([&] { return dialogs.configOffers >= 1; }, 20000));
    EXPECT_GT(dialogs.framesWhileOffered, 2u) << "live frames while the offer waited " << kOfferReadingMs << " ms";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    EXPECT_TRUE(dialogs.missed.empty()) << dialogs.missed.front() << " (its button could not be clicked)";
    for (const wxString& box : dialogs.boxes)
        EXPECT_FALSE(box.Lower().Contains("uploaded")) << box;
}
