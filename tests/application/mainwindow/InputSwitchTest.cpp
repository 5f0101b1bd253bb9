// Switching the window's input between the ECU, a log and a configuration file, as a user
// does with the menu and the tool bar, against the simulated K5 playing the shipped sample
// firmware: no value may come back marked as changed, and a Burn afterwards writes nothing.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "tuning/editors/UserDialogFrameBase.h"

#include "support/LogWithoutConfiguration.h"
#include "support/NextFileDialogs.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace
{
// Answers what the switches ask: besides what opening a file asks, "Go offline" for a
// configuration file while online.
class SwitchDialogs : public NextFileDialogs
{
protected:
    int answer(wxDialog* dialog) override
    {
        // A configuration file while the ECU is connected: opened offline.
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog))
            return OpenQuorCfgDialog::ANSWER_GO_OFFLINE;
        return NextFileDialogs::answer(dialog);
    }
};

class InputSwitchTest : public SampleK5Window
{
protected:
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
};
}

TEST_F(InputSwitchTest, BackOnTheEcuNothingIsChangedAndABurnWritesNothing)
{
    SwitchDialogs dialogs;
    ASSERT_TRUE(startedOnline());
    ASSERT_NE(openDialog("Tuning", "Fuel table (VE)"), nullptr);
    ASSERT_NE(openDialog("Settings", "Engine and injection"), nullptr);
    ASSERT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
    EXPECT_EQ(changedCells(), "");

    const wxString log = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    const wxString bare = writable.file("records-only.quorlog");
    TempDir::writeText(bare, logWithoutConfiguration(TempDir::readText(log)));
    const wxString config = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg";
    struct Road
    {
        const char* name;
        int command;
        wxString file;
        int offlineState;
        // The status bar's text once the window has been rebuilt for the file.
        const char* status;
        bool configured;
    } roads[] = {
        {"log without a configuration by the file menu", MF_OPEN_LOG, bare, 1, " Log: records-only", false},
        {"configuration by the input menu", MF_OPEN_CONFIG, config, 2, " Config: config_1.4.0", true},
        {"log without a configuration again", MF_OPEN_LOG, bare, 1, " Log: records-only", false},
        {"the example log with its configuration", MF_OPEN_LOG, log, 1, " Log: k5-1.4.0-example", true},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        dialogs.nextFile = road.file;
        command(road.command);
        ASSERT_TRUE(
            EventPump::until([&] { return frame->getController()->getOfflineState() == road.offlineState; }, 15000));
        // A log read in full is taken in by the window at later turns of its loop, each at an
        // idle time: the dialogs are rebuilt only then.
        ASSERT_TRUE(EventPump::until([&] { return statusText() == road.status; }, 15000)) << statusText();
        EventPump::forMs(300);
        EXPECT_EQ(changedCells(), "") << "nothing was changed by the user";
        // A log that carries no configuration: the windows say so instead of showing zeros.
        // The configuration file and a log recorded with its configuration show their values.
        const bool none = !road.configured;
        for (const char* title : {"Fuel table (VE)", "Engine and injection"})
        {
            auto* window = dynamic_cast<UserDialogFrameBase*>(windowTitled(title));
            ASSERT_NE(window, nullptr) << title;
            EXPECT_EQ(window->showsNoConfiguration(), none) << title;
        }
        EXPECT_EQ(data()->hasConfiguration(), !none);

        // The ECU again, by the input-source menu (the tool bar's input tool pops up the same).
        command(MF_INPUT_ECU);
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
        EventPump::forMs(300);
        EXPECT_EQ(changedCells(), "");
        // The rebuild for the new input closes the dialogs and opens them again.
        wxTopLevelWindow* engine = windowTitled("Engine and injection");
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(fieldsDifferingFromTheEcu(engine), "");
        EXPECT_FALSE(dynamic_cast<UserDialogFrameBase*>(engine)->showsNoConfiguration());
        // Placed while only the notice showed, the frame grows back to hold its content.
        const wxSize fitting = engine->GetSizer()->ComputeFittingWindowSize(engine);
        EXPECT_GE(engine->GetSize().x, fitting.x);
        EXPECT_GE(engine->GetSize().y, fitting.y);
    }

    // Burn has nothing to write.
    const size_t writesBefore = persona->megatune().writes().size();
    const int burnsBefore = persona->megatune().burns();
    wxTopLevelWindow* fuel = windowTitled("Fuel table (VE)");
    ASSERT_NE(fuel, nullptr);
    wxButton* burn = WindowLookup::buttonLabelled(fuel, "Burn");
    ASSERT_NE(burn, nullptr);
    WindowLookup::press(burn);
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() > burnsBefore; }, 10000));
    EventPump::forMs(300);
    EXPECT_EQ(persona->megatune().writes().size(), writesBefore);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(InputSwitchTest, ALogWithItsConfigurationShowsItAndABurnWritesOnlyWhatTheUserChanged)
{
    SwitchDialogs dialogs;
    ASSERT_TRUE(startedOnline());

    // A recording of the ECU carries its configuration pages.
    QuorTuneController* controller = frame->getController();
    controller->toggleLogging(true);
    EventPump::forMs(1000);
    controller->toggleLogging(false);
    const wxString recorded = controller->getRecordFileName();
    ASSERT_TRUE(wxFileExists(recorded)) << recorded;

    ASSERT_NE(openDialog("Tuning", "Fuel table (VE)"), nullptr);
    dialogs.nextFile = recorded;
    command(MF_OPEN_LOG);
    ASSERT_TRUE(EventPump::until([&] { return controller->getOfflineState() == 1; }, 15000));
    // The dialogs are rebuilt for the log at the window's later idle turns.
    const wxString logShown = " Log: " + wxFileName(recorded).GetName();
    ASSERT_TRUE(EventPump::until([&] { return statusText() == logShown; }, 15000)) << statusText();
    EventPump::forMs(300);
    auto* fuel = dynamic_cast<UserDialogFrameBase*>(windowTitled("Fuel table (VE)"));
    ASSERT_NE(fuel, nullptr);
    EXPECT_FALSE(fuel->showsNoConfiguration());
    // The log's pages are the ECU's as they were: the table is the ECU's, not zeros.
    const Symbol* cells = MTConfigData::getGlobal()->getSymbol("v");
    ASSERT_NE(cells, nullptr);
    EXPECT_NE(double(data()->getValue(*cells, 0, 0)), 0.0);
    EXPECT_TRUE(fuelGridShowsTheEcu());
    EXPECT_EQ(changedCells(), "");

    // Back on the ECU, one value typed into a dialog and burned: only its bytes go out.
    command(MF_INPUT_ECU);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    wxTopLevelWindow* idle = openDialog("Settings", "Idle and fan");
    ASSERT_NE(idle, nullptr);
    const Symbol* idleRpm = MTConfigData::getGlobal()->getSymbol("idleRpm");
    ASSERT_NE(idleRpm, nullptr);
    const double before = double(data()->getEcuValue(*idleRpm, 0, 0));
    const double typed = before + 50;
    const size_t writesBefore = persona->megatune().writes().size();
    auto* field = dynamic_cast<STViewerTextCtrl*>(idle->FindWindow("Idle speed"));
    ASSERT_NE(field, nullptr);
    field->SetFocus();
    field->ChangeValue(wxString::Format("%g", typed));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(enter);
    const int burnsBefore = persona->megatune().burns();
    wxButton* burn = WindowLookup::buttonLabelled(idle, "Burn");
    ASSERT_NE(burn, nullptr);
    WindowLookup::press(burn);
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().burns() > burnsBefore; }, 10000));
    EventPump::forMs(300);
    const std::vector<MegatunePersona::Write> writes = persona->megatune().writes();
    ASSERT_GT(writes.size(), writesBefore);
    const int first = idleRpm->m_offset;
    for (size_t i = writesBefore; i < writes.size(); ++i)
    {
        EXPECT_GE(writes[i].offset, first) << i;
        EXPECT_LT(writes[i].offset, first + idleRpm->m_sizeOf) << i;
    }
    EXPECT_TRUE(EventPump::until([&] { return double(data()->getEcuValue(*idleRpm, 0, 0)) == typed; }, 5000));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
