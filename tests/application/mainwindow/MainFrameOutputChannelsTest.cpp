// Dev > Output channels config of the running console build, on the shipped tree with the
// simulated K5 of the sample firmware, over a user's own output database whose rows are two
// plain one-byte settings of the sample: the window opens once, shows what the ECU holds and
// writes a choice into the ECU; its Close button and its close box both refuse testing mode
// and ask about changes the ECU holds unburned. In the windowed program, output test mode
// switched on and off, with nothing tested or a row tested and given its byte back, leaves
// nothing to burn and nothing to ask.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/config/OutputChannelSQL.h"
#include "tuning/ecusetup/CheckBoxMatrix.h"
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/editors/StaticControlPanel.h"

#include "ecusim/OutputTestPersona.h"
#include "support/MenuClicks.h"
#include "support/ModalRecorder.h"
#include "support/OutputChannelsWindow.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/SqlScript.h"
#include "tuning/ecusetup/OutputChannelsFixture.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/tglbtn.h>

#include <map>
#include <string>
#include <vector>

namespace
{
const char* const kUnburnedQuestion = "The ECU holds changes that are not burned.";

// Answers the question about unburned changes as told, every other box with Yes.
class UnburnedAnswer : public ModalRecorder
{
public:
    explicit UnburnedAnswer(int answer) : ModalRecorder(wxID_YES), unburned(answer) {}
    int unburned;

    size_t questionsAsked() const
    {
        size_t asked = 0;
        for (const Shown& box : shown)
            if (box.message.StartsWith(kUnburnedQuestion))
                ++asked;
        return asked;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = ModalRecorder::Enter(dialog);
        return shown.back().message.StartsWith(kUnburnedQuestion) ? unburned : answer;
    }
};

class MainFrameOutputChannelsTest : public SampleK5Window
{
protected:
    MainFrameOutputChannelsTest()
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
        OutputChannelSQL::clearCache();
    }
    ~MainFrameOutputChannelsTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
        OutputChannelSQL::clearCache();
    }

    // The user's own database in the writable tree, rows on tpsMin and tpsMax (page 5).
    void describeTwoRows()
    {
        const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
        if (!wxDirExists(config))
            wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        SqlScript::run(OutputChannelSQL::getDatabasePath(),
                       std::string(OutputChannelsFixture::databaseSql()) +
                           "DELETE FROM symbols;"
                           "INSERT INTO symbols VALUES ('tpsMax', 'Fuel pump channel', '', 1);"
                           "INSERT INTO symbols VALUES ('tpsMin', 'Fan channel', '', 0);");
    }
    // The window from Dev > Output channels config; null when the menu has no such entry or
    // nothing opened.
    OutputChannelsCfg* openPanel()
    {
        const int item = menuItem("Dev", "Output channels config");
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        wxTopLevelWindow* window = nullptr;
        EventPump::until([&] { return (window = windowTitled("Output channels configuration")) != nullptr; }, 10000);
        return window ? WindowLookup::childOf<OutputChannelsCfg>(window) : nullptr;
    }
    // Online over the two rows with their window open; the ECU answers output tests where asked.
    void openOnTwoRows(OutputChannelsCfg*& panel, bool outputTests)
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        if (outputTests)
            tests = OutputTestPersona::install(ecu);
        describeTwoRows();
        ASSERT_TRUE(startedOnline());
        panel = openPanel();
        ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles() << WindowLookup::menuTitles(frame.get());
    }
    // Row 0 (tpsMin) set to Out 2 (0x25), once the ECU holds it; offset is tpsMin's on page 5.
    void assignOut2(OutputChannelsCfg* panel, size_t& offset)
    {
        const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
        ASSERT_NE(tpsMin, nullptr);
        offset = size_t(tpsMin->m_offset);
        choose(panel->getOutputChoice(0), "Out 2 (2A) LS, EC36 pin 17");
        ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 0x25; }, 10000));
    }
    // No dialog came that the test did not answer; the notice of the sample's own conflicts,
    // where it shows, is closed.
    ::testing::AssertionResult nothingElseAsked()
    {
        if (InfoWindow* info =
                InfoWindow::findOpen("There were invalid settings and/or conflicts", INFO_WINDOW_WARNING_NOTICE))
            info->Destroy();
        if (!names.unexpected.empty())
            return ::testing::AssertionFailure() << names.unexpected.front();
        return ::testing::AssertionSuccess();
    }
    static void fire(wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    static void choose(wxComboBox* choice, const wxString& value)
    {
        choice->SetValue(value);
        fire(choice, wxEVT_COMBOBOX);
    }

    static void pressClose(OutputChannelsCfg* panel)
    {
        wxWindow* close = panel->getControlPanel()->FindWindow(StaticControlPanel::BUTTON_CLOSE);
        ASSERT_NE(close, nullptr);
        fire(close, wxEVT_BUTTON);
    }
    static bool burnShowsRed(OutputChannelsCfg* panel)
    {
        wxWindow* burn = panel->getControlPanel()->FindWindow(StaticControlPanel::BUTTON_BURN);
        return burn && burn->GetBackgroundColour() == *wxRED;
    }
    bool windowGone() const { return WindowLookup::shownCount("Output channels configuration") == 0; }

    // Row 0 (tpsMin) set to Out 2 (0x25) in the ECU as soon as the window shows, then tested
    // with its output switched on and testing mode switched off again: the output is off, the
    // ECU holds the assignment again, sent and not burned. The boxes go to answers.
    ::testing::AssertionResult testedAndLeft(OutputChannelsCfg* panel, ModalRecorder& answers)
    {
        const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
        const Symbol* tpsMax = MTConfigData::getGlobal()->getSymbol("tpsMax");
        if (!tpsMin || !tpsMax)
            return ::testing::AssertionFailure() << "no tpsMin or tpsMax";
        const auto ecuValue = [&](const Symbol* symbol) {
            return int(persona->megatune().pageImage(5).at(size_t(symbol->m_offset)));
        };
        const auto ecuHolds = [&](int value) {
            return EventPump::until([&] { return ecuValue(tpsMin) == value; }, 10000);
        };
        const int otherRow = ecuValue(tpsMax);
        // Chosen before the window's first refresh has filled the other row.
        choose(panel->getOutputChoice(0), "Out 2 (2A) LS, EC36 pin 17");
        if (!ecuHolds(0x25))
            return ::testing::AssertionFailure() << "the choice did not reach the ECU";
        choose(panel->getTestingChoice(), "ON");
        if (!panel->isTesting())
            return ::testing::AssertionFailure() << "testing mode refused";
        panel->getTestCheck(0)->SetValue(true);
        fire(panel->getTestCheck(0), wxEVT_CHECKBOX);
        if (!ecuHolds(255))
            return ::testing::AssertionFailure() << "the function kept its output";
        panel->getSignalButton(0)->SetValue(true);
        fire(panel->getSignalButton(0), wxEVT_TOGGLEBUTTON);
        if (!EventPump::until([&] { return tests->lastOutputCode(0x25) == 0xA5; }, 10000))
            return ::testing::AssertionFailure() << "the output was not switched on";
        if (panel->getControlPanel()->IsEnabled())
            return ::testing::AssertionFailure() << "Close and Burn usable in testing mode";

        answers.shown.clear();
        wxGetTopLevelParent(panel)->Close();
        EventPump::forMs(200);
        if (windowGone() || answers.shown.size() != 1 ||
            answers.shown[0].message != "Please before closing this dialog\nswitch off Testing mode!")
            return ::testing::AssertionFailure() << "closing in testing mode was not refused with a word why";
        if (tests->lastOutputCode(0x25) != 0xA5)
            return ::testing::AssertionFailure() << "the refused close changed the test";

        choose(panel->getTestingChoice(), "OFF");
        if (!EventPump::until([&] { return tests->lastOutputCode(0x25) == 0x25; }, 10000))
            return ::testing::AssertionFailure() << "leaving testing mode left the output on";
        if (!ecuHolds(0x25))
            return ::testing::AssertionFailure() << "the assignment was not written back";
        if (!EventPump::until([&] { return burnShowsRed(panel); }, 10000))
            return ::testing::AssertionFailure() << "Burn does not show the unburned change";
        if (ecuValue(tpsMax) != otherRow || changedCells() != " tpsMin")
            return ::testing::AssertionFailure() << "the other row was written: the ECU holds " << ecuValue(tpsMax)
                                                 << " for " << otherRow << ", changed:" << changedCells();
        answers.shown.clear();
        return ::testing::AssertionSuccess();
    }

    bool wasConsole = false;
    NameTheEcuHook names;
    std::shared_ptr<OutputTestPersona::State> tests;
};
}

TEST_F(MainFrameOutputChannelsTest, OutputTestModeLeftAndItsWindowClosedGivesTheLinkBack)
{
    OutputChannelsCfg* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTwoRows(panel, true));
    wxWindow* window = wxGetTopLevelParent(panel);
    size_t offset = 0;
    ASSERT_NO_FATAL_FAILURE(assignOut2(panel, offset));

    ModalRecorder answers(wxID_YES);
    choose(panel->getTestingChoice(), "ON");
    ASSERT_TRUE(panel->isTesting()) << "the engine question answered Yes";
    panel->getTestCheck(0)->SetValue(true);
    fire(panel->getTestCheck(0), wxEVT_CHECKBOX);
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 255; }, 10000))
        << "the function lets go of its output";
    for (const bool on : {true, false})
    {
        panel->getSignalButton(0)->SetValue(on);
        fire(panel->getSignalButton(0), wxEVT_TOGGLEBUTTON);
    }
    ASSERT_TRUE(EventPump::until([&] { return tests->commands().size() >= 2; }, 10000));
    EXPECT_EQ(tests->commands(), (std::vector<std::string>{"Manmdha5bye", "Manmdh25bye"}));
    // Live data go on between the tests: the commands ride between the polls.
    EXPECT_TRUE(liveFramesResume());

    answers.shown.clear();
    EXPECT_FALSE(window->Close()) << "refused in testing mode";
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "Please before closing this dialog\nswitch off Testing mode!");
    choose(panel->getTestingChoice(), "OFF");
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 0x25; }, 10000))
        << "the saved assignment is written back";
    window->Close();
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Output channels configuration") == 0; }, 10000));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(restartedProgramSyncs());
    EXPECT_TRUE(nothingElseAsked());
}

TEST_F(MainFrameOutputChannelsTest, TheMenuOpensOneWindowThatWritesAChoiceIntoTheEcu)
{
    OutputChannelsCfg* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTwoRows(panel, false));
    wxWindow* window = wxGetTopLevelParent(panel);
    ASSERT_EQ(panel->getRowCount(), 2u);
    EXPECT_EQ(panel->getRow(0).name, "tpsMin");
    EXPECT_EQ(panel->getRow(1).name, "tpsMax");
    const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
    ASSERT_NE(tpsMin, nullptr);
    const int offset = tpsMin->m_offset;
    const int held = int(persona->megatune().pageImage(5).at(size_t(offset)));
    ASSERT_TRUE(EventPump::until(
        [&] { return panel->getHexField(0)->GetValue() == wxString::Format("%02x", held); }, 10000));

    // Asked again, the open window only comes to the front.
    command(menuItem("Dev", "Output channels config"));
    EventPump::forMs(200);
    EXPECT_EQ(WindowLookup::shownCount("Output channels configuration"), 1);

    choose(panel->getOutputChoice(0), "Out 2 (2A) LS, EC36 pin 17");
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(size_t(offset)) == 0x25; }, 10000));
    // Sent and waiting for a burn; the other row, unchanged, sent nothing.
    EXPECT_TRUE(data()->getChangedCells().empty());
    EXPECT_EQ(changedCells(), " tpsMin");

    // Closed without burning: the choice stays in the ECU's RAM, still waiting for a burn.
    UnburnedAnswer answers(wxID_NO);
    const int burns = persona->megatune().burns();
    window->Close();
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Output channels configuration") == 0; }, 10000));
    EXPECT_EQ(answers.questionsAsked(), 1u);
    EXPECT_EQ(persona->megatune().burns(), burns);
    EXPECT_EQ(changedCells(), " tpsMin");
    EXPECT_EQ(persona->megatune().pageImage(5).at(size_t(offset)), 0x25);
    EXPECT_TRUE(nothingElseAsked());
}

TEST_F(MainFrameOutputChannelsTest, CloseWorksAfterTestingModeAndBurnsTheUnburnedChangesWhenAsked)
{
    OutputChannelsCfg* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTwoRows(panel, true));
    UnburnedAnswer answers(wxID_YES);
    ASSERT_TRUE(testedAndLeft(panel, answers));
    const int burns = persona->megatune().burns();

    pressClose(panel);
    ASSERT_TRUE(EventPump::until([&] { return windowGone(); }, 10000)) << "Close after testing mode";
    EXPECT_EQ(answers.questionsAsked(), 1u);
    ASSERT_EQ(answers.shown.size(), 1u) << "nothing asked twice";
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() == burns + 1; }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return changedCells().empty(); }, 10000)) << changedCells();
    const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
    EXPECT_EQ(persona->megatune().pageImage(5).at(size_t(tpsMin->m_offset)), 0x25);
    EXPECT_EQ(tests->lastOutputCode(0x25), 0x25) << "the output is off";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(nothingElseAsked());
}

TEST_F(MainFrameOutputChannelsTest, TheCloseBoxAsksAboutUnburnedChangesAsCloseDoes)
{
    OutputChannelsCfg* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTwoRows(panel, true));
    wxWindow* window = wxGetTopLevelParent(panel);
    UnburnedAnswer answers(wxID_CANCEL);
    ASSERT_TRUE(testedAndLeft(panel, answers));
    const int burns = persona->megatune().burns();

    // Cancel keeps the window, and nothing is burned.
    EXPECT_FALSE(window->Close());
    EventPump::forMs(200);
    EXPECT_FALSE(windowGone());
    EXPECT_EQ(answers.questionsAsked(), 1u);
    EXPECT_EQ(persona->megatune().burns(), burns);

    // Closed without burning: the ECU keeps the change in its RAM, still marked unburned.
    answers.unburned = wxID_NO;
    answers.shown.clear();
    window->Close();
    ASSERT_TRUE(EventPump::until([&] { return windowGone(); }, 10000));
    EXPECT_EQ(answers.questionsAsked(), 1u);
    EventPump::forMs(200);
    EXPECT_EQ(persona->megatune().burns(), burns);
    EXPECT_EQ(changedCells(), " tpsMin");
    EXPECT_EQ(tests->lastOutputCode(0x25), 0x25) << "the output is off";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(nothingElseAsked());
}

TEST_F(MainFrameOutputChannelsTest, TheProgramDoesNotLeaveWhileAnOutputIsUnderTest)
{
    OutputChannelsCfg* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOnTwoRows(panel, true));
    size_t offset = 0;
    ASSERT_NO_FATAL_FAILURE(assignOut2(panel, offset));
    ModalRecorder answers(wxID_YES);
    choose(panel->getTestingChoice(), "ON");
    panel->getTestCheck(0)->SetValue(true);
    fire(panel->getTestCheck(0), wxEVT_CHECKBOX);
    panel->getSignalButton(0)->SetValue(true);
    fire(panel->getSignalButton(0), wxEVT_TOGGLEBUTTON);
    ASSERT_TRUE(EventPump::until([&] { return tests->lastOutputCode(0x25) == 0xA5; }, 10000));
    ASSERT_EQ(persona->megatune().pageImage(5).at(offset), 255);

    // Leaving now would stop the link with the output driven and its function released.
    answers.shown.clear();
    EXPECT_FALSE(frame->Close());
    EventPump::forMs(300);
    ASSERT_TRUE(frame) << "the main window stays";
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "Please before closing this dialog\nswitch off Testing mode!");
    EXPECT_FALSE(windowGone());
    EXPECT_TRUE(online());
    EXPECT_EQ(tests->lastOutputCode(0x25), 0xA5) << "the test goes on until the user ends it";

    choose(panel->getTestingChoice(), "OFF");
    ASSERT_TRUE(EventPump::until([&] { return tests->lastOutputCode(0x25) == 0x25; }, 10000));
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 0x25; }, 10000));
    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program leaves once the test is over";
    EXPECT_EQ(persona->megatune().pageImage(5).at(offset), 0x25);
    EXPECT_EQ(ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    EXPECT_TRUE(nothingElseAsked());
}

namespace
{
// Records every box with its second text, answers Yes where a box asks and OK elsewhere.
class EveryBox : public NameTheEcuHook
{
public:
    struct Box
    {
        wxString message;
        wxString extended;
    };
    std::vector<Box> boxes;
    std::vector<wxString> others;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr)
        {
            others.push_back(dialog->GetTitle());
            return wxID_NONE;
        }
        boxes.push_back({box->GetMessage(), box->GetExtendedMessage()});
        return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
};

// The windowed program, where Exit asks before it leaves.
class MainFrameOutputTestModeTest : public SampleK5Window
{
protected:
    // The window from its menu row, its rows showing what the ECU holds, then testing mode on.
    void openInTestingMode(OutputChannelsCfg*& panel)
    {
        panel = OutputChannelsWindow::open(frame.get());
        ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
        EventPump::forMs(300);
        ScreenInput::choose(panel->getTestingChoice(), "ON");
        ASSERT_TRUE(panel->isTesting());
    }
    // The byte the ECU holds for the symbol.
    int held(const Symbol* symbol) const
    {
        return int(persona->megatune().pageImage(symbol->m_pageNo).at(size_t(symbol->getOffset())));
    }
    // The first row that can be tested, ticked: its function lets go, 255 in the ECU.
    struct TestedRow
    {
        size_t row = 0;
        const Symbol* symbol = nullptr;
        // Its own byte, as the ECU held it before.
        int burned = 0;
    };
    void releaseFirstTestableRow(OutputChannelsCfg* panel, TestedRow& tested)
    {
        tested.symbol = OutputChannelsWindow::firstTestableRow(panel, tested.row);
        ASSERT_NE(tested.symbol, nullptr) << "no row can be tested";
        tested.burned = held(tested.symbol);
        ASSERT_NE(tested.burned, 255);
        ASSERT_TRUE(ScreenInput::clickOn(panel->getTestCheck(tested.row)));
        ASSERT_TRUE(EventPump::until([&] { return held(tested.symbol) == 255; }, 10000)) << "the function lets go";
    }
};

} // namespace

// Test mode switched on and off again, with nothing tested or with a row tested (its function
// released, 255 in the ECU) and given back its byte: the ECU ends as it began, so nothing is
// left to burn, and neither Close nor Exit speaks of unburned changes.
TEST_F(MainFrameOutputTestModeTest, TestModeOnAndOffLeavesNothingToBurnAndCloseAndExitAskNothingOfIt)
{
    ASSERT_TRUE(loaded) << firmware.error();
    std::map<int, EcuSimulator::Bytes> before;
    for (const auto& page : firmware.defaultPages())
        before[page.first] = persona->megatune().pageImage(page.first);
    const int burns = persona->megatune().burns();
    const struct
    {
        const char* what;
        bool testARow;
    } rows[] = {{"nothing tested", false}, {"a row tested and given back its byte", true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        EveryBox answers;
        ASSERT_TRUE(startedOnline());

        // The rows show what the ECU holds before the test begins.
        OutputChannelsCfg* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openInTestingMode(panel));
        ASSERT_GT(panel->getRowCount(), 0u);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_TRUE(answers.boxes[0].message.StartsWith("Testing mode switches ECU outputs on and off by hand."));
        EventPump::forMs(300);
        if (row.testARow)
        {
            TestedRow tested;
            ASSERT_NO_FATAL_FAILURE(releaseFirstTestableRow(panel, tested));
            EXPECT_NE(changedCells(), "") << "255 is sent, not burned";
            ASSERT_TRUE(ScreenInput::clickOn(panel->getTestCheck(tested.row)));
            ASSERT_TRUE(EventPump::until([&] { return held(tested.symbol) == tested.burned; }, 10000))
                << "its byte given back";
            EventPump::forMs(300);
        }
        ScreenInput::choose(panel->getTestingChoice(), "OFF");
        ASSERT_FALSE(panel->isTesting());
        EventPump::forMs(500);
        EXPECT_EQ(changedCells(), "") << "the ECU holds what it held burned";

        // Close: nothing asked.
        answers.boxes.clear();
        ScreenInput::clickOn(panel->getControlPanel()->FindWindow(StaticControlPanel::BUTTON_CLOSE));
        EXPECT_TRUE(EventPump::until([&] { return windowTitled("Output Channels") == nullptr; }, 5000));
        EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front().message;

        // Exit asks only whether to leave, with no word of unburned changes.
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
        EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program did not leave";
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].message, "Are you sure you want to exit QuorTune?");
        EXPECT_EQ(answers.boxes[0].extended, "");
        for (const auto& page : before)
            EXPECT_EQ(persona->megatune().pageImage(page.first), page.second) << "page " << page.first;
        EXPECT_EQ(persona->megatune().burns(), burns);
        EXPECT_TRUE(answers.others.empty()) << answers.others.front();
        EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
        closeWindows();
    }
}

// The program ends while the Output Channels window is still open, by each road that reaches
// it: Exit once testing mode is over, and a close that cannot be refused (the desktop session
// ending) while a row is under test. The program leaves without harm to its memory, and a
// program started again finds the ECU.
TEST_F(MainFrameOutputTestModeTest, TheProgramLeftWithTheOutputChannelsWindowOpenEndsCleanly)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const struct
    {
        const char* road;
        bool testing;
    } roads[] = {{"File > Exit after testing mode", false}, {"a close that cannot be refused, a row under test", true}};
    const std::shared_ptr<OutputTestPersona::State> outputs = OutputTestPersona::install(ecu);
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        EveryBox answers;
        ASSERT_TRUE(startedOnline());
        OutputChannelsCfg* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openInTestingMode(panel));
        TestedRow row;
        ASSERT_NO_FATAL_FAILURE(releaseFirstTestableRow(panel, row));
        const Symbol* symbol = row.symbol;
        const int burned = row.burned;
        if (road.testing)
        {
            // Its output driven: the test sends the row's code with bit 7 set.
            ASSERT_TRUE(ScreenInput::clickOn(panel->getSignalButton(row.row)));
            ASSERT_TRUE(EventPump::until([&] { return outputs->lastOutputCode(burned) == (burned ^ 0x80); }, 10000));
            // As the program does when it is told to end (a terminate signal).
            frame->Close(true);
        }
        else
        {
            ScreenInput::choose(panel->getTestingChoice(), "OFF");
            ASSERT_FALSE(panel->isTesting());
            ASSERT_TRUE(EventPump::until([&] { return held(symbol) != 255; }, 10000)) << "its byte given back";
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
        }
        EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program did not leave";
        EXPECT_TRUE(EventPump::until([&] { return windowTitled("Output Channels") == nullptr; }, 5000));
        EventPump::forMs(500);
        // The ECU holds the function's own byte again and drives no output by hand, however
        // the program went.
        EXPECT_EQ(held(symbol), burned);
        if (road.testing)
        {
            EXPECT_EQ(outputs->lastOutputCode(burned), burned) << "the output is switched off";
        }
        closeWindows();
        EXPECT_TRUE(restartedProgramSyncs());
        EXPECT_TRUE(answers.others.empty()) << answers.others.front();
        closeWindows();
    }
}

// A description whose menus name the injector output matrix: its testing mode on and a row's
// output switched on by its toggle, File > Exit switches the output off before the link stops.
TEST_F(MainFrameOutputTestModeTest, ExitWithAnInjectorOutputUnderTestSwitchesItOffFirst)
{
    ASSERT_TRUE(loaded) << firmware.error();
    std::string description =
        TempDir::readText(wxString(TestPaths::programDir()) + "/config/quorTune-k5-1.4.0.ini");
    for (const std::string& line : {std::string("subMenu = outputChannels, \"Output channels\", 0"),
                                    std::string("dialog = outputChannels, \"Output channels\", 0")})
    {
        const size_t at = description.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        const std::string entry = line.substr(0, line.find(' ')) + " = injOutVisual, \"Injector outputs\", 0\n";
        description.insert(at, entry);
    }
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.4.0.ini", description);
    const std::shared_ptr<OutputTestPersona::State> outputs = OutputTestPersona::install(ecu);
    EveryBox answers;
    ASSERT_TRUE(startedOnline());

    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Settings", "Injector outputs"}), "");
    CheckBoxMatrixViewer* viewer = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = WindowLookup::childOf<CheckBoxMatrixViewer>(window))
                    viewer = found;
            return viewer != nullptr && viewer->IsShownOnScreen();
        },
        10000))
        << WindowLookup::windowTitles();
    EventPump::forMs(300);
    ScreenInput::choose(viewer->getTestModeCombo(), "ON");
    ASSERT_EQ(viewer->getTestModeCombo()->GetValue(), "ON");
    EventPump::forMs(300);
    // Row 0 switched on: "Manmdh80bye", output 0 with bit 7 set.
    ASSERT_TRUE(ScreenInput::clickOn(viewer->getMatrix()->getTestButton(0)));
    ASSERT_TRUE(EventPump::until([&] { return outputs->lastOutputCode(0) == 0x80; }, 10000)) << "switched on";

    ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
    EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the program did not leave";
    EventPump::forMs(500);
    EXPECT_EQ(outputs->lastOutputCode(0), 0) << "the output is switched off";
    EXPECT_TRUE(answers.others.empty()) << answers.others.front();
    closeWindows();
}
