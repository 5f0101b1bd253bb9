// The calibration windows of the Tools menu against the simulated K5 as it ships, its own
// sensors answering: the wide-band sensor's reading follows the ECU's wbo2_calibration as in
// free air, and the throttle sensor window edits and burns its limits.
#include "application/mainwindow/MainFrame.h"

#include "tools/calibration/WBO2CalibrationDialog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tuning/editors/STViewerTextCtrl.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"

#include "support/DialogTestSupport.h"
#include "support/EngineRunningYesHook.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
using Wbo2 = WBO2CalibrationDialog;

// Names the ECU and says Yes to going on with the engine running (the sample's engine idles);
// the wide-band window runs, any other question is unexpected.
using GoOnWithTheEngineHook = EngineRunningYesHook<WBO2CalibrationDialog>;

// Listens in on the simulated ECU: the mode texts it receives and the page images of each burn are
// recorded as they arrive. The tests then compare what a window shows with what the ECU heard,
// holds and stored.
class CalibrationSensorsK5Test : public SampleK5Window
{
protected:
    void SetUp() override
    {
        // The base class has loaded the firmware and opened the server by now. A fatal failure
        // here keeps the test body from running against an ECU that is not there.
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        // The first text is what starting a calibration sends, the second what stopping it sends.
        // The pointer is captured by value, so each listener records its own text.
        for (const char* text : {"Manmde02bye", "Manmde00bye"})
            ecu.onText(text, [this, text](EcuSimulator&) {
                std::lock_guard<std::mutex> lock(mutex);
                texts.push_back(text);
            });
        // Each burn adds one entry, so the size of the list is the number of burns and its last
        // entry is what the ECU stored most recently.
        persona->megatune().setBurnListener([this](const std::map<int, MegatunePersona::Bytes>& images) {
            std::lock_guard<std::mutex> lock(mutex);
            burned.push_back(images);
        });
    }
    void TearDown() override { closeWindows(); }

    // Returns a copy made under the lock, so a test can compare the list while further texts
    // arrive.
    std::vector<std::string> heardTexts()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return texts;
    }
    size_t burns()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return burned.size();
    }
    static const Symbol& symbol(const char* name)
    {
        // An unknown name is reported as a failure, and the empty static symbol then gives the
        // caller a reference that stays valid.
        const Symbol* found = MTConfigData::getGlobal()->getSymbol(name);
        EXPECT_NE(found, nullptr) << name;
        static const Symbol none;
        return found != nullptr ? *found : none;
    }
    // The byte the simulated ECU holds in its working pages.
    int ecuByte(const char* name) const
    {
        // A symbol is located by its page and its offset within that page; at() throws for an
        // offset beyond the page instead of reading past it.
        const Symbol& s = symbol(name);
        return persona->megatune().pageImage(s.m_pageNo).at(static_cast<size_t>(s.m_offset));
    }
    // The byte as the last burn stored it; -1 without a burn.
    int burnedByte(const char* name)
    {
        // Reads the last burn's image, not the working pages. The two differ after a value was
        // sent but not burned, which is how the tests tell Send from Burn.
        const Symbol& s = symbol(name);
        std::lock_guard<std::mutex> lock(mutex);
        if (burned.empty())
            return -1;
        return burned.back().at(s.m_pageNo).at(static_cast<size_t>(s.m_offset));
    }
    std::vector<int> writesOf(const char* name) const
    {
        // Picks the writes that hit this symbol's page and offset, in the order recorded, so a
        // test can check the steps taken and not only the final value.
        const Symbol& s = symbol(name);
        std::vector<int> values;
        for (const MegatunePersona::Write& w : persona->megatune().writes())
            if (w.pageNo == s.m_pageNo && w.offset == s.m_offset)
                values.push_back(w.value);
        return values;
    }
    GaugeCarrierAdvFrame* openCalibrationFrame(const char* label)
    {
        // The menu may get its item only after the description is in, hence the wait. The
        // condition stores the index it finds, and a null result means that either the item or the
        // window never came.
        int item = wxNOT_FOUND;
        EXPECT_TRUE(EventPump::until([&] { return (item = menuItem("Tools", label)) != wxNOT_FOUND; }, 10000));
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        GaugeCarrierAdvFrame* shown = nullptr;
        EventPump::until([&] { return (shown = WindowLookup::firstTopLevelOf<GaugeCarrierAdvFrame>()) != nullptr; },
                         10000);
        return shown;
    }
    static void type(wxWindow* window, const wxString& field, const wxString& text)
    {
        // The edit control carries the field's label as its window name. ChangeValue raises no
        // text event, so the window is not told of the edit that way.
        auto* control = dynamic_cast<STViewerTextCtrl*>(window->FindWindow(field));
        ASSERT_NE(control, nullptr) << field;
        control->SetFocus();
        control->ChangeValue(text);
    }

    // Guards the two lists below. The listeners write them and the tests read them only through
    // the helpers above, which all take this lock.
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<std::map<int, MegatunePersona::Bytes>> burned;
};
} // namespace

TEST_F(CalibrationSensorsK5Test, AutomaticWbo2CalibrationConvergesOnTheSensorAndTheValueIsBurned)
{
    GoOnWithTheEngineHook answers;
    ASSERT_TRUE(startedOnline());
    // Read from the ECU and not written down as a number, so the expected steps follow the
    // configuration as shipped.
    const int start = ecuByte("wbo2_calibration");
    // The shipped configuration is off the sensor's trim, below it: the steps go up.
    ASSERT_LT(start, SampleFirmwareEcu::kWbo2FreeAirTrim);
    const int item = menuItem("Tools", "WBO2 Calibration (new)");
    ASSERT_NE(item, wxNOT_FOUND);
    // The checks inside the dialog run only if it opens; without this flag a dialog that never
    // came would let them pass unseen.
    bool ran = false;
    std::vector<int> stepsWhenCalibrated;
    {
        // Must be in place before the menu command, which does not return until the modal dialog
        // has ended. All driving therefore happens from inside this callback.
        DialogTestSupport::WhenModal<Wbo2> drive([&](Wbo2* dialog) {
            ran = true;
            // The limit leaves room for every wait below running out: 5000 + 500 + 5000 + 60000 +
            // 2500 + 10000 + 5000 is 88000.
            DialogTestSupport::ModalGuard guard(*dialog, 90000);
            // The dialog has to show the ECU's value first, since the automatic steps count on
            // from there.
            EXPECT_TRUE(EventPump::until([&] { return dialog->getSpinCtrl()->GetValue() == start; }, 5000));
            // The live speed has to be heard before the engine question can come.
            EventPump::forMs(500);
            WindowLookup::press(dialog->getButton(Wbo2::BUTTON_AUTO));
            EXPECT_EQ(answers.engineQuestions, 1);
            EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 1; }, 5000));
            EXPECT_TRUE(EventPump::until([&] { return dialog->getStatusText() == "Calibrated"; }, 60000))
                << dialog->getStatusText() << " at " << dialog->getSpinCtrl()->GetValue();
            // Kept to show that nothing more is written once the value is reached; the comparison
            // after the pause must find the same list.
            stepsWhenCalibrated = writesOf("wbo2_calibration");
            // Judged again and again with the value left as it is: it stays calibrated.
            EventPump::forMs(2500);
            EXPECT_EQ(dialog->getStatusText(), "Calibrated");
            EXPECT_EQ(writesOf("wbo2_calibration"), stepsWhenCalibrated);
            WindowLookup::press(dialog->getButton(Wbo2::BUTTON_BURN));
            EXPECT_TRUE(EventPump::until([&] { return burns() == 1; }, 10000));
            WindowLookup::press(dialog->getButton(Wbo2::BUTTON_STOP));
            EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 2; }, 5000));
            dialog->EndModal(wxID_CANCEL);
        });
        command(item);
    }
    ASSERT_TRUE(ran);
    // One count a step, each written, up to the sensor's trim and no further.
    std::vector<int> expected;
    // If the start were three below the trim, the list would be start + 1, start + 2 and the trim
    // itself. A skipped, repeated or overshooting step changes it.
    for (int value = start + 1; value <= SampleFirmwareEcu::kWbo2FreeAirTrim; ++value)
        expected.push_back(value);
    EXPECT_EQ(stepsWhenCalibrated, expected);
    // The working page and the burned image are checked separately: the first shows that the steps
    // arrived, the second that Burn stored the last of them.
    EXPECT_EQ(ecuByte("wbo2_calibration"), SampleFirmwareEcu::kWbo2FreeAirTrim);
    EXPECT_EQ(burnedByte("wbo2_calibration"), SampleFirmwareEcu::kWbo2FreeAirTrim);
    // The third text comes with the end of the dialog, which sends the stop once more even though
    // Stop was pressed before. The ECU is thus left in its normal mode however the window is
    // closed.
    EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 3; }, 5000));
    EXPECT_EQ(heardTexts(), (std::vector<std::string>{"Manmde02bye", "Manmde00bye", "Manmde00bye"}));
    EXPECT_TRUE(liveFramesResume());
    // front() is evaluated only when the expectation fails, that is when the list has an entry to
    // show.
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

TEST_F(CalibrationSensorsK5Test, ManualWbo2CalibrationAdvisesUntilTheValueTypedMeetsTheSensor)
{
    GoOnWithTheEngineHook answers;
    ASSERT_TRUE(startedOnline());
    const int start = ecuByte("wbo2_calibration");
    // At least two below the trim, so that the first value typed is a real change and still calls
    // for an increase.
    ASSERT_LT(start, SampleFirmwareEcu::kWbo2FreeAirTrim - 1);
    bool ran = false;
    {
        DialogTestSupport::WhenModal<Wbo2> drive([&](Wbo2* dialog) {
            ran = true;
            // The waits below add up to 54500 at most, which stays under this limit.
            DialogTestSupport::ModalGuard guard(*dialog, 60000);
            EventPump::forMs(500);
            WindowLookup::press(dialog->getButton(Wbo2::BUTTON_START));
            EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 1; }, 5000));
            EXPECT_TRUE(EventPump::until(
                [&] { return dialog->getStatusText() == "Increase the WBO2 Calibration value"; }, 20000))
                << dialog->getStatusText();
            // The user's steps with the spin control: one short, then the sensor's own.
            const auto spinTo = [&](int value) {
                // Setting the value from code raises no spin event, so the one a user's click
                // would cause is built and handed to the control's handlers.
                wxSpinCtrl* spin = dialog->getSpinCtrl();
                spin->SetValue(value);
                wxSpinEvent changed(wxEVT_SPINCTRL, spin->GetId());
                changed.SetEventObject(spin);
                changed.SetPosition(value);
                spin->GetEventHandler()->ProcessEvent(changed);
            };
            spinTo(SampleFirmwareEcu::kWbo2FreeAirTrim - 1);
            EXPECT_TRUE(EventPump::until(
                [&] { return ecuByte("wbo2_calibration") == SampleFirmwareEcu::kWbo2FreeAirTrim - 1; }, 5000));
            // Still short: the judgement after the change is the same advice, never calibrated.
            EventPump::forMs(4000);
            // The pause before this gives the dialog time to judge the new value, so the text is a
            // fresh verdict and not the one left from before the change.
            EXPECT_EQ(dialog->getStatusText(), "Increase the WBO2 Calibration value");
            spinTo(SampleFirmwareEcu::kWbo2FreeAirTrim);
            EXPECT_TRUE(EventPump::until([&] { return dialog->getStatusText() == "Calibrated"; }, 20000))
                << dialog->getStatusText();
            WindowLookup::press(dialog->getButton(Wbo2::BUTTON_STOP));
            dialog->EndModal(wxID_CANCEL);
        });
        command(menuItem("Tools", "WBO2 Calibration (new)"));
    }
    ASSERT_TRUE(ran);
    // Exactly the two values typed: in manual mode the dialog gives advice and writes nothing of
    // its own.
    EXPECT_EQ(writesOf("wbo2_calibration"),
              (std::vector<int>{SampleFirmwareEcu::kWbo2FreeAirTrim - 1, SampleFirmwareEcu::kWbo2FreeAirTrim}));
    EXPECT_EQ(ecuByte("wbo2_calibration"), SampleFirmwareEcu::kWbo2FreeAirTrim);
    EXPECT_EQ(burns(), 0u) << "nothing burned without Burn";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

TEST_F(CalibrationSensorsK5Test, TheThrottleWindowSendsAndBurnsItsLimitsAndSaysSo)
{
    GoOnWithTheEngineHook answers;
    ASSERT_TRUE(startedOnline());
    GaugeCarrierAdvFrame* window = openCalibrationFrame("TPS Calibration");
    ASSERT_NE(window, nullptr);
    // This window has no calibration object, unlike the wide-band one, and that goes with the two
    // absent buttons.
    EXPECT_EQ(window->getCalibration(), nullptr);
    // Nothing here starts or stops a calibration, so no button offers it.
    EXPECT_EQ(WindowLookup::buttonLabelled(window, "Start Cal."), nullptr);
    EXPECT_EQ(WindowLookup::buttonLabelled(window, "Stop Cal."), nullptr);
    auto* controls = WindowLookup::childOf<StaticControlPanel>(window);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->getNotice(), "");
    wxButton* send = WindowLookup::buttonLabelled(window, "Send");
    wxButton* burn = WindowLookup::buttonLabelled(window, "Burn");
    ASSERT_NE(send, nullptr);
    ASSERT_NE(burn, nullptr);
    // Send may be disabled when the window opens, and a press would then have no effect.
    ASSERT_TRUE(EventPump::until([&] { return send->IsEnabled(); }, 5000));

    type(window, "Throttle closed", "22");
    type(window, "Throttle open", "95");
    WindowLookup::press(send);
    EXPECT_TRUE(EventPump::until([&] { return ecuByte("tpsMin") == 22 && ecuByte("tpsMax") == 95; }, 10000));
    // The notice names both fields because both were changed, and says that the values are not
    // stored yet.
    EXPECT_EQ(controls->getNotice(), "Sent, not burned yet: Throttle closed 22, Throttle open 95");
    // Time for a stray burn to arrive before the count is taken as zero.
    EventPump::forMs(300);
    EXPECT_EQ(burns(), 0u);

    // Changed again and burned: the burn holds the new pair, and the window names it.
    type(window, "Throttle closed", "21");
    // Burn is pressed without Send, so it has to send the new 21 itself before the ECU stores the
    // pages.
    WindowLookup::press(burn);
    EXPECT_TRUE(EventPump::until([&] { return burns() == 1; }, 10000));
    EXPECT_EQ(burnedByte("tpsMin"), 21);
    EXPECT_EQ(burnedByte("tpsMax"), 95);
    // Burned once the ECU is heard after the burn.
    EXPECT_TRUE(EventPump::until(
        [&] { return controls->getNotice() == "Burned: Throttle closed 21, Throttle open 95"; }, 10000))
        << controls->getNotice();
    // The closed limit was written twice and the open one once: the second round leaves out 95, as
    // the ECU already holds it.
    EXPECT_EQ(writesOf("tpsMin"), (std::vector<int>{22, 21}));
    EXPECT_EQ(writesOf("tpsMax"), std::vector<int>{95});

    // Nothing new: the burn still goes out, and the window claims no values for it; a Send
    // writes nothing and says so.
    const size_t writes = persona->megatune().writes().size();
    // The text fields still show 21 and 95, so this burn has nothing to send and the notice must
    // not name them as newly burned.
    WindowLookup::press(burn);
    EXPECT_TRUE(EventPump::until([&] { return burns() == 2; }, 10000));
    EXPECT_TRUE(EventPump::until(
        [&] { return controls->getNotice() == "Burned; no value had changed since the last burn."; }, 10000))
        << controls->getNotice();
    WindowLookup::press(send);
    // Checked straight after the press without a wait, since there is no answer from the ECU to
    // wait for.
    EXPECT_EQ(controls->getNotice(), "Nothing to send: the ECU holds these values.");
    EventPump::forMs(300);
    EXPECT_EQ(persona->megatune().writes().size(), writes);
    EXPECT_EQ(burns(), 2u);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}

TEST_F(CalibrationSensorsK5Test, TheWidebandWindowsStartAndStopSwitchTheEcusMode)
{
    GoOnWithTheEngineHook answers;
    ASSERT_TRUE(startedOnline());
    GaugeCarrierAdvFrame* window = openCalibrationFrame("WBO2 Calibration");
    ASSERT_NE(window, nullptr);
    // The wide-band window does have a calibration object, and its two buttons are what switches
    // the ECU's mode.
    ASSERT_NE(window->getCalibration(), nullptr);
    wxButton* start = WindowLookup::buttonLabelled(window, "Start Cal.");
    wxButton* stop = WindowLookup::buttonLabelled(window, "Stop Cal.");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(stop, nullptr);
    WindowLookup::press(start);
    // Waiting for the first text before pressing Stop fixes the order in which the ECU hears the
    // two.
    EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 1; }, 5000));
    WindowLookup::press(stop);
    EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 2; }, 5000));
    // The window is still open here, so only the two button presses are in the list.
    EXPECT_EQ(heardTexts(), (std::vector<std::string>{"Manmde02bye", "Manmde00bye"}));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}
