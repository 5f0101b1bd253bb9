// Dev > Output channels config of the running console build, on the shipped tree with the
// simulated K5 of the sample firmware, over a user's own output database whose rows are two
// plain one-byte settings of the sample: the window opens once, shows what the ECU holds and
// writes a choice into the ECU.
#include "bitmapcanvas/InfoWindow.h"
#include "common/BuildVariant.h"
#include "config/OutputChannelSQL.h"
#include "editors/OutputChannelsCfg.h"

#include "ecusim/OutputTestPersona.h"
#include "support/ModalRecorder.h"
#include "support/SampleK5Window.h"
#include "support/SqlScript.h"
#include "../editors/OutputChannelsFixture.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

namespace
{
// Both tests run the same chain: a choice made in the panel becomes a byte in page 5 of the
// simulated ECU, and that byte is read back from the simulator, not from the program. The console
// flag and the OutputChannelSQL cache are static and outlive a test, so the fixture sets them up
// and puts them back. The rows must be in the database before the panel opens.
class MainFrameOutputChannelsTest : public SampleK5Window
{
protected:
    MainFrameOutputChannelsTest()
    {
        // Remembered before it is overwritten, since the destructor restores this value for the
        // tests that follow in the same process.
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
        OutputChannelSQL::clearCache();
    }
    ~MainFrameOutputChannelsTest() override
    {
        // The windows go first, while the console flag they were opened under still holds; only
        // then are the flag and the cache reset.
        closeWindows();
        BuildVariant::setConsole(wasConsole);
        OutputChannelSQL::clearCache();
    }

    // The user's own database in the writable tree, rows on tpsMin and tpsMax (page 5).
    void describeTwoRows()
    {
        // The directory may not exist yet in a fresh writable tree, and it is made with its
        // parents before the script runs.
        const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
        if (!wxDirExists(config))
            wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The fixture's own symbols are replaced by two rows, inserted in reverse: tpsMax carries
        // 1 in the last column and tpsMin 0, and the panel is expected to show tpsMin as row 0.
        SqlScript::run(OutputChannelSQL::getDatabasePath(),
                       std::string(OutputChannelsFixture::databaseSql()) +
                           "DELETE FROM symbols;"
                           "INSERT INTO symbols VALUES ('tpsMax', 'Fuel pump channel', '', 1);"
                           "INSERT INTO symbols VALUES ('tpsMin', 'Fan channel', '', 0);");
    }
    // Returns null when the menu has no such item, when no window with the title appears within
    // ten seconds, or when that window holds no panel, so callers must check it.
    OutputChannelsCfg* openPanel()
    {
        const int item = menuItem("Dev", "Output channels config");
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        wxTopLevelWindow* window = nullptr;
        // The condition itself stores the window it finds; after a timeout the pointer is still
        // null.
        EventPump::until([&] { return (window = windowTitled("Output channels configuration")) != nullptr; }, 10000);
        return window ? WindowLookup::childOf<OutputChannelsCfg>(window) : nullptr;
    }
    static void fire(wxWindow* control, wxEventType type)
    {
        // Setting a check box or toggle button from code raises no event of its own, so the user's
        // action is delivered by hand. ProcessEvent runs the handler before it returns, including
        // any dialog the handler shows.
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    static void choose(wxComboBox* choice, const wxString& value)
    {
        choice->SetValue(value);
        fire(choice, wxEVT_COMBOBOX);
    }

    bool wasConsole = false;
    NameTheEcuHook names;
};
}

TEST_F(MainFrameOutputChannelsTest, OutputTestModeLeftAndItsWindowClosedGivesTheLinkBack)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // Installed before the link starts; the shared state it returns collects the test commands
    // that reach the simulator.
    const std::shared_ptr<OutputTestPersona::State> tests = OutputTestPersona::install(ecu);
    describeTwoRows();
    ASSERT_TRUE(startedOnline());
    OutputChannelsCfg* panel = openPanel();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    wxWindow* window = wxGetTopLevelParent(panel);
    const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
    ASSERT_NE(tpsMin, nullptr);
    // Position of the one-byte setting within page 5. The test follows this byte from 0x25
    // (assigned) to 255 (under test) and back to 0x25.
    const size_t offset = size_t(tpsMin->m_offset);
    choose(panel->getOutputChoice(0), "Out 2 (2A) LS, EC36 pin 17");
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 0x25; }, 10000));

    // Must exist before ON is chosen, because the question comes up inside that call and would
    // otherwise have nobody to answer it.
    ModalRecorder answers(wxID_YES);
    choose(panel->getTestingChoice(), "ON");
    ASSERT_TRUE(panel->isTesting()) << "the engine question answered Yes";
    panel->getTestCheck(0)->SetValue(true);
    fire(panel->getTestCheck(0), wxEVT_CHECKBOX);
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 255; }, 10000))
        << "the function lets go of its output";
    // On first, then off: the order decides which command is expected first.
    for (const bool on : {true, false})
    {
        panel->getSignalButton(0)->SetValue(on);
        fire(panel->getSignalButton(0), wxEVT_TOGGLEBUTTON);
    }
    ASSERT_TRUE(EventPump::until([&] { return tests->commands().size() >= 2; }, 10000));
    // The commands differ only in their hex byte: a5 for on, 25 for off. 0x25 is the output chosen
    // above, and 0x25 + 0x80 = 0xa5.
    EXPECT_EQ(tests->commands(), (std::vector<std::string>{"Manmdha5bye", "Manmdh25bye"}));
    // Live data go on between the tests: the commands ride between the polls.
    EXPECT_TRUE(liveFramesResume());

    // Drops the engine question already recorded, so the count of one below covers just the
    // message raised by Close.
    answers.shown.clear();
    // Close returns false when the window's close handler vetoes it; the window stays open for the
    // steps below.
    EXPECT_FALSE(window->Close()) << "refused in testing mode";
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "Please before closing this dialog\nswitch off Testing mode!");
    choose(panel->getTestingChoice(), "OFF");
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(offset) == 0x25; }, 10000))
        << "the saved assignment is written back";
    window->Close();
    // A top-level window is destroyed later from the event loop, so its going has to be waited
    // for.
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Output channels configuration") == 0; }, 10000));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(restartedProgramSyncs());
    // front() is evaluated only when the check fails, so an empty list is never asked for its
    // first entry.
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
    // This window may or may not have come up; if it did, it is removed here so that it does not
    // stay open after the test.
    if (InfoWindow* info = InfoWindow::findOpen("There were invalid settings and/or conflicts", 67))
        info->Destroy();
}

TEST_F(MainFrameOutputChannelsTest, TheMenuOpensOneWindowThatWritesAChoiceIntoTheEcu)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // The user's own database in the writable tree, rows on tpsMin and tpsMax (page 5).
    const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    if (!wxDirExists(config))
        wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    SqlScript::run(OutputChannelSQL::getDatabasePath(),
                   std::string(OutputChannelsFixture::databaseSql()) +
                       "DELETE FROM symbols;"
                       "INSERT INTO symbols VALUES ('tpsMax', 'Fuel pump channel', '', 1);"
                       "INSERT INTO symbols VALUES ('tpsMin', 'Fan channel', '', 0);");
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("Dev", "Output channels config");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    command(item);
    wxTopLevelWindow* window = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (window = windowTitled("Output channels configuration")) != nullptr; },
                                 10000))
        << WindowLookup::windowTitles();
    auto* panel = WindowLookup::childOf<OutputChannelsCfg>(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRowCount(), 2u);
    EXPECT_EQ(panel->getRow(0).name, "tpsMin");
    EXPECT_EQ(panel->getRow(1).name, "tpsMax");
    const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
    ASSERT_NE(tpsMin, nullptr);
    const int offset = tpsMin->m_offset;
    // Read from the simulator, so the hex field is compared with what the ECU holds and not with
    // the program's own copy. A byte of 10 would have to show as "0a".
    const int held = int(persona->megatune().pageImage(5).at(size_t(offset)));
    ASSERT_TRUE(EventPump::until(
        [&] { return panel->getHexField(0)->GetValue() == wxString::Format("%02x", held); }, 10000));

    // Asked again, the open window only comes to the front.
    command(item);
    // Gives a second window time to appear; without the wait the count of one could pass too
    // early.
    EventPump::forMs(200);
    EXPECT_EQ(WindowLookup::shownCount("Output channels configuration"), 1);

    wxComboBox* choice = panel->getOutputChoice(0);
    choice->SetValue("Out 2 (2A) LS, EC36 pin 17");
    // SetValue alone does not send the selection event, so it is sent here to make the panel act
    // on the choice.
    wxCommandEvent chosen(wxEVT_COMBOBOX, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(size_t(offset)) == 0x25; }, 10000));
    // Sent and waiting for a burn; the other row, unchanged, sent nothing.
    EXPECT_TRUE(data()->getChangedCells().empty());
    EXPECT_EQ(changedCells(), " tpsMin");

    window->Close();
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Output channels configuration") == 0; }, 10000));
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
    if (InfoWindow* info = InfoWindow::findOpen("There were invalid settings and/or conflicts", 67))
        info->Destroy();
}
