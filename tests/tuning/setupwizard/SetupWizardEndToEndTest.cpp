/*
 * Drives the setup wizard page by page against a simulated ECU and checks what reaches its memory,
 * how often it burns, what is logged and which message boxes appear. The fixture writes one
 * firmware description, loads it into the global configuration and into its own copy, and seeds
 * page 2 of the simulated image with known raw values. A test then connects over the pty or stays
 * offline, opens the wizard, and hands run() a script that walks to the finalize page and presses
 * Send or Burn. Results are compared after the modal loop ends, so values that a later press would
 * change are saved in locals during the script.
 */
#include "tuning/setupwizard/ECUSetupWizard.h"

#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "tuning/ecusetup/TriggerGearPanel.h"
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "tuning/setupwizard/TriggerSettingsPage.h"

#include "SetupWizardTestSupport.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/K5PageLink.h"
#include "support/LogCapture.h"
#include "support/RefusingLink.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>
#include <vector>

using namespace SetupWizardDriving;

namespace
{
// The page number, followed by byte offsets within that page. The offsets repeat those in the
// description text below, so a field moved in one place has to move in the other, or the fixture
// seeds and checks the wrong byte.
const int kPage = 2;
const int kCylinders = 20;
// Takes two bytes, 22 and 23, because inj_size is a U16.
const int kInjectorSize = 22;
const int kReqFuel = 24;
const int kCylinderChoice = 26;
// The two bytes after it, 41 and 42, hold primary_trig_miss and primary_trigger_sel and are
// reached as this offset plus 1 and plus 2.
const int kTriggerType = 40;
const int kTdcDelay = 43;
const int kTeeth = 44;
const int kFirstTooth = 45;

// The byte holds the count less one: the image is seeded with 3 and the tests expect four
// cylinders.
const char* const kPlainCount = "nCylinders = scalar, U08, 20, \"\", 1, 0, 0, 255, 0\n";
// Three bits hold a place in this list, counted from 0, and not a count: 5 is "6", 6 is "8" and 7
// is "12".
const char* const kNamedCount = "nCylinders = bits, U08, 26, [0:2], \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"8\", \"12\"\n";

// Fields sit at fixed offsets, so leaving out inj_size leaves a gap at 22 and 23 and moves nothing
// else. A raw byte times its scale is the value shown: req_fuel 72 at 0.1 is 7.2, ign_tdcdelay 20
// at 0.5 is 10.0.
std::string descriptionOf(bool namedChoices, bool injectorSize)
{
    return std::string("[Constants]\npage = 2\n") + (namedChoices ? kNamedCount : kPlainCount) +
           (injectorSize ? "inj_size = scalar, U16, 22, \"cc/min\", 1, 0, 0, 65535, 0\n" : "") +
           "req_fuel = scalar, U08, 24, \"ms\", 0.1, 0, 0, 25.5, 1\n"
           "primary_trig1 = bits, U08, 40, [0:1], \"Missing tooth\", \"Multi tooth\", \"Cam\", \"INVALID\"\n"
           "primary_trig_miss = bits, U08, 41, [0:0], \"Two missing\", \"One missing\"\n"
           "primary_trigger_sel = bits, U08, 42, [0:1], \"None\", \"INVALID\", \"Custom\", \"INVALID\"\n"
           "ign_tdcdelay = scalar, U08, 43, \"deg\", 0.5, 0, 0, 127.5, 1\n"
           "tooth_wheel = scalar, U08, 44, \"\", 1, 0, 0, 255, 0\n"
           "trigger_tooth = scalar, U08, 45, \"\", 1, 0, 0, 255, 0\n";
}

// Parses a description file into data in place. The fixture does this twice: for the global
// configuration, where tests look symbols up, and for its own copy, whose symbols lay out the
// simulated image.
void read(MTConfigData& data, const wxString& path)
{
    K5iniParser reader(&data, nullptr);
    reader.parseFile(path, true);
}

// The wizard over the configuration image of the simulated K5 on a pty. The description
// holds the three values the required-fuel page writes; with named choices the cylinder
// count is a bit field whose choices skip 7 and stop at 12, as firmware has it.
class SetupWizardEndToEndTest : public ::testing::Test
{
protected:
    explicit SetupWizardEndToEndTest(bool namedChoices = false, bool injectorSize = true)
    {
        // The handlers have to be registered before wxWidgets can decode the PNG of the done mark.
        wxInitAllImageHandlers();
        // The K5's description gains the wizard's three values: the program reads it as it
        // connects, and at once for the cases that stay offline.
        const wxString ini = SettingsDir::configDir() + "quorTune-k5-" + FirmwareIdentityPersona::kEcuVersion + ".ini";
        // The wizard's fields follow the stock K5 text under a section and page header of their
        // own. The file has to be complete before the two reads below parse it.
        TempDir::writeText(ini, std::string(ConnectionPersona::kK5Description) + descriptionOf(namedChoices, injectorSize));
        read(*MTConfigData::getGlobal(), ini);
        read(data, ini);
        // The done mark, from the shipped pictures.
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // marked() recognises a done row by a valid bitmap, so the picture has to be in the icon
        // directory for a mark to show.
        wxCopyFile(wxString(TestPaths::programDir()) + "/graphics/icons/green_cm.png", icons + "green_cm.png");
        // Shows that the appended fields were parsed before the image is built from these symbols.
        EXPECT_NE(data.getSymbol("req_fuel"), nullptr);
        link.openImage(data.getSymbolMgr().getSymbols());

        // Works on a copy of the page and hands it back whole; bytes not set here keep what the
        // persona already held.
        MegatunePersona::Bytes image = persona().pageImage(kPage);
        image[kCylinders] = 3;
        image[kInjectorSize] = 0;
        image[kInjectorSize + 1] = 0;
        // Reads as 7.20, clearly different from the 5.9 (raw 59) the wizard computes, so a write
        // to this byte can be told from none.
        image[kReqFuel] = 72;
        // The choice "8" of the named list; the other bits of the byte are zero.
        image[kCylinderChoice] = 6;
        // A 60-2 wheel, TDC 10 degrees after the trigger, first trigger tooth 10.
        image[kTriggerType] = 0;
        image[kTriggerType + 1] = 0;
        image[kTriggerType + 2] = 0;
        image[kTdcDelay] = 20;
        image[kTeeth] = 58;
        image[kFirstTooth] = 10;
        persona().setPageImage(kPage, image);
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        frame->Show();
    }
    // The order matters. The wizard is a child window of the frame, which would otherwise delete
    // it while the unique_ptr still owns it. Destroy() on a top-level window is deferred, so
    // events are pumped briefly to let it happen before the link stops.
    ~SetupWizardEndToEndTest() override
    {
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
        link.stop();
    }

    MegatunePersona& persona() { return link.k5.persona.megatune(); }
    void open() { wizard = std::make_unique<ECUSetupWizard>(frame, link.manager.get()); }
    // Gives null when the page at that index has another type. The tests use 0 for welcome, 1 for
    // injector size, 2 for cylinder order and 4 for finalize, with the trigger page in between.
    template <class Page>
    Page* page(unsigned index) const
    {
        return dynamic_cast<Page*>(wizard->getPage(index));
    }
    InjectorSizePage* injector() const { return page<InjectorSizePage>(1); }
    FinalizeSettingsPage* finalize() const { return page<FinalizeSettingsPage>(4); }
    // Reads the simulated ECU's memory and not the program's copy of it; at() throws for an offset
    // beyond the page.
    int imageByte(int offset) { return persona().pageImage(kPage).at(size_t(offset)); }

    // From the welcome page, with or without its box, to the finalize page.
    void walkToFinalize(bool useConfig, int cylinders, const wxString& displacement, const wxString& flow)
    {
        tick(page<ECUSetupWelcomePage>(0)->getUseConfigCheckBox(), useConfig);
        next(*wizard);
        // Zero keeps the count the page loaded. Any other number becomes a list place by taking
        // one off, which suits the plain list; in the named list 8 - 1 = 7 would pick "12".
        if (cylinders > 0)
            choose(injector()->getCylindersCombo(), cylinders - 1);
        injector()->getDisplacementText()->SetValue(displacement);
        injector()->getInjectorFlowText()->SetValue(flow);
        next(*wizard);
        FiringOrderPanel* order = page<CylinderOrderPage>(2)->getFiringOrderPanel();
        // Gives the plain order, row 0 taking choice 0, row 1 choice 1 and so on, so no cylinder
        // is picked twice.
        for (int row = 0; row < order->getCylinderCount(); ++row)
            order->getOrderCombo(row)->SetSelection(row);
        order->getFirstCylinderCombo()->SetValue("1");
        // One step to the trigger page, which needs no input here, and one more to the finalize
        // page.
        next(*wizard);
        next(*wizard);
    }
    // The pump lets posted events and link traffic run for a moment. Tests that need an answer
    // from the ECU wait for it with EventPump::until() afterwards.
    void press(int id)
    {
        click(button(finalize(), id));
        EventPump::forMs(100);
    }
    bool marked(int row) const { return finalize()->getDoneMark(row)->GetBitmap().IsOk(); }

    // The symbols outlive the link's image.
    MTConfigData data;
    K5PageLink link;
    DialogTestSupport::BoxAnswerer boxes;
    wxFrame* frame;
    std::unique_ptr<ECUSetupWizard> wizard;
};

class NamedCylinderChoices : public SetupWizardEndToEndTest
{
protected:
    NamedCylinderChoices() : SetupWizardEndToEndTest(true) {}
};

// Firmware that keeps no injector size.
class WithoutInjectorSize : public SetupWizardEndToEndTest
{
protected:
    WithoutInjectorSize() : SetupWizardEndToEndTest(false, false) {}
};
}

// Send must write without burning, and Burn must then add exactly one burn. The write count, burn
// count and marks are saved between the two presses, because the second press changes them.
TEST_F(SetupWizardEndToEndTest, SendWritesTheThreeValuesAndBurnBurnsOnceMore)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    ASSERT_TRUE(link.manager->hasConfiguration());
    open();
    LogCapture log;
    wxString current;
    int loadedCylinders = -1;
    size_t writesAfterSend = 0;
    int burnsAfterSend = -1;
    bool marksAfterSend[3] = {};
    ASSERT_TRUE(run(*wizard, [&] {
        tick(page<ECUSetupWelcomePage>(0)->getUseConfigCheckBox(), true);
        next(*wizard);
        // Read on a first visit to the page, while it still shows what the ECU holds.
        current = injector()->getCurrentReqFuelLabel()->GetLabel();
        loadedCylinders = injector()->getCylindersCombo()->GetSelection() + 1;
        back(*wizard);
        // 1600 cc over 4 cylinders at 440 cc/min comes to the 5.9 ms expected below.
        walkToFinalize(true, 4, "1600", "440");
        // An ASSERT in here leaves the lambda only: run() still returns true, and the test goes on
        // to its later checks with the failure recorded.
        ASSERT_EQ(wizard->GetCurrentPage(), finalize());
        press(FinalizeSettingsPage::BUTTON_SEND);
        EventPump::until([&] { return persona().writes().size() >= 3 && marked(0); }, 10000);
        // The extra wait gives a late write or an unwanted burn time to be counted.
        EventPump::forMs(200);
        writesAfterSend = persona().writes().size();
        burnsAfterSend = persona().burns();
        for (int row = 0; row < 3; ++row)
            marksAfterSend[row] = marked(row);
        // Row 2 is the trigger row, which burns on its own; with it unticked, a total of one
        // belongs to the req_fuel row.
        finalize()->getSaveCheckBox(2)->SetValue(false);
        press(FinalizeSettingsPage::BUTTON_BURN);
        EventPump::until([&] { return persona().burns() > burnsAfterSend; }, 10000);
        EventPump::forMs(200);
    }));
    EXPECT_EQ(current, "Currently set req_fuel = 7.20");
    EXPECT_EQ(loadedCylinders, 4);
    EXPECT_GE(writesAfterSend, 3u);
    EXPECT_EQ(burnsAfterSend, 0);
    EXPECT_EQ(imageByte(kCylinders), 3);
    // Read through the manager, which spares the test the byte order of offsets 22 and 23.
    EXPECT_EQ(double(link.manager->getEcuValue(*MTConfigData::getGlobal()->getSymbol("inj_size"), 0, 0)), 440.0);
    EXPECT_EQ(imageByte(kReqFuel), 59) << "5.9 at a scale of 0.1";
    EXPECT_TRUE(marksAfterSend[0]);
    EXPECT_FALSE(marksAfterSend[1]) << "the cylinder order is not stored";
    EXPECT_FALSE(marksAfterSend[2]) << "the trigger page sends nothing";
    EXPECT_EQ(persona().burns(), 1) << "the req_fuel row burns once";
    EXPECT_EQ(log.count("The setup wizard sent 4 cylinders, injector size 440 cc/min, req_fuel 5.9 ms to the ECU; "
                        "they are not burned."),
              1u);
    EXPECT_EQ(log.count("The setup wizard sent and burned 4 cylinders, injector size 440 cc/min, req_fuel 5.9 ms."), 1u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(link.manager->hasPendingChanges());
}

// Without connectOnPty() the description read by the constructor is all the wizard has. The values
// are still computed, but they go into the configuration alone.
TEST_F(SetupWizardEndToEndTest, OfflineNothingIsSentAndTheUserIsTold)
{
    open();
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 4, "1600", "440");
        press(FinalizeSettingsPage::BUTTON_SEND);
        press(FinalizeSettingsPage::BUTTON_BURN);
    }));
    EXPECT_TRUE(persona().writes().empty());
    EXPECT_EQ(persona().burns(), 0);
    EXPECT_FALSE(marked(0));
    // The trigger row stays ticked for the burn, so more than two boxes are accepted. The two
    // compared belong to the req_fuel row, one for each button.
    ASSERT_GE(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0], "The ECU is offline: 4 cylinders, injector size 440 cc/min, req_fuel 5.9 ms set in the "
                              "configuration but not sent.");
    EXPECT_EQ(boxes.shown[1], "The ECU is offline: 4 cylinders, injector size 440 cc/min, req_fuel 5.9 ms set in the "
                              "configuration but neither sent nor burned.");
    // Kept as unsent edits of the image, as any offline edit.
    EXPECT_EQ(link.manager->getChangedCells().count("req_fuel"), 1u);
}

// One cylinder of 5000 cc at 100 cc/min gives 324.5 ms, while a byte at a scale of 0.1 ends at
// 255, or 25.5. The whole set is held back: the cylinder count differs from the image too, yet no
// write at all is expected.
TEST_F(SetupWizardEndToEndTest, AReqFuelOutsideItsRangeIsNeverWritten)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 1, "5000", "100");
        // The trigger row would burn the image as it stands.
        finalize()->getSaveCheckBox(2)->SetValue(false);
        press(FinalizeSettingsPage::BUTTON_SEND);
        press(FinalizeSettingsPage::BUTTON_BURN);
    }));
    EventPump::forMs(200);
    EXPECT_TRUE(persona().writes().empty());
    EXPECT_EQ(persona().burns(), 0);
    EXPECT_FALSE(marked(0));
    // One box for each button pressed.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[0].StartsWith("req_fuel 324.5 is outside its range 0 - 25.5")) << boxes.shown[0];
    EXPECT_FALSE(link.manager->hasPendingChanges());
    EXPECT_EQ(imageByte(kReqFuel), 72);
}

// The list holds the firmware's names only, so no count can be chosen that the field lacks;
// each is stored as its place among the names (8 is 6, 12 is 7).
TEST_F(NamedCylinderChoices, TheListOffersOnlyTheFirmwaresCountsAndStoresEachAsItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    std::vector<wxString> offered;
    wxString loaded;
    int sentEight = -1;
    ASSERT_TRUE(run(*wizard, [&] {
        tick(page<ECUSetupWelcomePage>(0)->getUseConfigCheckBox(), true);
        next(*wizard);
        wxComboBox* count = injector()->getCylindersCombo();
        for (unsigned i = 0; i < count->GetCount(); ++i)
            offered.push_back(count->GetString(i));
        loaded = count->GetValue();
        back(*wizard);
        // Passing 0 cylinders keeps the "8" that the page loaded from the image.
        walkToFinalize(true, 0, "1600", "440");
        press(FinalizeSettingsPage::BUTTON_SEND);
        EventPump::until([&] { return marked(0); }, 10000);
        // The field is bits 0 to 2, so the mask 7 takes out the choice and ignores the rest of the
        // byte.
        sentEight = imageByte(kCylinderChoice) & 7;
        wizard->ShowPage(injector(), false);
        choose(injector()->getCylindersCombo(), injector()->getCylindersCombo()->FindString("12", true));
        wizard->ShowPage(finalize());
        press(FinalizeSettingsPage::BUTTON_SEND);
        // Row 0 may still carry its mark from the first send, so waiting for marked(0) could
        // return at once; the changed bits are the sign to wait for.
        EventPump::until([&] { return (imageByte(kCylinderChoice) & 7) == 7; }, 10000);
    }));
    EXPECT_EQ(offered, (std::vector<wxString>{"1", "2", "3", "4", "5", "6", "8", "12"}));
    EXPECT_EQ(loaded, "8") << "stored choice 6 is the firmware's \"8\"";
    EXPECT_EQ(sentEight, 6);
    EXPECT_EQ(imageByte(kCylinderChoice) & 7, 7) << "12 cylinders is choice 7";
    // front() is evaluated only when the check fails, which is when there is a box to read.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    EXPECT_TRUE(marked(0));
}

// What the firmware has no place for is named, never reported as set; the rest is sent and burned.
TEST_F(WithoutInjectorSize, TheUserHearsWhatWasNotWrittenAndTheRestReachesTheEcu)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    LogCapture log;
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 4, "1600", "440");
        finalize()->getSaveCheckBox(2)->SetValue(false);
        // Burn is pressed without Send before it, so this one press has to send the values as well
        // as burn them.
        press(FinalizeSettingsPage::BUTTON_BURN);
        EventPump::until([&] { return persona().burns() > 0 && marked(0); }, 10000);
    }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Sent to the ECU: 4 cylinders, req_fuel 5.9 ms.\n"
                              "Not written, the firmware description has no inj_size.");
    EXPECT_EQ(log.count("The setup wizard sent and burned 4 cylinders, req_fuel 5.9 ms."), 1u);
    EXPECT_EQ(log.countContaining("injector size"), 0u);
    EXPECT_EQ(imageByte(kCylinders), 3);
    EXPECT_EQ(imageByte(kReqFuel), 59);
    EXPECT_EQ(imageByte(kInjectorSize), 0) << "the bytes where other firmware keeps it stay";
    EXPECT_EQ(persona().burns(), 1);
    EXPECT_TRUE(marked(0));
}

// The ECU already holds the four cylinders; what the link refused is named, and the old values
// are not burned as if they were the new.
TEST_F(SetupWizardEndToEndTest, WhatTheLinkRefusesIsNamedAndNothingIsBurned)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    // Lives on this test's stack while the manager belongs to the fixture, so the real link has to
    // be put back before the test ends.
    RefusingLink refusing;
    // Swapped in after connecting, when the ECU's values are known: four cylinders equals the
    // stored raw 3 and needs no write, while the injector size and req_fuel differ and have to go
    // through the refusing link.
    link.manager->setIO(&refusing);
    LogCapture log;
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 4, "1600", "440");
        finalize()->getSaveCheckBox(2)->SetValue(false);
        press(FinalizeSettingsPage::BUTTON_BURN);
    }));
    link.manager->setIO(link.io.get());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Sent to the ECU: 4 cylinders.\n"
                              "Not sent, the ECU link refused it: injector size 440 cc/min, req_fuel 5.9 ms.\n"
                              "Nothing was burned.");
    // At least one write was attempted; how many are tried before giving up is left open.
    EXPECT_GE(refusing.writes, 1);
    EXPECT_EQ(refusing.burns, 0);
    EXPECT_TRUE(persona().writes().empty());
    EXPECT_EQ(persona().burns(), 0);
    EXPECT_FALSE(marked(0));
    EXPECT_EQ(log.countContaining("The setup wizard sent"), 0u);
    EXPECT_EQ(link.manager->getChangedCells().count("req_fuel"), 1u) << "kept as an unsent edit";
}

// The trigger row's burn the link refused: the user hears it and the row gets no done mark.
TEST_F(SetupWizardEndToEndTest, ARefusedBurnOfTheTriggerRowIsToldAndNotMarkedDone)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    RefusingLink refusing;
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 4, "1600", "440");
        // Swapped in after the walk, with the req_fuel row unticked next, so the trigger row's
        // burn is the one burn this link is asked for.
        link.manager->setIO(&refusing);
        finalize()->getSaveCheckBox(0)->SetValue(false);
        press(FinalizeSettingsPage::BUTTON_BURN);
        EventPump::forMs(200);
    }));
    link.manager->setIO(link.io.get());
    EXPECT_EQ(refusing.burns, 1);
    EXPECT_EQ(persona().burns(), 0);
    EXPECT_EQ(boxes.shown, (std::vector<wxString>{"The ECU link refused the burn: nothing was burned for the trigger "
                                                  "settings."}));
    EXPECT_FALSE(marked(2));
}

TEST_F(SetupWizardEndToEndTest, TheTriggerPageShowsTheEcusWheelAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    open();
    auto* trigger = page<TriggerSettingsPage>(TriggerSettingsPage::kIndex);
    ASSERT_NE(trigger, nullptr);
    TriggerSettingsPanel* panel = trigger->getPanel();
    // The panel has to be built as soon as the wizard is opened on a connected ECU, before any
    // page is shown.
    ASSERT_TRUE(panel->isSettingsBuilt());
    bool reachedTrigger = false;
    bool reachedFinalize = false;
    // Starts at 1 so that a script that ends early cannot pass the check for 0.
    size_t writesOnTheTriggerPage = 1;
    ASSERT_TRUE(run(*wizard, [&] {
        walkToFinalize(false, 4, "1600", "440");
        // The walk has already passed this page; it is shown again so that the edit happens on the
        // visible page.
        wizard->ShowPage(trigger, false);
        reachedTrigger = wizard->GetCurrentPage() == trigger;
        // The user edits the teeth and applies the reference table; nothing of it is stored.
        panel->getTeethText()->SetValue("35");
        // Setting the text does not press Enter, so that event is sent by hand to the field's own
        // handler.
        wxCommandEvent enter(wxEVT_TEXT_ENTER, panel->getTeethText()->GetId());
        enter.SetEventObject(panel->getTeethText());
        panel->getTeethText()->GetEventHandler()->ProcessEvent(enter);
        click(button(panel, TriggerSettingsPanel::ID_APPLY_REF_TABLE));
        EventPump::forMs(200);
        writesOnTheTriggerPage = persona().writes().size();
        next(*wizard);
        reachedFinalize = wizard->GetCurrentPage() == finalize();
    }));
    // The edit stays in the field after the page is left, while the ECU's byte remains 58 and no
    // unsent edit of tooth_wheel is recorded.
    EXPECT_EQ(panel->getTeethText()->GetValue(), "35");
    EXPECT_EQ(panel->getTdcText()->GetValue(), "10.0");
    EXPECT_EQ(panel->getCylindersCombo()->GetSelection(), 3) << "the image holds 3, four cylinders";
    EXPECT_FALSE(panel->getCylindersCombo()->IsEnabled()) << "the count belongs to the req_fuel page";
    EXPECT_TRUE(reachedTrigger);
    EXPECT_TRUE(reachedFinalize);
    EXPECT_EQ(writesOnTheTriggerPage, 0u);
    EXPECT_EQ(imageByte(kTeeth), 58);
    EXPECT_EQ(link.manager->getChangedCells().count("tooth_wheel"), 0u);
    EXPECT_TRUE(boxes.shown.empty());
}
