/*
 * Pages a wizard by button presses from its welcome page (0) over the maximum (1) and minimum (2)
 * pages to the last page (3), and checks what it shows, writes and burns. Leaving the welcome page
 * opens the limits to 255 and 0, Finish writes the new fields and burns them, and Cancel puts the
 * start values 200 and 30 back. The fixture supplies the image, the manager and a receiver that
 * records what goes to the ECU, while live readings are handed straight to refresh. The
 * description has to be read before a wizard is started over it.
 */
#include "tools/calibration/TPSCalibrationWizard.h"

#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "tuning/editors/ConfigImageFixture.h"
#include "tuning/editors/DescriptionText.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Page and offsets must agree with the description text below (page 1, bytes 3 and 4). If they
// drift apart, no recorded write matches the expected ones.
constexpr int kTpsPage = 1;
constexpr int kHighOffset = 3;
constexpr int kLowOffset = 4;

// The two limits at the start of every test: what the ECU and the image hold.
constexpr int kStartHigh = 200;
constexpr int kStartLow = 30;

// Both limits are single unsigned bytes with scale 1 and offset 0, so a value in the image and the
// raw number in a write are equal and the tests can compare both with the same figure.
std::string tpsDescription(bool withLow)
{
    std::string ini = "[Constants]\n"
                      "page = 1\n"
                      "tps_high = scalar, U08, 3, \"ADC\", 1, 0, 0, 255, 0\n";
    if (withLow)
        ini += "tps_low = scalar, U08, 4, \"ADC\", 1, 0, 0, 255, 0\n";
    return ini;
}

class TPSCalibrationWizardTest : public ConfigImageFixture
{
protected:
    // Runs before the members are destroyed. The wizard was given the address of the live data, a
    // member here, and so has to go first.
    ~TPSCalibrationWizardTest() override { closeWizard(); }

    // Run without a modal loop, the wizard destroys itself once finished; else it goes here.
    void closeWizard()
    {
        // The weak reference becomes null once the window is deleted, so calling this again, or
        // after the wizard has destroyed itself, does nothing. Destroy on a top-level window only
        // schedules the deletion; the event pump below carries it out.
        if (wizard)
            wizard->Destroy();
        EventPump::forMs(10);
    }

    // The image over the description, online, the wizard on its welcome page.
    void open(bool withLow = true)
    {
        describe(withLow);
        startWizard();
    }
    void describe(bool withLow)
    {
        DescriptionText::read(data, "tps.ini", tpsDescription(withLow));
        makeImage();
        both("tps_high", 0, 0, kStartHigh);
        if (withLow)
            both("tps_low", 0, 0, kStartLow);
        m_withLow = withLow;
        manager.setOnline(true);
    }
    // A new run over the start values.
    void startWizard()
    {
        closeWizard();
        both("tps_high", 0, 0, kStartHigh);
        if (m_withLow)
            both("tps_low", 0, 0, kStartLow);
        // Emptied after the start values are set and before the wizard is built, so the record
        // holds what the wizard sends, its constructor included, and nothing of the setup.
        receiver.taken.clear();
        wizard = new TPSCalibrationWizard(nullptr, &manager, &live, &data.getSymbolMgr());
        // RunWizard would show the first page and then block in a modal loop. Showing the page and
        // the window by hand leaves the test in control between the button presses.
        wizard->ShowPage(wizard->getPage(0), true);
        wizard->Show();
    }

    // The wizard uses the same id for Next and, on its last page, Finish, so pressing wxID_FORWARD
    // there finishes the run. The ASSERT leaves only this helper when the button is missing; the
    // calling test goes on.
    void press(int id)
    {
        auto* button = dynamic_cast<wxButton*>(wizard->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        WindowLookup::press(button);
        EventPump::forMs(5);
    }
    void next() { press(wxID_FORWARD); }
    void back() { press(wxID_BACKWARD); }
    void cancel() { press(wxID_CANCEL); }

    // The frame goes to the chosen page whether or not it is the one on show, which lets a test
    // send a late reading to a page already left.
    void hear(bool maximum, double tpsAdc)
    {
        DoubleHash values;
        values["tpsADC"] = tpsAdc;
        wizard->getReadingPage(maximum)->refresh(&values);
    }
    // Engine speed goes to the wizard itself and not to a reading page.
    void hearRpm(double rpm)
    {
        DoubleHash values;
        values["rpm"] = rpm;
        wizard->refresh(&values);
    }
    TPSCalibrationWizardFinishedPage& finished() { return *wizard->getFinishedPage(); }

    std::vector<SentCommand> writes() const
    {
        std::vector<SentCommand> found;
        for (const SentCommand& c : receiver.taken)
            if (c.kind == "write")
                found.push_back(c);
        return found;
    }
    int burns() const
    {
        int count = 0;
        for (const SentCommand& c : receiver.taken)
            count += c.kind == "burn";
        return count;
    }
    // The write the receiver should have recorded, built in the same form so that whole lists can
    // be compared, order included.
    static SentCommand high(int value) { return writeOf(kTpsPage, kHighOffset, value); }
    static SentCommand low(int value) { return writeOf(kTpsPage, kLowOffset, value); }

    bool m_withLow = true;
    RTDataMgrFacade live;
    wxWeakRef<TPSCalibrationWizard> wizard;
};
} // namespace

TEST_F(TPSCalibrationWizardTest, LeavingTheWelcomePageOpensTheLimitsWithoutABurn)
{
    open();
    ASSERT_TRUE(wizard->isInitialized());
    EXPECT_EQ(wizard->GetTitle(), "TPS Calibration Wizard");
    EXPECT_EQ(wizard->getPageIndex(), 0);
    // The old fields are filled from the image while the wizard is still on its welcome page,
    // before the limits are opened.
    EXPECT_EQ(finished().getOldHighCtrl()->GetValue(), "200");
    EXPECT_EQ(finished().getOldLowCtrl()->GetValue(), "30");
    EXPECT_TRUE(receiver.taken.empty());

    next();
    EXPECT_EQ(wizard->getPageIndex(), 1);
    // The order is part of the check: the high limit goes first, then the low one.
    EXPECT_EQ(writes(), (std::vector<SentCommand>{high(255), low(0)}));
    EXPECT_EQ(burns(), 0);

    // Back and Next again: the image gets the open limits again; the ECU holds them already.
    back();
    EXPECT_EQ(wizard->getPageIndex(), 0);
    // Moves the image away from the open limit, so that the 255 read after Next can only come from
    // the wizard setting it again.
    manager.setValue(symbol("tps_high"), 0, 0, 100);
    next();
    EXPECT_EQ(value("tps_high", 0, 0), 255.0);
    EXPECT_EQ(value("tps_low", 0, 0), 0.0);
    EXPECT_EQ(burns(), 0);
    // Still the two writes of the first pass: neither the value put into the image nor the second
    // opening sent one.
    EXPECT_EQ(writes().size(), 2u);
}

TEST_F(TPSCalibrationWizardTest, EachReadingIsTheLastOneBeforeNext)
{
    // The last frame counts, not the largest or smallest, and its fraction is cut rather than
    // rounded: 233.9 shows as 233 and 12.7 as 12. Without a usable frame the open limits 255 and 0
    // stand.
    const struct
    {
        const char* what;
        std::vector<double> maximum;
        std::vector<double> minimum;
        const char* newHigh;
        const char* newLow;
    } cases[] = {
        {"last frame of each page", {180, 233.9}, {20, 12.7}, "233", "12"},
        {"no frames", {}, {}, "255", "0"},
        {"maximum below minimum, used as it is", {40}, {90}, "40", "90"},
        // The lost ECU's mark is no reading: the last one the sensor gave stands.
        {"the ECU lost after a reading", {180, LiveValue::kNone}, {20, LiveValue::kNone}, "180", "20"},
        {"the ECU lost before any", {LiveValue::kNone}, {LiveValue::kNone}, "255", "0"},
    };
    // The description and the image are set up once; each case then gets a new wizard over the
    // same start values.
    describe(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startWizard();
        next();
        for (double v : c.maximum)
            hear(true, v);
        next();
        // Frames on the minimum page no longer move the maximum.
        hear(true, 1);
        for (double v : c.minimum)
            hear(false, v);
        next();
        EXPECT_EQ(wizard->getPageIndex(), 3);
        EXPECT_EQ(finished().getNewHighCtrl()->GetValue(), c.newHigh);
        EXPECT_EQ(finished().getNewLowCtrl()->GetValue(), c.newLow);
        // By now the image holds 255 and 0, yet the old fields must keep the values from before
        // the run.
        EXPECT_EQ(finished().getOldHighCtrl()->GetValue(), "200");
        EXPECT_EQ(finished().getOldLowCtrl()->GetValue(), "30");
    }
}

// The second reading 18 replaces 15, while the 220 of the maximum page, which is not visited
// again, has to survive the way back.
TEST_F(TPSCalibrationWizardTest, BackToTheMinimumPageRetakesOnlyTheMinimum)
{
    open();
    next();
    hear(true, 220);
    next();
    hear(false, 15);
    next();
    back();
    hear(false, 18);
    next();
    EXPECT_EQ(finished().getNewHighCtrl()->GetValue(), "220");
    EXPECT_EQ(finished().getNewLowCtrl()->GetValue(), "18");
}

TEST_F(TPSCalibrationWizardTest, ARefreshOfTheImageLeavesTheReadingsInTheNewFields)
{
    open();
    next();
    hear(true, 221);
    next();
    hear(false, 17);
    next();
    // The image holds the open limits; its refresh must not put them into the fields.
    manager.refreshViewers();
    // Lets updates that the refresh may have queued arrive before the fields are read; otherwise
    // the check could pass too early.
    EventPump::forMs(20);
    EXPECT_EQ(finished().getNewHighCtrl()->GetValue(), "221");
    EXPECT_EQ(finished().getNewLowCtrl()->GetValue(), "17");
    press(wxID_FORWARD);
    EXPECT_EQ(value("tps_high", 0, 0), 221.0);
    EXPECT_EQ(value("tps_low", 0, 0), 17.0);
    EXPECT_EQ(burns(), 1);
}

TEST_F(TPSCalibrationWizardTest, FinishBurnsTheNewFieldsOnceAndDestructionWritesNothingMore)
{
    // Rows two and three cover text that is no valid limit: 300 is cut to 255, an empty field
    // counts as 0, and twenty nines, too large even for a 64 bit integer, also end at 255.
    const struct
    {
        const char* high;
        const char* low;
        int burnedHigh;
        int burnedLow;
    } cases[] = {
        {"231", "14", 231, 14},
        {"300", "", 255, 0},
        {"99999999999999999999", "0", 255, 0},
    };
    describe(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.high);
        LogCapture log;
        startWizard();
        next();
        next();
        next();
        // ChangeValue sends no text event, unlike SetValue, so the wizard has to read the fields
        // themselves when Finish is pressed.
        finished().getNewHighCtrl()->ChangeValue(c.high);
        finished().getNewLowCtrl()->ChangeValue(c.low);
        // Drops the writes that opened the limits, so that what follows belongs to Finish alone.
        receiver.taken.clear();
        press(wxID_FORWARD);
        // The press pumps events, so the finished wizard may already be deleted here; the weak
        // reference is tested before it is used.
        EXPECT_TRUE(!wizard || !wizard->IsShown());
        EXPECT_EQ(burns(), 1);
        ASSERT_FALSE(receiver.taken.empty());
        // The burn has to be the last command. A write after it would change the value without
        // storing it.
        EXPECT_EQ(receiver.taken.back().kind, "burn");
        EXPECT_EQ(value("tps_high", 0, 0), c.burnedHigh);
        EXPECT_EQ(value("tps_low", 0, 0), c.burnedLow);
        const size_t sent = receiver.taken.size();
        closeWizard();
        EXPECT_FALSE(wizard);
        // Closing a finished wizard must not go the way of Cancel, which would write the old
        // limits over those just burned.
        EXPECT_EQ(receiver.taken.size(), sent);
        EXPECT_EQ(log.countContaining("Original values restored"), 0u);
    }
}

TEST_F(TPSCalibrationWizardTest, CancelOnAnyPageWritesTheStartValuesBack)
{
    describe(true);
    // Cancels once from each of the four pages; the page number is also the number of times Next
    // is pressed before.
    for (int page = 0; page < 4; ++page)
    {
        SCOPED_TRACE(page);
        startWizard();
        LogCapture log;
        for (int i = 0; i < page; ++i)
            next();
        cancel();
        EXPECT_TRUE(!wizard || !wizard->IsShown());
        closeWizard();
        // One message for each of the two limits. It is expected on the welcome page too, where
        // the values had not changed.
        EXPECT_EQ(log.countContaining("Original values restored"), 2u);
        EXPECT_EQ(value("tps_high", 0, 0), kStartHigh);
        EXPECT_EQ(value("tps_low", 0, 0), kStartLow);
        EXPECT_EQ(burns(), 0);
        // On the welcome page the limits are not opened yet, so there is nothing to send back.
        // From page 1 on there are four writes: 255 and 0 to open, then 200 and 30 to restore.
        if (page == 0)
            EXPECT_TRUE(receiver.taken.empty()) << "nothing changed, nothing sent";
        else
            EXPECT_EQ(writes(), (std::vector<SentCommand>{high(255), low(0), high(kStartHigh), low(kStartLow)}));
    }
}

TEST_F(TPSCalibrationWizardTest, WithoutTheLowLimitOnlyTheHighOneIsWritten)
{
    open(false);
    // A limit the description lacks shows as 0 in its old field.
    EXPECT_EQ(finished().getOldLowCtrl()->GetValue(), "0");
    EXPECT_EQ(finished().getOldHighCtrl()->GetValue(), "200");
    next();
    hear(true, 240);
    next();
    next();
    press(wxID_FORWARD);
    // No write for the low limit appears, neither on opening nor on Finish, though its page is
    // still walked through.
    EXPECT_EQ(writes(), (std::vector<SentCommand>{high(255), high(240)}));
    EXPECT_EQ(burns(), 1);
    closeWizard();
}

TEST_F(TPSCalibrationWizardTest, FinishOfflineSaysSoAndBurnsNothing)
{
    open();
    next();
    hear(true, 230);
    next();
    next();
    manager.setOnline(false);
    // Answers the message box with the given id and keeps its text; a real modal box would hold up
    // the test.
    ModalRecorder boxes(wxID_OK);
    press(wxID_FORWARD);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("The ECU is offline: nothing was burned."));
    EXPECT_EQ(burns(), 0);
    EXPECT_TRUE(wizard->IsShown()) << "still there to finish once the ECU is back";
    // The refused Finish leaves the wizard on its last page with the reading kept, so a second
    // press after the ECU is back burns the 230.
    EXPECT_EQ(wizard->getPageIndex(), 3);
    manager.setOnline(true);
    press(wxID_FORWARD);
    EXPECT_EQ(burns(), 1);
    EXPECT_EQ(value("tps_high", 0, 0), 230.0);
}

TEST_F(TPSCalibrationWizardTest, FinishWithoutTheThrottleReadingBurnsNothingSoTheStartValuesAreNeverTakenForLimits)
{
    describe(true);
    closeWizard();
    // The live data's filter is a description with engine speed but no throttle reading.
    MTConfigData liveDescription;
    DescriptionText::read(liveDescription, "live.ini",
                          "[OutputChannels]\nrpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n");
    RTDataMgrFacade filtered(&liveDescription.getSymbolMgr());
    receiver.taken.clear();
    // Built by hand instead of through startWizard, because this wizard has to listen to the
    // filtered live data.
    wizard = new TPSCalibrationWizard(nullptr, &manager, &filtered, &data.getSymbolMgr());
    wizard->ShowPage(wizard->getPage(0), true);
    wizard->Show();
    filtered.purgeViewers();
    EventPump::forMs(20);
    ASSERT_EQ(wizard->getMissingSymbols(), "tpsADC");
    next();
    next();
    next();
    ASSERT_EQ(wizard->getPageIndex(), 3);
    ModalRecorder boxes(wxID_OK);
    // Without a reading the new fields would hold the open limits 255 and 0, and a burn would
    // store a range that was never measured. So Finish refuses although the ECU is online.
    press(wxID_FORWARD);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("The loaded firmware description has no tpsADC: nothing was burned."));
    EXPECT_EQ(burns(), 0);
    EXPECT_TRUE(wizard->IsShown());
    cancel();
    // Leaving the welcome page had opened the limit to 255; after the refused Finish, Cancel must
    // still bring back 200.
    EXPECT_EQ(value("tps_high", 0, 0), double(kStartHigh)) << "the limits as they were";
    // The filtered live data is local and dies before the fixture's destructor runs, so the wizard
    // has to be closed here.
    closeWizard();
}

TEST_F(TPSCalibrationWizardTest, ARunningEngineIsAskedAboutBeforeTheFirstWrite)
{
    open();
    hearRpm(850);
    {
        ModalRecorder no(wxID_NO);
        next();
        // The question comes before the page changes and before anything is sent, so after No the
        // wizard is still on page 0 and the record is empty.
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_TRUE(no.shown[0].message.StartsWith("The engine is running (850 rpm)."));
        EXPECT_EQ(wizard->getPageIndex(), 0);
        EXPECT_TRUE(receiver.taken.empty());
    }
    {
        // No is not remembered: the next attempt asks again. Yes holds for the rest of the run, as
        // the way back and forth below shows.
        ModalRecorder yes(wxID_YES);
        next();
        EXPECT_EQ(yes.shown.size(), 1u);
        EXPECT_EQ(wizard->getPageIndex(), 1);
        EXPECT_EQ(writes().size(), 2u);
        // Asked once a run.
        back();
        next();
        EXPECT_EQ(yes.shown.size(), 1u);
    }
    hearRpm(0);
}

// Without managers getPage gives the same blank page for every index tried, also for 3 and -1, and
// that page has no successor.
TEST(TPSCalibrationWizardBareTest, WithoutManagersItIsOneBlankPage)
{
    TPSCalibrationWizard wizard(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(wizard.isInitialized());
    ASSERT_NE(wizard.getPage(0), nullptr);
    EXPECT_EQ(wizard.getPage(3), wizard.getPage(0));
    EXPECT_EQ(wizard.getPage(-1), wizard.getPage(0));
    EXPECT_EQ(wizard.getPage(0)->GetNext(), nullptr);
}

// Leading digits are read and the result is held within 0 to 255: "12ab" gives 12, "ab12" gives 0
// because no digit comes first, "-5" gives 0 and "256" gives 255.
TEST(TPSCalibrationWizardFieldsTest, AFieldReadsAsALimit)
{
    const struct
    {
        const char* text;
        int limit;
    } cases[] = {{"", 0},     {"0", 0},     {"17", 17},   {"255", 255},  {"256", 255},
                 {"300", 255}, {"007", 7},  {"12ab", 12}, {"ab12", 0},   {"-5", 0},
                 {"99999999999999999999999", 255}};
    for (const auto& c : cases)
        EXPECT_EQ(TPSCalibrationWizardFinishedPage::readLimit(c.text), c.limit) << c.text;
}

TEST_F(TPSCalibrationWizardTest, LiveValuesTheDescriptionLacksAreNamedOnceAndNeverAskedForAgain)
{
    const std::string rpm = "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n";
    const std::string tpsAdc = "tpsADC = scalar, U08, 6, \"ADC\", 1, 0, 0, 255, 0\n";
    struct Case
    {
        std::string channels;
        wxString missing;
        wxString told;
    };
    // The rows lack both names, then one, then none. The message changes from "them" to "it" with
    // the number of names, and an empty text stands for a hidden line.
    const Case cases[] = {
        {"", "tpsADC, rpm", "The loaded firmware description has no tpsADC, rpm: this window cannot show them."},
        {rpm, "tpsADC", "The loaded firmware description has no tpsADC: this window cannot show it."},
        {rpm + tpsAdc, "", ""},
    };
    describe(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.missing);
        closeWizard();
        ASSERT_FALSE(wizard);
        // The filter of the live data is the loaded description's list of names.
        MTConfigData liveDescription;
        DescriptionText::read(liveDescription, "live.ini", "[OutputChannels]\n" + c.channels);
        RTDataMgrFacade filtered(&liveDescription.getSymbolMgr());
        wizard = new TPSCalibrationWizard(nullptr, &manager, &filtered, &data.getSymbolMgr());
        wizard->ShowPage(wizard->getPage(0), true);
        wizard->Show();
        filtered.purgeViewers();
        EventPump::forMs(20);
        for (bool maximum : {true, false})
        {
            wxStaticText* line = wizard->getReadingPage(maximum)->getMissingText();
            EXPECT_EQ(line->IsShown(), !c.told.empty()) << maximum;
            wxString shown = line->GetLabel();
            // Wrapped to the page: the line breaks stand for spaces.
            shown.Replace("\n", " ");
            EXPECT_EQ(shown, c.told) << maximum;
        }
        EXPECT_EQ(wizard->getMissingSymbols(), c.missing);
        // Engine speed is counted once where the description has it and not at all where it is
        // lacking.
        EXPECT_EQ(filtered.getUseCount("rpm"), c.channels.empty() ? 0 : 1);

        // Even once the description has the names, a lacking one is not asked for again nor
        // told again, and the pages no longer listen.
        DescriptionText::read(liveDescription, "live.ini", "[OutputChannels]\n" + rpm + tpsAdc);
        ASSERT_TRUE(liveDescription.getSymbolMgr().hasSymbol("tpsADC"));
        // Leaving and joining again gives the wizard the chance to request its names anew; one it
        // has found missing must not be among them.
        filtered.unregisterViewer(wizard.get());
        filtered.registerViewer(wizard.get());
        filtered.purgeViewers();
        EventPump::forMs(20);
        EXPECT_EQ(filtered.getUseCount("tpsADC"), c.missing.empty() ? 1 : 0);
        EXPECT_EQ(wizard->getMissingSymbols(), c.missing);
        (*filtered.getValueMap())["tpsADC"] = 77;
        filtered.pushValues();
        // The pushed 77 reaches the maximum page only if tpsADC was there from the start.
        // Otherwise the page no longer listens and keeps its open limit of 255.
        EXPECT_EQ(wizard->getReadingPage(true)->getValue(), c.missing.empty() ? 77 : 255);
        // The window must still fit 1280 by 800 pixels with the message line on show.
        EXPECT_LE(wizard->GetSize().x, 1280);
        EXPECT_LE(wizard->GetSize().y, 800);
        closeWizard();
        ASSERT_FALSE(wizard) << "gone before its live data";
    }
}

TEST_F(TPSCalibrationWizardTest, ALiveNameTheInputLeavesOutIsNamedOnceAndReleased)
{
    // The program's manager counts every name; its input leaves out what the description lacks.
    describe(true);
    closeWizard();
    RTDataMgrFacade unfiltered;
    wizard = new TPSCalibrationWizard(nullptr, &manager, &unfiltered, &data.getSymbolMgr());
    wizard->Show();
    unfiltered.purgeViewers();
    EXPECT_EQ(unfiltered.getUseCount("tpsADC"), 1);
    // Taken out after the purge, so the name is requested and counted but never arrives with the
    // values.
    unfiltered.getValueMap()->erase("tpsADC");
    // Several frames without the name, so a message that is repeated or grows with each frame
    // would show in the text compared below.
    for (int i = 0; i < 5; ++i)
        unfiltered.pushValues();
    EventPump::forMs(20);
    EXPECT_EQ(wizard->getMissingSymbols(), "tpsADC");
    wxString shown = wizard->getReadingPage(false)->getMissingText()->GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, "The loaded firmware description has no tpsADC: this window cannot show it.");
    EXPECT_EQ(unfiltered.getUseCount("tpsADC"), 0);
    EXPECT_EQ(unfiltered.getUseCount("rpm"), 1) << "the engine check still listens";
    closeWizard();
    ASSERT_FALSE(wizard) << "gone before its live data";
}
