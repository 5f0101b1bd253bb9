/*
 * Opens the ECU setup wizard from the console build's Dev menu against the simulated K5 and
 * compares what its pages show, send and burn with the simulator's own page images. A test gives
 * WhenModal a callback that drives the wizard while it is modal, then makes the menu call, which
 * holds the test until the wizard closes. The callback notes what it sees in locals, and the
 * checks follow once the menu call is back. Pages go by index: 0 welcome, 1 req_fuel, 2 cylinder
 * order, 3 trigger, 4 finalize. Expected numbers rest on the sample firmware's values, so a test
 * first has to come online.
 */
#include "application/mainwindow/MainFrame.h"

#include "foundation/common/BuildVariant.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "tuning/setupwizard/PhysicalOrderPanel.h"
#include "tuning/setupwizard/TriggerSettingsPage.h"

#include "application/mainwindow/MainFrameCommands.h"

#include "support/ComboEntries.h"
#include "support/DialogTestSupport.h"
#include "support/EntryTextArea.h"
#include "support/LogCapture.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Names the ECU; the wizard itself shows and is driven by the test.
class LetTheWizardShow : public NameTheEcuHook
{
protected:
    // wxID_NONE from a modal dialog hook lets the dialog show as usual; another value becomes the
    // result of ShowModal with no dialog on the screen. The wizard has to show for the callbacks
    // to drive it, so it is kept from the base hook, which handles the rest.
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<ECUSetupWizard*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

// The simulated ECU's pages as its last burn left them, handed over on the simulator's thread;
// none before a burn.
class LastBurn
{
public:
    // The listener keeps a pointer to this object, so the object has to stay at one address for as
    // long as it listens. Create it before the burn that is to be seen, since the map is filled by
    // the listener alone.
    explicit LastBurn(MegatunePersona& megatune) : m_megatune(megatune)
    {
        megatune.setBurnListener([this](const std::map<int, MegatunePersona::Bytes>& images) {
            // The test thread may be in pages() while the simulator's thread delivers a burn; the
            // lock keeps it from copying a half-assigned map.
            std::lock_guard<std::mutex> hold(m_lock);
            m_pages = images;
        });
    }
    // The listener must go before the members it writes to. The simulator has to outlive this
    // object, which holds when it is a local of a test and the simulator belongs to the fixture.
    ~LastBurn() { m_megatune.setBurnListener(nullptr); }
    // A copy would go on unfed, as the listener fills the first object, and its destructor would
    // take that object's listener away.
    LastBurn(const LastBurn&) = delete;
    LastBurn& operator=(const LastBurn&) = delete;

    // Hands out a copy made under the lock, so the caller can index and compare it while further
    // burns arrive.
    std::map<int, MegatunePersona::Bytes> pages() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_pages;
    }

private:
    MegatunePersona& m_megatune;
    // Mutable because pages() is const and still has to lock it.
    mutable std::mutex m_lock;
    std::map<int, MegatunePersona::Bytes> m_pages;
};

// The console build's running window on the sample firmware's simulated K5.
class MainFrameSetupWizardTest : public SampleK5Window
{
protected:
    // The old setting is read in the initializer list, before the body overwrites it; the
    // destructor puts it back, as the setting is shared by the whole process and would otherwise
    // reach the next test.
    MainFrameSetupWizardTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameSetupWizardTest() override { BuildVariant::setConsole(wasConsole); }

    // Runs the menu command; a wizard still modal after 30 s is ended, so the test fails
    // instead of hanging.
    void runGuarded(int item)
    {
        wxTimer guard;
        // The wizard's modal loop runs inside command() and goes on delivering timer events, so
        // this handler can fire although the call below has not returned.
        guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* wizard = dynamic_cast<ECUSetupWizard*>(w))
                    if (wizard->IsModal())
                        wizard->EndModal(wxID_ABORT);
        });
        guard.StartOnce(30000);
        command(item);
        guard.Stop();
    }

    // Opens the wizard from its Dev menu row by the pointer, as runGuarded guards it; the step
    // of the menu that could not be taken, empty when the row was clicked.
    std::string MenuClicksGuarded()
    {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* wizard = dynamic_cast<ECUSetupWizard*>(w))
                    if (wizard->IsModal())
                        wizard->EndModal(wxID_ABORT);
        });
        // Longer than runGuarded's 30 s because the callers walk the pages by the pointer, in the
        // cylinder list test through eight rounds.
        guard.StartOnce(90000);
        // The callers check what their callback noted as soon as this returns, so they count on
        // the wizard being closed by then.
        const std::string missed = MenuClicks::choose(frame.get(), {"Dev", "wince test 2"});
        guard.Stop();
        return missed;
    }

    bool wasConsole;
    // A member, so that it stands before a test body calls startedOnline and stays until the
    // window's tests are done; dialogs it did not expect are read from it at the end.
    LetTheWizardShow hook;
};
}

// Compares the req_fuel page with the connected ECU's data by a second route: the stored cylinder
// choice is looked up in the firmware's description here and not taken from the wizard.
TEST_F(MainFrameSetupWizardTest, DevMenuOpensTheWizardOverTheImageOfTheConnectedEcu)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());

    int shown = 0;
    wxString title;
    bool onWelcome = false;
    // No cylinder count is -1, so the comparison below fails if the callback did not get as far as
    // reading the page.
    int cylinders = -1;
    wxString current;
    // Set up before the menu command, because that call does not return until the wizard has
    // closed; a callback made after it would come too late.
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        ++shown;
        title = wizard->GetTitle();
        onWelcome = wizard->GetCurrentPage() == wizard->getPage(0);
        auto* welcome = dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0));
        // SetValue sends no checkbox event, so the tick has to take effect through the box's state
        // when Next is clicked.
        welcome->getUseConfigCheckBox()->SetValue(true);
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton));
        EventPump::forMs(50);
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        // Index plus one is the count while the list runs without a gap, which in the sample is up
        // to 6: four cylinders are index 3, and 3 + 1 = 4. Eight cylinders are index 6, where this
        // sum would give 7.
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
    // The image holds the place of the chosen name, not the number of cylinders. The sample stores
    // 3, and name 3 is "4".
    const long stored = long(data()->getValue(*count, 0, 0));
    // The next lines index the names with this value. The cast turns a negative value into a huge
    // one, so it fails here as well.
    ASSERT_LT(size_t(stored), count->m_bitFields.size());
    long expected = 0;
    ASSERT_TRUE(count->m_bitFields[size_t(stored)].ToLong(&expected));
    EXPECT_EQ(cylinders, int(expected));
    EXPECT_EQ(current, "Currently set req_fuel = 9.20") << "the sample's 9.2 ms";
    EXPECT_EQ(changedCells(), "") << "opening and cancelling changes nothing";
    EXPECT_TRUE(hook.unexpected.empty());
}

namespace
{
// Runs the tool in a shell and waits for it; true when it exits with 0. Its pointer events come
// from another process through the X server, as a user's do, and so need the wizard's event loop
// to be running.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
}

// Where the test before clicks the buttons in code, this one closes the wizard with a real pointer
// click, which shows that it is on the screen and takes input while modal.
TEST_F(MainFrameSetupWizardTest, DevMenuRowOpensTheWizardModallyAndCancelByPointerClosesIt)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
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
    // Declared outside the callback because the click is still under way when the callback
    // returns; it is joined after the wizard has closed.
    std::thread clicker;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        seen.modal = wizard->IsModal();
        seen.onWelcome = wizard->GetCurrentPage() == wizard->getPage(0);
        // Counts the wizard's own cancel event. EndModal from the guard sends none, so the count
        // would stay 0 if the guard had to close it. Skip passes the event on, so that the
        // wizard's own handling still runs.
        wizard->Bind(wxEVT_WIZARD_CANCEL, [&](wxWizardEvent& event) {
            ++seen.cancelled;
            event.Skip();
        });
        // The button's screen position is of use once the window is mapped and placed, so the
        // point is worked out after this wait and a short pause.
        seen.onScreen = EventPump::until([wizard] { return wizard->IsShownOnScreen(); }, 5000);
        EventPump::forMs(200);
        wxWindow* cancel = wizard->FindWindow(wxID_CANCEL);
        if (!cancel)
            return;
        // The middle of the button in screen coordinates, worked out here on the GUI thread, since
        // window calls do not belong on another one. The thread gets the finished point by value.
        const wxPoint at = cancel->ClientToScreen(wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
        // The pointer moves while the wizard's own loop runs.
        clicker = std::thread([&seen, at] {
            // With --sync the tool returns after the pointer has moved, so the click lands on the
            // button. If the move fails, no click is made and clicked stays false.
            seen.clicked = xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                           xdotool("click 1");
        });
    });
    runGuarded(item);
    // There is no thread to join when the callback returned early for want of a Cancel button.
    // Otherwise the join has to come before seen.clicked is read, as the thread writes it, and
    // before the thread object is destroyed, which would end the program if it were still
    // joinable.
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
        // Returning leaves the wizard open; the guard ends it after 30 s and the flags, still
        // false, fail the test.
        if (trigger == nullptr)
            return;
        // Goes straight to the page, so the pages before it need no valid entries and Next is
        // tried on the trigger page alone.
        wizard->ShowPage(trigger);
        EventPump::forMs(50);
        reached = wizard->GetCurrentPage() == trigger;
        built = trigger->getPanel()->isSettingsBuilt();
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton));
        EventPump::forMs(50);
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

namespace
{
// Presses Next, or Finish on the last page, which has the same id, and lets the events run. It
// does not tell whether the page changed: a page that refuses leaves the wizard where it was, so
// callers check the current page where it matters.
void next(wxWizard* wizard)
{
    DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_FORWARD), wxButton));
    EventPump::forMs(50);
}

// The sample's bytes of a value: its page and offset from the description.
const Symbol& sampleSymbol(const char* name)
{
    const Symbol* symbol = MTConfigData::getGlobal()->getSymbol(name);
    // An EXPECT and not an ASSERT, because an ASSERT returns without a value and this function has
    // one to return.
    EXPECT_NE(symbol, nullptr) << name;
    // Stands in for a name the description lacks, so that the test goes on, already failed,
    // without a null reference. Static, because a reference to it is returned.
    static const Symbol none;
    return symbol ? *symbol : none;
}

int byteOf(const MegatunePersona::Bytes& page, const Symbol& symbol)
{
    // A page that is too short, or empty because it was not burned, gives -1, which none of the
    // expected values equals.
    const size_t at = size_t(symbol.getOffset());
    return at < page.size() ? page[at] : -1;
}
}

// The sample's four cylinders made six from the window's own menu row: the wizard starts from
// what the ECU holds, and after Burn and Finish the simulated ECU's pages, RAM and burned, hold
// what the log says was sent and burned.
TEST_F(MainFrameSetupWizardTest, BurnWritesWhatTheLogReportsStartingFromTheEcusValues)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    ASSERT_NE(item, wxNOT_FOUND);
    const LastBurn lastBurn(persona->megatune());
    // The simulator's count runs on from its start, so the test compares with the count from
    // before its own burn.
    const int burnsBefore = persona->megatune().burns();
    // Made before the wizard runs, since the line looked for is written during the burn.
    LogCapture log;

    wxString shownCount, shownFlow, shownCurrent, result;
    bool marked = false;
    bool finished = false;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0))->getUseConfigCheckBox()->SetValue(true);
        next(wizard);
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        shownCount = injector->getCylindersCombo()->GetValue();
        shownFlow = injector->getInjectorFlowText()->GetValue();
        shownCurrent = injector->getCurrentReqFuelLabel()->GetLabel();
        chooseEntry(injector->getCylindersCombo(), "6");
        // SetValue on a text field sends a text event at once, unlike ChangeValue. That is how the
        // page can have worked out the result by the time its label is read below, without an
        // event loop in between.
        injector->getDisplacementText()->SetValue("1600");
        injector->getInjectorFlowText()->SetValue("300");
        result = injector->getResultLabel()->GetLabel();
        next(wizard);
        FiringOrderPanel* order = dynamic_cast<CylinderOrderPage*>(wizard->getPage(2))->getFiringOrderPanel();
        // Row n takes entry n, so no cylinder is named twice, which the page needs to let the user
        // on.
        for (int row = 0; row < order->getCylinderCount(); ++row)
            order->getOrderCombo(row)->SetSelection(row);
        order->getFirstCylinderCombo()->SetValue("1");
        // The first Next goes from the order page to the trigger page, the second from there to
        // the finalize page.
        next(wizard);
        next(wizard);
        auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
        if (wizard->GetCurrentPage() != finalize)
            return;
        DialogTestSupport::click(wxDynamicCast(finalize->FindWindow(FinalizeSettingsPage::BUTTON_BURN), wxButton));
        // The row's mark has a valid bitmap once the row is done. The wait ends early when it
        // comes and gives false after 10 s.
        marked = EventPump::until([&] { return finalize->getDoneMark(0)->GetBitmap().IsOk(); }, 10000);
        // One press of Burn makes two burns, one for each of the two pages written. Finish comes
        // after both are counted, so that closing the wizard cannot cut the second short. A
        // time-out is not checked here; it shows in the burned bytes below.
        EventPump::until([&] { return persona->megatune().burns() >= burnsBefore + 2; }, 10000);
        wizard->Bind(wxEVT_WIZARD_FINISHED, [&](wxWizardEvent& event) {
            finished = true;
            event.Skip();
        });
        next(wizard);
    });
    runGuarded(item);

    EXPECT_EQ(shownCount, "4") << "the ECU's four cylinders";
    EXPECT_EQ(shownFlow, "280") << "the ECU's injectors";
    EXPECT_EQ(shownCurrent, "Currently set req_fuel = 9.20");
    // 1600 cc / 6 / 300 cc/min x 6.49 = 5.769 ms.
    EXPECT_EQ(result, "5.8");
    EXPECT_TRUE(marked) << "the req_fuel row's mark";
    EXPECT_TRUE(finished);
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();

    const Symbol& count = sampleSymbol("nCylinders");
    const Symbol& size = sampleSymbol("inj_size");
    const Symbol& reqFuel = sampleSymbol("req_fuel");
    // Both values are read from the one image fetched next, which is right when they share a page.
    ASSERT_EQ(count.m_pageNo, reqFuel.m_pageNo);
    const MegatunePersona::Bytes config = persona->megatune().pageImage(reqFuel.m_pageNo);
    const MegatunePersona::Bytes ext = persona->megatune().pageImage(size.m_pageNo);
    // Six cylinders are the firmware's choice 5 in the low bits; alternating injection stays.
    EXPECT_EQ(byteOf(config, count), 0x0D);
    EXPECT_EQ(byteOf(config, reqFuel), 58) << "5.8 ms at 0.1 ms a step";
    EXPECT_EQ(byteOf(ext, size), 30) << "300 cc/min at 10 a step";
    std::map<int, MegatunePersona::Bytes> burned = lastBurn.pages();
    // 0x0D is 8 + 5: the low three bits hold place 5, the name "6", and the 8 belongs to the
    // neighbouring setting. Indexing a page that was not burned makes an empty one, for which
    // byteOf gives -1.
    EXPECT_EQ(byteOf(burned[reqFuel.m_pageNo], count), 0x0D);
    EXPECT_EQ(byteOf(burned[reqFuel.m_pageNo], reqFuel), 58);
    EXPECT_EQ(byteOf(burned[size.m_pageNo], size), 30);
    // Said once the ECU is heard after the burn.
    const char* const burnedLine = "The setup wizard sent and burned 6 cylinders, injector size 300 cc/min, req_fuel 5.8 ms.";
    EventPump::until([&] { return log.countContaining(burnedLine) > 0; }, 5000);
    EXPECT_EQ(log.countContaining(burnedLine), 1u);
    // The text ends in "set", which "sent" in the line above does not contain, so that line is not
    // counted here.
    EXPECT_EQ(log.countContaining("The setup wizard set"), 0u);
    EXPECT_EQ(changedCells(), "") << "everything sent is burned";
    EXPECT_TRUE(liveFramesResume());
}

namespace
{
std::string nameOf(wxWindow* w)
{
    return wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " \"" +
           (dynamic_cast<wxComboBox*>(w) ? w->GetName() : w->GetLabel()).ToStdString() + "\"";
}

// What the shown page cuts: a text narrower than its words or reaching past the page, a field
// or combo box whose entry shows less than its value or the widest of its entries.
std::string cutOn(wxWindow* page)
{
    // Gathers the page's controls and reports the ones that do not fit as text, one line each with
    // measured and needed size. An empty string means nothing is cut, so a test can compare with
    // "" and show the list when it fails.
    std::vector<wxWindow*> all;
    WindowLookup::collect(page, all);
    const wxRect area = page->GetScreenRect();
    std::ostringstream out;
    for (wxWindow* w : all)
    {
        // The order page holds two views of which one shows at a time; controls of the hidden one
        // have no layout worth measuring.
        if (!w->IsShownOnScreen())
            continue;
        const wxRect r = w->GetScreenRect();
        if (auto* text = dynamic_cast<wxStaticText*>(w))
        {
            const wxSize best = text->GetBestSize();
            // One pixel short is let pass: a text that needs 100 is accepted at 99 and reported at
            // 98. GetRight is the last column inside a rectangle, so a text ending exactly at the
            // page's edge is still within it.
            if (r.width + 1 < best.x || r.height + 1 < best.y || r.GetRight() > area.GetRight())
                out << "\n  " << nameOf(w) << " is " << r.width << "x" << r.height << " at " << r.x - area.x
                    << " for its " << best.x << "x" << best.y << " in " << area.width;
        }
        auto* combo = dynamic_cast<wxComboBox*>(w);
        // A field of several lines scrolls.
        auto* field = dynamic_cast<wxTextCtrl*>(w);
        if (field && field->IsMultiLine())
            field = nullptr;
        if (combo || field)
        {
            // Starts from the current value, since a combo box's text may be wider than its listed
            // entries, and a plain field has nothing else to measure.
            int widest = w->GetTextExtent(combo ? combo->GetValue() : field->GetValue()).x;
            if (combo)
                for (const wxString& entry : comboEntries(combo))
                    widest = std::max(widest, combo->GetTextExtent(entry).x);
            // The width of the text area inside the control, not of the control itself. There is
            // no pixel of tolerance here, unlike for the texts above.
            const int shows = entryTextWidth(w);
            if (shows < widest || r.GetRight() > area.GetRight())
                out << "\n  " << (combo ? "combo box" : "field") << " of \""
                    << (combo ? combo->GetValue() : field->GetValue()) << "\" shows " << shows << " px of its "
                    << widest;
        }
    }
    return out.str();
}
}

// Every page with its longest entries in place: eight cylinders, both order views, dual
// coils, the ECU's trigger wheel and the finalize page.
TEST_F(MainFrameSetupWizardTest, EveryPageShowsItsTextsWholeAndEachComboItsLongestEntry)
{
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("&Dev", "wince test 2");
    ASSERT_NE(item, wxNOT_FOUND);
    std::vector<std::pair<std::string, std::string>> cut;
    wxSize wizardSize;
    int pagesSeen = 0;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        EventPump::until([wizard] { return wizard->IsShownOnScreen(); }, 5000);
        // Lets layout and painting catch up with the change just made before measuring; measured
        // at once, a page could still have the sizes of its last state.
        const auto look = [&](const std::string& what) {
            EventPump::forMs(100);
            cut.emplace_back(what, cutOn(wizard->GetCurrentPage()));
            // Grows width and height separately, so the end value is the largest of each over all
            // looks: 700x500 and then 650x600 make 700x600.
            wizardSize.IncTo(wizard->GetSize());
            ++pagesSeen;
        };
        look("welcome page");
        next(wizard);
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        // Twelve is the widest count to show; eight, chosen after it, is what the later pages are
        // filled with.
        chooseEntry(injector->getCylindersCombo(), "12");
        look("req_fuel page, 12 cylinders");
        chooseEntry(injector->getCylindersCombo(), "8");
        injector->getDisplacementText()->SetValue("1600");
        injector->getInjectorFlowText()->SetValue("300");
        look("req_fuel page, 8 cylinders");
        next(wizard);
        auto* order = dynamic_cast<CylinderOrderPage*>(wizard->getPage(2));
        FiringOrderPanel* firing = order->getFiringOrderPanel();
        for (int row = 0; row < firing->getCylinderCount(); ++row)
            firing->getOrderCombo(row)->SetSelection(row);
        firing->getFirstCylinderCombo()->SetValue("8");
        look("firing order view");
        DialogTestSupport::click(WindowLookup::buttonLabelled(firing, "Switch to Physical order view"));
        EventPump::forMs(50);
        PhysicalOrderPanel* physical = order->getPhysicalOrderPanel();
        for (int row = 0; row < physical->getCylinderCount(); ++row)
        {
            physical->getInjectorCombo(row)->SetSelection(row);
            // The last entry is at count - 1; an empty list would give -1, which selects nothing.
            physical->getIgnitionCombo(row)->SetSelection(int(physical->getIgnitionCombo(row)->GetCount()) - 1);
        }
        look("physical order view");
        physical->getDualCheckBox()->SetValue(true);
        // SetValue ticks the box without an event, so the event a click would send is built by
        // hand. Its int of 1 is what a handler reads as checked, and ProcessEvent runs the handler
        // before it returns.
        wxCommandEvent dual(wxEVT_CHECKBOX, physical->getDualCheckBox()->GetId());
        dual.SetEventObject(physical->getDualCheckBox());
        dual.SetInt(1);
        physical->getDualCheckBox()->GetEventHandler()->ProcessEvent(dual);
        // The last entry is worked out again from the count as it is after the dual event, not
        // carried over from before it.
        for (int row = 0; row < physical->getCylinderCount(); ++row)
            physical->getIgnitionCombo(row)->SetSelection(int(physical->getIgnitionCombo(row)->GetCount()) - 1);
        look("physical order view, dual coils");
        next(wizard);
        look("trigger page");
        next(wizard);
        look("finalize page");
        DialogTestSupport::click(wxDynamicCast(wizard->FindWindow(wxID_CANCEL), wxButton));
    });
    runGuarded(item);
    // Welcome, trigger and finalize once each, the req_fuel page twice and the order page three
    // times make eight; fewer means the callback did not get through.
    EXPECT_EQ(pagesSeen, 8);
    for (const auto& page : cut)
        EXPECT_EQ(page.second, "") << page.first;
    EXPECT_LE(wizardSize.x, 1280);
    EXPECT_LE(wizardSize.y, 800);
    EXPECT_EQ(changedCells(), "") << "cancelled";
    EXPECT_TRUE(hook.unexpected.empty());
}

namespace
{
// The quotes keep the borders between texts, so "1" "2" and "12" differ. Comparing the joined
// strings shows both lists whole when a test fails.
std::string joined(const std::vector<wxString>& texts)
{
    std::string all;
    for (const wxString& text : texts)
        all += " \"" + text.ToStdString() + "\"";
    return all;
}

// Gives every shown row of the firing order a cylinder of its own and cylinder 1 first; the
// page lets the user on with them.
void fillFiringOrder(ECUSetupWizard* wizard)
{
    // Sets the boxes directly, not by the pointer. The order page must already stand for the
    // chosen count, since the loop goes by the panel's own number of cylinders.
    FiringOrderPanel* order = dynamic_cast<CylinderOrderPage*>(wizard->getPage(2))->getFiringOrderPanel();
    for (int row = 0; row < order->getCylinderCount(); ++row)
        order->getOrderCombo(row)->SetSelection(row);
    order->getFirstCylinderCombo()->SetValue("1");
}

wxWindow* wizardButton(ECUSetupWizard* wizard, int id)
{
    return wizard->FindWindow(id);
}

// The wizard's Next (Finish on the last page) by the pointer; whether the page changed.
bool nextByPointer(ECUSetupWizard* wizard)
{
    // The page is noted before the click, as the click can change it. On the last page there is no
    // next one, so the end of the modal loop counts as the change. A page that holds the user back
    // gives false after 3 s, and a click that fails gives false without the wait.
    wxWizardPage* before = wizard->GetCurrentPage();
    return ScreenInput::clickOn(wizardButton(wizard, wxID_FORWARD)) &&
           EventPump::until([&] { return !wizard->IsModal() || wizard->GetCurrentPage() != before; }, 3000);
}

// Ticks the welcome page's box (so the req_fuel page starts from the ECU's values: four
// cylinders, 280 cc/min) and goes on to the req_fuel page, by the pointer.
bool toTheReqFuelPageFromTheEcusValues(ECUSetupWizard* wizard)
{
    wxCheckBox* use = dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0))->getUseConfigCheckBox();
    // The click travels through the X server and arrives later, so the box is waited for; Next
    // pressed before it turned would go on without the ECU's values.
    return ScreenInput::clickOn(use) && EventPump::until([use] { return use->GetValue(); }, 2000) &&
           nextByPointer(wizard) && wizard->GetCurrentPage() == wizard->getPage(1);
}

// From the req_fuel page through the order and trigger pages to the finalize page.
bool toTheFinalizePage(ECUSetupWizard* wizard)
{
    // Has to start on the req_fuel page. It stops at the first step that fails and leaves the
    // wizard where it is, so the caller can return and let the guard close it.
    if (!nextByPointer(wizard) || wizard->GetCurrentPage() != wizard->getPage(2))
        return false;
    fillFiringOrder(wizard);
    return nextByPointer(wizard) && nextByPointer(wizard) && wizard->GetCurrentPage() == wizard->getPage(4);
}
}

// A tuner takes Finish for "apply": the last page says, where Send and Burn are, that Finish
// writes nothing, and Finish indeed leaves the ECU's pages and its burned tables as they were.
TEST_F(MainFrameSetupWizardTest, TheLastPageSaysFinishWritesNothingAndFinishLeavesTheEcuAsItWas)
{
    ASSERT_TRUE(startedOnline());
    const Symbol& count = sampleSymbol("nCylinders");
    const Symbol& reqFuel = sampleSymbol("req_fuel");
    const MegatunePersona::Bytes before = persona->megatune().pageImage(reqFuel.m_pageNo);
    ASSERT_EQ(byteOf(before, reqFuel), 92) << "the sample's 9.2 ms";
    const int burnsBefore = persona->megatune().burns();

    bool walked = false;
    wxString result;
    std::vector<wxString> texts;
    bool noticeOnScreen = false;
    bool finished = false;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        // A failed step returns with walked still false; the wizard stays open until the guard
        // ends it, and the ASSERT on walked names the cause.
        if (!toTheReqFuelPageFromTheEcusValues(wizard))
            return;
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        if (!ScreenInput::typeInto(injector->getDisplacementText(), "1600"))
            return;
        result = injector->getResultLabel()->GetLabel();
        if (!toTheFinalizePage(wizard))
            return;
        walked = true;
        wxWindow* finalize = wizard->getPage(4);
        texts = DialogTestSupport::staticTextsOf(finalize);
        std::vector<wxWindow*> all;
        WindowLookup::collect(finalize, all);
        // Looks for the text control itself, because the list of texts above tells what the page
        // says but not whether the user can see it.
        for (wxWindow* w : all)
            if (auto* text = dynamic_cast<wxStaticText*>(w))
                if (text->GetLabel() == FinalizeSettingsPage::kFinishNotice)
                    noticeOnScreen = text->IsShownOnScreen();
        wizard->Bind(wxEVT_WIZARD_FINISHED, [&](wxWizardEvent& event) {
            finished = true;
            event.Skip();
        });
        nextByPointer(wizard);
    });
    ASSERT_EQ(MenuClicksGuarded(), "");

    ASSERT_TRUE(walked) << "the pages were not walked by the pointer";
    // 1600 cc / 4 / 280 cc/min x 6.49 = 9.27 ms, where the ECU holds 9.2.
    EXPECT_EQ(result, "9.3");
    const wxString notice = "Finish writes nothing to the ECU: it only closes the wizard.\n"
                            "Press Send to send the ticked settings, or Burn to send and burn them, before Finish.";
    EXPECT_NE(std::find(texts.begin(), texts.end(), notice), texts.end()) << "the last page says only:" << joined(texts);
    EXPECT_TRUE(noticeOnScreen);
    EXPECT_TRUE(finished) << "closed by Finish";
    const MegatunePersona::Bytes after = persona->megatune().pageImage(reqFuel.m_pageNo);
    // The wizard ended with 9.3 ms on its page, so a write on Finish would show as 93 here.
    EXPECT_EQ(byteOf(after, reqFuel), 92) << "Finish sent nothing";
    EXPECT_EQ(byteOf(after, count), byteOf(before, count));
    EXPECT_EQ(persona->megatune().burns(), burnsBefore) << "Finish burned nothing";
    EXPECT_EQ(changedCells(), "") << "nor set anything to send later";
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}

// Burn from the last page, by the pointer, writes every row that is ticked, and nothing the
// wizard cannot store: the cylinder order's box cannot be ticked and its row says why, the
// trigger page says its edits are not written. The simulated ECU's burned pages are its pages
// from before, with only the new req_fuel in them.
TEST_F(MainFrameSetupWizardTest, BurnWritesEveryTickedRowAndARowItCannotWriteSaysWhy)
{
    ASSERT_TRUE(startedOnline());
    const Symbol& reqFuel = sampleSymbol("req_fuel");
    const Symbol& teeth = sampleSymbol("tooth_wheel");
    // The simulator's images of every page the firmware defines, taken after coming online, so
    // that whatever the start itself wrote is already in them.
    std::map<int, MegatunePersona::Bytes> before;
    for (const auto& page : firmware.defaultPages())
        before[page.first] = persona->megatune().pageImage(page.first);
    ASSERT_EQ(byteOf(before[reqFuel.m_pageNo], reqFuel), 92) << "the sample's 9.2 ms";
    // The edit to 35 teeth has to be a real change; if the ECU held 35 already, the comparison at
    // the end could not tell a write from none.
    ASSERT_NE(byteOf(before[teeth.m_pageNo], teeth), 35);
    const LastBurn lastBurn(persona->megatune());
    const int burnsBefore = persona->megatune().burns();

    bool walked = false;
    bool triggerNoticeShown = false;
    std::vector<bool> ticked;
    // Starts as true, so the check for false also fails when the finalize page was not reached.
    bool cylinderBoxEnabled = true;
    bool cylinderNoticeShown = false;
    bool marked = false;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        if (!toTheReqFuelPageFromTheEcusValues(wizard))
            return;
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        if (!ScreenInput::typeInto(injector->getDisplacementText(), "1600") || !nextByPointer(wizard) ||
            wizard->GetCurrentPage() != wizard->getPage(2))
            return;
        fillFiringOrder(wizard);
        auto* trigger = dynamic_cast<TriggerSettingsPage*>(wizard->getPage(3));
        if (!nextByPointer(wizard) || wizard->GetCurrentPage() != trigger)
            return;
        // The user changes the teeth where the page says changes are not written.
        triggerNoticeShown = trigger->getNotice()->IsShownOnScreen() &&
                             trigger->getNotice()->GetLabel() == TriggerSettingsPage::kNotice;
        if (!ScreenInput::typeInto(trigger->getPanel()->getTeethText(), "35"))
            return;
        // Return goes to the control with the focus, the teeth field just typed into, and the
        // pause lets its handlers run before Next is clicked.
        wxUIActionSimulator().Char(WXK_RETURN);
        EventPump::forMs(100);
        auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
        if (!nextByPointer(wizard) || wizard->GetCurrentPage() != finalize)
            return;
        walked = true;
        for (int row = 0; row < FinalizeSettingsPage::kRows; ++row)
            ticked.push_back(finalize->getSaveCheckBox(row)->GetValue());
        cylinderBoxEnabled = finalize->getSaveCheckBox(1)->IsEnabled();
        cylinderNoticeShown = finalize->getCylinderOrderNotice()->IsShownOnScreen() &&
                              finalize->getCylinderOrderNotice()->GetLabel() == FinalizeSettingsPage::kCylinderOrderNotice;
        if (!ScreenInput::clickOn(finalize->FindWindow(FinalizeSettingsPage::BUTTON_BURN)))
            return;
        // Rows 0 and 2 are the ticked ones and both have to be marked; row 1 cannot be ticked, so
        // no mark is waited for there.
        marked = EventPump::until(
            [&] { return finalize->getDoneMark(0)->GetBitmap().IsOk() && finalize->getDoneMark(2)->GetBitmap().IsOk(); },
            10000);
        EventPump::until([&] { return persona->megatune().burns() >= burnsBefore + 2; }, 10000);
        nextByPointer(wizard);
    });
    ASSERT_EQ(MenuClicksGuarded(), "");

    ASSERT_TRUE(walked) << "the pages were not walked by the pointer";
    EXPECT_TRUE(triggerNoticeShown);
    // In row order: req_fuel, cylinder order, trigger.
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(cylinderBoxEnabled);
    EXPECT_TRUE(cylinderNoticeShown);
    EXPECT_TRUE(marked) << "the req_fuel and trigger rows' marks";
    // 1600 cc / 4 / 280 cc/min x 6.49 = 9.27 ms: 93 at 0.1 ms a step; all else as it was.
    std::map<int, MegatunePersona::Bytes> expected = before;
    // One byte of the copy changes. The tooth wheel's byte stays as before, so a 35 that reached
    // the ECU would fail the comparison.
    expected[reqFuel.m_pageNo][size_t(reqFuel.getOffset())] = 93;
    std::map<int, MegatunePersona::Bytes> burned = lastBurn.pages();
    // Whole pages are compared, so a byte changed anywhere else fails too, and a page missing from
    // the burn is empty and fails.
    for (const auto& page : expected)
        EXPECT_EQ(burned[page.first], page.second) << "burned page " << page.first;
    // The same comparison with the simulator's present pages, which would show a value sent but
    // not burned.
    for (const auto& page : expected)
        EXPECT_EQ(persona->megatune().pageImage(page.first), page.second) << "page " << page.first;
    EXPECT_EQ(changedCells(), "") << "everything sent is burned";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}

namespace
{
struct CylinderRow
{
    const char* offered;
    // The place in the list, held in the low three bits of the byte. It is the count less one up
    // to six cylinders; after that 8 is stored as 6 and 12 as 7.
    int stored;
};

// The sample firmware's nCylinders names these counts; each is stored as its place.
const CylinderRow kSampleCylinders[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3},
                                        {"5", 4}, {"6", 5}, {"8", 6}, {"12", 7}};
}

// The list offers the firmware's counts and no other; every count chosen and sent reaches the
// simulated ECU as its place among the names with its req_fuel, and the last, burned, stays
// after Finish.
TEST_F(MainFrameSetupWizardTest, TheCylinderListIsTheFirmwaresCountsAndEachIsStoredAsItsPlace)
{
    ASSERT_TRUE(startedOnline());
    const Symbol& count = sampleSymbol("nCylinders");
    const Symbol& reqFuel = sampleSymbol("req_fuel");
    ASSERT_EQ(count.m_pageNo, reqFuel.m_pageNo);
    std::vector<wxString> names;
    for (const wxString& name : count.m_bitFields)
        names.push_back(name);
    std::vector<wxString> expected;
    for (const CylinderRow& row : kSampleCylinders)
        expected.push_back(row.offered);
    // Checks the table above against the firmware's description first, since the rest of the test
    // takes its expected places from the table.
    ASSERT_EQ(joined(names), joined(expected)) << "the sample's description";
    const LastBurn lastBurn(persona->megatune());
    const int burnsBefore = persona->megatune().burns();
    // Clears the three bits of the count and keeps the neighbours': the sample's four cylinders
    // are 0x0B, place 3 plus 8, which leaves 8.
    const int otherBits = byteOf(persona->megatune().pageImage(count.m_pageNo), count) & ~7;
    // Asks the simulator anew at each call, so the waits below see a value arrive.
    const auto onTheEcu = [&] { return persona->megatune().pageImage(count.m_pageNo); };

    std::vector<wxString> offered;
    // By the name chosen: the byte with the count, then the req_fuel byte, as the ECU held them
    // after that round.
    std::map<std::string, std::pair<int, int>> seen;
    bool finished = false;
    DialogTestSupport::WhenModal<ECUSetupWizard> drive([&](ECUSetupWizard* wizard) {
        if (!toTheReqFuelPageFromTheEcusValues(wizard))
            return;
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        offered = comboEntries(injector->getCylindersCombo());
        // With 1000 cc even one cylinder stays within the one byte compared: 1000 / 280 x 6.49 =
        // 23.2 ms, stored as 232. The 1600 cc of the other tests would come to 371.
        if (!ScreenInput::typeInto(injector->getDisplacementText(), "1000"))
            return;
        auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
        for (size_t i = 0; i < std::size(kSampleCylinders); ++i)
        {
            const CylinderRow& row = kSampleCylinders[i];
            const bool last = i + 1 == std::size(kSampleCylinders);
            // The first round starts on the req_fuel page; the later ones start on the finalize
            // page, where the round before ended, and go back by its button.
            if (wizard->GetCurrentPage() == finalize &&
                !ScreenInput::clickOn(finalize->FindWindow(FinalizeSettingsPage::BUTTON_BACK_REQ_FUEL)))
                return;
            // Makes sure the name is in the list before it is chosen, so a missing one ends the
            // walk and is reported by name below.
            if (wizard->GetCurrentPage() != injector ||
                injector->getCylindersCombo()->FindString(row.offered, true) == wxNOT_FOUND)
                return;
            chooseEntry(injector->getCylindersCombo(), row.offered);
            // Fills the firing order anew in each round, as its rows follow the number of
            // cylinders just chosen.
            if (!toTheFinalizePage(wizard))
                return;
            ScreenInput::clickOn(
                finalize->FindWindow(last ? FinalizeSettingsPage::BUTTON_BURN : FinalizeSettingsPage::BUTTON_SEND));
            // A round's place differs from the one before it (the sample holds 3 and the first
            // round wants 0), so an old value cannot satisfy the wait. A time-out is not checked
            // here: the byte noted below is then the wrong one.
            EventPump::until([&] { return (byteOf(onTheEcu(), count) & 7) == row.stored; }, 5000);
            if (last)
                EventPump::until([&] { return persona->megatune().burns() >= burnsBefore + 2; }, 5000);
            seen[row.offered] = {byteOf(onTheEcu(), count), byteOf(onTheEcu(), reqFuel)};
        }
        wizard->Bind(wxEVT_WIZARD_FINISHED, [&](wxWizardEvent& event) {
            finished = true;
            event.Skip();
        });
        nextByPointer(wizard);
    });
    ASSERT_EQ(MenuClicksGuarded(), "");

    EXPECT_EQ(joined(offered), joined(expected)) << "the list offered";
    for (const CylinderRow& row : kSampleCylinders)
    {
        SCOPED_TRACE(row.offered);
        const auto found = seen.find(row.offered);
        // Stops at the first name missing, since found is read right after; the names after it
        // were not reached either, as the walk ends at its first failure.
        ASSERT_NE(found, seen.end()) << "not chosen and sent";
        EXPECT_EQ(found->second.first & 7, row.stored);
        EXPECT_EQ(found->second.first & ~7, otherBits) << "the field's neighbours stay";
        // 1000 cc / n / 280 cc/min x 6.49, at 0.1 ms a step.
        const long cylinders = std::strtol(row.offered, nullptr, 10);
        // For four cylinders 1000 / 4 / 280 x 6.49 x 10 = 57.9, rounded to 58.
        EXPECT_EQ(found->second.second, int(std::lround(1000.0 / double(cylinders) / 280 * 6.49 * 10)));
    }
    EXPECT_TRUE(finished);
    // Seven rounds press Send and one presses Burn, so a Send that burned would raise the count
    // beyond two.
    EXPECT_EQ(persona->megatune().burns(), burnsBefore + 2) << "one Burn: the req_fuel page's and the trigger page's";
    std::map<int, MegatunePersona::Bytes> burned = lastBurn.pages();
    EXPECT_EQ(byteOf(burned[count.m_pageNo], count) & 7, 7) << "twelve cylinders burned";
    EXPECT_EQ(byteOf(burned[reqFuel.m_pageNo], reqFuel), 19) << "1000 / 12 / 280 x 6.49 = 1.93 ms";
    EXPECT_EQ(byteOf(onTheEcu(), count) & 7, 7) << "after Finish";
    EXPECT_EQ(changedCells(), "") << "everything sent is burned";
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
    EXPECT_TRUE(liveFramesResume());
}
