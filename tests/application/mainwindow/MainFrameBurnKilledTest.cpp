// A burn of the running main window whose standalone simulator dies as the burn arrives (it
// keeps nothing) or right after it kept the burn (before any answer), then is started again on
// the same state: before the return the user is told the outcome is not known, after it what the
// ECU holds, checked against the simulator's state file; values the ECU does not hold are the
// user's unsent edits again, values it holds wait for a burn, and live data flows again.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "shell/toolbars/TbTbStaticControl.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"

#include "ecusim/EcuSimStateFile.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/MainToolBarTool.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ShownNotices.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/ToolBarClicks.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace
{
// The throttle limits the user types over the ECU's.
const int kNewClosed = 20;
const int kNewOpen = 230;

enum class BurnFrom
{
    // The burn of Tools > TPS Calibration's own panel: its status line carries the words.
    CALIBRATION_WINDOW,
    // The tool bar's Burn after the window's Send: the main window's notices carry them.
    TOOL_BAR,
    // The Burn of another table window (Tuning > Fuel table (VE)) after the window's Send:
    // its burn covers every value sent; the main window's notices carry the words.
    TABLE_WINDOW
};

// Names the ECU; Yes to going on with the engine running (the sample's engine idles); Cancel to
// the main window's question on the ECU's return with changes pending (write them or take the
// ECU's), so the words checked are this burn's; any other box fails.
class ReturnQuestion : public NameTheEcuHook
{
public:
    int asked = 0;
    std::vector<wxString> wizardBoxes;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            return box->GetMessage().StartsWith("The engine is running") ? wxID_YES : wxID_NONE;
        if (dialog->GetTitle() != "Config")
            return wxID_NONE;
        ++asked;
        return wxID_CANCEL;
    }
    // The test drives the WBO2 dialog and the setup wizard itself.
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<WBO2CalibrationDialog*>(dialog) || dynamic_cast<ECUSetupWizard*>(dialog))
            return wxID_NONE;
        // The trigger row's burn after the link went says so in a box; OK to it.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog); box && box->GetTitle() == "ECU Setup Wizard")
        {
            wizardBoxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        return NameTheEcuHook::Enter(dialog);
    }
};

struct CutCase
{
    const char* name;
    BurnFrom from;
    const char* killSwitch;
    // The simulator kept the burn before it died.
    bool kept;
};

class MainFrameBurnKilledTest : public SimulatorProgramWindow, public ::testing::WithParamInterface<CutCase>
{
protected:
    static const Symbol& symbol(const char* name)
    {
        const Symbol* found = MTConfigData::getGlobal()->getSymbol(name);
        EXPECT_NE(found, nullptr) << name;
        static const Symbol none;
        return found != nullptr ? *found : none;
    }
    // {closed, open} as the simulator's state file keeps them; {-1, -1} without one.
    std::pair<int, int> keptLimits()
    {
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        if (state.load(firmware.pageSizes(), pages) != EcuSimStateFile::LOADED)
            return {-1, -1};
        const auto byte = [&pages](const Symbol& s) {
            return static_cast<int>(pages.at(s.m_pageNo).at(static_cast<size_t>(s.m_offset)));
        };
        return {byte(symbol("tpsMin")), byte(symbol("tpsMax"))};
    }
    // The byte the simulator's state file keeps for the symbol; -1 without one.
    int keptByte(const char* name)
    {
        EcuSimStateFile state(statePath());
        EcuSimStateFile::Pages pages;
        if (state.load(firmware.pageSizes(), pages) != EcuSimStateFile::LOADED)
            return -1;
        const Symbol& s = symbol(name);
        return pages.at(s.m_pageNo).at(static_cast<size_t>(s.m_offset));
    }
    std::pair<int, int> mirrorLimits() const
    {
        return {static_cast<int>(data()->getEcuModel()->getCellValue(symbol("tpsMin"), 0, 0)),
                static_cast<int>(data()->getEcuModel()->getCellValue(symbol("tpsMax"), 0, 0))};
    }
    std::pair<int, int> workingLimits() const
    {
        return {static_cast<int>(data()->getValue(symbol("tpsMin"), 0, 0)),
                static_cast<int>(data()->getValue(symbol("tpsMax"), 0, 0))};
    }
    static bool marked(const STDataCellMarks& marks, const char* name) { return marks.count(name) != 0; }

    GaugeCarrierAdvFrame* openCalibrationWindow()
    {
        if (MenuClicks::choose(frame, {"Tools", "TPS Calibration"}) != "")
            return nullptr;
        GaugeCarrierAdvFrame* shown = nullptr;
        EventPump::until([&] { return (shown = WindowLookup::firstTopLevelOf<GaugeCarrierAdvFrame>()) != nullptr; },
                         10000);
        return shown;
    }
    TbTbStaticControl* burnTool() const { return mainToolBarTool(frame, "Burn"); }

    // The simulator with the options, the window online with it.
    void startOnline(const std::vector<std::string>& options)
    {
        simulator = startSimulator(0, options);
        port = simulator->waitForTcpPort();
        ASSERT_TRUE(startedOnline(port)) << simulator->output();
    }
    // The simulator started again on its port and state file, live data flowing again.
    void restart()
    {
        simulator = startSimulator(port, {});
        ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
        EXPECT_TRUE(liveAgain());
    }
    bool simulatorEnded() const { return simulator->ended(std::chrono::milliseconds(0)); }

    // Tools > TPS Calibration with the new limits typed and sent, its window out of the main
    // window's way where aside.
    struct CalibrationWindow
    {
        GaugeCarrierAdvFrame* window = nullptr;
        StaticControlPanel* controls = nullptr;
        wxButton* burn = nullptr;
    };
    void sendNewLimits(CalibrationWindow& shown, bool aside)
    {
        GaugeCarrierAdvFrame* window = openCalibrationWindow();
        ASSERT_NE(window, nullptr);
        shown.window = window;
        shown.controls = WindowLookup::childOf<StaticControlPanel>(window);
        ASSERT_NE(shown.controls, nullptr);
        wxButton* send = WindowLookup::buttonLabelled(window, "Send");
        shown.burn = WindowLookup::buttonLabelled(window, "Burn");
        ASSERT_NE(send, nullptr);
        ASSERT_NE(shown.burn, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return send->IsEnabled(); }, 5000));
        // Off the main window's menus and tool bar, as a user moves it to reach them.
        if (aside)
            window->Move(frame->GetScreenRect().GetRight() - window->GetSize().x,
                         frame->GetScreenRect().GetBottom() - window->GetSize().y);
        ASSERT_TRUE(ScreenInput::typeInto(dynamic_cast<wxTextCtrl*>(window->FindWindow("Throttle closed")),
                                          std::to_string(kNewClosed)));
        ASSERT_TRUE(ScreenInput::typeInto(dynamic_cast<wxTextCtrl*>(window->FindWindow("Throttle open")),
                                          std::to_string(kNewOpen)));
        ASSERT_TRUE(ScreenInput::clickOn(send));
        ASSERT_TRUE(
            EventPump::until([&] { return shown.controls->getNotice().StartsWith("Sent, not burned yet"); }, 5000))
            << shown.controls->getNotice();
    }

    // The dialog of the menu row driven by the test, then closed.
    template <class Dialog>
    void driveFromMenu(std::initializer_list<const char*> path, const std::function<void(Dialog*)>& drive)
    {
        ASSERT_TRUE(DialogTestSupport::driveModal<Dialog>([&] { return MenuClicks::choose(frame, path).empty(); },
                                                          drive, 60000))
            << "no " << *(path.end() - 1) << " came up";
    }

    // In the order the tests made them once: the simulator goes first, the answers last.
    EcuNameFallback ecuNameFallback;
    ReturnQuestion dialogs;
    ShownNotices notices;
    std::unique_ptr<SimulatorProgram> simulator;
    int port = 0;
};

void expectNothingSaysBurned(const ShownNotices& notices)
{
    for (const ShownNotices::Notice& notice : notices.seen)
        EXPECT_FALSE(notice.message.StartsWith("Burned")) << notice.message;
}
std::string cutName(const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; }

// "Throttle closed 20, Throttle open 230" in the calibration window's words, by the symbols'
// names in the tool bar's.
wxString limitsText(BurnFrom from, std::pair<int, int> limits)
{
    if (from == BurnFrom::CALIBRATION_WINDOW)
        return wxString::Format("Throttle closed %d, Throttle open %d", limits.first, limits.second);
    return wxString::Format("tpsMax %d, tpsMin %d", limits.second, limits.first);
}
// The words for a burn the link cut, before and after the ECU's return, written out here.
wxString notKnownText(const wxString& what)
{
    return "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of " + what +
           ". Once the ECU is back, its pages are read again and you are told what it holds.";
}
wxString heldText(const wxString& held)
{
    return "The ECU is back and holds " + held +
           ", but it was not heard to take the burn: press Burn so that it keeps them when it is switched off.";
}
// The calibration window's line when another window's burn covered what it sent: the link lost,
// then what the returned ECU holds of it.
wxString sentCutText(const wxString& sent)
{
    return "Sent, not known to be burned: " + sent +
           ". The link to the ECU was lost; once the ECU is back, its pages are read again and you are told what it "
           "holds.";
}
wxString sentBackText(bool kept, const wxString& sent, const wxString& holds)
{
    if (kept)
        return "The ECU is back and holds " + sent +
               ", not known to be burned: press Burn so that it keeps them when it is switched off.";
    return "Not kept: the link to the ECU was lost after " + sent + " had been sent, and the ECU is back holding " +
           holds + ". Your values are kept as unsent edits: press Send or Burn in a window that shows them to write "
           "them again.";
}
wxString lostText(const wxString& lost, const wxString& holds)
{
    return "Not burned: the link to the ECU was lost before the ECU took " + lost + ". The ECU is back and holds " +
           holds +
           "; your values are kept as unsent edits: press Burn in a window that shows them to send and burn them.";
}
} // namespace

TEST_P(MainFrameBurnKilledTest, TheWordsBeforeAndAfterTheReturnMatchWhatTheEcuKept)
{
    const CutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnline({c.killSwitch, "1"}));
    const std::pair<int, int> before = mirrorLimits();
    const std::pair<int, int> typed(kNewClosed, kNewOpen);
    ASSERT_NE(before.first, kNewClosed);
    ASSERT_NE(before.second, kNewOpen);
    const std::pair<int, int> keptBefore = keptLimits();

    CalibrationWindow shown;
    ASSERT_NO_FATAL_FAILURE(sendNewLimits(shown, c.from != BurnFrom::CALIBRATION_WINDOW));
    StaticControlPanel* controls = shown.controls;
    wxButton* burn = shown.burn;
    EXPECT_EQ(controls->getNotice(), "Sent, not burned yet: " + limitsText(BurnFrom::CALIBRATION_WINDOW, typed));

    wxButton* tableBurn = nullptr;
    if (c.from == BurnFrom::TABLE_WINDOW)
    {
        ASSERT_EQ(MenuClicks::choose(frame, {"Tuning", "Fuel table (VE)"}), "");
        wxTopLevelWindow* table = nullptr;
        ASSERT_TRUE(
            EventPump::until([&] { return (table = WindowLookup::windowTitled("Fuel table (VE)")) != nullptr; }, 10000))
            << WindowLookup::windowTitles();
        tableBurn = WindowLookup::buttonLabelled(table, "Burn");
        ASSERT_NE(tableBurn, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return tableBurn->IsEnabled(); }, 5000));
        table->Raise();
    }
    if (c.from == BurnFrom::CALIBRATION_WINDOW)
        ASSERT_TRUE(ScreenInput::clickOn(burn));
    else if (c.from == BurnFrom::TABLE_WINDOW)
        ASSERT_TRUE(ScreenInput::clickOn(tableBurn));
    else
    {
        TbTbStaticControl* tool = burnTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId()));
    }
    ASSERT_TRUE(EventPump::until([&] { return simulatorEnded(); }, 10000)) << simulator->output();
    EXPECT_EQ(keptLimits(), c.kept ? typed : keptBefore);

    // Cut before the ECU answered: nobody knows yet, and nothing says burned.
    const wxString unknown = notKnownText(limitsText(c.from, typed));
    if (c.from == BurnFrom::CALIBRATION_WINDOW)
    {
        EXPECT_TRUE(EventPump::until([&] { return controls->getNotice() == unknown; }, 15000)) << controls->getNotice();
    }
    else
    {
        EXPECT_TRUE(EventPump::until([&] { return notices.count(unknown) == 1; }, 15000)) << notices.messages();
        // The calibration window's line said its values were sent; it follows the link too.
        const wxString sent = sentCutText(limitsText(BurnFrom::CALIBRATION_WINDOW, typed));
        EXPECT_TRUE(EventPump::until([&] { return controls->getNotice() == sent; }, 5000)) << controls->getNotice();
    }
    EXPECT_FALSE(controls->getNotice().StartsWith("Burned")) << controls->getNotice();
    expectNothingSaysBurned(notices);

    ASSERT_NO_FATAL_FAILURE(restart());

    // Back: what the ECU holds is said, and the model agrees with it.
    const std::pair<int, int> holds = c.kept ? typed : before;
    const wxString back =
        c.kept ? heldText(limitsText(c.from, typed)) : lostText(limitsText(c.from, typed), limitsText(c.from, before));
    if (c.from == BurnFrom::CALIBRATION_WINDOW)
    {
        EXPECT_TRUE(EventPump::until([&] { return controls->getNotice() == back; }, 10000)) << controls->getNotice();
    }
    else
    {
        EXPECT_TRUE(EventPump::until([&] { return notices.count(back) == 1; }, 10000)) << notices.messages();
        const wxString sentBack = sentBackText(c.kept, limitsText(BurnFrom::CALIBRATION_WINDOW, typed),
                                               limitsText(BurnFrom::CALIBRATION_WINDOW, before));
        EXPECT_TRUE(EventPump::until([&] { return controls->getNotice() == sentBack; }, 10000))
            << controls->getNotice();
    }
    EXPECT_EQ(mirrorLimits(), holds);
    // The user's values stay in the working model either way.
    EXPECT_EQ(workingLimits(), typed);
    // Held but not heard burned: waiting for a burn. Not held: unsent edits again.
    EXPECT_EQ(marked(data()->getSentCells(), "tpsMin"), c.kept);
    EXPECT_EQ(marked(data()->getSentCells(), "tpsMax"), c.kept);
    EXPECT_EQ(marked(data()->getChangedCells(), "tpsMin"), !c.kept);
    EXPECT_EQ(marked(data()->getChangedCells(), "tpsMax"), !c.kept);
    TbTbStaticControl* tool = burnTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(EventPump::until([&] { return tool->getState() == TbTbStaticControl::STATE_WARNING; }, 5000))
        << "the tool bar's Burn shows what is to burn";

    // What the words say to do works: Burn again, heard this time, keeps the user's values.
    if (c.from == BurnFrom::CALIBRATION_WINDOW)
    {
        ASSERT_TRUE(EventPump::until([&] { return burn->IsEnabled(); }, 5000));
        ASSERT_TRUE(ScreenInput::clickOn(burn));
    }
    else if (c.from == BurnFrom::TABLE_WINDOW)
    {
        // The table window's Burn sends its own values: lost ones go from the window that shows them.
        wxButton* again = c.kept ? tableBurn : burn;
        // The table window opened over the calibration window: the user brings it forward.
        if (!c.kept)
        {
            shown.window->Raise();
            EventPump::until([&] { return shown.window->IsActive(); }, 2000);
        }
        ASSERT_TRUE(EventPump::until([&] { return again->IsEnabled(); }, 5000));
        ASSERT_TRUE(ScreenInput::clickOn(again));
    }
    else
        ASSERT_TRUE(ToolBarClicks::click(tool->getToolBar(), tool->getToolId()));
    EXPECT_TRUE(EventPump::until([&] { return keptLimits() == typed; }, 10000))
        << keptLimits().first << ", " << keptLimits().second;
    if (c.from == BurnFrom::CALIBRATION_WINDOW)
    {
        EXPECT_TRUE(EventPump::until(
            [&] { return controls->getNotice() == "Burned: " + limitsText(BurnFrom::CALIBRATION_WINDOW, typed); },
            10000))
            << controls->getNotice();
    }
    EXPECT_TRUE(EventPump::until([&] { return !data()->hasPendingChanges(); }, 5000));
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MainFrameBurnKilledTest,
    ::testing::Values(
        CutCase{"CalibrationWindowKilledAsTheBurnArrives", BurnFrom::CALIBRATION_WINDOW, "--kill-at-burn", false},
        CutCase{"CalibrationWindowKilledAfterItKeptTheBurn", BurnFrom::CALIBRATION_WINDOW, "--kill-after-burn", true},
        CutCase{"ToolBarKilledAsTheBurnArrives", BurnFrom::TOOL_BAR, "--kill-at-burn", false},
        CutCase{"ToolBarKilledAfterItKeptTheBurn", BurnFrom::TOOL_BAR, "--kill-after-burn", true},
        CutCase{"TableWindowKilledAsTheBurnArrives", BurnFrom::TABLE_WINDOW, "--kill-at-burn", false},
        CutCase{"TableWindowKilledAfterItKeptTheBurn", BurnFrom::TABLE_WINDOW, "--kill-after-burn", true}),
    cutName);

// Sent and heard, never burned: the ECU stopped and started again comes back with its burned
// limits, so the user's are unsent edits again, said so, and a Burn then writes and keeps them.
TEST_F(MainFrameBurnKilledTest, SentValuesTheRestartedEcuLostAreUnsentEditsAgainAndABurnKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(startOnline({}));
    const std::pair<int, int> before = mirrorLimits();
    const std::pair<int, int> typed(kNewClosed, kNewOpen);
    ASSERT_NE(before, typed);

    CalibrationWindow shown;
    ASSERT_NO_FATAL_FAILURE(sendNewLimits(shown, false));
    StaticControlPanel* controls = shown.controls;
    wxButton* burn = shown.burn;
    // The read-back shows the ECU took them.
    ASSERT_TRUE(EventPump::until([&] { return mirrorLimits() == typed; }, 5000));
    ASSERT_TRUE(marked(data()->getSentCells(), "tpsMin"));

    simulator->stop();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(keptLimits(), std::make_pair(-1, -1)) << "nothing was burned";
    const wxString lost = wxString::Format("Not kept: the link to the ECU was lost after tpsMax %d, tpsMin %d had been "
                                           "sent, and the ECU is back holding tpsMax %d, tpsMin %d. Your values are "
                                           "kept as unsent edits: press Send or Burn in a window that shows them "
                                           "to write them again.",
                                           kNewOpen, kNewClosed, before.second, before.first);
    EXPECT_TRUE(EventPump::until([&] { return notices.count(lost) == 1; }, 10000)) << notices.messages();
    // The window's own line no longer says they were sent.
    const wxString sentBack = sentBackText(false, limitsText(BurnFrom::CALIBRATION_WINDOW, typed),
                                           limitsText(BurnFrom::CALIBRATION_WINDOW, before));
    EXPECT_TRUE(EventPump::until([&] { return controls->getNotice() == sentBack; }, 10000)) << controls->getNotice();
    EXPECT_EQ(mirrorLimits(), before);
    EXPECT_EQ(workingLimits(), typed);
    EXPECT_TRUE(marked(data()->getChangedCells(), "tpsMin"));
    EXPECT_TRUE(marked(data()->getChangedCells(), "tpsMax"));
    EXPECT_FALSE(marked(data()->getSentCells(), "tpsMin"));
    EXPECT_FALSE(marked(data()->getSentCells(), "tpsMax"));

    // Burn sends them first, so the ECU keeps the user's values, not the ones it came back with.
    ASSERT_TRUE(EventPump::until([&] { return burn->IsEnabled(); }, 5000));
    ASSERT_TRUE(ScreenInput::clickOn(burn));
    EXPECT_TRUE(EventPump::until([&] { return keptLimits() == typed; }, 10000))
        << keptLimits().first << ", " << keptLimits().second;
    EXPECT_TRUE(EventPump::until(
        [&] { return controls->getNotice() == "Burned: " + limitsText(BurnFrom::CALIBRATION_WINDOW, typed); }, 10000))
        << controls->getNotice();
    EXPECT_TRUE(EventPump::until([&] { return !data()->hasPendingChanges(); }, 5000));
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

class MainFrameWbo2BurnKilledTest : public MainFrameBurnKilledTest
{
};

// The WBO2 calibration's Burn cut off: the main window tells in the dialog's words, before the
// return that the outcome is not known, after it what the ECU holds.
TEST_P(MainFrameWbo2BurnKilledTest, TheWordsBeforeAndAfterTheReturnMatchWhatTheEcuKept)
{
    const CutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnline({c.killSwitch, "1"}));
    const Symbol& trim = symbol("wbo2_calibration");
    const int before = static_cast<int>(data()->getEcuModel()->getCellValue(trim, 0, 0));
    const int chosen = before + 3;
    const int keptBefore = keptByte("wbo2_calibration");
    const auto value = [](int v) { return wxString::Format("the WBO2 calibration value %d", v); };
    const wxString unknown = notKnownText(value(chosen));

    const auto drive = [&](WBO2CalibrationDialog* dialog) {
        wxSpinCtrl* spin = dialog->getSpinCtrl();
        ASSERT_TRUE(EventPump::until([&] { return spin->GetValue() == before; }, 5000));
        ASSERT_TRUE(ScreenInput::clickOn(spin));
        wxUIActionSimulator keys;
        keys.Char('a', wxMOD_CONTROL);
        keys.Text(std::to_string(chosen).c_str());
        EventPump::forMs(150);
        wxButton* burn = dialog->getButton(WBO2CalibrationDialog::BUTTON_BURN);
        ASSERT_TRUE(EventPump::until([&] { return burn->IsEnabled(); }, 5000));
        ASSERT_TRUE(ScreenInput::clickOn(burn));
        EXPECT_TRUE(EventPump::until([&] { return simulatorEnded(); }, 10000)) << simulator->output();
        EXPECT_TRUE(EventPump::until([&] { return notices.count(unknown) == 1; }, 15000)) << notices.messages();
    };
    ASSERT_NO_FATAL_FAILURE(driveFromMenu<WBO2CalibrationDialog>({"Tools", "WBO2 Calibration (new)"}, drive));
    EXPECT_EQ(keptByte("wbo2_calibration"), c.kept ? chosen : keptBefore);
    const ShownNotices::Notice* told = notices.find(unknown);
    ASSERT_NE(told, nullptr) << notices.messages();
    EXPECT_EQ(told->title, "WBO2 Calibration Dialog");
    expectNothingSaysBurned(notices);

    ASSERT_NO_FATAL_FAILURE(restart());
    const wxString back = c.kept ? heldText(value(chosen)) : lostText(value(chosen), value(before));
    EXPECT_TRUE(EventPump::until([&] { return notices.count(back) == 1; }, 10000)) << notices.messages();
    EXPECT_EQ(static_cast<int>(data()->getEcuModel()->getCellValue(trim, 0, 0)), c.kept ? chosen : before);
    EXPECT_EQ(static_cast<int>(data()->getValue(trim, 0, 0)), chosen);
    EXPECT_EQ(marked(data()->getSentCells(), "wbo2_calibration"), c.kept);
    EXPECT_EQ(marked(data()->getChangedCells(), "wbo2_calibration"), !c.kept);
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MainFrameWbo2BurnKilledTest,
    ::testing::Values(CutCase{"KilledAsTheBurnArrives", BurnFrom::CALIBRATION_WINDOW, "--kill-at-burn", false},
                      CutCase{"KilledAfterItKeptTheBurn", BurnFrom::CALIBRATION_WINDOW, "--kill-after-burn", true}),
    cutName);

// The Dev menu's ECU setup wizard of the console build, its values from the ECU, the injectors
// changed, and Burn on its last page cut off: the main window tells in its title what is known,
// before the return and after it.
class MainFrameSetupWizardBurnKilledTest : public MainFrameBurnKilledTest
{
protected:
    MainFrameSetupWizardBurnKilledTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameSetupWizardBurnKilledTest() override { BuildVariant::setConsole(wasConsole); }

    bool wasConsole;
};

TEST_P(MainFrameSetupWizardBurnKilledTest, TheWordsBeforeAndAfterTheReturnMatchWhatTheEcuKept)
{
    const CutCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnline({c.killSwitch, "1"}));
    const Symbol& size = symbol("inj_size");
    const int sizeBefore = static_cast<int>(data()->getEcuModel()->getCellValue(size, 0, 0));
    // 300 cc/min at 10 a step.
    const int kNewSize = 300;
    ASSERT_NE(sizeBefore, kNewSize);
    const int keptBefore = keptByte("inj_size");

    const auto drive = [&](ECUSetupWizard* wizard) {
        const auto next = [&](int page) {
            return ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)) &&
                   EventPump::until([&] { return wizard->GetCurrentPage() == wizard->getPage(page); }, 5000);
        };
        auto* welcome = dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0));
        ASSERT_TRUE(ScreenInput::clickOn(welcome->getUseConfigCheckBox()));
        ASSERT_TRUE(next(1));
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        ASSERT_TRUE(ScreenInput::typeInto(injector->getDisplacementText(), "1600"));
        ASSERT_TRUE(ScreenInput::typeInto(injector->getInjectorFlowText(), std::to_string(kNewSize)));
        ASSERT_TRUE(next(2));
        // The firing order is the user's to give, row by row, as the wizard's own test gives it.
        FiringOrderPanel* order = dynamic_cast<CylinderOrderPage*>(wizard->getPage(2))->getFiringOrderPanel();
        for (int row = 0; row < order->getCylinderCount(); ++row)
            order->getOrderCombo(row)->SetSelection(row);
        order->getFirstCylinderCombo()->SetValue("1");
        for (int page = 3; page <= 4; ++page)
            ASSERT_TRUE(next(page)) << page << ": "
                                    << (dialogs.unexpected.empty() ? wxString() : dialogs.unexpected.front());
        auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
        ASSERT_TRUE(ScreenInput::clickOn(finalize->FindWindow(FinalizeSettingsPage::BUTTON_BURN)));
        EXPECT_TRUE(EventPump::until([&] { return simulatorEnded(); }, 10000)) << simulator->output();
        EXPECT_TRUE(EventPump::until(
            [&] {
                return std::any_of(notices.seen.begin(), notices.seen.end(), [](const ShownNotices::Notice& n) {
                    return n.message.StartsWith("Not known to be burned");
                });
            },
            15000))
            << notices.messages();
    };
    ASSERT_NO_FATAL_FAILURE(driveFromMenu<ECUSetupWizard>({"Dev", "wince test 2"}, drive));
    EXPECT_EQ(keptByte("inj_size"), c.kept ? kNewSize / 10 : keptBefore);
    // The names and values of what the burn covered, as the report lists them.
    const auto unknown = std::find_if(notices.seen.begin(), notices.seen.end(), [](const ShownNotices::Notice& n) {
        return n.message.StartsWith("Not known to be burned");
    });
    ASSERT_NE(unknown, notices.seen.end()) << notices.messages();
    EXPECT_EQ(unknown->title, "ECU Setup Wizard");
    EXPECT_TRUE(unknown->message.StartsWith("Not known to be burned: the link to the ECU was lost before the ECU "
                                            "answered the burn of "))
        << unknown->message;
    EXPECT_TRUE(unknown->message.Contains(wxString::Format("inj_size %d", kNewSize))) << unknown->message;
    expectNothingSaysBurned(notices);

    ASSERT_NO_FATAL_FAILURE(restart());
    const wxString back =
        c.kept ? wxString("The ECU is back and holds ") : wxString("Not burned: the link to the ECU was lost");
    EXPECT_TRUE(EventPump::until(
        [&] {
            return std::any_of(notices.seen.begin(), notices.seen.end(), [&](const ShownNotices::Notice& n) {
                return n.title == "ECU Setup Wizard" && n.message.StartsWith(back);
            });
        },
        10000))
        << notices.messages();
    if (!c.kept)
    {
        EXPECT_TRUE(std::any_of(notices.seen.begin(), notices.seen.end(), [&](const ShownNotices::Notice& n) {
            return n.message.Contains(wxString::Format("The ECU is back and holds inj_size %d", sizeBefore));
        })) << notices.messages();
    }
    EXPECT_EQ(static_cast<int>(data()->getEcuModel()->getCellValue(size, 0, 0)), c.kept ? kNewSize : sizeBefore);
    EXPECT_EQ(static_cast<int>(data()->getValue(size, 0, 0)), kNewSize);
    EXPECT_EQ(marked(data()->getSentCells(), "inj_size"), c.kept);
    EXPECT_EQ(marked(data()->getChangedCells(), "inj_size"), !c.kept);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, MainFrameSetupWizardBurnKilledTest,
    ::testing::Values(CutCase{"KilledAsTheBurnArrives", BurnFrom::CALIBRATION_WINDOW, "--kill-at-burn", false},
                      CutCase{"KilledAfterItKeptTheBurn", BurnFrom::CALIBRATION_WINDOW, "--kill-after-burn", true}),
    cutName);
