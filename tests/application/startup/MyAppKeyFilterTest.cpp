/*
 * Sends hand-made key and menu events to windows of the running program and checks which of them
 * the application's event filter lets through. The fixture puts its own controls into the main
 * window and records what reaches them, so a swallowed key shows up as a record that did not grow.
 * The main window, the time lock that a handled key starts and the group recorder outlive a single
 * test. The set-up therefore waits out the lock and clears the recorder, and the tear-down takes
 * back the controls, the bindings and the full-screen state.
 */
#include "application/startup/MyApp.h"

#include "AppTestSupport.h"

#include "foundation/common/QuorContextHelper.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "application/mainwindow/MainFrame.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "viewers/widgets/GaugeGroupManager.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
// Stands in for the group store: one group bound to Ctrl+Shift+F5.
class RecordingGroups : public GaugeGroupManager
{
public:
    // Keeps the text even when it is not bound, so a test sees which keys were offered at all.
    // Returning true for the one bound text is what makes the filter treat the key as used up.
    bool toggleGroupByHotKey(const wxString& keyText) override
    {
        offered.push_back(keyText);
        return keyText == "Ctrl+Shift+F5";
    }
    bool focusNextGroup(wxWindow* mainWindow) override
    {
        focusCalls.push_back(mainWindow);
        return false;
    }
    std::vector<wxString> offered;
    std::vector<wxWindow*> focusCalls;
};

// Created and registered at the first call, which SetUp() makes before a key is pressed. The same
// object then serves the remaining tests, so its records carry over unless they are cleared.
RecordingGroups& groups()
{
    static RecordingGroups* instance = [] {
        auto* g = new RecordingGroups;
        QuorContextHelper::setObject("GaugeGroupManager", g);
        return g;
    }();
    return *instance;
}

// Single bits, so they can be combined: CTRL | SHIFT is 6, of which press() finds bits 2 and 4 set
// and bits 1 and 8 clear.
enum Mod
{
    NONE = 0,
    ALT = 1,
    CTRL = 2,
    SHIFT = 4,
    META = 8
};

class MyAppKeyFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = wxGetApp().getMainFrame();
        ASSERT_NE(frame, nullptr);
        if (frame->IsFullScreen())
            frame->applyFullScreen(false);
        panel = new wxPanel(frame, wxID_ANY);
        text = new wxTextCtrl(frame, wxID_ANY);
        combo = new wxComboBox(frame, wxID_ANY);
        for (wxWindow* w : std::vector<wxWindow*>{panel, text, combo})
            w->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { delivered.push_back(e.GetEventObject()); });
        // The fixture is not a wxEvtHandler, so wx does not drop these bindings when it is
        // deleted; TearDown() has to unbind them, as the frame lives on.
        frame->Bind(wxEVT_QUOR_GUI_COMMAND, &MyAppKeyFilterTest::onCommand, this);
        frame->Bind(wxEVT_MENU, &MyAppKeyFilterTest::onMenu, this, kMenuId);
        groups().offered.clear();
        groups().focusCalls.clear();
        panel->SetFocus();
        // A lock started by the previous test would otherwise swallow the first key or menu
        // command of this one.
        waitForTheLockToEnd();
    }
    void TearDown() override
    {
        frame->Unbind(wxEVT_QUOR_GUI_COMMAND, &MyAppKeyFilterTest::onCommand, this);
        frame->Unbind(wxEVT_MENU, &MyAppKeyFilterTest::onMenu, this, kMenuId);
        panel->Destroy();
        text->Destroy();
        combo->Destroy();
        if (frame->IsFullScreen())
            frame->applyFullScreen(false);
        // Destroy() on a top-level window queues it for deletion in idle time, so the list can
        // still be walked here; the pump at the end lets the deletion happen.
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetLabel() == "Full screen mode active!")
                w->Destroy();
        AppTestSupport::pump(20);
    }

    static void waitForTheLockToEnd() { AppTestSupport::pump(MyApp::kKeyLockMs + 100); }

    // Presses the key in the window as the toolkit would deliver it; true when the window
    // got it, that is when the filter let it through.
    bool press(wxWindow* target, int keyCode, int mods)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = keyCode;
        key.SetAltDown(mods & ALT);
        key.SetControlDown(mods & CTRL);
        key.SetShiftDown(mods & SHIFT);
        key.SetMetaDown(mods & META);
        key.SetEventObject(target);
        key.SetId(target->GetId());
        // Other programs on the test display may have taken the focus meanwhile.
        target->SetFocus();
        const size_t before = delivered.size();
        // ProcessEvent() asks wxApp::FilterEvent() first. Any answer but -1 ends the processing
        // there, so the window's handler does not run and the record keeps its length.
        target->GetEventHandler()->ProcessEvent(key);
        return delivered.size() > before;
    }
    // A menu command from the main window's menu; true when it was carried out.
    bool menuCommand()
    {
        wxCommandEvent command(wxEVT_MENU, kMenuId);
        command.SetEventObject(frame);
        panel->SetFocus();
        const int before = menuCommands;
        frame->GetEventHandler()->ProcessEvent(command);
        return menuCommands > before;
    }

    void onCommand(QuorGUICommandEvent& e) { commands.push_back(e.getVariant().GetString()); }
    void onMenu(wxCommandEvent&) { ++menuCommands; }

    static constexpr int kMenuId = 4711;
    MainFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxTextCtrl* text = nullptr;
    wxComboBox* combo = nullptr;
    std::vector<wxObject*> delivered;
    std::vector<wxString> commands;
    int menuCommands = 0;
};
}

TEST_F(MyAppKeyFilterTest, ShiftF11TogglesFullScreenOnceWithinTheLock)
{
    EXPECT_FALSE(press(panel, WXK_F11, SHIFT));
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_NE(AppTestSupport::topLevelWithTitle("Full screen mode active!"), nullptr);
    EXPECT_FALSE(press(panel, WXK_F11, SHIFT));
    EXPECT_TRUE(frame->IsFullScreen()) << "the second press within 500 ms must be swallowed";

    waitForTheLockToEnd();
    EXPECT_FALSE(press(panel, WXK_F11, SHIFT));
    EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(MyAppKeyFilterTest, MenuCommandsAreSwallowedOnlyWhileTheLockRuns)
{
    EXPECT_TRUE(menuCommand());
    EXPECT_FALSE(press(panel, WXK_TAB, CTRL));
    EXPECT_FALSE(menuCommand());
    waitForTheLockToEnd();
    EXPECT_TRUE(menuCommand());
}

TEST_F(MyAppKeyFilterTest, AltZeroOpensTheNewestLogEveryTime)
{
    RecentQuorFiles::updateFile("/data/newest.quorlog", true);
    // There is no wait between these presses, and they still have to yield three commands, unlike
    // Shift+F11.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(press(panel, '0', ALT));
    AppTestSupport::pump(100, [this] { return commands.size() >= 3; });
    EXPECT_EQ(commands, (std::vector<wxString>{"/data/newest.quorlog", "/data/newest.quorlog", "/data/newest.quorlog"}));
    // It locks out the menu command its accelerator produces.
    EXPECT_FALSE(menuCommand());
}

TEST_F(MyAppKeyFilterTest, CtrlTabTurnsPagesAndIsSwallowedWithinTheLock)
{
    EXPECT_FALSE(press(panel, WXK_TAB, CTRL));
    EXPECT_FALSE(press(panel, WXK_TAB, CTRL | SHIFT));
    waitForTheLockToEnd();
    EXPECT_FALSE(press(panel, WXK_TAB, CTRL | SHIFT));
    EXPECT_TRUE(groups().offered.empty()) << "page keys are not hot keys";
}

TEST_F(MyAppKeyFilterTest, ShiftTabMovesToTheNextGroupAndStillReachesTheWindow)
{
    // The recorder answers false to both calls, and the key is passed on to the panel although it
    // starts the lock.
    EXPECT_TRUE(press(panel, WXK_TAB, SHIFT));
    EXPECT_EQ(groups().offered, (std::vector<wxString>{"Shift+Tab"}));
    ASSERT_EQ(groups().focusCalls.size(), 1u);
    EXPECT_EQ(groups().focusCalls[0], frame);
    // A second press within the lock is swallowed.
    EXPECT_FALSE(press(panel, WXK_TAB, SHIFT));
    EXPECT_EQ(groups().focusCalls.size(), 1u);
}

TEST_F(MyAppKeyFilterTest, AKeyBoundToAGroupTogglesItAndLocks)
{
    EXPECT_FALSE(press(panel, WXK_F5, CTRL | SHIFT));
    EXPECT_EQ(groups().offered, (std::vector<wxString>{"Ctrl+Shift+F5"}));
    EXPECT_FALSE(menuCommand());
    // Unbound keys go on to the window, with the key text the hot keys store.
    waitForTheLockToEnd();
    // The recorder refuses both texts, so the keys reach the panel and start no lock, as the menu
    // command at the end shows. The modifiers are named in the order Ctrl, Alt, Shift, Meta.
    EXPECT_TRUE(press(panel, 'G', CTRL | ALT));
    EXPECT_TRUE(press(panel, WXK_F5, SHIFT | META));
    EXPECT_EQ(groups().offered, (std::vector<wxString>{"Ctrl+Shift+F5", "Ctrl+Alt+G", "Shift+Meta+F5"}));
    EXPECT_TRUE(menuCommand());
}

TEST_F(MyAppKeyFilterTest, KeysTypedIntoTextControlsAreNeverFiltered)
{
    RecentQuorFiles::updateFile("/data/newest.quorlog", true);
    for (wxWindow* field : std::vector<wxWindow*>{text, combo})
    {
        field->SetFocus();
        EXPECT_TRUE(press(field, WXK_F11, SHIFT));
        EXPECT_TRUE(press(field, '0', ALT));
        EXPECT_TRUE(press(field, WXK_TAB, CTRL));
        EXPECT_TRUE(press(field, WXK_TAB, SHIFT));
        EXPECT_TRUE(press(field, WXK_F5, CTRL | SHIFT));
    }
    // Gives commands that are still queued time to arrive, so that the empty list below means none
    // was sent.
    AppTestSupport::pump(50);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(groups().offered.empty());
    EXPECT_TRUE(menuCommand()) << "no key started the lock";
}

TEST_F(MyAppKeyFilterTest, KeysWithoutModifiersAndTheAltKeyItselfPassUntouched)
{
    EXPECT_TRUE(press(panel, WXK_F11, NONE));
    EXPECT_TRUE(press(panel, WXK_TAB, NONE));
    // Meta alone does not count as a modifier: F11 with it is not even offered as a hot key, while
    // Shift+Meta+F5 is.
    EXPECT_TRUE(press(panel, WXK_F11, META));
    EXPECT_TRUE(press(panel, WXK_ALT, ALT));
    EXPECT_TRUE(groups().offered.empty());
    EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(MyAppKeyFilterTest, NothingIsFilteredWhileADialogHasTheFocus)
{
    auto* dialog = new wxDialog(frame, wxID_ANY, "Settings");
    dialog->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { delivered.push_back(e.GetEventObject()); });
    dialog->Show();
    dialog->SetFocus();
    EXPECT_TRUE(press(dialog, WXK_F11, SHIFT));
    EXPECT_FALSE(frame->IsFullScreen());
    dialog->Destroy();
    AppTestSupport::pump(20);
}

TEST_F(MyAppKeyFilterTest, TheFilterAnswersInTheToolkitsTerms)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F11;
    key.SetShiftDown(true);
    panel->SetFocus();
    EXPECT_EQ(wxGetApp().FilterEvent(key), -1) << "an event without an origin is never filtered";
    key.SetEventObject(panel);
    // 1 means the event is finished. The first call switches to full screen and starts the lock,
    // the second is answered by the lock; TearDown() leaves full screen again.
    EXPECT_EQ(wxGetApp().FilterEvent(key), 1);
    EXPECT_EQ(wxGetApp().FilterEvent(key), 1);
    wxCommandEvent idle(wxEVT_BUTTON);
    idle.SetEventObject(panel);
    // The lock is still running here, yet a button event passes, where a menu command would be
    // swallowed.
    EXPECT_EQ(wxGetApp().FilterEvent(idle), -1);
}
