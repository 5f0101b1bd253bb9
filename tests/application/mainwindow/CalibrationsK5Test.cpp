/*
 * Opens the TPS wizard and the WBO2 dialog from the main window's Tools menu against a simulated
 * ECU, works them with real pointer clicks and checks what reaches the ECU. Sensor values travel
 * from the global atomics through the persona's realtime source into the live frame, and from
 * there to the dialogs. What comes back is read from the persona's write log, page image and burn
 * count, and from the mode texts the fixture collects. A test puts its answering hook in place,
 * goes online, describes the extra symbols and then drives a dialog while the menu command is
 * still running. The atomics outlive a test, and of them SetUp resets g_rpm alone.
 */
#include "application/mainwindow/MainFrame.h"

#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/DialogTestSupport.h"
#include "support/EngineRunningYesHook.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <atomic>
#include <functional>
#include <thread>
#include <cstdlib>
#include <mutex>

namespace
{
// What the simulated sensors report; read on the simulator's thread.
std::atomic<int> g_tpsAdc{120};
// Tenths of a per cent of oxygen.
std::atomic<int> g_o2Tenths{50};
// Two bytes in the live frame, unlike the two readings above, which take one byte each.
std::atomic<int> g_rpm{0};

using Wbo2 = WBO2CalibrationDialog;

// These offsets serve twice: the realtime source overwrites these bytes, and
// describeTheCalibrations points tpsADC and stallO2 at them. If the two uses part, the dialogs
// read a byte no test controls.
constexpr int kTpsAdcAt = 40;
constexpr int kO2At = 41;

// Names the ECU, lets the calibrations run and says Yes to going on with the engine running;
// any other question is unexpected.
using CalibrationsRunHook = EngineRunningYesHook<TPSCalibrationWizard, WBO2CalibrationDialog>;

// Adds the calibration symbols, the steered live frame and the heard mode texts to the sample
// window. The simulator's callbacks work on another thread than the tests, so what they share is
// either atomic or under textsMutex.
class CalibrationsK5Test : public SampleK5Window
{
protected:
    // The realtime source and the text handlers are set before a test goes online, so the first
    // frame already carries the tests' values and no mode text is missed.
    void SetUp() override
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        const int rpmAt = firmware.channelOffset("rpm");
        ASSERT_GE(rpmAt, 0);
        // The source keeps this plain pointer, so the firmware has to live as long as frames can
        // be asked for.
        const SampleFirmwareEcu* engine = &firmware;
        // The engine stands unless a test runs it: the calibrations are made with it off.
        g_rpm = 0;
        // Works on a copy of the firmware's own frame and replaces four bytes of it, so the other
        // channels keep the sample's values.
        persona->megatune().setRealtimeSource([engine, rpmAt](uint32_t number) {
            SampleFirmwareEcu::Bytes data = engine->realtimeData(number);
            // High byte first: 900 goes out as 3 and 132, since 3 * 256 + 132 = 900.
            data[static_cast<size_t>(rpmAt)] = static_cast<uint8_t>(g_rpm.load() >> 8);
            data[static_cast<size_t>(rpmAt + 1)] = static_cast<uint8_t>(g_rpm.load() & 0xFF);
            // The cast keeps the low eight bits, so tests must stay within 0 to 255 for both
            // sensors.
            data[kTpsAdcAt] = static_cast<uint8_t>(g_tpsAdc.load());
            data[kO2At] = static_cast<uint8_t>(g_o2Tenths.load());
            return data;
        });
        for (const char* text : {"Manmde02bye", "Manmde00bye"})
            ecu.onText(text, [this, text](EcuSimulator&) {
                // The lock is needed because a test may be copying the list while a text arrives.
                std::lock_guard<std::mutex> lock(textsMutex);
                texts.push_back(text);
            });
    }

    std::vector<std::string> heardTexts()
    {
        // The list is copied out under the lock, so callers can compare or index the result while
        // further texts come in.
        std::lock_guard<std::mutex> lock(textsMutex);
        return texts;
    }

    // The sample description has neither the limits nor the sensors' channels under these
    // names: they are given to bytes of its configuration block and of its live frame.
    void describeTheCalibrations(bool withLow = true)
    {
        MTConfigData* description = MTConfigData::getGlobal();
        // Clones a symbol the description already has under a new name; a negative offset keeps
        // the source's own place. The ASSERT leaves this lambda alone, so the caller goes on and
        // has to look at HasFatalFailure itself.
        const auto copy = [description](const char* from, const char* name, int offset) {
            const Symbol* source = description->getSymbol(from);
            ASSERT_NE(source, nullptr) << from;
            // Copying first carries over whatever setDefinition is not given. The new symbol is
            // handed to the description and not deleted here.
            auto* symbol = new Symbol(*source);
            symbol->setDefinition(name, source->m_units, source->m_isConst, source->m_pageNo,
                                  offset < 0 ? source->m_offset : offset);
            description->addSymbol(symbol);
        };
        // With -1 the new name shares the existing symbol's byte, so tps_high and tpsMax are the
        // same place in the configuration.
        copy("tpsMax", "tps_high", -1);
        if (withLow)
            copy("tpsMin", "tps_low", -1);
        // Borrows an unrelated configuration byte, so the calibration value starts at whatever the
        // sample holds there.
        copy("accelThresh", "wbo2_calibration", -1);
        // The live channels take their definition from an existing channel but move to the bytes
        // the realtime source fills.
        copy("secl", "tpsADC", kTpsAdcAt);
        copy("afr", "stallO2", kO2At);
    }
    // Online with the calibrations' symbols described.
    void goOnlineDescribed(bool withLow = true)
    {
        // Going online comes first because the symbols are added to the global description, which
        // has to be there by then.
        ASSERT_TRUE(startedOnline());
        describeTheCalibrations(withLow);
    }
    // The Tools menu's entry, its dialog driven while it is modal, under a guard that ends it
    // if it sticks; true once the dialog came.
    template <class Dialog>
    bool driveFromTools(const char* entry, const std::function<void(Dialog*)>& drive)
    {
        // The menu command returns after the modal dialog has closed, so the lambda has to be
        // registered before it and this flag is read after it.
        bool ran = false;
        DialogTestSupport::WhenModal<Dialog> driving([&](Dialog* dialog) {
            ran = true;
            // Ends the dialog after 60 seconds, so a drive that waits in vain fails the test and
            // does not hang it.
            DialogTestSupport::ModalGuard guard(*dialog, 60000);
            drive(dialog);
        });
        command(menuItem("Tools", entry));
        return ran;
    }
    // Tools > WBO2 Calibration (new) cancelled as soon as it shows; 1 when it came.
    int cancelWbo2FromTools()
    {
        // A count and not a flag, so callers can add it to their own tally of opened dialogs.
        int opened = 0;
        DialogTestSupport::WhenModal<Wbo2> cancel([&](Wbo2* dialog) {
            ++opened;
            dialog->EndModal(wxID_CANCEL);
        });
        command(menuItem("Tools", "WBO2 Calibration (new)"));
        return opened;
    }
    // The windows closed after a run that asked nothing it should not have.
    void closeAfterRun(const CalibrationsRunHook& answers)
    {
        EXPECT_TRUE(answers.unexpected.empty());
        closeWindows();
    }
    // Dereferences the lookup directly: the name must be in the description, which for the
    // calibration names means describeTheCalibrations has run.
    const Symbol& symbol(const char* name) const { return *MTConfigData::getGlobal()->getSymbol(name); }
    // Reads the simulated ECU's page and not the program's copy, so it shows what really arrived.
    // It returns the single byte at the symbol's offset.
    int ecuByte(const char* name) const
    {
        const Symbol& s = symbol(name);
        return persona->megatune().pageImage(s.m_pageNo)[static_cast<size_t>(s.m_offset)];
    }
    // Keeps the order of arrival and repeated values, so a test can check the whole history of one
    // byte. A write counts when it starts exactly at the symbol's offset.
    std::vector<int> writesOf(const char* name) const
    {
        const Symbol& s = symbol(name);
        std::vector<int> values;
        for (const MegatunePersona::Write& w : persona->megatune().writes())
            if (w.pageNo == s.m_pageNo && w.offset == s.m_offset)
                values.push_back(w.value);
        return values;
    }

    // The banner as shown against the picture shipped: every pixel the title changed lies in
    // the band left of x 72 from the baseline's start upward, and is red. The number of them.
    static int titlePixels(const wxBitmap& shown, int baselineY)
    {
        wxImage picture;
        EXPECT_TRUE(picture.LoadFile(DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png",
                                     wxBITMAP_TYPE_PNG));
        const wxImage image = shown.ConvertToImage();
        EXPECT_EQ(image.GetSize(), picture.GetSize());
        // The loops below index both images by the same coordinates, so differing sizes would read
        // outside the picture.
        if (image.GetSize() != picture.GetSize())
            return 0;
        int changed = 0;
        int outside = 0;
        int notRed = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                // Adds up the differences of the three channels and ignores a sum under 24: 10 + 8
                // + 5 = 23 counts as unchanged, 10 + 8 + 6 = 24 as changed.
                if (std::abs(r - picture.GetRed(x, y)) + std::abs(g - picture.GetGreen(x, y)) +
                        std::abs(b - picture.GetBlue(x, y)) < 24)
                    continue;
                ++changed;
                // The band runs from x 38 to 80, and from 240 above the baseline to 8 below it. A
                // baseline of 270 allows y 30 to 278. The comparison adds 0 or 1 to the count.
                outside += x < 72 - 34 || x > 72 + 8 || y > baselineY + 8 || y < baselineY - 240;
                // Red has to lead both other channels by more than 40: (200, 150, 120) passes,
                // (200, 160, 120) does not.
                notRed += !(r > g + 40 && r > b + 40);
            }
        EXPECT_EQ(outside, 0);
        // A tenth of the changed pixels may miss the red test, so 300 changed pixels allow 30
        // others.
        EXPECT_LE(notRed, changed / 10) << "the title's pixels are red";
        return changed;
    }

    // A click with the real pointer in the middle of the button, while this loop runs on;
    // true once it was clicked and what it does is done.
    static bool click(wxWindow* button, const std::function<bool()>& done)
    {
        // Null comes from a FindWindow that found nothing and simply fails the click. The wait
        // lets a button that is not on the screen yet appear before its position is taken.
        if (button == nullptr || !EventPump::until([&] { return button->IsShownOnScreen(); }, 5000))
            return false;
        // xdotool moves in screen coordinates, so the button's middle is converted from its own.
        const wxPoint at = button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        std::atomic<bool> finished{false};
        bool clicked = false;
        // std::system blocks until xdotool has ended, while the windows need their events handled
        // to take the move and the click. The commands therefore run on a thread of their own.
        std::thread pointer([&] {
            // Away first: a synchronous move to where the pointer already is waits for ever.
            clicked = xdotool("mousemove 1 1") &&
                      xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
                      xdotool("click 1");
            // Set last, so the loop below stops waiting once the commands are through, whether
            // they succeeded or not.
            finished = true;
        });
        EventPump::until([&] { return finished.load(); }, 10000);
        // Joined even when the wait above ran out, because the thread writes to locals of this
        // call. The join also orders its write of clicked before the read below.
        pointer.join();
        return clicked && EventPump::until(done, 10000);
    }
    static bool click(wxWindow* window, int id, const std::function<bool()>& done)
    {
        return click(window->FindWindow(id), done);
    }
    // The wizard's two reading pages, the sensor at high on the open throttle's and at low on
    // the closed one's; each reading is seen live before Next.
    static void takeReadings(TPSCalibrationWizard* wizard, int high, int low)
    {
        // Expects the wizard on page 1 and leaves it on page 3. The sensor is set before each
        // wait, because Next takes the reading the page holds at that moment. g_tpsAdc stays at
        // low afterwards.
        g_tpsAdc = high;
        EXPECT_TRUE(EventPump::until([&] { return wizard->getReadingPage(true)->getValue() == high; }, 10000));
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 2; }));
        g_tpsAdc = low;
        EXPECT_TRUE(EventPump::until([&] { return wizard->getReadingPage(false)->getValue() == low; }, 10000));
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 3; }));
    }
    static bool xdotool(const std::string& arguments)
    {
        // True when the command exits with 0; a missing xdotool gives false like any failed
        // command.
        return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
    }

    // Guards texts, which the simulator's handlers extend and the tests read.
    std::mutex textsMutex;
    std::vector<std::string> texts;
};
} // namespace

TEST_F(CalibrationsK5Test, TheTpsWizardBurnsTheReadingsTakenLive)
{
    CalibrationsRunHook answers;
    goOnlineDescribed();
    // An ASSERT inside goOnlineDescribed returns from that function alone, so the test has to stop
    // here itself.
    if (HasFatalFailure())
        return;
    // Read before the wizard opens: leaving its first page overwrites both limits in the ECU.
    const int startHigh = ecuByte("tps_high");
    const int startLow = ecuByte("tps_low");
    ASSERT_NE(menuItem("Tools", "TPS Calibration Wizard"), wxNOT_FOUND);

    const bool ran = driveFromTools<TPSCalibrationWizard>("TPS Calibration Wizard", [&](TPSCalibrationWizard* wizard) {
        EXPECT_EQ(wizard->GetParent(), frame);
        EXPECT_GT(titlePixels(wizard->GetBitmap(), 240), 300);
        // The reading pages carry a live gauge of the raw reading through its descriptor.
        EXPECT_NE(wizard->getReadingPage(true)->getCarrier()->getActiveWidget(), nullptr);
        EXPECT_NE(wizard->getFinishedPage()->getCarrier()->getActiveWidget(), nullptr);
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 1; }));
        // Leaving the first page opens the limits to the whole byte range, high 255 and low 0, and
        // the writes reach the ECU some time after the click. Nothing may be burned at this stage.
        EXPECT_TRUE(EventPump::until(
            [&] { return writesOf("tps_high").size() == 1 && writesOf("tps_low").size() == 1; }, 10000));
        EXPECT_EQ(writesOf("tps_high"), std::vector<int>{255});
        EXPECT_EQ(writesOf("tps_low"), std::vector<int>{0});
        EXPECT_EQ(persona->megatune().burns(), 0);
        takeReadings(wizard, 231, 17);
        TPSCalibrationWizardFinishedPage* finished = wizard->getFinishedPage();
        // The old values shown are those from before the wizard opened, not the 255 and 0 it wrote
        // in between.
        EXPECT_EQ(finished->getOldHighCtrl()->GetValue(), wxString::Format("%d", startHigh));
        EXPECT_EQ(finished->getOldLowCtrl()->GetValue(), wxString::Format("%d", startLow));
        EXPECT_EQ(finished->getNewHighCtrl()->GetValue(), "231");
        EXPECT_EQ(finished->getNewLowCtrl()->GetValue(), "17");
        // Finish.
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return !wizard->IsModal(); }));
    });
    ASSERT_TRUE(ran);
    // The burn may arrive after the dialog has gone, so it is waited for.
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() == 1; }, 10000));
    EXPECT_EQ(writesOf("tps_high"), (std::vector<int>{255, 231}));
    EXPECT_EQ(writesOf("tps_low"), (std::vector<int>{0, 17}));
    EXPECT_EQ(ecuByte("tps_high"), 231);
    EXPECT_EQ(ecuByte("tps_low"), 17);
    // A second burn would need time to arrive; without this pause the next check could pass too
    // early.
    EventPump::forMs(300);
    EXPECT_EQ(persona->megatune().burns(), 1);
    closeAfterRun(answers);
}

TEST_F(CalibrationsK5Test, TheTpsWizardCancelledWritesTheStartValuesBack)
{
    CalibrationsRunHook answers;
    // Leaves tps_low undescribed, so the wizard also has to work with the high limit alone.
    goOnlineDescribed(false);
    if (HasFatalFailure())
        return;
    const int startHigh = ecuByte("tps_high");
    driveFromTools<TPSCalibrationWizard>("TPS Calibration Wizard", [&](TPSCalibrationWizard* wizard) {
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 1; }));
        EXPECT_TRUE(EventPump::until([&] { return writesOf("tps_high").size() == 1; }, 10000));
        EXPECT_TRUE(click(wizard, wxID_CANCEL, [&] { return !wizard->IsModal(); }));
    });
    // The first write was the 255 on leaving the first page; the second is the start value put
    // back on cancelling.
    EXPECT_TRUE(EventPump::until([&] { return writesOf("tps_high").size() == 2; }, 10000));
    EventPump::forMs(300);
    EXPECT_EQ(writesOf("tps_high"), (std::vector<int>{255, startHigh}));
    EXPECT_EQ(persona->megatune().burns(), 0);
    closeAfterRun(answers);
}

TEST_F(CalibrationsK5Test, TheWbo2DialogSwitchesTheModeAndBurnsWhenCalibrated)
{
    CalibrationsRunHook answers;
    goOnlineDescribed();
    if (HasFatalFailure())
        return;
    ASSERT_NE(menuItem("Tools", "WBO2 Calibration (new)"), wxNOT_FOUND);
    const bool ran = driveFromTools<Wbo2>("WBO2 Calibration (new)", [&](Wbo2* dialog) {
        EXPECT_EQ(dialog->getStatusText(), "Idle");
        auto* banner = WindowLookup::childOf<wxStaticBitmap>(dialog);
        ASSERT_NE(banner, nullptr);
        EXPECT_GT(titlePixels(banner->GetBitmap(), 270), 300);
        EXPECT_NE(dialog->getCarrier()->getActiveWidget(), nullptr);
        EXPECT_TRUE(dialog->getButton(WBO2CalibrationDialog::BUTTON_SEND)->IsEnabled());
        // 5.0 per cent of oxygen, set before Start because an earlier test may have left another
        // value. The status stays at heating until the reading rises.
        g_o2Tenths = 50;
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_START), [&] { return heardTexts().size() == 1; }));
        EXPECT_TRUE(EventPump::until([&] { return dialog->getStatusText() == "HEATING..."; }, 10000));
        // 20.9 per cent, the share of oxygen in air, which lets the dialog reach its calibrated
        // state.
        g_o2Tenths = 209;
        EXPECT_TRUE(EventPump::until([&] { return dialog->getStatusText() == "Calibrated"; }, 20000));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_BURN), [&] { return persona->megatune().burns() == 1; }));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_STOP), [&] { return heardTexts().size() == 2; }));
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(ran);
    // The third text comes from closing the dialog, which sends the stop again although the Stop
    // button has already sent one.
    EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 3; }, 10000));
    EventPump::forMs(300);
    EXPECT_EQ(heardTexts(), (std::vector<std::string>{"Manmde02bye", "Manmde00bye", "Manmde00bye"}));
    EXPECT_EQ(persona->megatune().burns(), 1);
    closeAfterRun(answers);
}

TEST_F(CalibrationsK5Test, TheAutomaticWbo2CalibrationStepsAfterTheEngineQuestion)
{
    CalibrationsRunHook answers;
    goOnlineDescribed();
    if (HasFatalFailure())
        return;
    const int startValue = ecuByte("wbo2_calibration");
    // Leaves room for the two downward steps awaited below: a start of 2 goes to 1 and then 0.
    ASSERT_GE(startValue, 2);
    // A running engine brings up the question on Auto, and 23.0 per cent is high enough to make
    // the calibration step down.
    g_rpm = 900;
    g_o2Tenths = 230;
    const bool ran = driveFromTools<Wbo2>("WBO2 Calibration (new)", [&](Wbo2* dialog) {
        // The steps count from the value in the spin control, so it has to show the ECU's value
        // before Auto is pressed.
        EXPECT_TRUE(EventPump::until([&] { return dialog->getSpinCtrl()->GetValue() == startValue; }, 5000));
        // The live speed has to be heard before the question can come.
        EventPump::forMs(500);
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_AUTO), [&] { return heardTexts().size() == 1; }));
        EXPECT_EQ(answers.engineQuestions, 1);
        // A high average lowers the value one count a step, each step written.
        EXPECT_TRUE(EventPump::until([&] { return writesOf("wbo2_calibration").size() >= 2; }, 20000));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_STOP), [&] { return heardTexts().size() == 2; }));
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(ran);
    // Read after the dialog has closed, since further steps may be written before Stop takes
    // effect. The number of steps is therefore open, but not their order.
    const std::vector<int> steps = writesOf("wbo2_calibration");
    ASSERT_GE(steps.size(), 2u);
    // Every write must be one below the last: a start of 20 gives 19, 18, 17 and so on.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], startValue - 1 - static_cast<int>(i)) << i;
    EXPECT_EQ(persona->megatune().burns(), 0);
    EXPECT_EQ(answers.engineQuestions, 1);
    EXPECT_TRUE(answers.unexpected.empty());
    g_rpm = 0;
    closeWindows();
}

TEST_F(CalibrationsK5Test, TheWbo2DialogOpenedAndClosedSendsOneStop)
{
    CalibrationsRunHook answers;
    goOnlineDescribed();
    if (HasFatalFailure())
        return;
    bool ran = false;
    {
        // Lives in a block of its own, so the watcher is gone before the checks that follow.
        DialogTestSupport::WhenModal<WBO2CalibrationDialog> drive([&](WBO2CalibrationDialog* dialog) {
            ran = true;
            // Gives anything the dialog sends on opening time to be recorded; the later checks
            // allow one stop text and no writes.
            EventPump::forMs(300);
            dialog->EndModal(wxID_CANCEL);
        });
        command(menuItem("Tools", "WBO2 Calibration (new)"));
    }
    ASSERT_TRUE(ran);
    // The gauges' descriptors come with the shipped store.
    GaugeDescManager* store = GaugeDescManager::getInstance();
    ASSERT_NE(store, nullptr);
    // The scales have to hold what the dialogs show: a raw byte up to 255, and oxygen up to 25 per
    // cent.
    EXPECT_EQ(store->GetGaugeDescFieldByAnyField("name", wxVariant("adc255Gauge"), "Hi").GetDouble(), 255.0);
    EXPECT_EQ(store->GetGaugeDescFieldByAnyField("name", wxVariant("wbo2Cal"), "Hi").GetDouble(), 25.0);
    EXPECT_TRUE(EventPump::until([&] { return !heardTexts().empty(); }, 10000));
    EventPump::forMs(300);
    EXPECT_EQ(heardTexts(), std::vector<std::string>{"Manmde00bye"});
    EXPECT_TRUE(persona->megatune().writes().empty());
    closeAfterRun(answers);
}

TEST_F(CalibrationsK5Test, ACalibrationClosedByItsCloseBoxWhileItRunsLeavesTheWindowAndTheLinkWorking)
{
    CalibrationsRunHook answers;
    goOnlineDescribed();
    if (HasFatalFailure())
        return;
    // Counts the realtime packets the device has received, which tells a link that still delivers
    // from one that merely claims to be online.
    const auto liveFrames = [this] {
        return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    };
    // The engine runs, so the WBO2 dialog asks first, as it did for the user.
    g_rpm = 900;
    int opened = 0;
    driveFromTools<Wbo2>("WBO2 Calibration (new)", [&](Wbo2* dialog) {
        ++opened;
        // The dialog has to hear the 900 rpm from the live frames before Auto can ask about the
        // engine.
        EventPump::forMs(500);
        // Start, stop and start again, so the dialog is closed in its second run and the ECU has
        // heard three texts by then.
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_AUTO), [&] { return heardTexts().size() == 1; }));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_STOP), [&] { return heardTexts().size() == 2; }));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_AUTO), [&] { return heardTexts().size() == 3; }));
        // The close box, while the calibration runs.
        dialog->Close();
    });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 4; }, 5000));
    EXPECT_EQ(heardTexts(), (std::vector<std::string>{"Manmde02bye", "Manmde00bye", "Manmde02bye", "Manmde00bye"}));
    // The engine still runs here, so the wizard is also opened and closed with 900 rpm in the live
    // data.
    driveFromTools<TPSCalibrationWizard>("TPS Calibration Wizard", [&](TPSCalibrationWizard* wizard) {
        ++opened;
        EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 1; }));
        wizard->Close();
    });
    EXPECT_EQ(opened, 2);
    g_rpm = 0;

    // The window takes commands again: the menu entry opens its dialog once more.
    EXPECT_TRUE(frame->IsEnabled());
    // A dialog still modal after its close box would keep holding the window, so none of the
    // top-level windows may be one.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<wxDialog*>(window) && static_cast<wxDialog*>(window)->IsModal()) << window->GetLabel();
    opened += cancelWbo2FromTools();
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(online());
    // Asks for at least three new packets: from 10 the count has to reach 13, so a frame already
    // under way is not enough.
    const unsigned before = liveFrames();
    EXPECT_TRUE(EventPump::until([&] { return liveFrames() > before + 2; }, 3000));
    closeAfterRun(answers);
}

namespace
{
// As CalibrationsRunHook, but the engine question is shown as the toolkit shows it, for the
// user's keys to answer.
class ShownEngineQuestionHook : public CalibrationsRunHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        // The cast gives null for other kinds of dialog, and these go on to the inherited hook.
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        // wxID_NONE tells wxWidgets to show the dialog as usual; another result would be taken as
        // the answer without showing it.
        if (box != nullptr && box->GetMessage().StartsWith("The engine is running"))
            return wxID_NONE;
        return CalibrationsRunHook::Enter(dialog);
    }
};
} // namespace

TEST_F(CalibrationsK5Test, TheWbo2EngineQuestionAnsweredByKeysThenTheCloseBoxLeavesTheWindowWorking)
{
    ShownEngineQuestionHook answers;
    goOnlineDescribed();
    if (HasFatalFailure())
        return;
    g_rpm = 900;
    int opened = 0;
    driveFromTools<Wbo2>("WBO2 Calibration (new)", [&](Wbo2* dialog) {
        ++opened;
        EventPump::forMs(500);
        // Yes by its mnemonic, from another thread while the box runs its own loop.
        std::thread keys([] {
            // The key goes to whatever has the focus, so it must not be sent before the click has
            // brought up the box.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            xdotool("key alt+y");
        });
        // The result is left unchecked because the box opens and waits for its answer during this
        // call. The text is awaited once more below, after the key was sent.
        click(dialog->getButton(Wbo2::BUTTON_AUTO), [&] { return heardTexts().size() == 1; });
        // A thread has to be joined before its object is destroyed, or the program is terminated.
        keys.join();
        EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() == 1; }, 5000));
        EXPECT_TRUE(click(dialog->getButton(Wbo2::BUTTON_STOP), [&] { return heardTexts().size() == 2; }));
        dialog->Close();
    });
    EXPECT_EQ(opened, 1);
    g_rpm = 0;
    EXPECT_TRUE(frame->IsEnabled());
    opened += cancelWbo2FromTools();
    EXPECT_EQ(opened, 2);
    closeAfterRun(answers);
}

TEST_F(CalibrationsK5Test, EachCalibrationFinishedOrCancelledGivesTheLiveDataBackAndARestartedProgramConnects)
{
    CalibrationsRunHook answers;
    // Goes online without the calibration symbols; the loop below adds them when they are missing.
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* name;
        // Chooses the menu entry and dialog type, and has to match the static_cast inside drive.
        // It also decides whether mode texts are checked.
        bool tps;
        // Drives the modal dialog to its end.
        std::function<void(wxDialog*)> drive;
    } runs[] = {
        {"TPS finished", true,
         [&](wxDialog* dialog) {
             auto* wizard = static_cast<TPSCalibrationWizard*>(dialog);
             EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 1; }));
             takeReadings(wizard, 231, 17);
             EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return !wizard->IsModal(); }));
             // Puts the sensor back to its initial value, as takeReadings left it at 17.
             g_tpsAdc = 120;
         }},
        {"TPS cancelled", true,
         [&](wxDialog* dialog) {
             auto* wizard = static_cast<TPSCalibrationWizard*>(dialog);
             EXPECT_TRUE(click(wizard, wxID_FORWARD, [&] { return wizard->getPageIndex() == 1; }));
             EXPECT_TRUE(click(wizard, wxID_CANCEL, [&] { return !wizard->IsModal(); }));
         }},
        {"WBO2 calibrated", false,
         [&](wxDialog* dialog) {
             auto* wbo2 = static_cast<Wbo2*>(dialog);
             g_o2Tenths = 50;
             // The texts add up over the runs, so the counts are taken relative to what was heard
             // before this one.
             const size_t first = heardTexts().size();
             EXPECT_TRUE(click(wbo2->getButton(Wbo2::BUTTON_START), [&] { return heardTexts().size() == first + 1; }));
             g_o2Tenths = 209;
             EXPECT_TRUE(EventPump::until([&] { return wbo2->getStatusText() == "Calibrated"; }, 20000));
             EXPECT_TRUE(click(wbo2->getButton(Wbo2::BUTTON_STOP), [&] { return heardTexts().size() == first + 2; }));
             wbo2->EndModal(wxID_CANCEL);
         }},
        {"WBO2 cancelled by the close box", false,
         [&](wxDialog* dialog) {
             auto* wbo2 = static_cast<Wbo2*>(dialog);
             g_o2Tenths = 50;
             const size_t first = heardTexts().size();
             EXPECT_TRUE(click(wbo2->getButton(Wbo2::BUTTON_START), [&] { return heardTexts().size() == first + 1; }));
             wbo2->Close();
         }},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        // A restart at the end of a round can leave a description without the added names. Testing
        // for one of them adds the set again without doubling it.
        if (MTConfigData::getGlobal()->getSymbol("tps_high") == nullptr)
            describeTheCalibrations();
        // Taken before the dialog opens, so it covers all texts of this run, the closing one
        // included.
        const size_t first = heardTexts().size();
        const bool ran =
            run.tps ? driveFromTools<TPSCalibrationWizard>("TPS Calibration Wizard",
                                                           [&](TPSCalibrationWizard* d) { run.drive(d); })
                    : driveFromTools<Wbo2>("WBO2 Calibration (new)", [&](Wbo2* d) { run.drive(d); });
        ASSERT_TRUE(ran);
        // At least two texts are expected, the start and a stop; closing may add another, so the
        // last text is compared and not the number.
        if (!run.tps)
        {
            // However it ended, the last word the ECU heard switches the calibration off.
            EXPECT_TRUE(EventPump::until([&] { return heardTexts().size() > first + 1; }, 5000));
            EXPECT_EQ(heardTexts().back(), "Manmde00bye");
        }
        // The live data is checked in the running program first, because the restart on the next
        // line would hide a link the dialog left stopped.
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(restartedProgramSyncs());
    }
    EXPECT_TRUE(answers.unexpected.empty());
    closeWindows();
}
