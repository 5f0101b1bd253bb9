/*
 * Drives the four kinds of lock panel on real windows and compares the exact commands they hand to
 * a recorder in place of the device controller. Events are built by hand and passed to the
 * handlers; live values are put into the manager's map and pushed, which makes the idle loop act.
 * The recorder keeps accepted commands in taken and, while refuse is set, the others in refused,
 * so a test can tell an attempt from a success. Closing a frame sends its panel's release, so
 * tests that expect a warning set up a ModalRecorder before the close.
 */
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "tuning/locks/IACLockPanel.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tuning/locks/IgnitionLockPanel.h"
#include "tuning/locks/TachometerLockPanel.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include "tuning/locks/LockTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

// Each panel in a lock frame of its own, on a real window, sending to a recorder; the frames
// the test leaves open go at the end, with their releases.
class LockPanelsTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the releases sent by the dying panels still find
    // commands and manager alive. Frames a test has already destroyed have a null reference and
    // are skipped.
    ~LockPanelsTest() override
    {
        for (wxWeakRef<wxWindow>& frame : frames)
            if (frame)
                delete frame.get();
    }

    IgnitionLockFrame* newFrame(const wxString& title)
    {
        auto* frame = new IgnitionLockFrame(nullptr, wxID_ANY, title, wxDefaultPosition, 1);
        frame->setViewer(&manager);
        // The frame is remembered weakly: a test may destroy it itself, and then the reference
        // turns null instead of dangling.
        frames.emplace_back(frame);
        return frame;
    }
    template <class Panel>
    Panel* open(Panel* panel)
    {
        // The cast is unchecked: the panel's parent must be a frame from newFrame.
        static_cast<IgnitionLockFrame*>(panel->GetParent())->addPanel(panel);
        panel->GetParent()->Show();
        return panel;
    }
    IACLockPanel* iacLock()
    {
        IgnitionLockFrame* frame = newFrame("IAC Lock");
        auto* panel = new IACLockPanel(frame, &commands);
        // The lock panel gets its control through the setter before the frame is shown, while the
        // control panel below takes it in its constructor. Both controls send to the same recorder
        // as their panels.
        panel->setIACControl(new IACControl(&manager, &commands, false));
        return open(panel);
    }
    IgnitionLockPanel* ignitionLock() { return open(new IgnitionLockPanel(newFrame("Ignition Lock"), &commands)); }
    TachometerLockPanel* tachometerLock()
    {
        return open(new TachometerLockPanel(newFrame("Tachometer Lock"), &commands));
    }
    IACControlPanel* iacControl()
    {
        IgnitionLockFrame* frame = newFrame("IAC Control");
        return open(new IACControlPanel(frame, &commands, new IACControl(&manager, &commands, false)));
    }

    static void enter(wxWindow* field)
    {
        // Carries the field's own id and object, so handlers bound by id or asking for the source
        // see what a real Enter would bring.
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    }
    static void typeAndEnter(wxTextCtrl* field, const wxString& text)
    {
        // ChangeValue passes by the validator and sends no text event, so texts that could not be
        // typed, such as "x", reach the parsing code as well.
        field->ChangeValue(text);
        enter(field);
    }
    // Looks the button up by id below the panel and delivers the click at the button, from where
    // it travels up to the panel. A missing button ends only this helper, not the calling test.
    static void press(wxWindow* panel, int id)
    {
        auto* button = dynamic_cast<wxButton*>(panel->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Whether the panel lets a key-down go on to the toolkit.
    static bool skipsKey(wxWindow* panel, int key)
    {
        // An event starts out unskipped, so a true result means that a handler ran and called
        // Skip.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }
    // Returns once the frame is really gone, so the release has been tried when the caller looks
    // at the recorder. Callers wrap it in ASSERT_NO_FATAL_FAILURE, as a timeout would otherwise
    // end only this helper.
    void destroy(wxWindow* panel)
    {
        wxWeakRef<wxWindow> frame(panel->GetParent());
        frame->Destroy();
        ASSERT_TRUE(EventPump::until([&] { return !frame; }, 5000));
    }

    RTDataMgrFacade manager;
    LockCommandRecorder commands;
    std::vector<wxWeakRef<wxWindow>> frames;
};
} // namespace

TEST_F(LockPanelsTest, IdleAirLockSendsTypedPositionsInRangeByEnterAndSend)
{
    IACLockPanel* panel = iacLock();
    // The typed number is cut to a whole one: 12.9 sends 12 as 0C. 0 can be sent and gives the
    // same text as the release; 256, -1 and texts that are no numbers send nothing.
    const struct
    {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"120", "Manmdi78mbye"}, {"200", "ManmdiC8mbye"}, {"12.9", "Manmdi0Cmbye"}, {"0", "Manmdi00mbye"},
        {"255", "ManmdiFFmbye"}, {"256", nullptr},        {"-1", nullptr},          {"x", nullptr},
        {"", nullptr},           {"1e9999", nullptr},
    };
    // Both routes must behave alike. A sent position starts the loop, but no live values are
    // pushed here, so each case sees its own command alone.
    for (bool byButton : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.typed) + (byButton ? " by Send" : " by Enter"));
            commands.taken.clear();
            panel->getValueText()->ChangeValue(c.typed);
            if (byButton)
                press(panel, wxID_APPLY);
            else
                enter(panel->getValueText());
            EXPECT_EQ(commands.taken, c.sent ? Texts{c.sent} : Texts{});
        }
}

// A loop running from the window's opening would move the idle valve of a running engine
// unasked, and would lock the valve again at the next live values after the user sent 0 to let
// it go; so the loop runs from a sent position to the release.
TEST_F(LockPanelsTest, IdleAirLockLoopRunsFromASentPositionToItsReleaseSoZeroIsNotLockedAgainByTheLoop)
{
    IACLockPanel* panel = iacLock();
    IACControl* control = panel->getIACControl();
    EXPECT_FALSE(control->isRunning()) << "opening the window moves nothing";
    typeAndEnter(panel->getTargetRpmText(), "850");
    EXPECT_EQ(control->getTargetRpm(), 850);
    typeAndEnter(panel->getTargetRpmText(), "850.9x");
    EXPECT_EQ(control->getTargetRpm(), 850);
    EXPECT_TRUE(commands.taken.empty());
    EXPECT_FALSE(control->isRunning());

    panel->getValueText()->ChangeValue("120");
    press(panel, wxID_APPLY);
    EXPECT_EQ(commands.taken, Texts{"Manmdi78mbye"});
    EXPECT_EQ(control->getTargetRpm(), 850) << "Send never changes the target";
    EXPECT_TRUE(control->isRunning());
    // 150 below the target of 850: -1.5 raises the valve from 120 by one.
    DoubleHash& values = *manager.getValueMap();
    // All three values are set before the push, because a missing one would stop the loop instead
    // of moving the valve. The new position 121 is 0x79, hence the second command.
    values["rpm"] = 700;
    values["throttle"] = 0;
    values["iacPos"] = 120;
    manager.pushValues();
    EXPECT_EQ(commands.taken, (Texts{"Manmdi78mbye", "Manmdi79mbye"}));
    typeAndEnter(panel->getValueText(), "0");
    EXPECT_FALSE(control->isRunning()) << "letting the lock go stops the loop";
    // The pushed values are still 150 rpm below the target, so a loop that had kept running would
    // have a reason to move the valve.
    commands.taken.clear();
    manager.pushValues();
    EXPECT_TRUE(commands.taken.empty()) << "the release stands";

    // A position the device controller does not take does not start the loop.
    commands.refuse = true;
    typeAndEnter(panel->getValueText(), "120");
    EXPECT_FALSE(control->isRunning());
    // The fixture's destructor closes the panel later with no ModalRecorder in place, so the
    // recorder must accept the release again or a warning box would open.
    commands.refuse = false;
}

// Both idle panels name the idle settings that can undo them, in red.
TEST_F(LockPanelsTest, IdlePanelsWarnOfTheIdleSettingsThatCanUndoThem)
{
    const std::vector<std::pair<const char*, wxWindow*>> panels = {{"IAC lock", iacLock()},
                                                                   {"IAC control", iacControl()}};
    for (const auto& [name, panel] : panels)
    {
        // The warning is found by its opening words among the panel's direct children; the colour
        // check below accepts any strong red without green rather than one shade.
        const wxStaticText* warning = nullptr;
        for (wxWindow* child : panel->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetLabel().StartsWith("The following settings could disable IAC lock functionality"))
                    warning = text;
        ASSERT_NE(warning, nullptr) << name;
        EXPECT_TRUE(warning->GetLabel().Contains("Max/Min PWM duty allowed")) << name;
        EXPECT_TRUE(warning->GetLabel().Contains("Max/Min Steps allowed")) << name;
        EXPECT_GT(warning->GetForegroundColour().Red(), 150) << name;
        EXPECT_EQ(warning->GetForegroundColour().Green(), 0) << name;
    }
}

TEST_F(LockPanelsTest, IgnitionLockSendsQuarterDegrees)
{
    IgnitionLockPanel* panel = ignitionLock();
    // Degrees are multiplied by four and cut toward zero: 10.3 gives 41.2, sent as 41 = 0x29, and
    // -0.1 gives -0.4, sent as 0. 63.75 is the top at 255; 64 would be 256 and is refused.
    const struct
    {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"10.3", "Manmda29mbye"}, {"63", "ManmdaFCmbye"}, {"63.75", "ManmdaFFmbye"}, {"-0.1", "Manmda00mbye"},
        {"0", "Manmda00mbye"},    {"64", nullptr},        {"-1", nullptr},           {"ten", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        commands.taken.clear();
        // A fresh capture per case ties the log line to this Enter; it is written for refused
        // texts too.
        LogCapture log;
        typeAndEnter(panel->getValueText(), c.typed);
        EXPECT_EQ(commands.taken, c.sent ? Texts{c.sent} : Texts{});
        EXPECT_TRUE(log.contains("IgnitionLockPanel::OnEnter()"));
    }
    commands.taken.clear();
    panel->getValueText()->ChangeValue("10.3");
    press(panel, wxID_APPLY);
    EXPECT_EQ(commands.taken, Texts{"Manmda29mbye"});
}

TEST_F(LockPanelsTest, TachometerLockOffersTheFrequencyListAndSendsItsFrame)
{
    TachometerLockPanel* panel = tachometerLock();
    wxComboBox* choice = panel->getFrequencyChoice();
    EXPECT_EQ(choice->GetValue(), "16") << "the smallest frequency at first";
    EXPECT_EQ(choice->GetCount(), 109u);
    EXPECT_EQ(choice->GetString(0), "-1");
    EXPECT_EQ(choice->GetString(108), "3900");
    EXPECT_TRUE(choice->HasFlag(wxCB_READONLY));
    // The log names the bytes as the other locks name their texts; -1 only switches the
    // output off, so no divider of -3901 is logged for it.
    const struct
    {
        const char* chosen;
        const char* sent;
        const char* divider;
    } cases[] = {{"3900", "58 01 00", "tacho. val=0"},
                 {"16", "58 01 F2", "tacho. val=242"},
                 {"-1", "58 00 C3", "tacho. off"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        commands.taken.clear();
        // Selecting by text fails when the entry is missing, so the press never sends a leftover
        // choice.
        ASSERT_TRUE(choice->SetStringSelection(c.chosen));
        LogCapture log;
        press(panel, wxID_APPLY);
        EXPECT_EQ(commands.taken, Texts{c.sent});
        EXPECT_TRUE(log.contains(wxString("TachometerLockPanel::commandRequest() ") + c.divider));
        EXPECT_TRUE(log.contains(wxString("TachometerLockPanel::commandRequest() tacho. lock command: ") + c.sent));
        EXPECT_EQ(log.countContaining("-3901"), 0u);
    }
    // The selection is already -1 here, yet closing sends the off frame again: the release goes
    // out whether or not the output was switched off before.
    LogCapture log;
    commands.taken.clear();
    ASSERT_NO_FATAL_FAILURE(destroy(panel));
    EXPECT_EQ(commands.taken, Texts{"58 00 C3"});
    EXPECT_TRUE(log.contains("TachometerLockPanel::commandRequest() tacho. lock command: 58 00 C3"));
    EXPECT_EQ(log.countContaining("-3901"), 0u) << "closing logs no divider";
}

TEST_F(LockPanelsTest, EveryPanelSwallowsTabAndReleasesOnceWhenItsFrameCloses)
{
    // The rows hold functions, not panels, so a panel is built after the recorder has been cleared
    // and construction can be seen to send nothing.
    const struct
    {
        const char* name;
        std::function<wxWindow*()> open;
        const char* release;
    } cases[] = {
        {"IAC lock", [this] { return iacLock(); }, "Manmdi00mbye"},
        {"ignition lock", [this] { return ignitionLock(); }, "Manmda00mbye"},
        {"tachometer lock", [this] { return tachometerLock(); }, "58 00 C3"},
        {"IAC control", [this] { return iacControl(); }, "Manmdi00mbye"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        commands.taken.clear();
        wxWindow* panel = c.open();
        EXPECT_FALSE(skipsKey(panel, WXK_TAB));
        EXPECT_TRUE(skipsKey(panel, 'A'));
        EXPECT_TRUE(skipsKey(panel, WXK_RETURN));
        EXPECT_TRUE(commands.taken.empty()) << "nothing at construction";
        ModalRecorder boxes;
        press(panel, wxID_CLOSE);
        // Reading the parent after the press relies on the frame's deletion waiting until the
        // event loop runs again.
        wxWeakRef<wxWindow> frame(panel->GetParent());
        ASSERT_TRUE(EventPump::until([&] { return !frame; }, 5000));
        // The Close button and the end of the frame must share one release; a second would show up
        // here.
        EXPECT_EQ(commands.taken, Texts{c.release});
        EXPECT_TRUE(boxes.shown.empty()) << "a release that went out asks nothing";
    }
}

TEST_F(LockPanelsTest, ReleaseThatDoesNotGoOutIsToldToTheUser)
{
    const struct
    {
        const char* name;
        std::function<wxWindow*()> open;
        const char* release;
        const char* what;
    } cases[] = {
        {"IAC lock", [this] { return iacLock(); }, "Manmdi00mbye", "idle-air lock"},
        {"ignition lock", [this] { return ignitionLock(); }, "Manmda00mbye", "ignition lock"},
        {"tachometer lock", [this] { return tachometerLock(); }, "58 00 C3", "tachometer lock"},
        {"IAC control", [this] { return iacControl(); }, "Manmdi00mbye", "idle-air lock"},
    };
    commands.refuse = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        commands.refused.clear();
        wxWindow* panel = c.open();
        ModalRecorder boxes;
        ASSERT_NO_FATAL_FAILURE(destroy(panel));
        // One refused entry means that the release was tried once and not repeated.
        EXPECT_EQ(commands.refused, Texts{c.release});
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, LockPanelBase::releaseWarningText(c.what));
        EXPECT_TRUE(boxes.shown[0].message.Contains("may still be active in the ECU"));
        EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
    }
    // The idle-air control's Stop is a release too.
    commands.refuse = false;
    // Start needs an accepting recorder, so refusal is switched on only once the loop runs.
    IACControlPanel* panel = iacControl();
    panel->getValueText()->ChangeValue("120");
    press(panel, IACControlPanel::ID_START);
    ASSERT_TRUE(panel->getIACControl()->isRunning());
    commands.refuse = true;
    ModalRecorder boxes;
    press(panel, IACControlPanel::ID_STOP);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // A failed release still ends the loop, so no further positions follow from it.
    EXPECT_FALSE(panel->getIACControl()->isRunning());
    // Accepting again lets the destructor close this last panel without a warning box; the refused
    // panels above were each destroyed inside the loop.
    commands.refuse = false;
}

TEST_F(LockPanelsTest, IdleAirControlStartsStopsAndTakesItsSettings)
{
    IACControlPanel* panel = iacControl();
    IACControl* control = panel->getIACControl();
    EXPECT_EQ(panel->getTargetRpmText()->GetValue(), "1000");
    EXPECT_EQ(panel->getIntegralText()->GetValue(), "0.010");
    EXPECT_EQ(panel->getDifferentialText()->GetValue(), "0.005");
    EXPECT_TRUE(panel->getStartButton()->IsEnabled());
    EXPECT_FALSE(panel->getStopButton()->IsEnabled());
    EXPECT_FALSE(control->isRunning());

    typeAndEnter(panel->getTargetRpmText(), "850");
    typeAndEnter(panel->getIntegralText(), "0.02");
    typeAndEnter(panel->getDifferentialText(), "-0.5");
    EXPECT_EQ(control->getTargetRpm(), 850);
    EXPECT_DOUBLE_EQ(control->getIntegral(), 0.02);
    EXPECT_DOUBLE_EQ(control->getDifferential(), -0.5);
    // Two points make the whole text no number; the leading 0.0 is not taken, which would have set
    // the gain to zero.
    typeAndEnter(panel->getIntegralText(), "0.0.2");
    EXPECT_DOUBLE_EQ(control->getIntegral(), 0.02) << "no number, no change";
    EXPECT_TRUE(commands.taken.empty());

    // Start locks the typed position first and runs the loop from it.
    panel->getValueText()->ChangeValue("120");
    press(panel, IACControlPanel::ID_START);
    EXPECT_TRUE(control->isRunning());
    EXPECT_FALSE(panel->getStartButton()->IsEnabled());
    EXPECT_TRUE(panel->getStopButton()->IsEnabled());
    EXPECT_EQ(commands.taken, Texts{"Manmdi78mbye"});
    press(panel, IACControlPanel::ID_STOP);
    EXPECT_FALSE(control->isRunning());
    EXPECT_TRUE(panel->getStartButton()->IsEnabled());
    EXPECT_FALSE(panel->getStopButton()->IsEnabled());
    EXPECT_EQ(commands.taken, (Texts{"Manmdi78mbye", "Manmdi00mbye"}));

    commands.taken.clear();
    panel->getValueText()->ChangeValue("120");
    press(panel, wxID_APPLY);
    // Neither a value above 255 nor an empty field sends anything, so the accepted 120 stays the
    // only entry.
    typeAndEnter(panel->getValueText(), "256");
    typeAndEnter(panel->getValueText(), "");
    EXPECT_EQ(commands.taken, Texts{"Manmdi78mbye"});
}

TEST_F(LockPanelsTest, IdleAirControlFieldsAcceptTheCharactersOfRealNumbers)
{
    IACControlPanel* panel = iacControl();
    for (wxTextCtrl* field : {panel->getValueText(), panel->getTargetRpmText(), panel->getIntegralText(),
                              panel->getDifferentialText()})
    {
        auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
        ASSERT_NE(validator, nullptr);
        // What a key press of each character would do: the validator lets it through (skips
        // the event) or swallows it.
        for (const char c : std::string("0123456789.-"))
        {
            // Both codes are set, as a real character event would carry them. The validator judges
            // the character from the event, so the field needs no focus here.
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = c;
            key.m_uniChar = wxChar(c);
            key.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(key);
            EXPECT_TRUE(key.GetSkipped()) << c;
        }
        // Only plain decimals can be typed: e is swallowed although LockCommandBuilder::readNumber
        // accepts 1e2, and so is the comma, which readNumber refuses.
        for (const char c : std::string("ax, e"))
        {
            wxKeyEvent key(wxEVT_CHAR);
            key.m_keyCode = c;
            key.m_uniChar = wxChar(c);
            key.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(key);
            EXPECT_FALSE(key.GetSkipped()) << c;
        }
    }
}

TEST_F(LockPanelsTest, IdleAirControlWithoutItsLiveValuesSaysSoInItsWindow)
{
    IACControlPanel* panel = iacControl();
    EXPECT_FALSE(panel->getMissingText()->IsShown());
    panel->getValueText()->ChangeValue("120");
    press(panel, IACControlPanel::ID_START);
    DoubleHash& values = *manager.getValueMap();
    // iacPos stays out of the map, and the loop finds that out at the push. The line in the window
    // may appear later, hence the wait.
    values["rpm"] = 900;
    values["throttle"] = 0;
    manager.pushValues();
    ASSERT_TRUE(EventPump::until([&] { return panel->getMissingText()->IsShown(); }, 5000));
    EXPECT_EQ(panel->getMissingText()->GetLabel(),
              "The loaded description has no live value iacPos: the idle control cannot run with this firmware.");
    // The loop has stopped by itself, so the buttons must be back at Start without a press on
    // Stop.
    EXPECT_FALSE(panel->getIACControl()->isRunning());
    EXPECT_TRUE(panel->getStartButton()->IsEnabled());
    EXPECT_FALSE(panel->getStopButton()->IsEnabled());
}

TEST_F(LockPanelsTest, IdleAirLockWithoutItsLiveValuesSaysSoOnceInItsWindow)
{
    IACLockPanel* panel = iacLock();
    ASSERT_NE(panel->getMissingText(), nullptr);
    EXPECT_FALSE(panel->getMissingText()->IsShown());
    panel->getValueText()->ChangeValue("120");
    press(panel, wxID_APPLY);
    ASSERT_TRUE(panel->getIACControl()->isRunning());
    DoubleHash& values = *manager.getValueMap();
    // With rpm alone, the message has to list both absent names, throttle and iacPos, in one line.
    values["rpm"] = 900;
    manager.pushValues();
    ASSERT_TRUE(EventPump::until([&] { return panel->getMissingText()->IsShown(); }, 5000));
    EXPECT_EQ(panel->getMissingText()->GetLabel(),
              "The loaded description has no live value throttle, iacPos: the idle control cannot run with this "
              "firmware.");
    EXPECT_FALSE(panel->getIACControl()->isRunning());
    EXPECT_EQ(manager.getUseCount("rpm"), 0) << "nothing is polled for the loop any more";
    commands.taken.clear();
    manager.pushValues();
    EXPECT_TRUE(commands.taken.empty()) << "the lock stands as the user sent it";
    // The long message is now part of the window's layout and must not stretch the frame past 1280
    // pixels.
    EXPECT_LE(panel->GetParent()->GetSize().x, 1280);
}

// Without a position to hold, the loop would run unseen on whatever the ECU's own idle control
// does; so Start says what it lacks and shows nothing running.
TEST_F(LockPanelsTest, IdleAirControlStartWithoutAPositionSaysWhatIsMissingAndDoesNotRun)
{
    IACControlPanel* panel = iacControl();
    // Start accepts 1 to 255, a narrower range than Send: 0 would release the lock and leave the
    // loop nothing to hold. The last row types a good position but the recorder refuses it, which
    // must give the other message.
    const struct
    {
        const char* typed;
        bool refused;
        const char* said;
    } cases[] = {
        {"", false, "Start needs the IAC position to hold first: type 1-255 in \"IAC position:\"."},
        {"0", false, "Start needs the IAC position to hold first: type 1-255 in \"IAC position:\"."},
        {"256", false, "Start needs the IAC position to hold first: type 1-255 in \"IAC position:\"."},
        {"12x", false, "Start needs the IAC position to hold first: type 1-255 in \"IAC position:\"."},
        {"120", true, "The idle control did not start: the ECU is not connected for commands."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        commands.taken.clear();
        commands.refuse = c.refused;
        panel->getValueText()->ChangeValue(c.typed);
        press(panel, IACControlPanel::ID_START);
        EXPECT_TRUE(commands.taken.empty());
        EXPECT_FALSE(panel->getIACControl()->isRunning());
        EXPECT_TRUE(panel->getStartButton()->IsEnabled());
        EXPECT_FALSE(panel->getStopButton()->IsEnabled());
        EXPECT_TRUE(panel->getMissingText()->IsShown());
        EXPECT_EQ(panel->getMissingText()->GetLabel(), c.said);
    }
    commands.refuse = false;
    // The line left by the failed starts is still showing at this point. 35 is 2 * 16 + 3, hence
    // the digits 23.
    panel->getValueText()->ChangeValue("35");
    press(panel, IACControlPanel::ID_START);
    EXPECT_EQ(commands.taken, Texts{"Manmdi23mbye"});
    EXPECT_TRUE(panel->getIACControl()->isRunning());
    EXPECT_FALSE(panel->getMissingText()->IsShown()) << "a start that went out clears the line";
    EXPECT_LE(panel->GetParent()->GetSize().x, 1280);
}

// The warning names the menus that the main window has: the K5 firmware's own, or the
// entries of the loaded firmware that speak of the idle, or says that none does.
TEST_F(LockPanelsTest, IdleSettingsWarningNamesTheMenusThatExist)
{
    const wxString head = "The following settings could disable IAC lock functionality:\n\n";
    const wxString limits = "    Max/Min PWM duty allowed\n    Max/Min Steps allowed\n";
    // Each row builds its own bar; no frame ever owns it, so the unique_ptr below deletes it and
    // with it the menus it holds.
    const struct
    {
        const char* what;
        std::function<wxMenuBar*()> bar;
        wxString text;
    } cases[] = {
        {"the K5 firmware's menu",
         [] {
             // The bar holds only the PWM entry, yet the expected text names both numbered
             // settings: for this menu the list is given whole.
             auto* bar = new wxMenuBar;
             bar->Append(new wxMenu, "&File");
             auto* idle = new wxMenu;
             idle->Append(wxID_ANY, "PWM idle hardware settings");
             bar->Append(idle, "Starting/Idle");
             return bar;
         },
         head + "Menu: Starting/Idle\n\n1. PWM idle hardware settings:\n    Max/Min PWM duty allowed\n\n" +
             "2. Stepper idle hardware settings:\n    Max/Min Steps allowed\n"},
        {"idle entries, one in a submenu",
         [] {
             // Entries in submenus are found too and shown by their path, with the & marks
             // removed. Engine, the separator and IAC Lock are passed over: the last speaks of the
             // valve but not of idle.
             auto* bar = new wxMenuBar;
             auto* settings = new wxMenu;
             settings->Append(wxID_ANY, "Engine");
             settings->AppendSeparator();
             settings->Append(wxID_ANY, "Idle and &fan");
             auto* more = new wxMenu;
             more->Append(wxID_ANY, "Idle control");
             settings->AppendSubMenu(more, "Advanced");
             bar->Append(settings, "&Settings");
             auto* tools = new wxMenu;
             tools->Append(wxID_ANY, "IAC Lock");
             bar->Append(tools, "Tools");
             return bar;
         },
         head + "Menu: Settings > Idle and fan\nMenu: Settings > Advanced > Idle control\n\n" +
             "The idle valve's hardware settings there, where the firmware has them:\n" + limits},
        {"no idle entry",
         [] {
             // An entry naming the IAC is no idle entry, so this bar gives the same text as having
             // no bar at all.
             auto* bar = new wxMenuBar;
             auto* tools = new wxMenu;
             tools->Append(wxID_ANY, "IAC Control");
             bar->Append(tools, "Tools");
             return bar;
         },
         head + "The idle valve's hardware settings (no menu of the loaded firmware holds them now):\n" + limits},
        {"no menu bar", [] { return nullptr; },
         head + "The idle valve's hardware settings (no menu of the loaded firmware holds them now):\n" + limits},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Takes the null of the last row as well: get() then passes nullptr on, which the function
        // must accept.
        std::unique_ptr<wxMenuBar> bar(c.bar());
        EXPECT_EQ(LockPanelBase::idleSettingsWarning(bar.get()), c.text);
    }
}
