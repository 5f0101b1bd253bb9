// The output-channel assignment panel in a real frame over a sqlite3-made output database and
// an offline configuration image: rows, labels, reserved outputs and marks, what a choice and
// the Inv. box write, and the pins it paints on the connector pictures.
#include "tuning/ecusetup/OutputChannelsCfg.h"

#include "tuning/ecusetup/EconosealPanel.h"
#include "tuning/ecusetup/OutputAssignment.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "OutputChannelsImageFixture.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives the panel's controls and checks both what they show and what lands in the image. Helpers
// find a row by symbol name, change its control and send the matching wx event, so a test runs the
// panel's own handlers. Tests put bytes in with set(), then build the panel or call update() so
// that the rows take them up, and read results back with value() and getChangedCells(). The last
// test needs no window: it calls OutputAssignment::validate with lambdas in place of the image and
// the ignition map. An output code is one byte: type in the low four bits, channel in the next
// three, inversion in the top bit.
const char* const kOut2 = "Out 2 (2A) LS, EC36 pin 17";

// Adds the panel and ways to act on it by row name to the frame, symbols and manager used from the
// base fixture. Helpers that go through panel need it set first, by open() or by a test that
// builds the panel itself.
class OutputChannelsCfgTest : public OutputChannelsImageFixture
{
protected:
    OutputChannelsCfgTest() : OutputChannelsImageFixture("Output Channels") {}

    // Builds the panel from the image as it stands, so bytes that must show from the start have to
    // be set before the call. Names in marked get a red label.
    OutputChannelsCfg* open(const wxArrayString& marked = wxArrayString())
    {
        panel = new OutputChannelsCfg(frame, &manager, nullptr, &symbols, &marked, nullptr);
        return showInFrame(panel);
    }
    // Finds the index in the expected row order, so it is right only while the panel lists the
    // same rows in that order; the test of the row order checks this.
    static size_t row(const std::string& name)
    {
        const auto names = OutputChannelsFixture::rowNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return i;
        // 99 lies past the last row, so a name without a row, such as hidden_channel, cannot pass
        // for row 0.
        return 99;
    }
    wxString shown(const std::string& name) { return panel->getOutputChoice(row(name))->GetValue(); }
    bool offers(const std::string& name, int code)
    {
        // Searches for the code's label, not the code, and minds case. A code and its inverted
        // twin share a label, so asking for 0x25 or 0xA5 gives the same answer.
        return panel->getOutputChoice(row(name))->FindString(panel->getLabels().labelOf(code), true) != wxNOT_FOUND;
    }
    void choose(const std::string& name, const wxString& text)
    {
        wxComboBox* choice = panel->getOutputChoice(row(name));
        choice->SetValue(text);
        // SetValue sends no wxEVT_COMBOBOX, so the event is made by hand. ProcessEvent runs the
        // handlers before it returns, so the image can be read straight after; anything posted for
        // later needs EventPump.
        wxCommandEvent event(wxEVT_COMBOBOX, choice->GetId());
        event.SetEventObject(choice);
        event.SetString(text);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void clickInvert(const std::string& name)
    {
        wxCheckBox* box = panel->getInvertCheck(row(name));
        // The box is flipped before the event goes out, as with a real click, so a handler that
        // reads the box finds its new state.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void selectRow(const std::string& name)
    {
        wxRadioButton* radio = panel->getRowRadio(row(name));
        // Setting the button in code sends no event either; without the one below the panel would
        // not learn that the selection moved.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // The pins painted red, read back from the pictures' own painting.
    static std::vector<int> redPins(EconosealPanel* pins, int count)
    {
        // The whole picture, however much of it the frame shows.
        const wxSize size = pins->GetMinSize();
        // 24 bits keep full eight-bit colours whatever the screen depth, which the colour test
        // below needs.
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            // The DC has its own block so that it releases the bitmap before ConvertToImage reads
            // it.
            wxMemoryDC dc(bitmap);
            pins->render(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        std::vector<int> red;
        for (int pin = 1; pin <= count; ++pin)
        {
            // Pins count from 1 and centres from 0: pin 17 is read at index 16.
            const wxRealPoint& c = pins->getPinCentres()[size_t(pin - 1)];
            // The sample is taken beside the centre. If the pictures or the pin size change, this
            // point must still fall inside the painted pin.
            const int x = int(c.x) - 6;
            const int y = int(c.y) + 5;
            // Red may be off by up to 15 and green and blue may reach 15, so small colour shifts
            // pass. White fails on green and blue, although its red is 255 too.
            if (std::abs(image.GetRed(x, y) - 255) < 16 && image.GetGreen(x, y) < 16 && image.GetBlue(x, y) < 16)
                red.push_back(pin);
        }
        return red;
    }

    // The frame is the panel's wx parent and deletes it, so nothing here does.
    OutputChannelsCfg* panel = nullptr;
};
}

TEST_F(OutputChannelsCfgTest, LabelsFollowTheDatabaseAndTheMarkersCloseTheList)
{
    open();
    const OutputAssignment::Labels& labels = panel->getLabels();
    // 0x25 splits into channel 2 and type 5, hence Out 2. 0xA5 is the same code plus 0x80 and
    // reads the same, because inversion is no part of a label.
    EXPECT_EQ(labels.labelOf(0x25), kOut2);
    EXPECT_EQ(labels.labelOf(0xA5), kOut2);
    // Step outputs carry marks where Out carries channel numbers: channel 3 reads A and channel 0
    // reads >.
    EXPECT_EQ(labels.labelOf(0x36), "Step A (1A) ST, EC18 pin 4");
    EXPECT_EQ(labels.labelOf(0x06), "Step > (1A) ST, EC18 pin 1");
    EXPECT_EQ(labels.labelOf(0x10), "Inj 1 (2A) SAT, InjGroup");
    // Type 9 is in output_types but has no channel listed, so its label is empty.
    EXPECT_EQ(labels.labelOf(0x09), "");
    // The codes follow the order in which the database inserts the channels, not their values:
    // 0x05 is inserted last and stays last.
    const std::vector<int> order = {0x25, 0x35, 0x65, 0x75, 0x06, 0x36, 0x46, 0x56, 0x66, 0x00, 0x10, 0x05};
    // The three extra entries are Disabled in front and the two markers at the end, so output i
    // sits at list index i + 1.
    ASSERT_EQ(labels.list.GetCount(), order.size() + 3);
    EXPECT_EQ(labels.list[0], "Disabled");
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(labels.list[i + 1], labels.labelOf(order[i])) << i;
    EXPECT_EQ(labels.list[order.size() + 1], "INVALID");
    EXPECT_EQ(labels.list[order.size() + 2], "CONFLICT");
    int code = 0;
    // CONFLICT resolves to a negative code, which no output byte from 0 to 255 can equal.
    ASSERT_TRUE(labels.codeOf("CONFLICT", code));
    EXPECT_EQ(code, -2);
    // The records of a code and of its inverted twin agree.
    const std::unique_ptr<OutputType> plain = panel->copyOutputType(0x25);
    const std::unique_ptr<OutputType> inverted = panel->copyOutputType(0xA5);
    ASSERT_TRUE(plain && inverted);
    EXPECT_EQ(inverted->pin, "17");
    EXPECT_EQ(inverted->title, plain->title);
    // 256 does not fit a one-byte code, and 0x0C names type 12, which the database lacks. Both
    // give null.
    EXPECT_EQ(panel->copyOutputType(256), nullptr);
    EXPECT_EQ(panel->copyOutputType(0x0C), nullptr);
}

TEST_F(OutputChannelsCfgTest, RowsFollowTheOrderOfTheDatabaseAndTheDescription)
{
    wxArrayString marked;
    marked.Add("fan_channel");
    panel = new OutputChannelsCfg(frame, &manager, nullptr, &symbols, &marked, nullptr);
    // The database inserts fan before pump, so the order must come from s_order: 0 for pump, 2 for
    // fan. absent_channel has order 1 but no symbol, and hidden_channel has order -1, so neither
    // gets a row.
    ASSERT_EQ(panel->getRowCount(), OutputChannelsFixture::rowNames().size());
    for (size_t i = 0; i < panel->getRowCount(); ++i)
        EXPECT_EQ(panel->getRow(i).name, OutputChannelsFixture::rowNames()[i]) << i;
    EXPECT_EQ(panel->getNameLabel(row("fan_channel"))->GetForegroundColour(), *wxRED);
    EXPECT_NE(panel->getNameLabel(row("pump_channel"))->GetForegroundColour(), *wxRED);
    // The first row is selected from the start; the pin test relies on this for its first check.
    EXPECT_TRUE(panel->getRowRadio(0)->GetValue());
    EXPECT_EQ(panel->getOutputChoice(0)->GetValue(), "Disabled");
}

// As built, before any refresh, the rows show the image's values in the lists they keep: the
// window fitted to them then is the one the refresh leaves, its rows' area never short of them.
TEST_F(OutputChannelsCfgTest, TheRowsAreLaidOutFromTheImagesValuesBeforeAnyRefresh)
{
    // One output taken: the other rows no longer offer it.
    set("fan_channel", 0x25);
    panel = new OutputChannelsCfg(frame, &manager, nullptr, &symbols, nullptr, nullptr);
    ASSERT_GT(panel->getRowCount(), 1u);
    EXPECT_EQ(shown("fan_channel"), kOut2);
    EXPECT_FALSE(offers("pump_channel", 0x25));
    std::vector<wxString> shownBuilt;
    std::vector<unsigned> offeredBuilt;
    for (size_t r = 0; r < panel->getRowCount(); ++r)
    {
        shownBuilt.push_back(panel->getOutputChoice(r)->GetValue());
        offeredBuilt.push_back(panel->getOutputChoice(r)->GetCount());
    }
    wxWindow* rows = panel->getOutputChoice(0)->GetParent();
    // Read before update(), because the room reserved at construction is what counts. It is
    // compared below with what the sizer needs after the refresh.
    const wxSize room = rows->GetMinSize();
    panel->update();
    for (size_t r = 0; r < panel->getRowCount(); ++r)
    {
        SCOPED_TRACE(panel->getRow(r).name.ToStdString());
        EXPECT_EQ(panel->getOutputChoice(r)->GetValue(), shownBuilt[r]);
        EXPECT_EQ(panel->getOutputChoice(r)->GetCount(), offeredBuilt[r]);
    }
    const wxSize needed = rows->GetSizer()->GetMinSize();
    EXPECT_GE(room.x, needed.x);
    EXPECT_GE(room.y, needed.y);
}

TEST_F(OutputChannelsCfgTest, ReservedAndDoubledOutputsAreMarked)
{
    struct Case
    {
        const char* what;
        // Lists only what differs from the reset in the loop: settings not named are 0 and rows
        // not named are 255.
        std::map<std::string, int> values;
        // Row, what it shows.
        std::map<std::string, std::string> shows;
        // Row, code, whether the row offers it.
        std::vector<std::tuple<std::string, int, bool>> offers;
    };
    // Shown by a row whose output is already taken, by a setting or by another row.
    const std::string conflict = "CONFLICT";
    // Shown by a row whose code has no label, so 0x09 and 0x0C get it although nothing else uses
    // them.
    const std::string invalid = "INVALID";
    // How the reserved codes arise: iac_type 3 with sequence values 0 to 3 takes type 6 on
    // channels 3 to 6, so 0x36, 0x46, 0x56 and 0x66. Camshaft and dual idle settings give a type
    // and a channel and take the next channel too: 5 and 2 keep 0x25 and 0x35, 5 and 6 keep 0x65
    // and 0x75. Channel 7 has no next one. Channel 8 would spill into the inversion bit and give
    // 0x85, the twin of 0x05, so the case checks that 0x05 is still offered.
    const Case cases[] = {
        {"stepper phases of channels 3 to 6",
         {{"iac_type", 3}, {"iac_step_seq_1", 0}, {"iac_step_seq_2", 1}, {"iac_step_seq_3", 2}, {"iac_step_seq_4", 3},
          {"pump_channel", 0x46}},
         {{"pump_channel", conflict}, {"fan_channel", "Disabled"}},
         {{"fan_channel", 0x36, false}, {"fan_channel", 0x66, false}, {"fan_channel", 0x06, true}}},
        {"stepper of another kind", {{"iac_type", 2}, {"pump_channel", 0x46}}, {{"pump_channel", "Step B (1A) ST, EC18 pin 5"}}, {}},
        {"camshaft off whatever its channels",
         {{"camshaft_out_type", 0}, {"vvti_channel_names", 5}, {"vvti_channel_bits", 2}, {"pump_channel", 0x25}},
         {{"pump_channel", kOut2}},
         {{"fan_channel", 0x35, true}}},
        {"camshaft on channel 7 keeps one output",
         {{"camshaft_out_type", 1}, {"vvti_channel_names", 5}, {"vvti_channel_bits", 7}, {"pump_channel", 0x75}},
         {{"pump_channel", conflict}, {"vvti_channel", "Disabled"}},
         {{"fan_channel", 0x05, true}, {"fan_channel", 0x25, true}}},
        {"camshaft outputs are the intake row's own",
         {{"camshaft_out_type", 1}, {"vvti_channel_names", 5}, {"vvti_channel_bits", 2}},
         {{"vvti_channel", "Disabled"}},
         {{"vvti_channel", 0x25, true}, {"vvti_channel", 0x35, true}, {"fan_channel", 0x25, false},
          {"fan_channel", 0x35, false}}},
        {"dual idle solenoid",
         {{"iac_dualsol", 1}, {"iac_sol_channel_names", 5}, {"iac_sol_channel_bits_dual", 6}, {"fan_channel", 0x65},
          {"pump_channel", 0x75}},
         {{"fan_channel", conflict}, {"pump_channel", conflict}},
         {}},
        {"dual idle solenoid outputs are the idle row's own",
         {{"iac_dualsol", 1}, {"iac_sol_channel_names", 5}, {"iac_sol_channel_bits_dual", 6}},
         {{"iac_sol_channel", "Disabled"}},
         {{"iac_sol_channel", 0x65, true}, {"iac_sol_channel", 0x75, true}, {"boost_channel", 0x65, false},
          {"boost_channel", 0x75, false}}},
        {"idle solenoid without an output",
         {{"iac_dualsol", 1}, {"iac_sol_channel_names", 15}, {"iac_sol_channel_bits_dual", 6}, {"fan_channel", 0x65}},
         {{"fan_channel", "Out 6 (2A) LS, EC36 pin 21"}},
         {}},
        {"alternate cylinders 0 keep injector group 0",
         {{"alternateCyl", 0}, {"pump_channel", 0x80}, {"fan_channel", 0x10}},
         {{"pump_channel", conflict}, {"fan_channel", "Inj 1 (2A) SAT, InjGroup"}},
         {{"boost_channel", 0x00, false}}},
        {"one output on two rows, one inverted",
         {{"pump_channel", 0x25}, {"fan_channel", 0xA5}},
         {{"pump_channel", conflict}, {"fan_channel", conflict}},
         {{"boost_channel", 0x25, false}}},
        {"two rows disabled", {{"pump_channel", 255}, {"fan_channel", 255}}, {{"pump_channel", "Disabled"}, {"fan_channel", "Disabled"}}, {}},
        {"outputs the table does not list",
         {{"boost_channel", 0x09}, {"fan_channel", 0x0C}},
         {{"boost_channel", invalid}, {"fan_channel", invalid}},
         {}},
    };
    // One panel goes through the whole table, so the checks for absent marks also catch a colour,
    // icon or tip left over from the case before.
    open();
    for (const Case& c : cases)
    {
        // Zero is a live value for alternateCyl: it keeps injector group 0 in each case, though
        // just one case looks at it.
        for (const std::string& name : OutputChannelsFixture::settingNames())
            set(name, 0);
        // settingNames() holds the rows too, so this must come after the zeroing. In the other
        // order the rows would stay at 0, which is output 0x00 and not Disabled.
        for (const std::string& name : OutputChannelsFixture::rowNames())
            set(name, 255);
        for (const auto& v : c.values)
            set(v.first, v.second);
        // Refreshed once all bytes are in, so the rows are judged on the complete case.
        panel->update();
        bool anyConflict = false;
        bool anyInvalid = false;
        for (const std::string& name : OutputChannelsFixture::rowNames())
        {
            const wxString text = shown(name);
            wxComboBox* choice = panel->getOutputChoice(row(name));
            // The list is checked as well as the text, since a marker left in the list of an
            // unmarked row could still be picked.
            const bool hasInvalid = choice->FindString("INVALID", true) != wxNOT_FOUND;
            const bool hasConflict = choice->FindString("CONFLICT", true) != wxNOT_FOUND;
            // Only a marked row holds a marker, and only its own.
            EXPECT_EQ(hasInvalid, text == "INVALID") << c.what << " " << name;
            EXPECT_EQ(hasConflict, text == "CONFLICT") << c.what << " " << name;
            const bool marked = text == "INVALID" || text == "CONFLICT";
            EXPECT_EQ(choice->GetForegroundColour() == wxColour(255, 0, 0), marked) << c.what << " " << name;
            EXPECT_EQ(panel->getNameLabel(row(name))->GetForegroundColour() == *wxRED, marked) << c.what << " " << name;
            // Only a conflict brings the warning icon and its tip; an invalid row is just painted
            // red.
            EXPECT_EQ(panel->getStatusBitmap(row(name))->GetBitmap().IsOk(), text == "CONFLICT") << c.what << " " << name;
            const wxString tip = panel->getStatusBitmap(row(name))->GetToolTipText();
            EXPECT_EQ(tip, text == "CONFLICT" ? "Press 'Validate config' button for further details" : "")
                << c.what << " " << name;
            anyConflict = anyConflict || text == "CONFLICT";
            anyInvalid = anyInvalid || text == "INVALID";
            // The hex field and Inv. follow the image.
            EXPECT_EQ(panel->getHexField(row(name))->GetValue(), wxString::Format("%02x", value(name)));
            // A disabled row holds 255, which has bit 7 set, so its box is expected to be ticked
            // as well.
            EXPECT_EQ(panel->getInvertCheck(row(name))->GetValue(), (value(name) & 0x80) != 0);
        }
        for (const auto& s : c.shows)
            EXPECT_EQ(shown(s.first), s.second) << c.what << " " << s.first;
        for (const auto& o : c.offers)
            EXPECT_EQ(offers(std::get<0>(o), std::get<1>(o)), std::get<2>(o))
                << c.what << " " << std::get<0>(o) << " " << std::get<1>(o);
        // The panel's totals must agree with the rows: a conflict counted but not shown fails
        // here, and so does one shown but not counted.
        EXPECT_EQ(panel->hasConflict(), anyConflict) << c.what;
        EXPECT_EQ(panel->hasInvalid(), anyInvalid) << c.what;
        // Disabled is always there to take.
        for (const std::string& name : OutputChannelsFixture::rowNames())
            EXPECT_NE(panel->getOutputChoice(row(name))->FindString("Disabled", true), wxNOT_FOUND) << c.what;
    }
}

TEST_F(OutputChannelsCfgTest, AChoiceWritesEveryRowAndDropsTheInversion)
{
    set("pump_channel", 0xA5);
    set("fan_channel", 0x06);
    open();
    ASSERT_TRUE(panel->getInvertCheck(row("pump_channel"))->GetValue());
    // The row starts inverted at 0xA5. The new pick must give plain 0x35 and not 0xB5, so the
    // inversion does not pass on to another output.
    choose("pump_channel", "Out 3 (2A) LS, EC36 pin 18");
    EXPECT_EQ(panel->getHexField(row("pump_channel"))->GetValue(), "35");
    EXPECT_FALSE(panel->getInvertCheck(row("pump_channel"))->GetValue());
    EXPECT_EQ(value("pump_channel"), 0x35);
    // Offline every row is committed and waits, changed or not only where it differs.
    EXPECT_EQ(manager.getChangedCells().count("pump_channel"), 1u);
    EXPECT_EQ(manager.getChangedCells().count("fan_channel"), 0u);
    EXPECT_EQ(value("fan_channel"), 0x06);
    // Lets events posted by the choice run, then checks that the row still shows it.
    EventPump::forMs(50);
    EXPECT_EQ(shown("pump_channel"), "Out 3 (2A) LS, EC36 pin 18");

    // A marker names no output: choosing one changes nothing.
    set("boost_channel", 0x09);
    panel->update();
    ASSERT_EQ(shown("boost_channel"), "INVALID");
    // CONFLICT is not in this row's list, but the event carries its text all the same, so the
    // handler is tried with both markers.
    for (const char* marker : {"INVALID", "CONFLICT"})
    {
        choose("boost_channel", marker);
        EventPump::forMs(50);
        EXPECT_EQ(value("boost_channel"), 0x09) << marker;
        EXPECT_EQ(manager.getChangedCells().count("boost_channel"), 0u) << marker;
        // After CONFLICT was chosen this holds only if the row goes back to its own state once the
        // events have run.
        EXPECT_EQ(shown("boost_channel"), "INVALID") << marker;
    }
    choose("boost_channel", "Disabled");
    EXPECT_EQ(value("boost_channel"), 255);
    EXPECT_EQ(panel->getHexField(row("boost_channel"))->GetValue(), "ff");
}

TEST_F(OutputChannelsCfgTest, TwoInvertClicksBringTheFirstCodeBack)
{
    set("fan_channel", 0x25);
    open();
    clickInvert("fan_channel");
    // Only bit 7 moves: 0x25 becomes 0xA5 and the next click gives 0x25 again, with type and
    // channel untouched.
    EXPECT_EQ(value("fan_channel"), 0xA5);
    EventPump::forMs(50);
    EXPECT_TRUE(panel->getInvertCheck(row("fan_channel"))->GetValue());
    EXPECT_EQ(shown("fan_channel"), kOut2);
    clickInvert("fan_channel");
    EXPECT_EQ(value("fan_channel"), 0x25);
    EventPump::forMs(50);
    EXPECT_FALSE(panel->getInvertCheck(row("fan_channel"))->GetValue());
    // Disabled has no inversion to flip.
    clickInvert("pump_channel");
    EventPump::forMs(50);
    // Flipping bit 7 of 255 would leave 0x7F, which reads as type 15 on channel 7, so the click
    // must not touch the byte.
    EXPECT_EQ(value("pump_channel"), 255);
    EXPECT_EQ(panel->getHexField(row("pump_channel"))->GetValue(), "ff");
}

TEST_F(OutputChannelsCfgTest, TheSelectedRowsPinsTurnRed)
{
    set("pump_channel", 0x25);
    set("fan_channel", 0x06);
    set("boost_channel", 0x10);
    set("vvti_channel", 0x75);
    // Injector group 1 drives the pins of bits 0 and 2.
    set("h01", 5);
    open();
    // pump_channel is row 0 and selected from the start, so pin 17 is red without a click.
    EXPECT_EQ(redPins(panel->getPinout36(), 36), std::vector<int>{17});
    EXPECT_EQ(redPins(panel->getPinout18(), 18), std::vector<int>{});

    selectRow("fan_channel");
    // 0x06 sits on the 18-pin connector, so selecting it must also clear pin 17 on the other
    // picture.
    EXPECT_EQ(redPins(panel->getPinout36(), 36), std::vector<int>{});
    EXPECT_EQ(redPins(panel->getPinout18(), 18), std::vector<int>{1});

    selectRow("boost_channel");
    // 0x10 is channel 1 of type 0, injector group 1, whose pins come from h01. Its value 5 has
    // bits 0 and 2 set, and injgrouppins maps those to pins 7 and 8.
    EXPECT_EQ(redPins(panel->getPinout36(), 36), (std::vector<int>{7, 8}));
    // The string puts the higher bit's pin first and a bar after each pin, while redPins reports
    // in pin order.
    EXPECT_EQ(panel->getInjectorPinLists()[1], "8|7|");

    selectRow("iac_sol_channel");
    // This row is still Disabled, so the injector pins of the row before must go and none replace
    // them.
    EXPECT_EQ(redPins(panel->getPinout36(), 36), std::vector<int>{});

    // A dual output lights its partner on the next channel; channel 7 has none.
    panel->getDualCheck(row("pump_channel"))->SetValue(true);
    // Ticking Dual in code sends no event, so selecting the row afterwards is what brings the new
    // state to the pictures. 0x25 then lights pin 17 and, through 0x35, pin 18.
    selectRow("pump_channel");
    EXPECT_EQ(redPins(panel->getPinout36(), 36), (std::vector<int>{17, 18}));
    panel->getDualCheck(row("vvti_channel"))->SetValue(true);
    selectRow("vvti_channel");
    EXPECT_EQ(redPins(panel->getPinout36(), 36), std::vector<int>{22});
}

TEST(OutputAssignmentTest, IgnitionDriversAreKeptOrSkippedWithALine)
{
    // One record serves all the codes, as the lambda ignores its argument: this test turns on
    // codes, not on titles.
    OutputType record;
    record.title = "Ign";
    const OutputAssignment::Labels labels =
        OutputAssignment::buildLabels({0x00, 0x01, 0x10, 0x11, 0x21}, [&](int) { return &record; });
    struct Case
    {
        const char* what;
        // A symbol left out of this map counts as not found.
        std::map<std::string, int> values;
        int rowCode;
        bool conflict;
        const char* line;
    };
    // Single mode reads h20 and dual mode h2d0. A value of 4 means 0x11: a row at 0x91 matches
    // once bit 7 is dropped, a row at 0x21 does not. In dual mode 4 also keeps 0x01, one channel
    // below.
    const Case cases[] = {
        {"single coil on the row's output", {{"ignchmax", 0}, {"ign_out_dual", 0}, {"h20", 4}}, 0x11, true, nullptr},
        {"single coil, the row inverted", {{"ignchmax", 0}, {"ign_out_dual", 0}, {"h20", 4}}, 0x91, true, nullptr},
        {"dual coils keep the channel below", {{"ignchmax", 0}, {"ign_out_dual", 1}, {"h2d0", 4}}, 0x01, true, nullptr},
        // 0x80 is the inverted twin of 0x00: it must not escape the check.
        {"dual coils, inverted row of 128", {{"ignchmax", 0}, {"ign_out_dual", 1}, {"h2d0", 5}}, 0x80, true, nullptr},
        {"another output", {{"ignchmax", 0}, {"ign_out_dual", 0}, {"h20", 4}}, 0x21, false, nullptr},
        {"no ignchmax", {{"ign_out_dual", 0}, {"h20", 4}}, 0x11, false, "ignchmax symbol not found"},
        {"no ign_out_dual", {{"ignchmax", 0}, {"h20", 4}}, 0x11, false, "ign_out_dual symbol not found"},
        {"no h20", {{"ignchmax", 0}, {"ign_out_dual", 0}}, 0x11, false, "h20 symbol not found"},
    };
    for (const Case& c : cases)
    {
        std::vector<wxString> lines;
        // No special rows are given, so no row owns a reserved output and a match with an ignition
        // driver has to be a conflict.
        const auto states = OutputAssignment::validate(
            {{"row", c.rowCode}}, labels, OutputAssignment::SpecialRows(),
            [&](const wxString& name, int& value) {
                const auto found = c.values.find(name.ToStdString());
                if (found == c.values.end())
                    return false;
                value = found->second;
                return true;
            },
            // h2x 4 is output 0x11 (the pair 0x01, 0x11 in dual mode), 5 is 0x10 (0x00, 0x10).
            [](bool /*dual*/, unsigned char h2x, int& type, int& channel) {
                if (h2x != 4 && h2x != 5)
                    return false;
                // Type 1 on channel 1 makes 0x11 and type 0 makes 0x10. The dual flag is ignored
                // here, so adding the channel below is left to validate.
                type = h2x == 4 ? 1 : 0;
                channel = 1;
                return true;
            },
            [&](const wxString& line) { lines.push_back(line); });
        ASSERT_EQ(states.size(), 1u);
        // The cases with a missing symbol expect no conflict although their row is on 0x11, the
        // output that conflicts in the first case: the check is skipped, not failed.
        EXPECT_EQ(states[0].conflict, c.conflict) << c.what;
        bool logged = false;
        // Other lines may be written too; a case asks only that its own text is found within one
        // of them.
        for (const wxString& line : lines)
            logged = logged || (c.line && line.Contains(c.line));
        EXPECT_EQ(logged, c.line != nullptr) << c.what;
    }
}
