/*
 * Drives a calibration dialog and its averager through heating, manual and automatic runs.
 * Readings enter through refresh, mode texts are collected by a recording receiver, and value
 * writes and burns are read from the inherited one. A judgement needs a full window of 20 readings
 * and one more, and a change of the calibration value starts the window over. The automatic run
 * also waits 500 ms after its start and after each step, which the tests control through a clock
 * that reads a plain variable.
 */
#include "tools/calibration/WBO2CalibrationDialog.h"

#include "tools/calibration/WBO2CalibrationAverager.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "tuning/editors/ConfigImageFixture.h"
#include "tuning/editors/DescriptionText.h"
#include "support/EventPump.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Must agree with the page and the byte offset in the description that open writes; valueWrites
// finds its commands by them.
constexpr int kWbo2Page = 1;
constexpr int kWbo2Offset = 5;

// The texts the dialog hands the device controller, in order.
class RecordingTextCommands : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override
    {
        // Owns the command whatever its kind, so one that is not a text is freed as well, and then
        // ignored.
        std::unique_ptr<QuorCommand> owned(command);
        if (auto* text = dynamic_cast<StringCommand*>(command))
        {
            EXPECT_EQ(text->sleepAfterWrite, 0);
            EXPECT_FALSE(text->sendAck);
            texts.push_back(text->stringCmd.ToStdString());
        }
    }
    std::vector<std::string> texts;
};

class WBO2CalibrationDialogTest : public ConfigImageFixture
{
protected:
    ~WBO2CalibrationDialogTest() override
    {
        // Closing the dialog still sends a stop text, so it goes while the command recorder and
        // the managers exist. The pump then runs events it left behind before those members are
        // destroyed.
        dialog.reset();
        EventPump::forMs(10);
    }

    // A description whose calibration value has the scale given, the value 100 in the ECU
    // and the image, online.
    void open(double scale = 1, bool withSymbol = true)
    {
        std::string ini = "[Constants]\npage = 1\n";
        if (withSymbol)
            ini += "wbo2_calibration = scalar, U08, 5, \"\", " + std::to_string(scale) + ", 0, 0, 255, 1\n";
        DescriptionText::read(data, "wbo2.ini", ini);
        makeImage();
        // Multiplied by the scale because this is the scaled value: with a scale of 0.1 it is
        // 10.0, which is again the raw count 100.
        if (withSymbol)
            both("wbo2_calibration", 0, 0, 100 * scale);
        manager.setOnline(true);
        dialog = std::make_unique<WBO2CalibrationDialog>(nullptr, &live, &manager, &data.getSymbolMgr(), &commands);
        // Reads the fixture's variable at each call, so a test moves time by assigning to it. The
        // clock belongs to one dialog and has to be set again on each new one that needs it.
        dialog->setClock([this] { return now; });
        dialog->Show();
        EventPump::forMs(5);
    }

    void press(int index)
    {
        WindowLookup::press(dialog->getButton(index));
        EventPump::forMs(5);
    }
    // Each repetition counts as a separate reading, so 21 equal ones at the same clock time are
    // enough for a judgement.
    void hear(double o2, int times = 1)
    {
        DoubleHash values;
        values["stallO2"] = o2;
        for (int i = 0; i < times; ++i)
            dialog->refresh(&values);
    }
    void hearRpm(double rpm)
    {
        DoubleHash values;
        values["rpm"] = rpm;
        dialog->refresh(&values);
    }
    // Only writes to the calibration value's own place count; whatever else the dialog might send
    // is left out.
    std::vector<int> valueWrites() const
    {
        std::vector<int> values;
        for (const SentCommand& c : receiver.taken)
            if (c.kind == "write" && c.page == kWbo2Page && c.offset == kWbo2Offset)
                values.push_back(c.value);
        return values;
    }
    int burns() const
    {
        int count = 0;
        for (const SentCommand& c : receiver.taken)
            count += c.kind == "burn";
        return count;
    }
    wxColour burnColour() const { return dialog->getButton(WBO2CalibrationDialog::BUTTON_BURN)->GetBackgroundColour(); }
    static wxColour face() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }

    long now = 0;
    RecordingTextCommands commands;
    RTDataMgrFacade live;
    std::unique_ptr<WBO2CalibrationDialog> dialog;
};
} // namespace

TEST_F(WBO2CalibrationDialogTest, OpeningAndClosingSendsOneStopAndNothingElse)
{
    open();
    EXPECT_EQ(dialog->GetTitle(), "WBO2 Calibration Dialog");
    EXPECT_EQ(dialog->getStatusText(), "Idle");
    EXPECT_DOUBLE_EQ(dialog->getHeatingThreshold(), 8.0);
    EXPECT_EQ(dialog->getSpinCtrl()->GetValue(), 100);
    EXPECT_TRUE(commands.texts.empty());
    // Thirty good readings are more than a judgement needs, yet they count for nothing while no
    // calibration runs.
    hear(20.9, 30);
    EXPECT_EQ(dialog->getStatusText(), "Idle");
    dialog.reset();
    // The stop goes out on closing even though nothing was started.
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmde00bye"}));
    EXPECT_TRUE(receiver.taken.empty());
}

TEST_F(WBO2CalibrationDialogTest, HeatingIsAReadingBelowTheThreshold)
{
    // The threshold itself is no longer heating: 7.9 is, 8.0 is not. At 8.0 the status stays Idle,
    // because a single reading gives no average yet.
    const struct
    {
        int button;
        double reading;
        const char* status;
        wxColour colour;
    } cases[] = {
        {WBO2CalibrationDialog::BUTTON_START, 7.9, "HEATING...", *wxRED},
        {WBO2CalibrationDialog::BUTTON_AUTO, 7.9, "HEATING...[Autocalibration]", *wxRED},
        {WBO2CalibrationDialog::BUTTON_START, 8.0, "Idle", *wxBLACK},
        {WBO2CalibrationDialog::BUTTON_AUTO, 8.0, "Idle", *wxBLACK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.status + std::to_string(c.reading));
        // The first pass sets up the image and the ECU; later passes put a new dialog over the
        // same ones.
        if (!working)
            open();
        else
        {
            // Dropped before the new one is made. In a plain assignment the new dialog would be
            // built first, and two would be attached to the same managers for a moment.
            dialog.reset();
            dialog = std::make_unique<WBO2CalibrationDialog>(nullptr, &live, &manager, &data.getSymbolMgr(), &commands);
            dialog->setClock([this] { return now; });
        }
        // Removes the stop that the previous dialog sent on closing, so the list holds the text of
        // this press alone.
        commands.texts.clear();
        press(c.button);
        EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmde02bye"}));
        EXPECT_FALSE(dialog->getButton(WBO2CalibrationDialog::BUTTON_START)->IsEnabled());
        EXPECT_FALSE(dialog->getButton(WBO2CalibrationDialog::BUTTON_AUTO)->IsEnabled());
        // One reading is enough for the heating status; it does not wait for the window to fill.
        hear(c.reading);
        EXPECT_EQ(dialog->getStatusText(), c.status);
        EXPECT_EQ(dialog->getStatusColour(), c.colour);
    }
}

TEST_F(WBO2CalibrationDialogTest, ManualCalibrationJudgesFromThe21stReadingAfterEachChange)
{
    const wxColour advice(0, 0, 80);
    // The outer rows sit just inside and just outside the accepted band around 20.9: 20.81 and
    // 20.99 pass, 20.8 and 21.0 do not. Too high a reading asks for a lower value, too low a
    // reading for a higher one.
    const struct
    {
        double reading;
        const char* status;
        wxColour colour;
        bool burnRed;
    } cases[] = {
        {20.99, "Calibrated", wxColour(0, 80, 0), true},
        {20.81, "Calibrated", wxColour(0, 80, 0), true},
        {21.0, "Decrease the WBO2 Calibration value", advice, false},
        {20.8, "Increase the WBO2 Calibration value", advice, false},
    };
    open();
    press(WBO2CalibrationDialog::BUTTON_START);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reading);
        // A change of the value empties the window, and the status stays as it was.
        dialog->setCalibrationValue(100);
        // The value was 100 already, yet setting it again counts as a change: the button loses its
        // warning colour and the window starts over.
        EXPECT_EQ(burnColour(), face());
        const wxString before = dialog->getStatusText();
        // Twenty readings only fill the window; the next one is the first to be averaged and
        // judged.
        hear(c.reading, 20);
        EXPECT_EQ(dialog->getStatusText(), before);
        hear(c.reading);
        EXPECT_EQ(dialog->getStatusText(), c.status);
        EXPECT_EQ(dialog->getStatusColour(), c.colour);
        EXPECT_EQ(burnColour() == wxColour(180, 0, 0), c.burnRed);
    }
}

TEST_F(WBO2CalibrationDialogTest, StartAndAutoEmptyTheSampleWindow)
{
    open();
    press(WBO2CalibrationDialog::BUTTON_START);
    // Too few for a judgement. Together with the 6 readings after the restart they would make 21,
    // so a window that was not emptied would give itself away there.
    hear(21.5, 15);
    press(WBO2CalibrationDialog::BUTTON_STOP);
    EXPECT_TRUE(dialog->getButton(WBO2CalibrationDialog::BUTTON_START)->IsEnabled());
    hear(21.5);
    EXPECT_EQ(dialog->getStatusText(), "Idle");
    press(WBO2CalibrationDialog::BUTTON_START);
    hear(21.5, 6);
    EXPECT_EQ(dialog->getStatusText(), "Idle") << "the readings before Stop are gone";
    // 6 and 15 make the 21 readings needed since the restart.
    hear(21.5, 15);
    EXPECT_EQ(dialog->getStatusText(), "Decrease the WBO2 Calibration value");
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmde02bye", "Manmde00bye", "Manmde02bye"}));
}

TEST_F(WBO2CalibrationDialogTest, AutomaticCalibrationStepsOneCountAfterSettlingAnd21Readings)
{
    open();
    press(WBO2CalibrationDialog::BUTTON_AUTO);
    // Within the first 500 ms every reading is ignored.
    for (now = 0; now < 500; now += 25)
        hear(22.0);
    EXPECT_TRUE(valueWrites().empty());
    // The loop leaves the clock at 500, where settling ends. Its own 20 readings were ignored, so
    // these 20 fill the window and the following one brings the first step, from 100 to 99.
    hear(22.0, 20);
    EXPECT_TRUE(valueWrites().empty());
    hear(22.0);
    EXPECT_EQ(valueWrites(), (std::vector<int>{99}));
    EXPECT_EQ(dialog->getStatusText(), "Calibration in progress... Please wait");
    // The write is checked at once, the spin control after pending events have run.
    EventPump::forMs(10);
    EXPECT_EQ(dialog->getSpinCtrl()->GetValue(), 99);
    // 21 readings at once after the step are not enough: the step settles for 500 ms first.
    hear(22.0, 30);
    EXPECT_EQ(valueWrites().size(), 1u);
    // Settling ends exactly 500 ms after the step; the 30 readings taken in between left nothing
    // in the window.
    now += 500;
    hear(22.0, 20);
    EXPECT_EQ(valueWrites().size(), 1u);
    hear(22.0);
    EXPECT_EQ(valueWrites(), (std::vector<int>{99, 98}));
    EventPump::forMs(10);
    // A low average raises it again; a good one is calibrated and stays.
    now += 500;
    // An average of 20.0 is too low, so the value goes back up by one count, from 98 to 99.
    hear(20.0, 21);
    EXPECT_EQ(valueWrites(), (std::vector<int>{99, 98, 99}));
    EventPump::forMs(10);
    now += 500;
    hear(20.9, 21);
    EXPECT_EQ(dialog->getStatusText(), "Calibrated");
    EXPECT_EQ(burnColour(), wxColour(180, 0, 0));
    // Enough for further judgements, but a calibrated value must bring no more steps.
    hear(20.9, 40);
    EXPECT_EQ(valueWrites().size(), 3u);
    // The automatic run only writes values. Storing them is left to the Burn button, which the red
    // colour points to.
    EXPECT_EQ(burns(), 0);
    press(WBO2CalibrationDialog::BUTTON_STOP);
    hear(20.9);
    EXPECT_EQ(dialog->getStatusText(), "Idle");
    EXPECT_FALSE(dialog->isAutomatic());
}

TEST_F(WBO2CalibrationDialogTest, AutomaticCalibrationStopsAtTheEndOfTheRange)
{
    // Each row asks for a step out of the range: 22.0 wants less than 0, and 19.0 wants more than
    // 255.
    const struct
    {
        int start;
        double reading;
    } cases[] = {{0, 22.0}, {255, 19.0}};
    open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start);
        // Ends the run of the previous row, since the Start and Auto buttons are disabled while a
        // calibration is on.
        press(WBO2CalibrationDialog::BUTTON_STOP);
        both("wbo2_calibration", 0, 0, c.start);
        // The image was changed from outside, so the dialog has to take over the new value before
        // the run starts.
        dialog->update();
        receiver.taken.clear();
        press(WBO2CalibrationDialog::BUTTON_AUTO);
        now += 1000;
        hear(c.reading, 21);
        EXPECT_EQ(dialog->getStatusText(),
                  wxString::Format("Automatic calibration stopped at the end of the range (%d)", c.start));
        // Each round is long enough to settle and to be judged again, so a run that had not really
        // stopped would write here.
        for (int i = 0; i < 5; ++i)
        {
            now += 1000;
            hear(c.reading, 21);
        }
        EXPECT_TRUE(valueWrites().empty());
        EXPECT_EQ(dialog->getSpinCtrl()->GetValue(), c.start);
    }
}

TEST_F(WBO2CalibrationDialogTest, ValuesAreClampedAndTheSpinShowsTheWholeCount)
{
    // With a scale of 0.1 the largest raw byte, 255, stands for 25.5. That is why 300 ends at
    // 25.5, and -5 at 0.
    open(0.1);
    both("wbo2_calibration", 0, 0, 12.7);
    dialog->update();
    // The fraction is cut, not rounded: 12.7 shows as 12.
    EXPECT_EQ(dialog->getSpinCtrl()->GetValue(), 12);
    for (int wanted : {-5, 300})
    {
        dialog->setCalibrationValue(wanted);
        EXPECT_DOUBLE_EQ(value("wbo2_calibration", 0, 0), wanted < 0 ? 0.0 : 25.5) << wanted;
    }
}

TEST_F(WBO2CalibrationDialogTest, OfflineSendAndBurnAreDisabledWhileTheModeCommandsStillGo)
{
    open();
    EXPECT_TRUE(dialog->getButton(WBO2CalibrationDialog::BUTTON_SEND)->IsEnabled());
    manager.setOnline(false);
    // The buttons follow the online state when the viewers are refreshed, so the change alone is
    // not enough for the checks below.
    manager.refreshViewers();
    EventPump::forMs(20);
    EXPECT_FALSE(dialog->getButton(WBO2CalibrationDialog::BUTTON_SEND)->IsEnabled());
    EXPECT_FALSE(dialog->getButton(WBO2CalibrationDialog::BUTTON_BURN)->IsEnabled());
    press(WBO2CalibrationDialog::BUTTON_START);
    press(WBO2CalibrationDialog::BUTTON_STOP);
    press(WBO2CalibrationDialog::BUTTON_AUTO);
    // The mode texts go through the command recorder and do not depend on the manager being
    // online.
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmde02bye", "Manmde00bye", "Manmde02bye"}));
    // A Burn that still comes says that nothing was burned.
    ModalRecorder boxes(wxID_OK);
    // Enabled by hand, as the dialog has just disabled it. The burn has to check the connection
    // itself and cannot rely on the state of the button.
    dialog->getButton(WBO2CalibrationDialog::BUTTON_BURN)->Enable();
    press(WBO2CalibrationDialog::BUTTON_BURN);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "The ECU is offline: nothing was burned.");
    EXPECT_EQ(burns(), 0);
}

TEST_F(WBO2CalibrationDialogTest, BurnWhileCalibratedResetsTheColourBurnsOnceAndWarnsAgain)
{
    open();
    press(WBO2CalibrationDialog::BUTTON_START);
    hear(20.9, 21);
    ASSERT_EQ(burnColour(), wxColour(180, 0, 0));
    press(WBO2CalibrationDialog::BUTTON_BURN);
    EXPECT_EQ(burns(), 1);
    EXPECT_EQ(burnColour(), face());
    // The burn also emptied the window, so it takes 21 more good readings before the button turns
    // red again.
    hear(20.9, 20);
    EXPECT_EQ(burnColour(), face());
    hear(20.9);
    EXPECT_EQ(burnColour(), wxColour(180, 0, 0));
}

TEST_F(WBO2CalibrationDialogTest, ARunningEngineIsAskedAboutBeforeTheModeChanges)
{
    open();
    hearRpm(1200);
    {
        ModalRecorder no(wxID_NO);
        press(WBO2CalibrationDialog::BUTTON_START);
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_TRUE(no.shown[0].message.StartsWith("The engine is running (1200 rpm)."));
        EXPECT_TRUE(commands.texts.empty());
        // After No the dialog is as before the press: no text sent and no calibration running.
        EXPECT_FALSE(dialog->isCalibrating());
    }
    // This recorder stays in place for both presses, so a question on Stop would raise its count
    // to 2.
    ModalRecorder yes(wxID_YES);
    press(WBO2CalibrationDialog::BUTTON_START);
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmde02bye"}));
    press(WBO2CalibrationDialog::BUTTON_STOP);
    EXPECT_EQ(yes.shown.size(), 1u) << "asked once; stopping is never asked";
}

TEST(WBO2CalibrationAveragerTest, AveragesAndAutomaticJudgementsOnAFakeClock)
{
    WBO2CalibrationAverager averager;
    // Readings 10 to 29 fill the window; -1 stands for no average yet.
    for (int i = 0; i < WBO2CalibrationAverager::kWindowLength; ++i)
        EXPECT_EQ(averager.addSampleAndAverage(10 + i), -1) << i;
    // The 21st reading drops the first: the mean of 11 ... 30.
    EXPECT_DOUBLE_EQ(averager.addSampleAndAverage(30), 20.5);
    // 31 pushes out the 11, which leaves 12 to 31 with a mean of 21.5.
    EXPECT_DOUBLE_EQ(averager.addSampleAndAverage(31), 21.5);
    averager.clear();
    EXPECT_EQ(averager.addSampleAndAverage(20.9), -1);

    using J = WBO2CalibrationAverager::Judgement;
    // The band is 20.9 plus or minus 0.09 with both ends included: 20.99 is calibrated, 20.991 is
    // already too high.
    const struct
    {
        double average;
        J judgement;
    } judgements[] = {{20.9, J::CALIBRATED}, {20.99, J::CALIBRATED}, {20.81, J::CALIBRATED},
                      {20.991, J::DECREASE},  {20.809, J::INCREASE},  {0, J::INCREASE}};
    for (const auto& j : judgements)
        EXPECT_EQ(WBO2CalibrationAverager::judge(j.average), j.judgement) << j.average;

    // Readings of the automatic calibration: (time, reading, count, judgement of the last).
    const struct
    {
        long at;
        double reading;
        int count;
        J last;
    } steps[] = {
        {0, 22, 5, J::SETTLING},      {499, 22, 30, J::SETTLING},  {500, 22, 20, J::NO_AVERAGE},
        {510, 22, 1, J::DECREASE},    {520, 20.9, 10, J::DECREASE}, {530, 20.9, 10, J::CALIBRATED},
    };
    WBO2CalibrationAverager automatic;
    automatic.restartSettle(0);
    // The judgement alone does not empty the window. After the first DECREASE, ten readings of
    // 20.9 leave ten of 22 in it, a mean of 21.45 and still DECREASE; ten more push the last 22
    // out and the mean becomes 20.9.
    for (const auto& s : steps)
    {
        J last = J::NO_AVERAGE;
        for (int i = 0; i < s.count; ++i)
            last = automatic.autoCalibrationReading(s.reading, s.at);
        EXPECT_EQ(last, s.last) << s.at;
    }
    // Calibrated stops the settle clock: a reading long "before" is judged all the same.
    EXPECT_EQ(automatic.autoCalibrationReading(20.9, 0), J::CALIBRATED);
    // A step restarts it, and the caller's value change empties the window.
    automatic.restartSettle(1000);
    automatic.clear();
    // 499 ms after the restart is still settling. At 500 ms the reading is taken, as the first in
    // an emptied window, so there is no average yet.
    EXPECT_EQ(automatic.autoCalibrationReading(22, 1499), J::SETTLING);
    EXPECT_EQ(automatic.autoCalibrationReading(22, 1500), J::NO_AVERAGE);
}

TEST_F(WBO2CalibrationDialogTest, LiveValuesTheDescriptionLacksAreNamedOnceAndNeverAskedForAgain)
{
    const std::string rpm = "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n";
    const std::string stallO2 = "stallO2 = scalar, U08, 6, \"%\", 0.1, 0, 0, 25, 1\n";
    struct Case
    {
        std::string channels;
        wxString missing;
        wxString told;
    };
    const Case cases[] = {
        {"", "stallO2, rpm", "The loaded firmware description has no stallO2, rpm: this window cannot show them."},
        {rpm, "stallO2", "The loaded firmware description has no stallO2: this window cannot show it."},
        {rpm + stallO2, "", ""},
    };
    open();
    // open was needed for the image and the ECU values; its dialog listens to the fixture's live
    // data and makes way for one on the filtered data.
    dialog.reset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.missing);
        // The filter of the live data is the loaded description's list of names.
        MTConfigData liveDescription;
        DescriptionText::read(liveDescription, "live.ini", "[OutputChannels]\n" + c.channels);
        RTDataMgrFacade filtered(&liveDescription.getSymbolMgr());
        dialog = std::make_unique<WBO2CalibrationDialog>(nullptr, &filtered, &manager, &data.getSymbolMgr(), &commands);
        dialog->Show();
        filtered.purgeViewers();
        EventPump::forMs(20);
        EXPECT_EQ(dialog->getMissingText()->IsShown(), !c.told.empty());
        wxString shown = dialog->getMissingText()->GetLabel();
        // Wrapped to the panel: the line breaks stand for spaces.
        shown.Replace("\n", " ");
        EXPECT_EQ(shown, c.told);
        EXPECT_EQ(dialog->getMissingSymbols(), c.missing);
        EXPECT_EQ(filtered.getUseCount("rpm"), c.channels.empty() ? 0 : 1);

        // Even once the description has the names, a lacking one is not asked for again nor
        // told again.
        DescriptionText::read(liveDescription, "live.ini", "[OutputChannels]\n" + rpm + stallO2);
        ASSERT_TRUE(liveDescription.getSymbolMgr().hasSymbol("stallO2"));
        filtered.unregisterViewer(dialog.get());
        filtered.registerViewer(dialog.get());
        filtered.purgeViewers();
        EventPump::forMs(20);
        // The name is requested again only in the last row, where it was never missing.
        EXPECT_EQ(filtered.getUseCount("stallO2"), c.missing.empty() ? 1 : 0);
        EXPECT_EQ(dialog->getMissingSymbols(), c.missing);
        EXPECT_LE(dialog->GetSize().x, 1280);
        EXPECT_LE(dialog->GetSize().y, 800);
        // Has to happen inside the loop, because the live data this dialog listens to ends with
        // each pass.
        dialog.reset();
        EventPump::forMs(10);
    }
}

TEST_F(WBO2CalibrationDialogTest, ALiveNameTheInputLeavesOutIsNamedOnceAndReleased)
{
    // The program's manager counts every name; its input leaves out what the description lacks.
    open();
    dialog.reset();
    RTDataMgrFacade unfiltered;
    dialog = std::make_unique<WBO2CalibrationDialog>(nullptr, &unfiltered, &manager, &data.getSymbolMgr(), &commands);
    dialog->Show();
    unfiltered.purgeViewers();
    EXPECT_EQ(unfiltered.getUseCount("stallO2"), 1);
    // Removed after the purge: the dialog has asked for the name and is counted, but the value
    // never comes.
    unfiltered.getValueMap()->erase("stallO2");
    // The name has to be found missing during a running calibration too, when each frame is looked
    // at for a reading.
    press(WBO2CalibrationDialog::BUTTON_START);
    for (int i = 0; i < 5; ++i)
        unfiltered.pushValues();
    EventPump::forMs(20);
    EXPECT_EQ(dialog->getMissingSymbols(), "stallO2");
    wxString shown = dialog->getMissingText()->GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, "The loaded firmware description has no stallO2: this window cannot show it.");
    EXPECT_TRUE(dialog->getMissingText()->IsShown());
    // The missing name is given back, while the engine speed, which does arrive, stays requested.
    EXPECT_EQ(unfiltered.getUseCount("stallO2"), 0);
    EXPECT_EQ(unfiltered.getUseCount("rpm"), 1) << "the engine check still listens";
    dialog.reset();
    EventPump::forMs(10);
}

TEST_F(WBO2CalibrationDialogTest, ValuesEmptiedForANewInputAreNotTakenForMissingNames)
{
    open();
    dialog.reset();
    RTDataMgrFacade unfiltered;
    dialog = std::make_unique<WBO2CalibrationDialog>(nullptr, &unfiltered, &manager, &data.getSymbolMgr(), &commands);
    unfiltered.purgeViewers();
    // Choosing an input empties the map until the next purge.
    unfiltered.getValueMap()->clear();
    // A completely empty map differs from one that lacks a single name: it says nothing about the
    // description, so no name may be reported or released.
    unfiltered.pushValues();
    EventPump::forMs(20);
    EXPECT_TRUE(dialog->getMissingSymbols().empty());
    EXPECT_FALSE(dialog->getMissingText()->IsShown());
    // Still requested, so the value can arrive once the new input fills the map.
    EXPECT_EQ(unfiltered.getUseCount("stallO2"), 1);
    dialog.reset();
    EventPump::forMs(10);
}
