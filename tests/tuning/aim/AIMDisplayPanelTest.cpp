// The main-display settings panel opened through the dialog factory over an online
// configuration image: which cells each choice commits and the bytes that reach the image's
// link, how firmware and settings shape the panel, the custom AiM live symbols, the live
// previews and the checks on what the AiM link passes on to the ECU.
#include "tuning/aim/AIMDisplayPanel.h"
#include "ecu/eculink/SerialPorts.h"

#include "tuning/aim/aimChannelFilter.h"
#include "foundation/common/LiveValue.h"
#include "tuning/aim/AIMValuesPanel.h"
#include "tuning/aim/AIMCommunicationThread.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "tuning/aim/AIMCustomValuesEditorPanel.h"
#include "tuning/aim/AIMTestButtonPanel.h"

#include "tuning/userdialogs/OrbelPanelsFixture.h"
#include "ecusim/AimDashPersona.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/PtyPair.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{
using Names = std::vector<std::string>;

// Prepares firmware, cell values and panel in that order: describe lays out the settings, held
// fills the cells, and reopen builds the panel that reads them. The helpers then act as the user
// or the link would, by sending events to the panel and its controls.
class AIMDisplayPanelTest : public OrbelPanelsFixture
{
protected:
    // The port lister and the channel filter are static, so a test that set them would otherwise
    // change the next one.
    ~AIMDisplayPanelTest() override
    {
        SerialPorts::setLister({});
        aimChannelFilter::clear();
    }

    // An AiM dash unless the firmware says otherwise.
    AIMDisplayPanel* openPanel(int isAimType = 1, const Names& without = {})
    {
        describe(without);
        // A negative isAimType leaves the cell alone, and a description made without the setting
        // has no cell to fill.
        if (isAimType >= 0 && m_data.getSymbolMgr().find("isAimType"))
            held("isAimType", isAimType);
        held("egt_cal", 1);
        // Slots are counted from 0, so 7 makes all eight of them reachable.
        held("max_disp_state", 7);
        return reopen();
    }
    AIMDisplayPanel* reopen()
    {
        panel = open<AIMDisplayPanel>("orbelMainDisplay");
        // Lets events queued while the panel was built run first. What they commit or write is
        // then thrown away, so a test sees only the results of its own actions.
        EventPump::forMs(20);
        manager.commits.clear();
        writes();
        return panel;
    }
    void toggle(int slot)
    {
        wxToggleButton* button = panel->getSlotButton(slot);
        // SetValue changes the button but sends no event, so the click the panel listens for is
        // built by hand.
        button->SetValue(true);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(1);
        button->GetEventHandler()->ProcessEvent(event);
    }
    bool bold(int slot) { return panel->getSlotButton(slot)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
    wxString row(bool displayed, int r) { return panel->getValuesPanel()->getRowString(displayed, r); }
    void press(int id)
    {
        // The id alone tells the panel which button was meant; no real button has to exist or be
        // enabled.
        wxCommandEvent event(wxEVT_BUTTON, id);
        panel->GetEventHandler()->ProcessEvent(event);
    }
    void savePort(const wxString& port, bool enabled = true)
    {
        SerialConfig config;
        config.setPortName(port);
        config.setBaudRate(9600);
        config.m_enabled = enabled;
        SerialConfigMgr(SettingsDir::settings(), "/aimsettings").save(&config);
    }

    // The dash's port is saved for the link and is the only one the machine lists.
    void onlyPort(const wxString& port)
    {
        savePort(port);
        // The lister is called long after this function has returned, so it keeps its own copy of
        // the port name.
        SerialPorts::setLister([port] {
            wxArrayString ports;
            ports.Add(port);
            return ports;
        });
    }

    AIMDisplayPanel* panel = nullptr;
};
}

TEST_F(AIMDisplayPanelTest, TheDialogManagerOpensItAndAChoiceReachesTheEcuAsAByte)
{
    describe();
    held("isAimType", 1);
    held("egt_cal", 1);
    panel = openFromMenu<AIMDisplayPanel>("orbelMainDisplay");
    ASSERT_NE(panel, nullptr);
    // writes hands over the commands sent so far and empties the list, so this call drops those
    // from opening the dialog.
    writes();
    EXPECT_EQ(panel->GetParent()->GetLabel(), "Orbel Main Display Settings");
    EXPECT_TRUE(panel->isAim());
    toggle(3);
    ASSERT_EQ(panel->getSelectedSlot(), 3);
    select(panel->getTopModeCombo(), "AIM Custom1");
    // The value is the entry's index in the mode list, 4 for AIM Custom1. The bottom mode is
    // committed along with it, but its value is unchanged and no byte is sent for it.
    EXPECT_EQ(writes(), (std::vector<SentCommand>{{"write", kPage, offsetOf("disp_mode_t3"), 4}}));
    EXPECT_EQ(value("disp_mode_t3"), 4);
}

TEST_F(AIMDisplayPanelTest, ACommitTouchesTheSlotsModesAndTheCustomCellsOnlyAfterAnEdit)
{
    ASSERT_NE(openPanel(), nullptr);
    toggle(3);
    // Editors untouched: the two modes only.
    select(panel->getTopModeCombo(), "AIM Custom1");
    // A mode choice commits both rows of the selected slot, top first.
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t3", "disp_mode_b3"}));
    manager.commits.clear();
    // An editor choice adds the custom channel's four cells; the bottom row is no custom mode.
    panel->notify(wxString("top"));
    EXPECT_EQ(manager.commits,
              (Names{"disp_mode_t3", "aim_channel1", "aim_a1", "aim_b1", "aim_dot1", "disp_mode_b3"}));
    manager.commits.clear();
    // With a custom bottom mode its cells follow too; a new mode choice forgets the edit.
    panel->notify(wxString("bottom"));
    // The commits of this edit do not matter here; the edit is made so that the mode choice below
    // has something to forget.
    manager.commits.clear();
    select(panel->getBottomModeCombo(), "AIM Custom3");
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t3", "disp_mode_b3"}));
    manager.commits.clear();
    panel->notify(wxString("bottom"));
    // The mark of an edit is not kept per row: the bottom editor alone was touched, yet the top
    // row's custom cells are committed again too.
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t3", "aim_channel1", "aim_a1", "aim_b1", "aim_dot1",
                                      "disp_mode_b3", "aim_channel3", "aim_a3", "aim_b3", "aim_dot3"}));
}

// -1 from a chooser without a selection is no mode and no dot position of the display: stored,
// it would put a wrong value into the ECU's cell. The cells keep theirs and are committed as
// they stand.
TEST_F(AIMDisplayPanelTest, NoModeOrDotChosenStoresNothingSoMinusOneNeverReachesTheEcusCell)
{
    ASSERT_NE(openPanel(), nullptr);
    toggle(3);
    select(panel->getTopModeCombo(), "AIM Custom1");
    // The dot position is set through the editor and stored by notify, so there is a known value
    // to compare with later. That notify also marks the editors as edited, which the commit list
    // below depends on.
    panel->getTopEditor()->getDotChoice()->SetSelection(1);
    panel->notify(wxString("top"));
    ASSERT_EQ(value("disp_mode_t3"), 4);
    const double dot = value("aim_dot1");
    manager.commits.clear();
    writes();

    // SetSelection sends no event, so the panel meets the empty choosers only when requestWrite
    // reads them.
    panel->getTopModeCombo()->SetSelection(wxNOT_FOUND);
    panel->getTopEditor()->getDotChoice()->SetSelection(wxNOT_FOUND);
    panel->requestWrite();
    EXPECT_EQ(value("disp_mode_t3"), 4);
    EXPECT_EQ(value("aim_dot1"), dot);
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t3", "aim_channel1", "aim_a1", "aim_b1", "aim_dot1", "disp_mode_b3"}));
    // Sending nothing for these cells is fine. If a write does go out, it must carry the value
    // that was already stored.
    for (const SentCommand& sent : writes())
    {
        if (sent.offset == offsetOf("disp_mode_t3"))
        {
            EXPECT_EQ(sent.value, 4);
        }
        if (sent.offset == offsetOf("aim_dot1"))
        {
            EXPECT_EQ(sent.value, dot);
        }
    }
}

TEST_F(AIMDisplayPanelTest, CustomSlotsBelongToTheirRow)
{
    // The last two columns are the custom slot expected on each display: -1 for a name that is no
    // custom mode of that row, 0 for one that starts like a custom mode but gives no slot number.
    // Custom 1 and 4 belong to the top row and custom 3 to the bottom one, so "AIM Custom4" gives
    // 4 on top and -1 below.
    const struct
    {
        bool top;
        const char* name;
        int aim;
        int orbel;
    } rows[] = {
        {true, "AIM Custom1", 1, 1},  {true, "AIM Custom4", 4, 4},    {true, "AIM Custom2", -1, -1},
        {false, "AIM Custom4", -1, -1}, {false, "AIM Custom3", 3, 3}, {false, "Blank C3", -1, 3},
        {true, "Blank C0", -1, 0},    {true, "Blank C3", -1, -1},    {true, "AIM Custom", 0, -1},
        {true, "AIM Customx", 0, -1}, {true, "EGT", -1, -1},
    };
    ASSERT_NE(openPanel(1), nullptr);
    AIMDisplayPanel* aim = panel;
    ASSERT_NE(reopen(), nullptr);
    // The same firmware, told it drives the Orbel display.
    held("isAimType", 0);
    ASSERT_NE(reopen(), nullptr);
    AIMDisplayPanel* orbel = panel;
    ASSERT_FALSE(orbel->isAim());
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Both panels are still open. The first goes by the display type it read when it was
        // built, although the cell now says 0.
        EXPECT_EQ(aim->customSlotOf(r.top, r.name), r.aim);
        EXPECT_EQ(orbel->customSlotOf(r.top, r.name), r.orbel);
    }
}

TEST_F(AIMDisplayPanelTest, OnTheOrbelDisplayBlankC3IsCustomSlot3)
{
    // Below 1.5.0 the Orbel display calls this mode "Blank C3"; from 1.5.0 the list says "AIM
    // Custom3" and the name searched for below would not be there.
    m_services.firmwareVersion = "1.4.9";
    ASSERT_NE(openPanel(0), nullptr);
    ASSERT_NE(panel->getBottomModeNames().Index("Blank C3"), wxNOT_FOUND);
    select(panel->getBottomModeCombo(), "Blank C3");
    EXPECT_EQ(panel->customSlot(false), 3);
    manager.commits.clear();
    panel->notify(wxString("bottom"));
    // Only the bottom row has a custom mode, so no custom cells follow the top one.
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t0", "disp_mode_b0", "aim_channel3", "aim_a3", "aim_b3", "aim_dot3"}));
}

// A state already past the highest starts over too: stepped on, it would send the display a
// state that no slot of it has.
TEST_F(AIMDisplayPanelTest, TheButtonStepsTheDisplayedSlotAndWrapsAtTheHighestAlsoFromPastItSoNoSlotlessStateIsSent)
{
    ASSERT_NE(openPanel(), nullptr);
    // Highest state, current state and the state after one press. In the third row the highest is
    // 12 but is held to the last slot, 7, so 7 wraps to 0. In the last row 9 is past 7 and starts
    // over as well.
    const struct
    {
        int maxState;
        int state;
        int next;
    } rows[] = {{7, 2, 3}, {3, 3, 0}, {12, 7, 0}, {7, 9, 0}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.state);
        held("max_disp_state", r.maxState);
        held("disp_state", r.state);
        // The cells were changed behind the panel's back; it steps on from what update last read.
        panel->update();
        writes();
        panel->notify(wxString("button"));
        EXPECT_EQ(value("disp_state"), r.next);
        EXPECT_EQ(writes(), (std::vector<SentCommand>{{"write", kPage, offsetOf("disp_state"), r.next}}));
    }
    // Without the setting the state starts at -1 and the first press shows slot 0.
    panel->notify(wxString("unknown"));
    // A name the panel does not know sends nothing.
    EXPECT_TRUE(writes().empty());
}

TEST_F(AIMDisplayPanelTest, ALiveEditStoresTheNumberTheTextStartsWith)
{
    ASSERT_NE(openPanel(), nullptr);
    select(panel->getTopModeCombo(), "AIM Custom1");
    AIMCustomValuesEditorPanel* editor = panel->getTopEditor();
    // Reading stops at the first character that is no part of a number, so "1.5x" gives 1.5; a
    // text with no number in front gives 0.
    const struct
    {
        wxTextCtrl* box;
        const char* text;
        const char* symbol;
        double stored;
    } rows[] = {{editor->getChannelIdText(), "12abc", "aim_channel1", 12},
                {editor->getChannelIdText(), "", "aim_channel1", 0},
                {editor->getMultiplicatorText(), "1.5x", "aim_a1", 1.5},
                {editor->getAddText(), "3.25", "aim_b1", 3.25},
                {editor->getAddText(), "abc", "aim_b1", 0}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.text);
        r.box->ChangeValue(r.text);
        // The pointer passes through wxWindow* before it becomes void*. wxTextCtrl has several
        // base classes, and a void* may only be turned back into the type it was made from. The
        // first argument is the row, 0 for top and 1 for bottom.
        panel->notify(0, static_cast<void*>(static_cast<wxWindow*>(r.box)));
        EXPECT_NEAR(value(r.symbol), r.stored, 1e-9);
    }
    // The bottom row shows no custom mode: its edits write nothing.
    writes();
    panel->getBottomEditor()->getChannelIdText()->ChangeValue("9");
    panel->notify(1, static_cast<void*>(static_cast<wxWindow*>(panel->getBottomEditor()->getChannelIdText())));
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(AIMDisplayPanel::leadingNumber("12abc"), 12);
    EXPECT_EQ(AIMDisplayPanel::leadingNumber(" 7"), 7);
    // Leading blanks are skipped, other leading characters are not.
    EXPECT_EQ(AIMDisplayPanel::leadingNumber("x7"), 0);
}

TEST_F(AIMDisplayPanelTest, FirmwareDecidesTheDisplayAndTheCustomNames)
{
    // The type setting decides the display, not the version: 1.4.9 appears both as AiM and as
    // Orbel. The version matters for the names on the Orbel display, where "Blank C3" becomes "AIM
    // Custom3" at 1.5.0.
    const struct
    {
        int isAimType;
        const char* version;
        bool aim;
        const char* bottomCustom3;
    } rows[] = {{0, "0.1.0", false, "Blank C3"}, {1, "1.4.9", true, "AIM Custom3"},
                {0, "1.5.0", false, "AIM Custom3"}, {0, "1.4.9", false, "Blank C3"}};
    describe();
    held("egt_cal", 1);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.version);
        held("isAimType", r.isAimType);
        m_services.firmwareVersion = r.version;
        ASSERT_NE(reopen(), nullptr);
        EXPECT_EQ(panel->isAim(), r.aim);
        EXPECT_EQ(panel->getBottomModeNames()[7], r.bottomCustom3);
        // The buttons that run the dash link exist on the AiM display only.
        EXPECT_EQ(panel->getTestButtons() != nullptr, r.aim);
    }
}

TEST_F(AIMDisplayPanelTest, WithoutTheTypeSettingMajorVersion0IsTheAimDash)
{
    m_services.firmwareVersion = "0.9.1";
    // -1 together with the left-out setting makes the panel fall back on the version number.
    ASSERT_NE(openPanel(-1, {"isAimType"}), nullptr);
    EXPECT_TRUE(panel->isAim());
}

TEST_F(AIMDisplayPanelTest, UpdateHoldsIndicesToTheSlotsAndTheLists)
{
    ASSERT_NE(openPanel(1, {"disp_mode_t5"}), nullptr);
    // The bounds are tried from several sides: 12 is more than the last slot, 3 is a proper mode,
    // 40 is past the end of the mode list, and disp_mode_t5 is not described at all.
    held("max_disp_state", 12);
    held("disp_mode_t1", 3);
    held("disp_mode_b1", 40);
    panel->update();
    EXPECT_EQ(panel->getMaxDispState(), 7);
    EXPECT_EQ(panel->getSlotTopCombo(1)->GetSelection(), 3);
    // Past the list and missing both leave the chooser empty.
    EXPECT_EQ(panel->getSlotBottomCombo(1)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->getSlotTopCombo(5)->GetSelection(), wxNOT_FOUND);
    // A described cell that was never filled reads 0 and shows the first mode, unlike a missing
    // one, which shows none.
    EXPECT_EQ(panel->getSlotTopCombo(4)->GetSelection(), 0);

    // A click whose id names no slot keeps the selected one pressed.
    toggle(2);
    // The id lies outside the slot buttons, so turning it into a slot number without a check would
    // index past them.
    wxCommandEvent stray(wxEVT_TOGGLEBUTTON, wxID_HIGHEST + 999);
    panel->GetEventHandler()->ProcessEvent(stray);
    EXPECT_EQ(panel->getSelectedSlot(), 2);
    EXPECT_TRUE(panel->getSlotButton(2)->GetValue());

    // A displayed state past the slots names none.
    held("disp_state", 9);
    panel->update();
    EXPECT_EQ(panel->getDisplayedSlot(), -1);
}

TEST_F(AIMDisplayPanelTest, ADescriptionWithoutTheDisplaySettingsIsLogged)
{
    describe({"egt_cal"});
    LogCapture log;
    ASSERT_NE(reopen(), nullptr);
    // At least once and not exactly once, because opening the panel may run update more than one
    // time.
    EXPECT_GE(log.countContaining("virtual void AIMDisplayPanel::update() in line:"), 1u);
    EXPECT_GE(log.countContaining("K5?"), 1u);
}

namespace
{
// One firmware description with settings left out, and what the user must be told about it.
struct MissingSettings
{
    const char* title;
    Names without;
    const char* named; // what the notice names, or null for no notice
};

// Joins the panel's helpers to a parameter, so each description runs as a test of its own.
class AIMDisplayPanelMissingTest : public AIMDisplayPanelTest, public ::testing::WithParamInterface<MissingSettings>
{
};

// A row that is missing as a whole is named as a range, while single settings are listed one by
// one. The marker egt_cal alone is enough to bring up the notice.
const MissingSettings kMissingSettings[] = {
    {"AllDescribed", {}, nullptr},
    {"NoMarker", {"egt_cal"}, "(missing: egt_cal)"},
    {"NoTopRow",
     {"disp_mode_t0", "disp_mode_t1", "disp_mode_t2", "disp_mode_t3", "disp_mode_t4", "disp_mode_t5", "disp_mode_t6",
      "disp_mode_t7"},
     "(missing: disp_mode_t0 to disp_mode_t7)"},
    {"MarkerAndOneSlot", {"egt_cal", "disp_mode_b3"}, "(missing: egt_cal, disp_mode_b3)"},
};
}

TEST_P(AIMDisplayPanelMissingTest, AFirmwareWithoutTheDisplaySettingsIsToldAndItsChoicesCannotBeMade)
{
    const MissingSettings& c = GetParam();
    describe(c.without);
    ASSERT_NE(reopen(), nullptr);
    wxStaticText* notice = panel->getMissingNotice();
    // With nothing missing there must be no notice, and the choosers have to work; the checks
    // further down are for incomplete descriptions.
    if (!c.named)
    {
        EXPECT_EQ(notice, nullptr);
        EXPECT_TRUE(panel->getSlotGrid()->IsEnabled());
        EXPECT_TRUE(panel->getTopModeCombo()->IsEnabled());
        return;
    }
    ASSERT_NE(notice, nullptr);
    // IsShownOnScreen also asks the parents, so a notice inside a hidden panel would fail.
    EXPECT_TRUE(notice->IsShownOnScreen());
    // The notice wraps at spaces; read it as one line.
    wxString text = notice->GetLabelText();
    text.Replace("\n", " ");
    EXPECT_TRUE(text.StartsWith("The loaded firmware does not describe the display settings")) << text;
    EXPECT_TRUE(text.Contains(c.named)) << text;
    // No choice can be made that would look like the ECU's or be lost unsent.
    EXPECT_FALSE(panel->getSlotGrid()->IsEnabled());
    EXPECT_FALSE(panel->getSlotTopCombo(0)->IsEnabled());
    EXPECT_FALSE(panel->getTopModeCombo()->IsEnabled());
    EXPECT_FALSE(panel->getBottomModeCombo()->IsEnabled());
}

// GoogleTest puts the title into the test's name, so titles must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Firmwares, AIMDisplayPanelMissingTest, ::testing::ValuesIn(kMissingSettings),
                         [](const ::testing::TestParamInfo<MissingSettings>& info) { return info.param.title; });

TEST_F(AIMDisplayPanelTest, CustomLiveSymbolsOfTheSelectedAndTheDisplayedSlot)
{
    describe();
    held("isAimType", 1);
    held("egt_cal", 1);
    held("disp_state", 5);
    held("disp_mode_t1", 5); // AIM EGT
    held("disp_mode_b1", 0); // RPM
    held("disp_mode_t5", 0); // Lambda
    held("disp_mode_b5", 6); // AIM Custom2
    held("aim_channel2", 7);
    held("aim_a2", 0.5);
    ASSERT_NE(reopen(), nullptr);
    // No click was made yet: the panel opens on the slot that the display shows.
    EXPECT_EQ(panel->getSelectedSlot(), 5);
    EXPECT_TRUE(bold(5));
    // Now slot 1 is selected while slot 5 stays displayed, so the symbols have to come from two
    // different slots.
    toggle(1);
    std::vector<wxString> names;
    for (const auto& entry : panel->getCustomSymbols())
        names.push_back(entry.first);
    // Each name holds the channel and the row. The top of slot 1 is AIM EGT on channel 101, and
    // the bottom of slot 5 is AIM Custom2, whose channel cell holds 7. RPM and Lambda are not dash
    // channels and make no symbol.
    EXPECT_EQ(names, (std::vector<wxString>{"aim_custom_c101_tt", "aim_custom_c7_bb"}));
    EXPECT_EQ(panel->getCustomCodes(), (std::vector<int>{101, 7}));
    wxArrayInt filter = aimChannelFilter::get();
    // The dash link lets through just the channels that the two slots need.
    EXPECT_EQ(std::vector<int>(filter.begin(), filter.end()), (std::vector<int>{101, 7}));
    const Symbol* egt = panel->getCustomSymbols().at("aim_custom_c101_tt");
    EXPECT_EQ(egt->m_pageNo, 255);
    EXPECT_EQ(egt->m_offset, 101);
    EXPECT_EQ(egt->m_sizeOf, 2);
    // 145 is 0x91, the type of the packets that carry channel values. The channel number serves as
    // the offset, and the size is the two value bytes of a frame.
    EXPECT_EQ(egt->m_recordId, 145);
    EXPECT_DOUBLE_EQ(egt->m_scale, 0.1);
    EXPECT_DOUBLE_EQ(egt->m_trans, -100);
    // The multiplier cell aim_a2 becomes the scale.
    EXPECT_DOUBLE_EQ(panel->getCustomSymbols().at("aim_custom_c7_bb")->m_scale, 0.5);
    EXPECT_EQ(m_data.getSymbolMgr().find("aim_custom_c7_bb"), panel->getCustomSymbols().at("aim_custom_c7_bb"));
    // Another update makes no new symbols.
    panel->update();
    // The pointer is compared, not the contents: update has to keep the symbol object that the
    // symbol manager already knows.
    EXPECT_EQ(m_data.getSymbolMgr().find("aim_custom_c101_tt"), egt);
}

TEST_F(AIMDisplayPanelTest, TheFirstLiveSlotNumberSelectsAndMarksTheSlot)
{
    manager.setConnected(true);
    // With disp_state left out, only the live values can tell which slot is displayed, hence -1
    // until the first refresh.
    ASSERT_NE(openPanel(1, {"disp_state"}), nullptr);
    EXPECT_EQ(panel->getDisplayedSlot(), -1);
    DoubleHash values;
    values["slotNumber"] = 2;
    panel->refresh(&values);
    EventPump::forMs(20);
    EXPECT_EQ(panel->getDisplayedSlot(), 2);
    EXPECT_EQ(panel->getSelectedSlot(), 2);
    EXPECT_TRUE(bold(2));
    EXPECT_FALSE(bold(0));
    // Numbers the display cannot show index nothing.
    values["slotNumber"] = 8;
    panel->refresh(&values);
    values["slotNumber"] = -1;
    panel->refresh(&values);
    EXPECT_EQ(panel->getDisplayedSlot(), 2);
}

TEST_F(AIMDisplayPanelTest, PreviewsShowDashesUntilTheLinkRunsThenTheDashValues)
{
    PtyPair dash;
    ASSERT_TRUE(dash.ok());
    onlyPort(wxString(dash.path()));
    describe();
    held("isAimType", 1);
    held("egt_cal", 1);
    held("disp_mode_t0", 2); // AIM RPM
    held("disp_mode_b0", 4); // AIM MAP
    ASSERT_NE(reopen(), nullptr);
    DoubleHash values;
    // No value and no running link: the top row shows three places and the bottom row four.
    panel->refresh(&values);
    EXPECT_EQ(row(false, 0), "---");
    EXPECT_EQ(row(false, 1), "----");

    press(AIMTestButtonPanel::ID_AIM_START);
    ASSERT_TRUE(panel->isLinkRunning());
    EXPECT_TRUE(modals.shown.empty());
    // Decimals are cut off, not rounded, so 345.6 gives 345. 3456.7 does not fit into three places
    // and shows FFU. A channel with no entry yet counts as 0 and is padded to 000.
    const struct
    {
        double rpm;
        bool present;
        const char* top;
    } rows[] = {{345.6, true, "345"},
                {3456.7, true, "FFU"},
                {0, false, "000"},
                // The dash's value withdrawn: no number, only the row's dot (none for rpm).
                {LiveValue::kNone, true, " "}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.top);
        values.clear();
        if (r.present)
            values["aim_custom_c1_tt"] = r.rpm;
        panel->refresh(&values);
        EXPECT_EQ(row(false, 0), r.top);
    }
    press(AIMTestButtonPanel::ID_AIM_STOP);
    EXPECT_FALSE(panel->isLinkRunning());
    // The same values are passed once more, so the dashes come from the stopped link and not from
    // the data.
    panel->refresh(&values);
    EXPECT_EQ(row(false, 0), "---");
}

TEST_F(AIMDisplayPanelTest, EgtShowsInTheUnitTheEcuUses)
{
    ASSERT_NE(openPanel(1), nullptr);
    held("disp_mode_b0", 1); // EGT
    // The setting works against its name: 0 shows degrees Celsius from egt, 1 shows Fahrenheit
    // from egtf. 1553 fills all four places and leaves no room for the unit letter.
    const struct
    {
        int celsius;
        const char* text;
    } rows[] = {{0, "845c"}, {1, "1553"}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.text);
        held("celsius", r.celsius);
        panel->update();
        DoubleHash values;
        // Both units are supplied each time, so the text shows which of them the panel picked.
        values["egt"] = 845.6;
        values["egtf"] = 1553.2;
        panel->refresh(&values);
        EXPECT_EQ(row(false, 1), r.text);
    }
    // A lost ECU's egt is no temperature: the row shows no digits.
    DoubleHash lost;
    lost["egt"] = LiveValue::kNone;
    lost["egtf"] = LiveValue::kNone;
    panel->refresh(&lost);
    EXPECT_EQ(row(false, 1), " ");
    // Decimals are cut and the number is padded to three places before the letter, so 35.7 gives
    // 035c. At 1000 the letter goes, and a minus sign takes up one of the three places.
    const struct
    {
        double value;
        bool celsius;
        const char* text;
    } formats[] = {{35.7, true, "035c"}, {999.99, true, "999c"}, {35.7, false, "035F"}, {0, false, "000F"},
                   {1000, true, "1000"}, {-5.5, true, "-05c"}};
    for (const auto& f : formats)
    {
        SCOPED_TRACE(f.text);
        // Turns the table's flag around, because 0 in the cell stands for Celsius.
        held("celsius", f.celsius ? 0 : 1);
        panel->update();
        EXPECT_EQ(panel->formatEgt(f.value), f.text);
    }
}

TEST_F(AIMDisplayPanelTest, OnlyCheckedFramesOfTheRunningLinkGoToTheConnectedEcu)
{
    PtyPair dash;
    ASSERT_TRUE(dash.ok());
    onlyPort(wxString(dash.path()));
    manager.setConnected(true);
    ASSERT_NE(openPanel(1), nullptr);
    // Hands packets straight to the panel as the link would, so each check can be tried without
    // bytes on the port.
    auto post = [&](uint8_t type, std::vector<uint8_t> payload) {
        InputEvent event;
        event.setPacket(VORUPacket(0, type, uint8_t(payload.size()), payload.data()));
        panel->GetEventHandler()->ProcessEvent(event);
    };
    // Not running: nothing.
    post(0x91, {1, 0x0B, 0xB8});
    EXPECT_TRUE(relayed.frames.empty());
    press(AIMTestButtonPanel::ID_AIM_START);
    ASSERT_TRUE(panel->isLinkRunning());
    // The panel has set the filter to the channels of its own modes. Clearing it leaves type and
    // length as the only reasons to refuse a packet.
    aimChannelFilter::clear();
    post(0x91, {1, 0x0B, 0xB8});
    // Wrong type, one byte short and one byte long: only the well-formed packet before these goes
    // on. The length must be exactly three here.
    post(7, {1, 0x0B, 0xB8});
    post(0x91, {1, 0x0B});
    post(0x91, {1, 0x0B, 0xB8, 0});
    ASSERT_EQ(relayed.frames.size(), 1u);
    // The packet is turned back into a dash frame: 0x01 + 0xA3 + 0x0B + 0xB8 = 0x167, of which
    // 0x67 is the checksum.
    EXPECT_EQ(relayed.frames[0], (std::vector<uint8_t>{0x01, 0xA3, 0x0B, 0xB8, 0x67}));
    // A channel the filter holds back.
    wxArrayInt only;
    only.Add(17);
    aimChannelFilter::set(only);
    // Of these three, the first has a channel outside the filter and the second has the wrong
    // type, 0x11, although its channel is 17. Only the third passes.
    post(0x91, {1, 0x0B, 0xB8});
    post(0x11, {17, 0x07, 0x6C});
    post(0x91, {17, 0x07, 0x6C});
    ASSERT_EQ(relayed.frames.size(), 2u);
    EXPECT_EQ(relayed.frames[1], (std::vector<uint8_t>{0x11, 0xA3, 0x07, 0x6C, 0x27}));
    // Lost ECU: nothing goes.
    manager.setConnected(false);
    // The link is still running and the packet is one that passed before, so the lost connection
    // alone holds it back.
    post(0x91, {17, 0x07, 0x6C});
    EXPECT_EQ(relayed.frames.size(), 2u);
}

TEST_F(AIMDisplayPanelTest, LinkFailuresAreToldAndResetTheButtons)
{
    // The saved port is not in the list below, so the start is refused and the user is sent to the
    // port settings.
    savePort("COM7");
    SerialPorts::setLister([] {
        wxArrayString ports;
        ports.Add("COM3");
        ports.Add("COM4");
        return ports;
    });
    ASSERT_NE(openPanel(1), nullptr);
    press(AIMTestButtonPanel::ID_AIM_START);
    EXPECT_FALSE(panel->isLinkRunning());
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].message,
              "The AIM communication port is invalid\nClick on the AIM Port button\nto select the proper port");
    EXPECT_EQ(modals.shown[0].caption, "Information");

    GeneralEvent timeout(520);
    timeout.setText("timeout");
    panel->GetEventHandler()->ProcessEvent(timeout);
    ASSERT_EQ(modals.shown.size(), 2u);
    EXPECT_EQ(modals.shown[1].message, "Can not open port/timeout");

    // Put by hand into the state of a running link, so that the reset to START by the failure can
    // be seen.
    panel->getTestButtons()->setTestState(AIMTestButtonPanel::STATE_STOP);
    CommunicationEvent failed(CommunicationEvent::CANNOT_OPEN_PORT);
    panel->GetEventHandler()->ProcessEvent(failed);
    ASSERT_EQ(modals.shown.size(), 3u);
    EXPECT_TRUE(modals.shown[2].message.StartsWith("Cannot open port\nIf you think"));
    EXPECT_TRUE(modals.shown[2].message.EndsWith("please remove and re-plug USB/RS232 adapter"));
    EXPECT_EQ(panel->getTestButtons()->getTestState(), AIMTestButtonPanel::STATE_START);

    // The port settings window's notice: cancelled keeps the link, saved renews it.
    const struct
    {
        int value;
        bool renewed;
        int state;
    } notices[] = {{0, false, AIMTestButtonPanel::STATE_START}, {1, true, AIMTestButtonPanel::STATE_START},
                   {2, true, 0}};
    for (const auto& n : notices)
    {
        SCOPED_TRACE(n.value);
        const wxString before = panel->getLink()->getSettings().port;
        // Every round saves a port name of its own, COM20 to COM22, so a renewal cannot be
        // confused with the name from the round before.
        const wxString saved = wxString::Format("COM%d", 20 + n.value);
        savePort(saved, n.value == 1);
        GeneralEvent notice(512);
        notice.setIntValue(n.value);
        // The panel is disabled as it would be behind the settings window; it must be enabled
        // again for each outcome, cancelling included.
        panel->Disable();
        panel->GetEventHandler()->ProcessEvent(notice);
        EXPECT_TRUE(panel->IsEnabled());
        EXPECT_EQ(panel->getLink()->getSettings().port, n.renewed ? saved : before);
        EXPECT_EQ(panel->getTestButtons()->getTestState(), n.state);
    }
}

TEST_F(AIMDisplayPanelTest, TheLiveIntervalIsPutBackWhenThePanelGoes)
{
    // A value set before the panel opens, so that restoring can be told from merely leaving the
    // panel's own interval in place.
    live.setMinRefreshInterval(250);
    ASSERT_NE(openPanel(1), nullptr);
    EXPECT_EQ(live.getMinRefreshInterval(), AIMDisplayPanel::MIN_LIVE_INTERVAL_MS);
    // The weak reference turns null when the window is really gone. Destroy may put off deleting a
    // top-level window until the event loop runs, so events are pumped until then.
    wxWeakRef<wxWindow> frame(panel->GetParent());
    frame->Destroy();
    EventPump::until([&] { return !frame; }, 3000);
    EXPECT_EQ(live.getMinRefreshInterval(), 250);
}

TEST_F(AIMDisplayPanelTest, TheDashsFramesOverARealPortFillThePreviewsAndReachTheEcu)
{
    PtyPair dash;
    ASSERT_TRUE(dash.ok());
    onlyPort(wxString(dash.path()));
    DoubleHash decoded;
    // Decodes the dash's packets into the hash by means of the symbols, among them those the panel
    // adds for its channels.
    RTDataInputVORU input(&m_data.getSymbolMgr(), &decoded);
    live.setInput(&input);
    // The pushes to the previews are paced on this clock.
    ManualClock clock;
    live.setClock(clock.clock());
    // live outlasts this test but the manual clock does not, so the steady clock is put back on
    // every way out, a failed ASSERT included.
    struct OwnClock
    {
        RTDataMgrFacade& live;
        ~OwnClock() { live.setClock(SteadyClock()); }
    } ownClock{live};
    manager.setConnected(true);
    describe();
    held("isAimType", 1);
    held("egt_cal", 1);
    held("disp_mode_t0", 2); // AIM RPM, channel 1
    held("disp_mode_b0", 4); // AIM MAP, channel 69
    ASSERT_NE(reopen(), nullptr);
    // The manual clock moves only when told to, and this step takes it well past the refresh
    // interval before the first push.
    clock.advanceMs(1000);
    press(AIMTestButtonPanel::ID_AIM_START);
    ASSERT_TRUE(panel->isLinkRunning());
    EXPECT_EQ(panel->getTestButtons()->getTestState(), AIMTestButtonPanel::STATE_STOP);

    const std::vector<std::vector<uint8_t>> frames = {AimDashPersona::frameOf(1, 345),
                                                      AimDashPersona::frameOf(69, 1013),
                                                      // A channel no preview shows is held back.
                                                      AimDashPersona::frameOf(17, 90)};
    // A dash never falls silent while it runs, and the link ends after a short silence: a
    // worker keeps the line busy with the held-back channel however slowly this thread turns.
    std::mutex line;
    // Two threads write to the dash's side; the lock keeps one frame's bytes from landing inside
    // another's.
    auto send = [&](const std::vector<uint8_t>& frame) {
        std::lock_guard<std::mutex> lock(line);
        return dash.send(frame);
    };
    std::atomic<bool> talking{true};
    std::thread chatter([&] {
        while (talking)
        {
            send(frames[2]);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Destroying a thread that was not joined ends the program, so the worker is stopped and
    // joined here even when an ASSERT leaves early. Being declared last, this runs first, while
    // everything the worker uses still exists.
    struct Quiet
    {
        std::atomic<bool>& talking;
        std::thread& chatter;
        ~Quiet()
        {
            talking = false;
            chatter.join();
        }
    } quiet{talking, chatter};

    // The link empties the line when it opens: the dash repeats its first frame until one
    // comes through, as a dash does.
    EXPECT_TRUE(EventPump::until(
        [&] {
            send(frames[0]);
            EventPump::forMs(30);
            return !relayed.frames.empty();
        },
        5000));
    // Any frame of channel 17 in this list would mean that the filter let the worker's chatter
    // through to the ECU.
    for (const auto& frame : relayed.frames)
        EXPECT_EQ(frame, frames[0]);
    relayed.frames.clear();
    ASSERT_TRUE(send(frames[1]));
    const auto relayedSecond = [&] {
        return std::find(relayed.frames.begin(), relayed.frames.end(), frames[1]) != relayed.frames.end();
    };
    ASSERT_TRUE(EventPump::until(relayedSecond, 5000));
    // Waits a little longer, so a frame that should not have been passed on has time to show up.
    EventPump::forMs(100);
    // Repeats of the first frame still on the line when it came through arrive before the
    // second; after them only the second frame reaches the ECU.
    auto later = relayed.frames.begin();
    while (later != relayed.frames.end() && *later == frames[0])
        ++later;
    EXPECT_EQ(std::vector<std::vector<uint8_t>>(later, relayed.frames.end()),
              (std::vector<std::vector<uint8_t>>{frames[1]}));
    // A push within the minimum refresh interval of the one before is dropped, not made up,
    // and the frames above may have come that close: once the interval has passed, the next
    // frame pushes the newest values of both channels.
    relayed.frames.clear();
    clock.advanceMs(1000);
    ASSERT_TRUE(send(frames[1]));
    ASSERT_TRUE(EventPump::until([&] { return !relayed.frames.empty(); }, 5000));
    EXPECT_EQ(row(false, 0), "345");
    // The MAP channel counts in tenths: the raw 1013 is shown as 101.3.
    EXPECT_EQ(row(false, 1), "101.3");
    EXPECT_TRUE(panel->isLinkRunning());

    press(AIMTestButtonPanel::ID_AIM_STOP);
    EXPECT_FALSE(panel->isLinkRunning());
    EXPECT_EQ(panel->getTestButtons()->getTestState(), AIMTestButtonPanel::STATE_START);
    live.setInput(nullptr);
}

TEST_F(AIMDisplayPanelTest, ASilentOrUnopenablePortIsToldToTheUser)
{
    PtyPair silent;
    ASSERT_TRUE(silent.ok());
    wxString port(silent.path());
    // The name is captured by reference, so the change of port further down also changes what the
    // lister reports.
    SerialPorts::setLister([&] {
        wxArrayString ports;
        ports.Add(port);
        return ports;
    });
    savePort(port);
    ASSERT_NE(openPanel(1), nullptr);
    press(AIMTestButtonPanel::ID_AIM_START);
    ASSERT_TRUE(panel->isLinkRunning());
    // The port opens but no byte ever comes, so it is the link's silence limit that brings the
    // message.
    EventPump::until([&] { return !modals.shown.empty(); }, 5000);
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].message, "Can not open port/timeout");
    // The silent link is stopped before the next start, which then has to open the new port.
    press(AIMTestButtonPanel::ID_AIM_STOP);

    // A listed port that cannot be opened stops the link and resets the buttons.
    port = "/dev/ttyS250";
    // The port is both saved and listed, so the start gets past the check for an invalid port and
    // fails only on opening it.
    savePort(port);
    press(AIMTestButtonPanel::ID_AIM_START);
    EventPump::until([&] { return modals.shown.size() >= 2; }, 5000);
    ASSERT_EQ(modals.shown.size(), 2u);
    EXPECT_TRUE(modals.shown[1].message.StartsWith("Cannot open port\nIf you think the port settings should be OK"));
    EXPECT_FALSE(panel->isLinkRunning());
    EXPECT_EQ(panel->getTestButtons()->getTestState(), AIMTestButtonPanel::STATE_START);
}

TEST_F(AIMDisplayPanelTest, ASlotsOwnChooserWritesItsCellAndTheSelectedSlotFollows)
{
    ASSERT_NE(openPanel(1), nullptr);
    toggle(2);
    select(panel->getSlotTopCombo(2), "AIM EGT");
    // Slot 6 is not the selected one, so this choice must reach its cell without touching the main
    // choosers.
    select(panel->getSlotBottomCombo(6), "AIM Custom3");
    // A slot's own chooser commits its single cell, where the main choosers commit both rows.
    EXPECT_EQ(manager.commits, (Names{"disp_mode_t2", "disp_mode_b6"}));
    EXPECT_EQ(writes(), (std::vector<SentCommand>{{"write", kPage, offsetOf("disp_mode_t2"), 5},
                                                  {"write", kPage, offsetOf("disp_mode_b6"), 7}}));
    EXPECT_EQ(panel->getTopModeCombo()->GetValue(), "AIM EGT");
    // Still the mode of slot 2, whose bottom cell holds 0.
    EXPECT_EQ(panel->getBottomModeCombo()->GetValue(), "RPM");
    EXPECT_EQ(panel->getSlotBottomCombo(6)->GetSelection(), 7);
    // The main choosers show the slot selected next.
    toggle(6);
    EXPECT_EQ(panel->getBottomModeCombo()->GetValue(), "AIM Custom3");
    EXPECT_EQ(panel->customSlot(false), 3);
    // The buttons work as a group: pressing one releases the slot selected before.
    EXPECT_FALSE(panel->getSlotButton(2)->GetValue());
    EXPECT_TRUE(panel->getSlotButton(6)->GetValue());
}

TEST_F(AIMDisplayPanelTest, TheOrbelDisplaysPreviewShowsDotPatternsWhereNoValueIs)
{
    m_services.firmwareVersion = "1.4.9";
    ASSERT_NE(openPanel(0), nullptr);
    held("disp_mode_t0", 5); // Blank.X
    held("disp_mode_b0", 7); // Blank C3
    held("aim_dot3", 1);
    // The panel is already open, so the new modes and the dot position take effect only after
    // update reads the cells again.
    panel->update();
    DoubleHash values;
    panel->refresh(&values);
    // The hash is empty, so the pattern comes from the mode alone.
    EXPECT_EQ(row(false, 0), "  . ");
    // A custom channel without a multiplier shows its dot only.
    EXPECT_EQ(row(false, 1), "  .  ");
}
