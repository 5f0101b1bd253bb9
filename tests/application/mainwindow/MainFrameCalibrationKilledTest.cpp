// The throttle calibration of the running main window, finished while the simulator stands for
// the ECU: a burn the ECU is heard to take says it burned and the simulator's state file holds
// the limits; an ECU that dies as the burn arrives or right after it kept it (kill -9) leaves the
// outcome unknown and says so, no wx assertion comes (each fails the test), and once the
// simulator is started again on the same port the window is live again and says what it holds.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "ecusim/EcuSimStateFile.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ShownNotices.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kConfigPage = 5;
// tps_low and tps_high on the configuration page.
const int kLowOffset = 16;
const int kHighOffset = 17;
// The new limits typed into the finished page.
const int kNewLow = 23;
const int kNewHigh = 211;

struct Box
{
    wxString caption;
    wxString message;
};

// Lets the wizard show, says Yes to going on with the engine running, Cancel to the main
// window's question on the ECU's return with changes pending, and OK to every other box,
// remembering those.
class CalibrationDialogs : public NameTheEcuHook
{
public:
    std::vector<Box> boxes;
    int returnQuestions = 0;

    std::string all() const
    {
        std::string text;
        for (const Box& box : boxes)
            text += "[" + box.caption.ToStdString() + "] " + box.message.ToStdString() + "\n";
        return text;
    }

protected:
    int answer(wxDialog* dialog) override
    {
        if (dialog->GetTitle() == "Config")
        {
            ++returnQuestions;
            return wxID_CANCEL;
        }
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr)
            return wxID_NONE;
        if (box->GetMessage().StartsWith("The engine is running"))
            return wxID_YES;
        boxes.push_back({box->GetTitle(), box->GetMessage()});
        return wxID_OK;
    }
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<TPSCalibrationWizard*>(dialog))
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
};

class MainFrameCalibrationKilledTest : public SimulatorProgramWindow
{
protected:
    // The limits the simulator kept in its state file as {low, high}; {-1, -1} when it kept none.
    std::pair<int, int> keptLimits()
    {
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        if (state.load(firmware.pageSizes(), pages) != EcuSimStateFile::LOADED)
            return {-1, -1};
        return {pages.at(kConfigPage).at(kLowOffset), pages.at(kConfigPage).at(kHighOffset)};
    }

    // Tools > TPS Calibration Wizard, Next through the pages, the new limits typed over the
    // readings and Finish, all through the X server. True once the wizard's run has ended.
    ::testing::AssertionResult calibrate()
    {
        bool ran = false;
        bool finished = false;
        {
            DialogTestSupport::WhenModal<TPSCalibrationWizard> drive([&](TPSCalibrationWizard* wizard) {
                ran = true;
                DialogTestSupport::ModalGuard guard(*wizard, 60000);
                for (int page = 1; page <= 3; ++page)
                {
                    ASSERT_TRUE(ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD))) << page;
                    ASSERT_TRUE(EventPump::until([&] { return wizard->getPageIndex() == page; }, 10000)) << page;
                }
                TPSCalibrationWizardFinishedPage* page = wizard->getFinishedPage();
                ASSERT_TRUE(ScreenInput::typeInto(page->getNewLowCtrl(), std::to_string(kNewLow)));
                ASSERT_TRUE(ScreenInput::typeInto(page->getNewHighCtrl(), std::to_string(kNewHigh)));
                ASSERT_EQ(page->getNewLowCtrl()->GetValue(), wxString::Format("%d", kNewLow));
                ASSERT_EQ(page->getNewHighCtrl()->GetValue(), wxString::Format("%d", kNewHigh));
                ASSERT_TRUE(ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)));
                finished = EventPump::until([&] { return !wizard->IsModal(); }, 30000);
                if (!finished)
                    wizard->EndModal(wxID_CANCEL);
            });
            if (MenuClicks::choose(frame, {"Tools", "TPS Calibration Wizard"}) != "")
                return ::testing::AssertionFailure() << "no menu row";
            EventPump::until([&] { return ran; }, 10000);
            // The run returns to the menu's handler only after the burn's outcome is told.
            EventPump::until([&] { return finished && !DialogTestSupport::insideAYield(); }, 40000);
        }
        if (!ran)
            return ::testing::AssertionFailure() << "the wizard did not open";
        if (!finished)
            return ::testing::AssertionFailure() << "the wizard's run did not end";
        return ::testing::AssertionSuccess();
    }

    EcuNameFallback ecuNameFallback;
};
} // namespace

TEST_F(MainFrameCalibrationKilledTest, BurnTheEcuTakesSaysBurnedAndTheStateFileHoldsTheLimits)
{
    CalibrationDialogs dialogs;
    ShownNotices notices;
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();

    ASSERT_TRUE(calibrate());
    EXPECT_TRUE(EventPump::until([&] { return keptLimits() == std::make_pair(kNewLow, kNewHigh); }, 10000))
        << keptLimits().first << ", " << keptLimits().second;
    EXPECT_TRUE(EventPump::until([&] { return !notices.seen.empty(); }, 5000));
    EXPECT_EQ(notices.count("Burned: the ECU keeps the throttle limits (0 % at 23, 100 % at 211) when it is "
                            "switched off."),
              1u)
        << notices.messages();
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.all();
    // Nothing of the limits waits for a burn.
    EXPECT_EQ(data()->getSentCells().count("tps_low"), 0u);
    EXPECT_EQ(data()->getSentCells().count("tps_high"), 0u);
    EXPECT_TRUE(liveAgain());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

struct CutBurnCase
{
    const char* name;
    const char* killSwitch;
    // The simulator kept the burn before it died.
    bool kept;
};

class MainFrameCalibrationCutTest : public MainFrameCalibrationKilledTest,
                                    public ::testing::WithParamInterface<CutBurnCase>
{
};

TEST_P(MainFrameCalibrationCutTest, ABurnCutOffByADeadEcuIsNotKnownUntilItIsBackThenWhatItHoldsIsSaid)
{
    const CutBurnCase& c = GetParam();
    CalibrationDialogs dialogs;
    ShownNotices notices;
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {c.killSwitch, "1"});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();
    const Symbol* low = MTConfigData::getGlobal()->getSymbol("tps_low");
    const Symbol* high = MTConfigData::getGlobal()->getSymbol("tps_high");
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // The limits the ECU holds at the start, as read from it.
    const std::pair<int, int> before(static_cast<int>(data()->getEcuModel()->getCellValue(*low, 0, 0)),
                                     static_cast<int>(data()->getEcuModel()->getCellValue(*high, 0, 0)));
    const std::pair<int, int> typed(kNewLow, kNewHigh);
    ASSERT_NE(before, typed);
    const std::pair<int, int> keptBefore = keptLimits();
    const auto limits = [](std::pair<int, int> pair) {
        return wxString::Format("the throttle limits (0 %% at %d, 100 %% at %d)", pair.first, pair.second);
    };

    ASSERT_TRUE(calibrate());
    ASSERT_TRUE(simulator->ended(std::chrono::milliseconds(5000))) << simulator->output();
    EXPECT_EQ(keptLimits(), c.kept ? typed : keptBefore);
    // The link went before the ECU answered: not known, and said so.
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.all();
    EXPECT_EQ(dialogs.boxes[0].caption, "TPS Calibration Wizard");
    EXPECT_EQ(dialogs.boxes[0].message,
              "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of " +
                  limits(typed) + ". Once the ECU is back, its pages are read again and you are told what it holds.")
        << dialogs.all();
    EXPECT_EQ(notices.count("Burned: the ECU keeps the throttle limits (0 % at 23, 100 % at 211) when it is "
                            "switched off."),
              0u)
        << notices.messages();

    simulator = startSimulator(port, {});
    ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
    EXPECT_TRUE(liveAgain());
    // Back: the main window says what the ECU holds, the wizard being gone.
    const wxString back =
        c.kept ? "The ECU is back and holds " + limits(typed) +
                     ", but it was not heard to take the burn: press Burn so that it keeps them when it is switched off."
               : "Not burned: the link to the ECU was lost before the ECU took " + limits(typed) +
                     ". The ECU is back and holds " + limits(before) +
                     "; your values are kept as unsent edits: press Burn in a window that shows them to send and "
                     "burn them.";
    EXPECT_TRUE(EventPump::until([&] { return notices.count(back) == 1; }, 10000)) << notices.messages();
    EXPECT_EQ(static_cast<int>(data()->getEcuModel()->getCellValue(*low, 0, 0)), c.kept ? typed.first : before.first);
    EXPECT_EQ(static_cast<int>(data()->getEcuModel()->getCellValue(*high, 0, 0)),
              c.kept ? typed.second : before.second);
    // The user's limits stay: waiting for a burn where the ECU holds them, unsent where it does not.
    EXPECT_EQ(data()->getValue(*low, 0, 0), typed.first);
    EXPECT_EQ(data()->getValue(*high, 0, 0), typed.second);
    EXPECT_EQ(data()->getSentCells().count("tps_low"), c.kept ? 1u : 0u);
    EXPECT_EQ(data()->getSentCells().count("tps_high"), c.kept ? 1u : 0u);
    EXPECT_EQ(data()->getChangedCells().count("tps_low"), c.kept ? 0u : 1u);
    EXPECT_EQ(data()->getChangedCells().count("tps_high"), c.kept ? 0u : 1u);
    EXPECT_EQ(dialogs.returnQuestions, 1);
    EXPECT_EQ(dialogs.boxes.size(), 1u) << dialogs.all();
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MainFrameCalibrationCutTest,
    ::testing::Values(CutBurnCase{"KilledAsTheBurnArrives", "--kill-at-burn", false},
                      CutBurnCase{"KilledAfterItKeptTheBurn", "--kill-after-burn", true}),
    [](const ::testing::TestParamInfo<CutBurnCase>& info) { return std::string(info.param.name); });
