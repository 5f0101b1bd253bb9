#include "editors/CalibrationWBO2.h"
#include "editors/CheckBoxMatrix.h"
#include "editors/CheckBoxMatrixDesc.h"
#include "editors/CheckBoxMatrixViewer.h"

#include "config/SymbolMgr.h"
#include "device/QuorDeviceController.h"
#include "staticdata/STDataMgrFacade.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/OutputTestPersona.h"
#include "staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/tglbtn.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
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
        {"Manmdh2 0bye", false, ""},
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
