// The ignition-output panel in a real frame over a sqlite3-made output database with an
// ignition map and an offline configuration image: firing order, enabled rows, labels in both
// coil modes, withheld outputs and marks, what a store and a shift write, the pins it paints,
// and the driver tests that only testing mode offers.
#include "tuning/ecusetup/IgnitionOutputPanel.h"

#include "tuning/ecusetup/EconosealPanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "OutputChannelsImageFixture.h"
#include "TextCommandRecorder.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/SettingsDir.h"
#include "support/SqlScript.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const kOut2 = "Out 2 (2A) LS, EC36 pin 17";
const char* const kOut3 = "Out 3 (2A) LS, EC36 pin 18";
const char* const kPair23 = "Out 2+3 (2A) LS, EC36  pin 17, 18";

// Single-coil drivers 0..5 on Out 2, 3, 6, 7, Step A and Out 0; dual-coil driver 0 on the
// pair of Out 3 with Out 2 below it, driver 1 on Out 7 with 6, driver 2 on injector group 0
// (no partner below it, so never offered).
const char* const kIgnitionMap = "INSERT INTO ignitionmap VALUES (5, 2, 0, 0);"
                                 "INSERT INTO ignitionmap VALUES (5, 3, 0, 1);"
                                 "INSERT INTO ignitionmap VALUES (5, 6, 0, 2);"
                                 "INSERT INTO ignitionmap VALUES (5, 7, 0, 3);"
                                 "INSERT INTO ignitionmap VALUES (6, 3, 0, 4);"
                                 "INSERT INTO ignitionmap VALUES (5, 0, 0, 5);"
                                 "INSERT INTO ignitionmap VALUES (5, 3, 1, 0);"
                                 "INSERT INTO ignitionmap VALUES (5, 7, 1, 1);"
                                 "INSERT INTO ignitionmap VALUES (0, 0, 1, 2);";

std::vector<std::string> ignitionNames()
{
    std::vector<std::string> names = {"ign_out_dual", "ignchmax"};
    for (int i = 0; i < 8; ++i)
        names.push_back("h2" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
        names.push_back("h2d" + std::to_string(i));
    return names;
}

// Single-coil drivers 0..4 on every step output of the database: Step > (channel 0) and
// Step A..D (channels 3 to 6).
const char* const kStepperMap = "INSERT INTO ignitionmap VALUES (6, 0, 0, 0);"
                                "INSERT INTO ignitionmap VALUES (6, 3, 0, 1);"
                                "INSERT INTO ignitionmap VALUES (6, 4, 0, 2);"
                                "INSERT INTO ignitionmap VALUES (6, 5, 0, 3);"
                                "INSERT INTO ignitionmap VALUES (6, 6, 0, 4);";

class IgnitionOutputPanelTest : public OutputChannelsImageFixture
{
protected:
    explicit IgnitionOutputPanelTest(bool withIgnitionSymbols = true, const char* ignitionMap = kIgnitionMap)
        : OutputChannelsImageFixture("h[2] table - Ignition outputs", ignitionMap, [withIgnitionSymbols](SymbolMgr& table) {
              if (!withIgnitionSymbols)
                  return;
              int offset = 100;
              for (const std::string& name : ignitionNames())
                  table.addSymbol(Symbol::newConstant(name, 1, offset++));
          })
    {
    }
    ~IgnitionOutputPanelTest() override
    {
        // The panel goes before the recorder it sends to.
        delete frame;
        frame = nullptr;
    }

    IgnitionOutputPanel* open()
    {
        panel = new IgnitionOutputPanel(frame, &manager, &symbols, &commands, nullptr, nullptr);
        return showInFrame(panel);
    }
    // Settings the description lacks are left alone.
    void set(const std::string& name, int value)
    {
        if (symbols.find(name))
            OutputChannelsImageFixture::set(name, value);
    }
    wxString shown(int row) { return panel->getOutputChoice(row)->GetStringSelection(); }
    bool offers(int row, const wxString& label) { return panel->getOutputChoice(row)->FindString(label, true) != wxNOT_FOUND; }
    void select(wxChoice* choice, const wxString& text)
    {
        choice->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(choice->GetSelection());
        event.SetString(text);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void click(int id)
    {
        auto* button = dynamic_cast<wxButton*>(panel->FindWindow(id));
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void selectRow(int row)
    {
        wxRadioButton* radio = panel->getRowRadio(row);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    static std::vector<int> redPins(EconosealPanel* pins, int count)
    {
        std::vector<int> red;
        for (int pin = 1; pin <= count; ++pin)
            if (pins->getPinColour(pin) == wxColour(255, 0, 0))
                red.push_back(pin);
        return red;
    }
    std::vector<int> entries(const char* family)
    {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(value(family + std::to_string(i)));
        return values;
    }

    TextCommandRecorder commands;
    IgnitionOutputPanel* panel = nullptr;
};

class IgnitionOutputPanelWithoutSymbolsTest : public IgnitionOutputPanelTest
{
protected:
    IgnitionOutputPanelWithoutSymbolsTest() : IgnitionOutputPanelTest(false) {}
};

class IgnitionStepperOutputsTest : public IgnitionOutputPanelTest
{
protected:
    IgnitionStepperOutputsTest() : IgnitionOutputPanelTest(true, kStepperMap) {}
};
}

// The idle stepper's phase k drives the step output on channel 3 + v, v its sequence value
// (the flag bit aside): shown as the letter 62 + channel, on pin channel + 1 of the database.
TEST_F(IgnitionStepperOutputsTest, EachStepperPhaseWithholdsTheStepOutputOfItsOwnChannel)
{
    const auto label = [](int channel) {
        return wxString::Format("Step %c (1A) ST, EC18 pin %d", char(62 + channel), channel + 1);
    };
    const std::vector<int> stepChannels = {0, 3, 4, 5, 6};
    struct Case
    {
        const char* what;
        int iacType;
        std::vector<int> sequence;
        std::vector<int> withheld;
    };
    const Case cases[] = {
        {"phases 0 to 3", 3, {0, 1, 2, 3}, {3, 4, 5, 6}},
        {"every phase on the last", 3, {3, 3, 3, 3}, {6}},
        {"phases in another order", 3, {2, 0, 3, 1}, {3, 4, 5, 6}},
        {"the flag bit is no part of the channel", 3, {0x80 | 1, 0x80 | 2, 2, 1}, {4, 5}},
        {"a stepper of another kind", 2, {0, 1, 2, 3}, {}},
    };
    set("ignchmax", 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        set("iac_type", c.iacType);
        for (int k = 1; k <= 4; ++k)
            set("iac_step_seq_" + std::to_string(k), c.sequence[size_t(k - 1)]);
        if (!panel)
            open();
        panel->update();
        for (int channel : stepChannels)
        {
            const bool withheld = std::find(c.withheld.begin(), c.withheld.end(), channel) != c.withheld.end();
            EXPECT_EQ(offers(0, label(channel)), !withheld) << label(channel);
        }
    }
}

TEST_F(IgnitionOutputPanelTest, OutputsInUseSetTheFiringOrderAndTheEnabledRows)
{
    struct Case
    {
        int ignchmax;
        const char* order;
    };
    for (const Case& c : {Case{3, "0, 3, 2, 1"}, Case{0, "0"}, Case{7, "0, 7, 6, 5, 4, 3, 2, 1"}})
    {
        SCOPED_TRACE(c.ignchmax);
        set("ignchmax", c.ignchmax);
        if (!panel)
            open();
        panel->update();
        EXPECT_EQ(c.order, panel->getFiringOrder());
        EXPECT_EQ(c.ignchmax, panel->getInUseChoice()->GetSelection());
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(row <= c.ignchmax, panel->getOutputChoice(row)->IsEnabled()) << row;
    }
}

TEST_F(IgnitionOutputPanelTest, ShiftRotatesOnlyTheEntriesInUse)
{
    set("ignchmax", 3);
    const std::vector<int> start = {10, 11, 12, 13, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i)
        set("h2" + std::to_string(i), start[size_t(i)]);
    open();
    click(IgnitionOutputPanel::kShiftDownId);
    EXPECT_EQ((std::vector<int>{13, 10, 11, 12, 4, 5, 6, 7}), entries("h2"));
    click(IgnitionOutputPanel::kShiftUpId);
    click(IgnitionOutputPanel::kShiftUpId);
    EXPECT_EQ((std::vector<int>{11, 12, 13, 10, 4, 5, 6, 7}), entries("h2"));

    // With one driver in use there is nothing to rotate.
    set("ignchmax", 0);
    click(IgnitionOutputPanel::kShiftDownId);
    EXPECT_EQ(11, value("h20"));
}

TEST_F(IgnitionOutputPanelTest, LabelsAndMarksFollowTheMapAndTheOtherFunctions)
{
    set("ignchmax", 4);
    // Out 2 goes to the fuel pump (inverted); Step A..D to the idle stepper.
    set("pump_channel", 0xA5);
    set("iac_type", 3);
    for (int k = 1; k <= 4; ++k)
        set("iac_step_seq_" + std::to_string(k), k - 1);
    set("h20", 0);  // Out 2: taken by the pump
    set("h21", 9);  // no map row
    set("h22", 1);  // Out 3 on two drivers
    set("h23", 1);
    set("h24", 2);  // Out 6
    set("h25", 3);  // Out 7, beyond the count
    open();

    EXPECT_FALSE(offers(0, kOut2));
    EXPECT_TRUE(offers(0, kOut3));
    EXPECT_FALSE(offers(0, "Step A (1A) ST, EC18 pin 4"));
    EXPECT_EQ("CONFLICT", shown(0));
    EXPECT_TRUE(panel->getStatusBitmap(0)->GetBitmap().IsOk());
    EXPECT_EQ("Press 'Validate config' button for further details", panel->getStatusBitmap(0)->GetToolTipText());
    EXPECT_EQ(wxColour(255, 0, 0), panel->getOutputChoice(0)->GetForegroundColour());
    EXPECT_EQ("INVALID", shown(1));
    EXPECT_FALSE(panel->getStatusBitmap(1)->GetBitmap().IsOk());
    // One output on two drivers (a wasted-spark coil fired for two cylinders) is a valid
    // setting: both rows show it, neither is marked.
    for (int row : {2, 3})
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(kOut3, shown(row));
        EXPECT_FALSE(panel->getStatusBitmap(row)->GetBitmap().IsOk());
        EXPECT_TRUE(panel->getStatusBitmap(row)->GetToolTipText().empty());
        EXPECT_NE(wxColour(255, 0, 0), panel->getOutputChoice(row)->GetForegroundColour());
    }
    EXPECT_EQ("Out 6 (2A) LS, EC36 pin 21", shown(4));
    EXPECT_FALSE(panel->getStatusBitmap(4)->GetBitmap().IsOk());
    EXPECT_EQ("09", panel->getHexField(1)->GetValue());
    EXPECT_EQ("Out 7 (2A) LS, EC36 pin 22", shown(5));

    // A store leaves every marked entry, and the rows beyond the count, as they were.
    set("h25", 77);
    panel->storeValues();
    EXPECT_EQ((std::vector<int>{0, 9, 1, 1, 2, 77, 0, 0}), entries("h2"));

    // A choice is written as the driver's map index at once.
    select(panel->getOutputChoice(2), "Out 7 (2A) LS, EC36 pin 22");
    EXPECT_EQ(3, value("h22"));
    EXPECT_EQ(77, value("h25"));
}

TEST_F(IgnitionOutputPanelTest, SwitchingToDualCoilsWritesNoEntryFromSingleCoilLabels)
{
    // Out 3 divided as a pair code would name injector group 0, which has a dual-coil index.
    set("ignchmax", 1);
    set("h20", 1);
    set("h2d0", 7);
    open();
    ASSERT_EQ(kOut3, shown(0));
    select(panel->getDualChoice(), "Enabled");
    EXPECT_EQ(1, value("ign_out_dual"));
    EXPECT_EQ(7, value("h2d0"));
    EXPECT_EQ(1, value("h20"));
}

TEST_F(IgnitionOutputPanelTest, DualPairsAreLabelledAndLightBothPins)
{
    set("ign_out_dual", 1);
    set("ignchmax", 1);
    set("h2d0", 0);
    set("h2d1", 1);
    open();
    EXPECT_EQ(1, panel->getDualChoice()->GetSelection());
    EXPECT_EQ(kPair23, shown(0));
    EXPECT_EQ("Out 6+7 (2A) LS, EC36  pin 21, 22", shown(1));
    selectRow(0);
    EXPECT_EQ((std::vector<int>{17, 18}), redPins(panel->getPinout(36), 36));
    EXPECT_EQ(std::vector<int>{}, redPins(panel->getPinout(18), 18));

    // Chosen again, the pair's first output gives the dual-coil index.
    set("h2d1", 0);
    panel->update();
    select(panel->getOutputChoice(1), "Out 6+7 (2A) LS, EC36  pin 21, 22");
    EXPECT_EQ(1, value("h2d1"));

    // Switched to single coils: the dual labels write nothing into the single-coil family.
    set("h20", 5);
    set("h21", 1);
    select(panel->getDualChoice(), "Disabled");
    EXPECT_EQ(0, value("ign_out_dual"));
    EXPECT_EQ(5, value("h20"));
    EXPECT_EQ(1, value("h21"));
    panel->update();
    EXPECT_EQ("Out 0 (2A) LS, EC36 pin 15", shown(0));
    EXPECT_EQ(kOut3, shown(1));
    selectRow(0);
    EXPECT_EQ(std::vector<int>{15}, redPins(panel->getPinout(36), 36));
}

TEST_F(IgnitionOutputPanelTest, DriverTestsOnlyWhileTestingModeIsOn)
{
    set("ignchmax", 2);
    open();
    EXPECT_EQ("OFF", panel->getTestingChoice()->GetStringSelection());
    for (int row = 0; row < 8; ++row)
        EXPECT_FALSE(panel->getTestButton(row)->IsShown()) << row;
    // Hidden, the button still takes a click: nothing is sent.
    click(panel->getTestButton(0)->GetId());
    EXPECT_TRUE(commands.texts.empty());

    select(panel->getTestingChoice(), "ON");
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_EQ(row <= 2, panel->getTestButton(row)->IsShown()) << row;
        EXPECT_TRUE(panel->getHexField(row)->IsShown()) << row;
    }
    for (int row : {3, 0, 7})
        click(panel->getTestButton(row)->GetId());
    EXPECT_EQ((std::vector<std::string>{"Manmdn03bye", "Manmdn00bye", "Manmdn07bye"}), commands.texts);

    select(panel->getTestingChoice(), "OFF");
    for (int row = 0; row < 8; ++row)
    {
        EXPECT_FALSE(panel->getTestButton(row)->IsShown()) << row;
        EXPECT_FALSE(panel->getHexField(row)->IsShown()) << row;
    }
}

TEST_F(IgnitionOutputPanelWithoutSymbolsTest, MissingSettingsLeaveTheirControls)
{
    open();
    EXPECT_EQ(wxNOT_FOUND, panel->getDualChoice()->GetSelection());
    EXPECT_EQ(wxNOT_FOUND, panel->getInUseChoice()->GetSelection());
    EXPECT_EQ("0", panel->getFiringOrder());
    EXPECT_EQ("", shown(0));
    panel->storeValues();
    panel->commitValues();
    click(IgnitionOutputPanel::kShiftDownId);
}
