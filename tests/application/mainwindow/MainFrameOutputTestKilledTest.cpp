// Output test mode of the running main window whose ECU dies right after it took the test's 255
// (the row's function released), as kill -9 ends the standalone simulator, and comes back with
// what it burned: the test's 255 is never offered as the user's value to send or burn, the
// window says what the ECU holds of the row, and once testing mode is off nothing is left to
// write or burn, nor asked about.
#include "application/mainwindow/MainFrame.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "ecusim/EcuSimStateFile.h"
#include "support/EventPump.h"
#include "support/OutputChannelsWindow.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ShownNotices.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Yes to the engine question and OK to every other box, remembering them; Cancel to the
// question on the ECU's return with changes pending, counted.
class OutputTestDialogs : public NameTheEcuHook
{
public:
    std::vector<wxString> boxes;
    int returnQuestions = 0;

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
        boxes.push_back(box->GetMessage());
        return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
};

bool marked(const STDataCellMarks& marks, const wxString& name)
{
    return marks.count(name) != 0;
}

struct ReturnCase
{
    const char* name;
    // Testing mode is switched off while the ECU is away, which gives the row its code back
    // in the window only.
    bool offBeforeTheReturn;
    // What the window says once the ECU is back; "{cell}" stands for the row's symbol and code.
    const char* told;
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainFrameOutputTestKilledTest : public SimulatorProgramWindow, public ::testing::WithParamInterface<ReturnCase>
{
protected:
    // What the simulator burned: the firmware's defaults until its first burn.
    EcuSimStateFile::Pages keptPages()
    {
        EcuSimStateFile::Pages pages;
        return EcuSimStateFile(statePath()).load(firmware.pageSizes(), pages) == EcuSimStateFile::LOADED
                   ? pages
                   : firmware.defaultPages();
    }

    EcuNameFallback ecuNameFallback;
};
} // namespace

TEST_P(MainFrameOutputTestKilledTest, TheTestsReleaseIsNeverTheUsersValueAndTheReturnSaysWhatTheEcuHolds)
{
    const ReturnCase& c = GetParam();
    OutputTestDialogs dialogs;
    ShownNotices notices;
    std::unique_ptr<StderrToFile> errors = std::make_unique<StderrToFile>(scratch.file("stderr.txt"));
    // Killed once it took the first write: the tested row's 255.
    std::unique_ptr<SimulatorProgram> simulator = startSimulator(0, {"--kill-after-command", "write#1"});
    const int port = simulator->waitForTcpPort();
    ASSERT_TRUE(startedOnline(port)) << simulator->output();

    OutputChannelsCfg* panel = OutputChannelsWindow::open(frame);
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    EventPump::forMs(300);
    ScreenInput::choose(panel->getTestingChoice(), "ON");
    ASSERT_TRUE(panel->isTesting());
    size_t row = 0;
    const Symbol* symbol = OutputChannelsWindow::firstTestableRow(panel, row);
    ASSERT_NE(symbol, nullptr) << "no row can be tested";
    const wxString name = symbol->m_name;
    const EcuSimStateFile::Pages burned = keptPages();
    const int own = burned.at(symbol->m_pageNo).at(size_t(symbol->getOffset()));
    ASSERT_NE(own, 255);
    EventPump::forMs(300);

    ASSERT_TRUE(ScreenInput::clickOn(panel->getTestCheck(row)));
    ASSERT_TRUE(simulator->ended(std::chrono::milliseconds(10000))) << simulator->output();
    ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000));
    if (c.offBeforeTheReturn)
    {
        ScreenInput::choose(panel->getTestingChoice(), "OFF");
        ASSERT_FALSE(panel->isTesting());
    }
    simulator = startSimulator(port, {});
    ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
    ASSERT_TRUE(liveAgain());
    // The ECU woke with what it burned: the row's own code, its function driving the output.
    wxString told(c.told);
    told.Replace("{cell}", wxString::Format("%s %d", name, own));
    EXPECT_TRUE(EventPump::until([&] { return notices.count(told) == 1; }, 5000)) << notices.messages();
    EventPump::forMs(1000);
    // Nothing offers the 255 as a value of the user's, to write or to burn.
    EXPECT_EQ(dialogs.returnQuestions, 0);
    EXPECT_EQ(notices.messages().find("unsent edit"), std::string::npos) << notices.messages();
    EXPECT_FALSE(marked(data()->getChangedCells(), name));

    if (!c.offBeforeTheReturn)
    {
        ScreenInput::choose(panel->getTestingChoice(), "OFF");
        ASSERT_FALSE(panel->isTesting());
        EventPump::forMs(1000);
    }
    EXPECT_EQ(panel->getHexField(row)->GetValue(), wxString::Format("%02x", own));
    // The ECU holds the row's burned code: nothing to write, nothing to burn, nothing asked.
    EXPECT_FALSE(marked(data()->getChangedCells(), name));
    EXPECT_FALSE(marked(data()->getSentCells(), name));
    dialogs.boxes.clear();
    ScreenInput::clickOn(panel->getControlPanel()->FindWindow(StaticControlPanel::BUTTON_CLOSE));
    EXPECT_TRUE(EventPump::until([&] { return OutputChannelsWindow::panel() == nullptr; }, 5000));
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front();
    EXPECT_EQ(keptPages(), burned) << "nothing burned";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
    errors.reset();
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
}

INSTANTIATE_TEST_SUITE_P(Returns, MainFrameOutputTestKilledTest,
                         ::testing::Values(ReturnCase{"WhileTheRowIsReleased", false,
                                                      "The ECU is back and holds {cell}: the output test's release of "
                                                      "it was lost with the link, so the ECU uses that value again."},
                                           ReturnCase{"AfterTestingModeWentOffWithoutTheEcu", true,
                                                      "The ECU is back and holds {cell}, the value given back after "
                                                      "the output test's release of it: nothing of it is left to "
                                                      "write or burn."}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });
