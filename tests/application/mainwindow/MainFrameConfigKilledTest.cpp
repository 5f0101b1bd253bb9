// Configuration operations of the running main window whose ECU dies half-way, as kill -9 ends
// the standalone simulator: the box says what is known of the ECU's tables, and once it is back
// the main window says what it holds; no toolkit assertion comes while the box is read, the
// simulator's state file holds what it stored, and once the simulator is started again on the
// same port the window is live again.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/EcuSimStateFile.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/MainFrameClosing.h"
#include "support/MenuClicks.h"
#include "support/RecordedBoxes.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TunedConfigFile.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
const int kConfigPage = 5;
// revLimit on the configuration page.
const int kRevLimitOffset = 6;
// How long a user reads a box before pressing OK; the link's events go on meanwhile.
const int kReadingMs = 1500;

using Box = RecordedBoxes::Box;

// Answers the upload's summary with OK and the file chooser with the test's file; every other
// message box is read for a while, then answered OK (Yes where it asks) and remembered.
class KilledDialogs : public NameTheEcuHook
{
public:
    RecordedBoxes boxes;
    wxString file;
    // What goes on while the next box is read, in place of the plain reading time.
    std::function<void()> whileRead;

protected:
    int answer(wxDialog* dialog) override
    {
        if (wxMessageDialogBase* box = boxes.keep(dialog))
        {
            if (box->GetTitle() == "Upload config")
                return wxID_OK;
            if (whileRead)
                std::exchange(whileRead, nullptr)();
            else
                DialogTestSupport::readFor(kReadingMs);
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        return wxID_NONE;
    }
};

class MainFrameConfigKilledTest : public SimulatorProgramWindow
{
protected:
    // The rev limit the simulator kept in its state file; -1 when it kept none.
    int keptRevLimit()
    {
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        if (state.load(firmware.pageSizes(), pages) != EcuSimStateFile::LOADED)
            return -1;
        return pages.at(kConfigPage).at(kRevLimitOffset);
    }
    // The shipped default configuration with the rev limit changed, as a tuner's file.
    wxString tunedFile(const std::string& revLimit)
    {
        return tunedConfigFile(scratch, revLimit);
    }

    EcuNameFallback ecuNameFallback;
};
} // namespace

struct UploadCutCase
{
    const char* name;
    const char* killSwitch;
    // The simulator kept the first store (table A) before it died.
    bool kept;
};

class MainFrameConfigUploadCutTest : public MainFrameConfigKilledTest,
                                     public ::testing::WithParamInterface<UploadCutCase>
{
};

TEST_P(MainFrameConfigUploadCutTest, TheStoreIsNotKnownUntilTheEcuIsBackThenWhatItHoldsIsSaid)
{
    const UploadCutCase& c = GetParam();
    KilledDialogs dialogs;
    ShownNotices notices;
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {c.killSwitch, "1"});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();
    const int before = keptRevLimit();
    dialogs.file = tunedFile("87");
    ASSERT_FALSE(dialogs.file.empty());

    ASSERT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware", "Config upload"}), "");
    ASSERT_TRUE(EventPump::until([&] { return simulator->ended(std::chrono::milliseconds(0)); }, 30000))
        << simulator->output();
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.first("Verify config") || dialogs.boxes.size() > 1; }, 20000))
        << dialogs.boxes.all();
    // Once the box was read the operation is over: no second box of it follows.
    EventPump::forMs(kReadingMs + 500);

    // The file's values are hexadecimal.
    EXPECT_NE(before, 0x87);
    EXPECT_EQ(keptRevLimit(), c.kept ? 0x87 : before);
    ASSERT_EQ(dialogs.boxes.size(), 2u) << dialogs.boxes.all();
    const Box& box = dialogs.boxes[1];
    EXPECT_TRUE(box.message.StartsWith("Verify config failed!")) << dialogs.boxes.all();
    // The ECU never answered after the stores: neither table is called burned.
    EXPECT_EQ(box.extended, "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of "
                            "the config into table A and table B. Once the ECU is back, its pages are read again and "
                            "you are told what it holds.")
        << dialogs.boxes.all();

    simulator = startSimulator(port, {});
    ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
    EXPECT_TRUE(liveAgain());
    const wxString back =
        c.kept ? wxString("The ECU is back and holds the uploaded config, but it was not heard to store it into table A "
                          "and table B: upload the config again so that table A and table B keep it.")
               : wxString("Not burned: the link to the ECU was lost before the ECU stored the config. The ECU is back "
                          "and holds its earlier config: upload the config again.");
    EXPECT_TRUE(EventPump::until([&] { return notices.count(back) == 1; }, 10000)) << notices.messages();
    const ShownNotices::Notice* told = notices.find(back);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->title, "Config upload");
    EXPECT_EQ(keptRevLimit(), c.kept ? 0x87 : before);
    EXPECT_EQ(dialogs.boxes.size(), 2u) << dialogs.boxes.all();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MainFrameConfigUploadCutTest,
    ::testing::Values(UploadCutCase{"KilledAsTheFirstStoreArrives", "--kill-at-burn", false},
                      UploadCutCase{"KilledAfterItKeptTableA", "--kill-after-burn", true}),
    [](const ::testing::TestParamInfo<UploadCutCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameConfigKilledTest, DownloadCutHalfWaySaysItFailedLeavesNoFileAndTheLinkComesBack)
{
    KilledDialogs dialogs;
    // The simulator dies when it is asked for the tables, after it sent the settings.
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {"--kill-at", "mct"});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();
    const wxString folder = DirHelper::getEcuSaveDir(true);
    const auto downloads = [&] {
        wxArrayString files;
        wxDir::GetAllFiles(writable.path(), &files, wxString(SampleFirmwareEcu::kSerial) + "*");
        return files;
    };
    ASSERT_TRUE(downloads().empty());

    // The ECU is started again while the user reads the box: the download is over, so the
    // window finds it and live data flow before the box is answered.
    bool liveWhileRead = false;
    dialogs.whileRead = [&] {
        EventPump::until([&] { return simulator->ended(std::chrono::milliseconds(0)); }, 10000);
        simulator = startSimulator(port, {});
        liveWhileRead = simulator->waitForTcpPort() == port && liveAgain();
    };
    ASSERT_EQ(MenuClicks::choose(frame, {"Tools", "Firmware", "Config Download"}), "");
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 30000)) << dialogs.boxes.all();
    EventPump::forMs(500);
    EXPECT_TRUE(liveWhileRead) << simulator->output();

    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.boxes.all();
    EXPECT_EQ(dialogs.boxes[0].caption, "Error") << dialogs.boxes.all();
    EXPECT_TRUE(dialogs.boxes[0].message.StartsWith("Config download failed!")) << dialogs.boxes.all();
    // Neither the half-written file nor anything beside it stays.
    const wxArrayString left = downloads();
    EXPECT_TRUE(left.empty()) << left[0] << " in " << folder;
    EXPECT_TRUE(liveAgain());
    EXPECT_TRUE(downloads().empty());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
