#include "tools/calibration/CalibrationWBO2.h"
#include "tuning/ecusetup/CheckBoxMatrix.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"
#include "tuning/ecusetup/IgnitionOutputPanel.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/editors/StaticControlPanel.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/OutputTestPersona.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"
#include "support/RefusingLink.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"

#include "OutputChannelsFixture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The panel in its frame fitted around it, as the program opens it: a smaller frame squeezes
// its buttons below what GTK can draw. No complaint of the toolkit while it shows and takes
// its first values.
void showFitted(wxFrame* frame, wxWindow* panel, const std::function<void()>& update)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    sizer->Fit(frame);
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        frame->Show();
        update();
        EventPump::forMs(50);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
}

// The real device controller on the simulated K5's pty with the configuration image over it;
// the bit-matrix viewer and the calibration send through the device controller itself.
class OutputTestsEndToEndTest : public ::testing::Test
{
protected:
    OutputTestsEndToEndTest()
    {
        link.openImage(symbols.table());
        symbolMgr.addSymbol(new Symbol(h0));
        frame = new wxFrame(nullptr, wxID_ANY, "outputs");
    }
    ~OutputTestsEndToEndTest() override
    {
        frame->Destroy();
        link.stop();
        symbolMgr.clear();
    }

    void connect() { ASSERT_NO_FATAL_FAILURE(link.connectOnPty()); }

    bool heard(size_t count)
    {
        return EventPump::until([&] { return tests->commands().size() >= count; }, 10000);
    }

    static void click(wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    }

    TestSymbols symbols;
    const Symbol& h0 = symbols.array("h0", 2, 30, 8, 1);
    std::shared_ptr<OutputTestPersona::State> tests;
    K5PageLink link{[this](EcuSimulator& ecu) { tests = OutputTestPersona::install(ecu); }};
    ConnectionPersona& persona = link.k5.persona;
    std::unique_ptr<QuorDeviceController>& device = link.device;
    SymbolMgr symbolMgr;
    std::unique_ptr<STDataMgrFacade>& manager = link.manager;
    std::unique_ptr<CheckBoxMatrixDesc> desc{CheckBoxMatrixDesc::createInjOutVisual()};
    wxFrame* frame;
};

// The output-channel panel on the same link, over the small output database: its test
// commands and writes as the simulated K5 hears them.
class OutputChannelsEndToEndTest : public ::testing::Test
{
protected:
    OutputChannelsEndToEndTest()
    {
        OutputChannelsFixture::install();
        OutputChannelsFixture::addSymbols(symbolMgr);
        link.openImage(symbolMgr.getSymbols());
        frame = new wxFrame(nullptr, wxID_ANY, "Output channels configuration");
    }
    ~OutputChannelsEndToEndTest() override
    {
        if (frame)
            frame->Destroy();
        EventPump::forMs(20);
        link.stop();
        symbolMgr.clear();
        OutputChannelSQL::clearCache();
    }

    // The ECU holds the codes from offset 0 on, every other setting 0.
    void connectWith(const std::vector<int>& rowCodes)
    {
        EcuSimulator::Bytes page = link.k5.persona.megatune().pageImage(1);
        for (size_t i = 0; i < 32 && i < page.size(); ++i)
            page[i] = i < rowCodes.size() ? uint8_t(rowCodes[i]) : 0;
        link.k5.persona.megatune().setPageImage(1, page);
        ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
        panel = new OutputChannelsCfg(frame, link.manager.get(), link.device.get(), &symbolMgr, nullptr, nullptr);
        showFitted(frame, panel, [this] { panel->update(); });
    }
    int ecuByte(int offset) { return int(link.k5.persona.megatune().pageImage(1).at(size_t(offset))); }
    bool ecuHolds(int offset, int value)
    {
        return EventPump::until([&] { return ecuByte(offset) == value; }, 10000);
    }
    bool heard(size_t count)
    {
        return EventPump::until([&] { return tests->commands().size() >= count; }, 10000);
    }
    std::vector<std::string> commandsFrom(size_t first)
    {
        const std::vector<std::string> all = tests->commands();
        return std::vector<std::string>(all.begin() + long(std::min(first, all.size())), all.end());
    }
    void testing(const wxString& mode)
    {
        wxComboBox* choice = panel->getTestingChoice();
        choice->SetValue(mode);
        wxCommandEvent event(wxEVT_COMBOBOX, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static void toggle(wxWindow* control, bool on)
    {
        if (auto* button = dynamic_cast<wxToggleButton*>(control))
        {
            button->SetValue(on);
            fire(button, wxEVT_TOGGLEBUTTON);
        }
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
        {
            box->SetValue(on);
            fire(box, wxEVT_CHECKBOX);
        }
    }
    static void fire(wxWindow* control, wxEventType type)
    {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }

    SymbolMgr symbolMgr;
    std::shared_ptr<OutputTestPersona::State> tests;
    K5PageLink link{[this](EcuSimulator& ecu) { tests = OutputTestPersona::install(ecu); }};
    wxFrame* frame;
    OutputChannelsCfg* panel = nullptr;
};
}

TEST(OutputTestPersonaTest, RecognisesOnlyWholeTestAndCalibrationCommands)
{
    struct Case
    {
        const char* bytes;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"xxManmdha0bye", true, "Manmdha0bye"}, {"Manmdh100bye", true, "Manmdh100bye"},
        {"Manmde02bye", true, "Manmde02bye"},   {"byebye", false, ""},
        {"Manmdhbye", false, ""},               {"Manmdxa0bye", false, ""},
        {"Manmdh2 0bye", false, ""},            {"Manmdn03bye", true, "Manmdn03bye"},
        {"Manmdnbye", false, ""},
    };
    for (const Case& c : cases)
    {
        const std::string bytes = c.bytes;
        std::string text;
        EXPECT_EQ(OutputTestPersona::commandAtEnd(EcuSimulator::Bytes(bytes.begin(), bytes.end()), text), c.found)
            << c.bytes;
        if (!c.found)
            continue;
        EXPECT_EQ(text, c.text) << c.bytes;
    }
}

TEST_F(OutputTestsEndToEndTest, MatrixClicksAreWrittenAndTogglesReachTheEcu)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    // Row 5 drives output 4 (mask 8); nothing else is assigned.
    for (int row = 0; row < 8; ++row)
        manager->setValue(h0, 0, row, row == 5 ? 8 : 0);
    auto* viewer = new CheckBoxMatrixViewer(desc.get(), manager.get(), device.get(), &symbolMgr, frame);
    wxCheckBox* box = viewer->getMatrix()->getCell(2, 3);
    ASSERT_FALSE(box->GetValue());
    box->SetValue(true);
    click(box, wxEVT_CHECKBOX);
    // The output moved to row 2, and the ECU holds every row as the matrix shows it.
    const auto ecuRow = [&](int row) { return int(persona.megatune().pageImage(2).at(size_t(30 + row))); };
    const auto inEcu = [&] {
        for (int row = 0; row < 8; ++row)
            if (ecuRow(row) != viewer->getRowBits(row))
                return false;
        return true;
    };
    ASSERT_TRUE(EventPump::until(inEcu, 10000));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(ecuRow(row), row == 2 ? 8 : 0) << row;

    viewer->getTestModeCombo()->SetValue("ON");
    click(viewer->getTestModeCombo(), wxEVT_COMBOBOX);
    wxToggleButton* toggle = viewer->getMatrix()->getTestButton(2);
    toggle->SetValue(true);
    click(toggle, wxEVT_TOGGLEBUTTON);
    ASSERT_TRUE(heard(1));
    // Closing with the test running switches it off.
    viewer->Destroy();
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(tests->commands(), (std::vector<std::string>{"Manmdha0bye", "Manmdh20bye"}));
}

TEST_F(OutputTestsEndToEndTest, CalibrationStartAndStopReachTheEcu)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    {
        CalibrationWBO2 calibration;
        calibration.setCommandRequest(device.get());
        calibration.start();
        calibration.stop();
    }
    ASSERT_TRUE(heard(2));
    EventPump::forMs(200);
    EXPECT_EQ(tests->commands(), (std::vector<std::string>{"Manmde02bye", "Manmde00bye"}));
}

TEST_F(OutputChannelsEndToEndTest, SignalsTestsAndTestingModeReachTheEcu)
{
    // Pump 0x25, fan disabled, boost on an output the table does not list.
    ASSERT_NO_FATAL_FAILURE(connectWith({0x25, 255, 255, 255, 0x09}));
    ASSERT_EQ(panel->getOutputChoice(0)->GetValue(), "Out 2 (2A) LS, EC36 pin 17");
    ModalRecorder answers(wxID_YES);
    testing("ON");
    // Asked once whether the engine is stopped.
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_TRUE(answers.shown[0].message.Contains("engine stopped")) << answers.shown[0].message;
    ASSERT_TRUE(panel->isTesting());
    EXPECT_TRUE(panel->getTestCheck(0)->IsEnabled());
    EXPECT_FALSE(panel->getSignalButton(0)->IsEnabled());
    EXPECT_FALSE(panel->getTestCheck(1)->IsEnabled());
    EXPECT_FALSE(panel->getTestCheck(4)->IsEnabled());
    EXPECT_FALSE(panel->getControlPanel()->IsEnabled());

    // Under test the function lets go of its output in the ECU.
    toggle(panel->getTestCheck(0), true);
    ASSERT_TRUE(ecuHolds(0, 255));
    ASSERT_TRUE(panel->getSignalButton(0)->IsEnabled());
    toggle(panel->getSignalButton(0), true);
    EXPECT_EQ(panel->getSignalButton(0)->GetLabel(), "ON");
    ASSERT_TRUE(heard(1));
    toggle(panel->getSignalButton(0), false);
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(tests->commands(), (std::vector<std::string>{"Manmdha5bye", "Manmdh25bye"}));

    // Clearing Test with the output on switches it off before the function gets it back.
    toggle(panel->getSignalButton(0), true);
    ASSERT_TRUE(heard(3));
    toggle(panel->getTestCheck(0), false);
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(commandsFrom(2), (std::vector<std::string>{"Manmdha5bye", "Manmdh25bye"}));
    ASSERT_TRUE(ecuHolds(0, 0x25));
    EXPECT_FALSE(panel->getSignalButton(0)->GetValue());

    // Closing in testing mode is refused with a word why.
    answers.shown.clear();
    EXPECT_FALSE(frame->Close());
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "Please before closing this dialog\nswitch off Testing mode!");
    EXPECT_EQ(answers.shown[0].caption, "Information");
    EXPECT_TRUE(frame->IsShown());

    // Leaving testing mode switches a running output off and writes the saved codes back.
    toggle(panel->getTestCheck(0), true);
    ASSERT_TRUE(ecuHolds(0, 255));
    toggle(panel->getSignalButton(0), true);
    ASSERT_TRUE(heard(5));
    testing("OFF");
    ASSERT_TRUE(heard(6));
    EXPECT_EQ(commandsFrom(4), (std::vector<std::string>{"Manmdha5bye", "Manmdh25bye"}));
    ASSERT_TRUE(ecuHolds(0, 0x25));
    EXPECT_TRUE(panel->getControlPanel()->IsEnabled());
    EXPECT_FALSE(panel->getHexField(0)->IsShown());
    // Off while off writes nothing.
    const size_t writes = link.k5.persona.megatune().writes().size();
    testing("OFF");
    EventPump::forMs(200);
    EXPECT_EQ(link.k5.persona.megatune().writes().size(), writes);

    // An inverted output is switched on by its plain code.
    wxCheckBox* invert = panel->getInvertCheck(0);
    invert->SetValue(true);
    fire(invert, wxEVT_CHECKBOX);
    ASSERT_TRUE(ecuHolds(0, 0xA5));
    EventPump::forMs(50);
    answers.shown.clear();
    testing("ON");
    EXPECT_EQ(answers.shown.size(), 1u);
    toggle(panel->getTestCheck(0), true);
    toggle(panel->getSignalButton(0), true);
    ASSERT_TRUE(heard(7));
    EXPECT_EQ(commandsFrom(6), (std::vector<std::string>{"Manmdh25bye"}));
    testing("OFF");
    ASSERT_TRUE(heard(8));
    ASSERT_TRUE(ecuHolds(0, 0xA5));

    // The invalid boost row is told of once the window goes.
    ASSERT_TRUE(panel->hasInvalid());
    EXPECT_TRUE(frame->Close());
    frame = nullptr;
    EventPump::forMs(50);
    InfoWindow* info = InfoWindow::findOpen("There were invalid settings and/or conflicts", INFO_WINDOW_WARNING_NOTICE);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getTitleText()->GetLabel(), "Output channels");
    info->Destroy();
}

// A row tested and given its byte back: the ECU holds what it held burned, so the test leaves
// no burn owed; a byte the link refused to give back leaves 255 waiting for a burn, until it is
// given back for real; a row whose byte already waited for a burn still waits.
TEST_F(OutputChannelsEndToEndTest, ARowGivenBackItsByteOwesABurnOnlyWhileTheEcuHoldsAChange)
{
    ASSERT_NO_FATAL_FAILURE(connectWith({0x25, 255, 255, 255, 255}));
    const Symbol* pump = symbolMgr.find(panel->getRow(0).name);
    ASSERT_NE(pump, nullptr);
    ModalRecorder answers(wxID_YES);
    const auto owed = [&] { return link.manager->isCellSent(*pump, 0, 0); };
    {
        SCOPED_TRACE("burned before the test");
        testing("ON");
        toggle(panel->getTestCheck(0), true);
        ASSERT_TRUE(ecuHolds(0, 255));
        EXPECT_TRUE(owed()) << "255 waits for a burn";
        toggle(panel->getTestCheck(0), false);
        ASSERT_TRUE(ecuHolds(0, 0x25));
        EXPECT_FALSE(owed());
        testing("OFF");
        EventPump::forMs(100);
        EXPECT_FALSE(owed());
    }
    {
        SCOPED_TRACE("given back while the link refuses it");
        testing("ON");
        toggle(panel->getTestCheck(0), true);
        ASSERT_TRUE(ecuHolds(0, 255));
        RefusingLink refusing;
        link.manager->setIO(&refusing);
        toggle(panel->getTestCheck(0), false);
        link.manager->setIO(link.io.get());
        EXPECT_EQ(refusing.writes, 1);
        EventPump::forMs(100);
        EXPECT_EQ(ecuByte(0), 255);
        EXPECT_TRUE(owed()) << "the ECU still holds 255, unburned";
        // Leaving testing mode gives the byte back for real.
        testing("OFF");
        ASSERT_TRUE(ecuHolds(0, 0x25));
        EXPECT_FALSE(owed());
    }
    {
        SCOPED_TRACE("sent before the test, not burned");
        wxCheckBox* invert = panel->getInvertCheck(0);
        invert->SetValue(true);
        fire(invert, wxEVT_CHECKBOX);
        ASSERT_TRUE(ecuHolds(0, 0xA5));
        ASSERT_TRUE(owed());
        testing("ON");
        toggle(panel->getTestCheck(0), true);
        ASSERT_TRUE(ecuHolds(0, 255));
        testing("OFF");
        ASSERT_TRUE(ecuHolds(0, 0xA5));
        EXPECT_TRUE(owed()) << "0xA5 still waits for its burn";
    }
}

TEST_F(OutputChannelsEndToEndTest, AChoiceIsWrittenForEveryRow)
{
    ASSERT_NO_FATAL_FAILURE(connectWith({0x25, 255, 255, 255, 255}));
    wxComboBox* choice = panel->getOutputChoice(1);
    choice->SetValue("Out 3 (2A) LS, EC36 pin 18");
    fire(choice, wxEVT_COMBOBOX);
    ASSERT_TRUE(ecuHolds(1, 0x35));
    EXPECT_EQ(ecuByte(0), 0x25);
    EventPump::forMs(100);
    // The pump's output is no longer offered to the fan, nor the fan's to the pump.
    EXPECT_EQ(panel->getOutputChoice(0)->FindString("Out 3 (2A) LS, EC36 pin 18", true), wxNOT_FOUND);
    EXPECT_EQ(panel->getOutputChoice(1)->FindString("Out 2 (2A) LS, EC36 pin 17", true), wxNOT_FOUND);
}

namespace
{
// The ignition-output panel on the same link: the h[2] settings from offset 40 of page 1.
class IgnitionOutputsEndToEndTest : public OutputChannelsEndToEndTest
{
protected:
    static constexpr int kIgnitionOffset = 40;
    IgnitionOutputsEndToEndTest()
    {
        SqlScript::run(OutputChannelSQL::getDatabasePath(), "INSERT INTO ignitionmap VALUES (5, 2, 0, 0);"
                                                            "INSERT INTO ignitionmap VALUES (5, 3, 0, 1);"
                                                            "INSERT INTO ignitionmap VALUES (5, 3, 1, 0);");
        int offset = kIgnitionOffset;
        for (const char* name : {"ign_out_dual", "ignchmax"})
            symbolMgr.addSymbol(Symbol::newConstant(name, 1, offset++));
        for (int i = 0; i < 8; ++i)
            symbolMgr.addSymbol(Symbol::newConstant(wxString::Format("h2%d", i), 1, offset++));
        for (int i = 0; i < 8; ++i)
            symbolMgr.addSymbol(Symbol::newConstant(wxString::Format("h2d%d", i), 1, offset++));
        link.openImage(symbolMgr.getSymbols());
    }
    void connectIgnition(int ignchmax, const std::vector<int>& entries)
    {
        EcuSimulator::Bytes page = link.k5.persona.megatune().pageImage(1);
        for (size_t i = 0; i < 26; ++i)
            page[i] = i < 5 ? 255 : 0;
        page[kIgnitionOffset] = 0;
        page[kIgnitionOffset + 1] = uint8_t(ignchmax);
        for (size_t i = 0; i < 16; ++i)
            page[size_t(kIgnitionOffset + 2) + i] = i < entries.size() ? uint8_t(entries[i]) : 0;
        link.k5.persona.megatune().setPageImage(1, page);
        ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
        ignition = new IgnitionOutputPanel(frame, link.manager.get(), &symbolMgr, link.device.get(), nullptr, nullptr);
        showFitted(frame, ignition, [this] { ignition->update(); });
    }
    static void choose(wxChoice* choice, const wxString& text)
    {
        choice->SetStringSelection(text);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(choice->GetSelection());
        choice->GetEventHandler()->ProcessEvent(event);
    }

    IgnitionOutputPanel* ignition = nullptr;
};
}

TEST_F(IgnitionOutputsEndToEndTest, DriverTestsAndChoicesReachTheEcu)
{
    ASSERT_NO_FATAL_FAILURE(connectIgnition(7, {0, 1}));
    EXPECT_EQ("Out 2 (2A) LS, EC36 pin 17", ignition->getOutputChoice(0)->GetStringSelection());
    const size_t before = tests->commands().size();
    // Off, a click sends nothing; on, each click its driver's test once.
    fire(ignition->getTestButton(3), wxEVT_BUTTON);
    choose(ignition->getTestingChoice(), "ON");
    for (int row : {3, 0, 7})
        fire(ignition->getTestButton(row), wxEVT_BUTTON);
    ASSERT_TRUE(heard(before + 3));
    EXPECT_EQ((std::vector<std::string>{"Manmdn03bye", "Manmdn00bye", "Manmdn07bye"}), commandsFrom(before));

    // A choice is written to the ECU as page writes: the entry, the count and the mode.
    const size_t writes = link.k5.persona.megatune().writes().size();
    choose(ignition->getOutputChoice(0), "Out 3 (2A) LS, EC36 pin 18");
    ASSERT_TRUE(ecuHolds(kIgnitionOffset + 2, 1));
    choose(ignition->getInUseChoice(), "03..00");
    ASSERT_TRUE(ecuHolds(kIgnitionOffset + 1, 3));
    choose(ignition->getDualChoice(), "Enabled");
    ASSERT_TRUE(ecuHolds(kIgnitionOffset, 1));
    EXPECT_GT(link.k5.persona.megatune().writes().size(), writes);
    // Nothing of the dual-coil family came from the single-coil rows.
    EXPECT_EQ(0, ecuByte(kIgnitionOffset + 10));
    EXPECT_EQ(0, ecuByte(kIgnitionOffset + 3 + 8));
}
