#include "editors/CalibrationWBO2.h"
#include "editors/CheckBoxMatrix.h"
#include "editors/CheckBoxMatrixDesc.h"
#include "editors/CheckBoxMatrixViewer.h"

#include "comm/InputEvent.h"
#include "comm/Megatune.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "comm/VORUPacket.h"
#include "config/CommunicationConfig.h"
#include "config/SymbolMgr.h"
#include "device/QuorDeviceController.h"
#include "device/QuorTuneEventDispatcher.h"
#include "parsers/MTConfigData.h"
#include "parsers/VORUDescriptor.h"
#include "staticdata/STDataIOSIPR.h"
#include "staticdata/STDataMgrFacade.h"
#include "staticdata/STDataModelSerial.h"

#include "device/DeviceControllerTestSupport.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "ecusim/OutputTestPersona.h"
#include "staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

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
using Code = QuorDeviceControllerEvent::Code;

// The real device controller on the simulated K5's pty with the configuration image over it;
// the bit-matrix viewer and the calibration send through the device controller itself.
class OutputTestsEndToEndTest : public ::testing::Test
{
protected:
    OutputTestsEndToEndTest() : persona(ConnectionPersona::k5Pages())
    {
        MTConfigData::createGlobal();
        TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + FirmwareIdentityPersona::kEcuVersion + ".ini",
                           ConnectionPersona::kK5Description);
        persona.megatune().setRealtimeCheck(MegatunePersona::CRC);
        persona.megatune().setPageCheck(MegatunePersona::CRC);
        persona.megatune().setRealtimeLength(100);
        persona.installOn(ecu);
        tests = OutputTestPersona::install(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        events.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                ++connections;
            event.Skip();
        });
        dispatcher.addHandler(&events);
        const VORUDescriptor* descriptor = &MTConfigData::getGlobal()->m_voruDescriptor;
        working = std::make_unique<STDataModelSerial>(symbols.table(), descriptor);
        mirror = std::make_unique<STDataModelSerial>(symbols.table(), descriptor);
        manager = std::make_unique<STDataMgrFacade>();
        manager->setWorkingModel(working.get());
        manager->setEcuModel(mirror.get());
        manager->setOnline(false);
        symbolMgr.addSymbol(new Symbol(h0));
        frame = new wxFrame(nullptr, wxID_ANY, "outputs");
    }
    ~OutputTestsEndToEndTest() override
    {
        frame->Destroy();
        if (device)
        {
            device->stopDevice(true);
            EventPump::forMs(20);
        }
        manager->setIO(nullptr);
        io.reset();
        device.reset();
        server.stop();
        symbolMgr.clear();
        MTConfigData::destroyGlobal();
    }

    void connect()
    {
        ASSERT_TRUE(server.openPty());
        CommunicationConfig config = DeviceControllerTestSupport::serialSettings(server.ptyPath(), 19200);
        config.timeout = 200;
        config.tcpTimeout = 200;
        config.preferredBaudrate = 19200;
        device = std::make_unique<QuorDeviceController>(config);
        device->setEventHandler(&dispatcher);
        device->Bind(wxEVT_INPUT, [this](InputEvent& event) {
            route(event.getPacket());
            event.Skip();
        });
        io = std::make_unique<STDataIOSIPR>(*device);
        manager->setIO(io.get());
        device->startDevice(0);
        ASSERT_TRUE(EventPump::until([this] { return connections > 0; }, 30000));
        ASSERT_NE(dynamic_cast<Megatune*>(device->getCommunicationClient()), nullptr);
        const int before = transfersEnded;
        ASSERT_TRUE(io->readAllPages());
        ASSERT_TRUE(EventPump::until([&] { return transfersEnded > before; }, 10000));
        EventPump::forMs(100);
        manager->setConnected(true);
        manager->setOnline(true);
    }

    void route(const VORUPacket& packet)
    {
        const int type = packet.getType();
        if (type != 5 && type != 13 && type != 14 && type != 63 && type != kMarker)
            return;
        manager->processPacket(packet);
        if (type == kMarker && packet.getLength() > 0 && packet.getPayload()[0] == kTransferEnded)
            ++transfersEnded;
    }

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

    static constexpr int kMarker = 146;
    static constexpr uint8_t kTransferEnded = 3;

    SettingsDir settings;
    EcuSimulator ecu;
    EcuSimServer server{ecu};
    ConnectionPersona persona;
    std::shared_ptr<OutputTestPersona::State> tests;
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler events;
    std::unique_ptr<QuorDeviceController> device;
    int connections = 0;
    int transfersEnded = 0;

    TestSymbols symbols;
    const Symbol& h0 = symbols.array("h0", 2, 30, 8, 1);
    SymbolMgr symbolMgr;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    std::unique_ptr<STDataIOSIPR> io;
    std::unique_ptr<STDataMgrFacade> manager;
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
