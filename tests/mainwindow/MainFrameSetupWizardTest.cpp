/*
 * Opens the setup wizard from the Dev menu of a console build that is connected to the simulated
 * sample ECU, and checks what its pages show and that leaving it changes no data. The tests first
 * bring the window online, then run the menu command through a guard, because the command stays in
 * the wizard's modal loop. A WhenModal callback steps through the pages inside that loop and
 * stores what it sees in locals, which are checked after the wizard has ended.
 */
#include "mainwindow/MainFrame.h"

#include "common/BuildVariant.h"
#include "editors/TriggerSettingsPanel.h"
#include "setupwizard/ECUSetupWelcomePage.h"
#include "setupwizard/ECUSetupWizard.h"
#include "setupwizard/InjectorSizePage.h"
#include "setupwizard/TriggerSettingsPage.h"

#include "mainwindow/MainFrameCommands.h"

#include "support/DialogTestSupport.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace
{
// Names the ECU; the wizard itself shows and is driven by the test.
class LetTheWizardShow : public NameTheEcuHook
{
protected:
    // The wizard gets wxID_NONE and shows; any other dialog is passed on to the base hook for its
    // answer.
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<ECUSetupWizard*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

// The console build's running window on the sample firmware's simulated K5.
class MainFrameSetupWizardTest : public SampleK5Window
{
protected:
    // Remembers the variant before switching, as the flag is shared by the whole process and the
    // destructor has to put it back for later tests.
    MainFrameSetupWizardTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameSetupWizardTest() override { BuildVariant::setConsole(wasConsole); }

    // Runs the menu command; a wizard still modal after 30 s is ended, so the test fails
    // instead of hanging.
    void runGuarded(int item)
    {
        // The timer fires inside the wizard's modal loop, which is what lets it end a wizard that
        // the test failed to close.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* wizard = dynamic_cast<ECUSetupWizard*>(w))
                    if (wizard->IsModal())
                        wizard->EndModal(wxID_ABORT);
        });
        guard.StartOnce(30000);
        command(item);
        // Once the command is back the guard must not fire into later event loops. Stopping a
        // timer that has already fired does no harm.
        guard.Stop();
    }

    bool wasConsole;
    LetTheWizardShow hook;
};
}

TEST_F(MainFrameSetupWizardTest, DevMenuOpensTheWizardOverTheImageOfTheConnectedEcu)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());

    int shown = 0;
    wxString title;
    bool onWelcome = false;
    // No page can yield -1, as the reading below is a selection plus one and so at least 0.
    int cylinders = -1;
    wxString current;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        ++shown;
        title = wizard->GetTitle();
        onWelcome = wizard->GetCurrentPage() == wizard->getPage(0);
        auto* welcome = dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0));
        // Set from code, the box sends no event of its own; the wizard can learn of the tick when
        // it goes on to the next page.
        welcome->getUseConfigCheckBox()->SetValue(true);
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton));
        EventPump::forMs(50);
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        // The selection counts from 0 and the choices from one cylinder: row 3 means 4 cylinders,
        // and no selection, which is -1, gives 0.
        cylinders = injector->getCylindersCombo()->GetSelection() + 1;
        current = injector->getCurrentReqFuelLabel()->GetLabel();
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton));
    });
    runGuarded(item);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title, "ECU Setup Wizard");
    EXPECT_TRUE(onWelcome);
    // The sample firmware names its cylinder counts; its image holds one of them.
    const Symbol* count = MTConfigData::getGlobal()->getSymbol("nCylinders");
    ASSERT_NE(count, nullptr);
    // The image does not hold the number of cylinders but the index of an option text. If the
    // value is 3 and the option at index 3 reads "4", the expected count is 4.
    const long stored = long(data()->getValue(*count, 0, 0));
    // Guards the indexing below. A negative value turns into a very large size_t and fails here
    // too.
    ASSERT_LT(size_t(stored), count->m_bitFields.size());
    long expected = 0;
    // Fails for an option whose text is not a number, so such an entry cannot pass as 0 cylinders.
    ASSERT_TRUE(count->m_bitFields[size_t(stored)].ToLong(&expected));
    EXPECT_EQ(cylinders, int(expected));
    EXPECT_EQ(current, "Currently set req_fuel = ?") << "the sample firmware has no req_fuel";
    EXPECT_EQ(changedCells(), "") << "opening and cancelling changes nothing";
    EXPECT_TRUE(hook.unexpected.empty());
}

namespace
{
// Returns true when the shell reports exit status 0. The call blocks until xdotool is done, which
// is why the test runs it on a thread of its own.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
}

TEST_F(MainFrameSetupWizardTest, DevMenuRowOpensTheWizardModallyAndCancelByPointerClosesIt)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    // Checks the looked-up row against the command's id, so a row with the right title but another
    // command fails.
    ASSERT_EQ(item, MF_WINCE_TEST_2) << WindowLookup::menuTitles(frame.get());
    const wxMenuItem* row = frame->GetMenuBar()->FindItem(item);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetItemLabelText(), "wince test 2");
    EXPECT_EQ(row->GetHelp(), "wince test 2");

    struct Seen
    {
        bool modal = false;
        bool onWelcome = false;
        bool onScreen = false;
        bool clicked = false;
        int cancelled = 0;
    } seen;
    // Declared outside the callback because the click lands after the callback has returned. It
    // must be joined before it goes out of scope, or the program would be terminated.
    std::thread clicker;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        seen.modal = wizard->IsModal();
        seen.onWelcome = wizard->GetCurrentPage() == wizard->getPage(0);
        // Counts the cancel event, which the guard's EndModal does not send. Skip passes the event
        // on, so counting does not take it away from other handlers.
        wizard->Bind(wxEVT_WIZARD_CANCEL, [&](wxWizardEvent& event) {
            ++seen.cancelled;
            event.Skip();
        });
        seen.onScreen = EventPump::until([wizard] { return wizard->IsShownOnScreen(); }, 5000);
        EventPump::forMs(200);
        wxWindow* cancel = wizard->FindWindow(wxID_CANCEL);
        // No click is started then, the guard ends the wizard after 30 seconds, and clicked stays
        // false. The thread was never started, which is why the join below asks first.
        if (!cancel)
            return;
        // Half of the button's size is its middle in its own client coordinates: 80 x 26 gives
        // (40, 13), which is then moved to screen coordinates.
        const wxPoint at = cancel->ClientToScreen(wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
        // The pointer moves while the wizard's own loop runs.
        clicker = std::thread([&seen, at] {
            seen.clicked = xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                           xdotool("click 1");
        });
    });
    runGuarded(item);
    // Waits for xdotool to finish before seen.clicked is read, as that plain bool is written on
    // the other thread.
    if (clicker.joinable())
        clicker.join();
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.onWelcome);
    EXPECT_TRUE(seen.onScreen);
    EXPECT_TRUE(seen.clicked);
    EXPECT_EQ(seen.cancelled, 1) << "closed by its Cancel button, not by the guard";
    EXPECT_EQ(changedCells(), "");
    EXPECT_TRUE(hook.unexpected.empty());
}

// The sample describes its trigger wheel: the page shows it from the ECU's settings and Next
// goes on. (Without the settings Next holds the user on the page; the wizard's own tests
// show that.)
TEST_F(MainFrameSetupWizardTest, TheTriggerPageShowsTheSampleWheelAndNextGoesOn)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    ASSERT_NE(item, wxNOT_FOUND);

    bool reached = false;
    bool built = false;
    bool movedOn = false;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        auto* trigger = dynamic_cast<TriggerSettingsPage*>(wizard->getPage(TriggerSettingsPage::kIndex));
        // Leaves the wizard to the guard; reached stays false and the test fails.
        if (trigger == nullptr)
            return;
        // Goes straight to the page without passing the ones before it, so their Next checks play
        // no part here.
        wizard->ShowPage(trigger);
        EventPump::forMs(50);
        reached = wizard->GetCurrentPage() == trigger;
        built = trigger->getPanel()->isSettingsBuilt();
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton));
        EventPump::forMs(50);
        // Any other page counts as moved on; the test does not depend on which one follows.
        movedOn = wizard->GetCurrentPage() != trigger;
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton));
    });
    runGuarded(item);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(built) << "the page found no trigger settings";
    EXPECT_TRUE(movedOn) << "Next kept the user on the page";
    EXPECT_EQ(changedCells(), "");
    EXPECT_TRUE(hook.unexpected.empty());
}
