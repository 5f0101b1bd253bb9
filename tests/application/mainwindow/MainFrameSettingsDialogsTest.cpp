// The settings windows of the running main window on the shipped tree with the simulated K5
// of the sample firmware: Dev > Trigger Settings Visual, Preferences > TableEditor3D
// Preferences (in both builds) and File > Save Config file, each reached from the menu bar.
#include "foundation/common/BuildVariant.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/configtransfer/SaveConfigErrorDialog.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"
#include "tuning/tables/TableEditor3DPreferencesFrame.h"

#include "support/RecordingUserLogWindow.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>

namespace
{
// Answers the save-config warning with Cancel and remembers the titles it was shown.
class SettingsDialogsHook : public NameTheEcuHook
{
public:
    // The refusal box gets OK and the warning gets Cancel, each noted in its own list so that they
    // can be counted apart. Any other dialog gets wxID_NONE, which is no answer from this class.
    int answer(wxDialog* dialog) override
    {
        if (dialog->GetTitle() == "Can't save config!")
        {
            refusals.push_back(dialog->GetTitle());
            return wxID_OK;
        }
        if (dialog->GetTitle() != "Save Config Warning")
            return wxID_NONE;
        // The window name is kept, since the title is already fixed by the check above; the last
        // test expects dialogBox here.
        warnings.push_back(dialog->GetName());
        return SaveConfigErrorDialog::ID_CANCEL;
    }
    std::vector<wxString> warnings;
    std::vector<wxString> refusals;
};

class MainFrameSettingsDialogsTest : public SampleK5Window
{
protected:
    MainFrameSettingsDialogsTest()
    {
        // The build variant is shared state outside the fixture, so it is read before it is
        // changed and put back in the destructor. It must be set before start() brings up the
        // window and its menus.
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
    }
    ~MainFrameSettingsDialogsTest() override
    {
        // A test's log window is a local that is gone by now, so it is detached before the closing
        // of the windows can log anything. The hook is a member and still lives here, so it can
        // answer dialogs raised by the closing.
        UserLog::clearWindow();
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    bool wasConsole = false;
    SettingsDialogsHook hook;
};
}

TEST_F(MainFrameSettingsDialogsTest, TheDevRowOpensOneTriggerPanelWhoseStripClosesIt)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("Dev", "Trigger Settings Visual");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    command(item);
    wxTopLevelWindow* window = nullptr;
    // The lambda stores each lookup in window, so the pointer is set when the wait succeeds.
    ASSERT_TRUE(EventPump::until([&] { return (window = windowTitled("Trigger Settings Visual")) != nullptr; }, 10000))
        << WindowLookup::windowTitles();
    auto* panel = WindowLookup::childOf<TriggerSettingsVisualPanel>(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getViewersController()->m_dialogName, "triggerSettingsVisual");

    // The row is run again with the window open; the pause gives a second window time to appear,
    // and the count must stay 1.
    command(item);
    EventPump::forMs(200);
    EXPECT_EQ(WindowLookup::shownCount("Trigger Settings Visual"), 1);

    wxButton* close = WindowLookup::buttonLabelled(window, "Close");
    ASSERT_NE(close, nullptr);
    WindowLookup::press(close);
    // Counted by title, as the press may destroy the window and leave the pointers to it unusable.
    EXPECT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Trigger Settings Visual") == 0; }, 10000));
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry.
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}

TEST_F(MainFrameSettingsDialogsTest, ThePreferencesRowOpensOneFrameWhoseSaveWritesTheSettingsFile)
{
    start();
    const int item = menuItem("Preferences", "TableEditor3D Preferences");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    command(item);
    wxTopLevelWindow* window = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] { return (window = windowTitled(TableEditor3DPreferencesFrame::kTitle)) != nullptr; }, 10000));
    command(item);
    EventPump::forMs(100);
    EXPECT_EQ(WindowLookup::shownCount(TableEditor3DPreferencesFrame::kTitle), 1);

    auto* prefs = dynamic_cast<TableEditor3DPreferencesFrame*>(window);
    ASSERT_NE(prefs, nullptr);
    // Index 2 must reach the file by name, as selectedLabelAlign=BOTTOM_LEFT; the other entries
    // are not touched here.
    prefs->getSelectedAlignBox()->SetSelection(2);
    WindowLookup::press(dynamic_cast<wxButton*>(prefs->FindWindow(wxID_SAVE)));
    // Read without a wait: the file must be written by the time press() returns.
    const std::string saved = TempDir::readText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg");
    EXPECT_NE(saved.find("[table_editor_3d]\ncursorMovingMode=RELATIVE\nselectedLabelAlign=BOTTOM_LEFT\n"
                         "markedLabelAlign=TOP_LEFT\nlabelFontSize=14\n"),
              std::string::npos)
        << saved;
}

// The windowed build, which users start, has the row too and opens the frame from it.
TEST_F(MainFrameSettingsDialogsTest, ThePreferencesRowOpensTheFrameInTheWindowedBuildToo)
{
    // Overrides the constructor's choice, and has to come before start() for the menu to follow
    // it.
    BuildVariant::setConsole(false);
    start();
    const int item = menuItem("Preferences", "TableEditor3D Preferences");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    command(item);
    wxTopLevelWindow* window = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] { return (window = windowTitled(TableEditor3DPreferencesFrame::kTitle)) != nullptr; }, 10000));
    EXPECT_TRUE(window->IsShown());
    // It fits the smallest screen the program is made for.
    EXPECT_LE(window->GetSize().GetWidth(), 1280);
    EXPECT_LE(window->GetSize().GetHeight(), 800);
    EXPECT_TRUE(hook.unexpected.empty());
}

TEST_F(MainFrameSettingsDialogsTest, TheSaveRowTellsWhyItCannotSaveAndWarnsOnlyWithoutAHeader)
{
    // The program's registry and its messages, as its start-up makes them.
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    if (auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass")))
        QuorMessageHashHelper::LoadMessages(*catalogue);
    start();
    RecordingUserLogWindow log;
    UserLog::setWindow(&log, 5);
    const int item = menuItem("File", "Save Config file");
    ASSERT_NE(item, wxNOT_FOUND);
    // A reference to the controller's own identity, so the setters in the loop change what the
    // save command finds.
    FirmwareInfo& identity = frame->getController()->getFirmwareInfo();

    // One identity to save under: second is text expected in the second log line, and the two
    // counts are the boxes the hook must have met.
    struct Road
    {
        const char* why;
        int device;
        const char* version;
        const char* second;
        size_t warnings;
        size_t refusals;
    };
    // The shipped tree has the header of 1.4.0 only; with it the configuration is read from
    // the ECU, which is not connected yet: the user is told in a box.
    const Road roads[] = {{"no identity", 0, "", "Firmware version is not available!", 0, 0},
                          {"not supported", 1, "2.0.0", "Detected firmware version is not supported!", 0, 0},
                          {"header found, no ECU", 1, "1.4.0", "connect it first", 0, 1},
                          {"no header", 1, "1.99.77", "firmware 1.99.77", 1, 0}};
    for (const Road& road : roads)
    {
        identity.setDevice(road.device);
        identity.setVersionString(road.version);
        log.clear();
        hook.warnings.clear();
        hook.refusals.clear();
        command(item);
        EventPump::forMs(50);
        // An ASSERT, because the first two lines are indexed next.
        ASSERT_GE(log.m_lines.size(), 2u) << road.why;
        // The log has the apostrophe as an HTML entity, while the box title matched in the hook
        // has it plain.
        EXPECT_EQ(log.m_lines[0], std::make_pair(2, wxString("Can&#39;t save config!"))) << road.why;
        EXPECT_TRUE(log.m_lines[1].second.Contains(road.second)) << road.why << ": " << log.m_lines[1].second;
        EXPECT_EQ(hook.warnings.size(), road.warnings) << road.why;
        EXPECT_EQ(hook.refusals.size(), road.refusals) << road.why;
    }
    // The lists are emptied at the start of each road, so this is the one warning of the last
    // road, the missing header.
    EXPECT_EQ(hook.warnings, std::vector<wxString>{"dialogBox"});
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}
