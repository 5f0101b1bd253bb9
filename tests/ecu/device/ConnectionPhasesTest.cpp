#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/Connected.h"
#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/OffsetReaderClient.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "DeviceControllerTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/hashmap.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace DeviceControllerTestSupport;

namespace
{
InputEvent packetEvent(uint8_t type, std::vector<uint8_t> payload)
{
    InputEvent event;
    event.setPacket(VORUPacket(0, type, static_cast<uint8_t>(payload.size()), payload.empty() ? nullptr : payload.data()));
    return event;
}

InputEvent pagePacket(uint8_t type, uint8_t page)
{
    return packetEvent(type, {page, 0x11, 0x22});
}

class ConnectionPhasesTest : public ::testing::Test
{
protected:
    ConnectionPhasesTest()
    {
        MTConfigData::createGlobal();
        make(serialSettings("/nonexistent-tunebench/ttyPhases0", 19200));
    }
    ~ConnectionPhasesTest() override
    {
        shutDown();
        MTConfigData::destroyGlobal();
    }

    // Port built, device stopped: whatever is registered never runs.
    void make(const CommunicationConfig& config, int flags = 0)
    {
        shutDown();
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&recorder);
        controller->startDevice(flags);
        controller->stopDevice(true);
        EventPump::forMs(10);
        recorder.clear();
    }
    void shutDown()
    {
        if (!controller)
            return;
        controller->stopDevice(true);
        EventPump::forMs(5);
        controller.reset();
    }

    QuorDeviceControllerFSM& fsm() { return *controller->getStateMachine(); }

    SettingsDir settings;
    Recorder recorder;
    std::unique_ptr<QuorDeviceController> controller;
};

struct DerivedCase
{
    const char* name;
    int deviceType;
    FirmwareVersion version;
    int realtimeCheck;
    int pageCheck;
    bool ecuPageCrc;
    const char* command;
    int syncMinAnswer;
    int packetId;
};

void PrintTo(const DerivedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DetectedConfigTest : public ConnectionPhasesTest, public ::testing::WithParamInterface<DerivedCase>
{
};

const int L = MegatuneConfig::LENGTH;
const int C = MegatuneConfig::CRC;
}

TEST_P(DetectedConfigTest, InitDetectedMegatuneConfigFollowsKindAndVersion)
{
    const DerivedCase& c = GetParam();
    LogCapture log;
    MegatuneConfig& config = controller->editMegatuneConfig();
    config.realtimePacketId = 7;
    config.addPage(new VORUPacket(0, 5, 0));
    fsm().setDeviceType(c.deviceType);
    fsm().setMegatuneConfigVersion(c.version);
    controller->initDetectedMegatuneConfig();
    EXPECT_EQ(config.realtimeCheckType, c.realtimeCheck);
    EXPECT_EQ(config.pageCheckType, c.pageCheck);
    EXPECT_EQ(config.ecuPageCrc, c.ecuPageCrc);
    EXPECT_EQ(config.realtimeCommand, c.command);
    EXPECT_EQ(config.syncMinAnswer, c.syncMinAnswer);
    EXPECT_EQ(config.realtimePacketId, c.packetId);
    EXPECT_EQ(config.isK5, c.deviceType == 1 ? 1 : 0);
    EXPECT_EQ(config.deviceType, c.deviceType);
    EXPECT_EQ(config.realtimeLength, 100);
    EXPECT_EQ(config.syncBufferSize, 128);
    EXPECT_EQ(config.pages.GetCount(), 0u);
    EXPECT_TRUE(log.countContaining("m_megatuneConfig.pages.GetCount(): 0") > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DetectedConfigTest,
    ::testing::Values(DerivedCase{"K5_1_1_74", 1, {1, 1, 74}, L, L, false, "D", 50, 1},
                      DerivedCase{"K5_1_1_75", 1, {1, 1, 75}, C, L, false, "D", 50, 1},
                      DerivedCase{"K5_1_1_80", 1, {1, 1, 80}, C, L, false, "D", 50, 1},
                      DerivedCase{"K5_1_1_86", 1, {1, 1, 86}, C, C, false, "D", 50, 1},
                      DerivedCase{"K5_1_1_89", 1, {1, 1, 89}, C, C, true, "D", 50, 1},
                      DerivedCase{"K5_1_2_0", 1, {1, 2, 0}, C, C, true, "D", 50, 1},
                      DerivedCase{"Orbel", 2, {1, 1, 89}, L, L, false, "A.", 30, 3},
                      DerivedCase{"BraneKeepsThePacketId", 3, {1, 1, 89}, L, L, false, "A.", 30, 7}),
    [](const ::testing::TestParamInfo<DerivedCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectionPhasesTest, ConnectionSummaryIsTheFixedText)
{
    MTConfigData& description = *MTConfigData::getGlobal();
    VORUDescriptor& voru = description.m_voruDescriptor;
    voru.addPage(1, "r1", "w1", "VORU_GET_CONFIG_1");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 256, "");
    voru.addQt2EcuId(1, 0);
    voru.addPage(2, "r2", "w2", "VORU_GET_CONFIG_2");
    voru.setVORUConfigInfo("VORU_GET_CONFIG_2", 0, 100, "");
    description.m_pageHighWater[1] = 99;
    description.m_outputChannelHighWater = 41;

    fsm().setDeviceType(1);
    fsm().setDeviceMode(ECUInfo::Megatune);
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString("1.1.89");
    fsm().setFirmwareInfo(info);
    MegatuneConfig& config = controller->editMegatuneConfig();
    config.realtimeCheckType = MegatuneConfig::CRC;
    config.pageCheckType = MegatuneConfig::CRC;
    config.realtimeLength = 100;
    config.pageSizes[1] = 258;
    config.pageCrcs[1] = 0xBEEF;

    const wxString expected = wxString("\n>>>DEVICE CONNECTED SUCCESSFULLY!\n") +
                              "\tPort: /nonexistent-tunebench/ttyPhases0, Baudrate: 19200\n" +
                              "\tdevice: K5, mode: Megatune\n" + "\tFirmware version: 1.1.89\n" +
                              "\tRealtime Check Type: CRC\n" + "\tRealtime length: 100\n" +
                              "\tmaxUsedRealtimeOffset: 41\n" + "\tPage Check Type: CRC\n" +
                              "\tPages detected(Ini/ECU): 2 / 1 \n" +
                              "\t\t| page | map |  crc  |           size           |\n" +
                              "\t\t|      |     |       | config | detected | used |\n" +
                              wxString::Format("\t\t|    1 |   0 |  BEEF |    %3d |      256 |  100 |\n",
                                               voru.getPageSize(1)) +
                              wxString::Format("\t\t|    2 |  -1 |  0000 |    %3d |        0 |   -1 |\n",
                                               voru.getPageSize(2)) +
                              ">>>\n";
    EXPECT_EQ(controller->connectionParamsText(), expected);

    LogCapture log;
    controller->logConnectionParams();
    EXPECT_TRUE(log.countContaining("void QuorDeviceController::logConnectionParams() in line:") > 0);
    EXPECT_TRUE(log.countContaining(expected) > 0);

    // Without CRC the reported size is shown as it is; unknown check types print nothing.
    config.pageCheckType = MegatuneConfig::LENGTH;
    config.realtimeCheckType = 5;
    const wxString text = controller->connectionParamsText();
    EXPECT_NE(text.Find("|      258 |"), wxNOT_FOUND);
    EXPECT_NE(text.Find("\tRealtime Check Type: \n"), wxNOT_FOUND);
    EXPECT_NE(text.Find("\tPage Check Type: LENGTH\n"), wxNOT_FOUND);
}

// --- the page re-read filter ---

namespace
{
// The normal input path: bound before the filter, so it runs after it.
struct NormalPath
{
    explicit NormalPath(QuorDeviceController& controller) : controller(controller)
    {
        controller.Bind(wxEVT_INPUT, &NormalPath::onInput, this);
    }
    ~NormalPath() { controller.Unbind(wxEVT_INPUT, &NormalPath::onInput, this); }
    void onInput(InputEvent& event) { types.push_back(event.getPacket().getType()); }

    QuorDeviceController& controller;
    std::vector<int> types;
};

std::vector<int> collectedTypes(const MegatuneConfig& config)
{
    std::vector<int> types;
    for (VORUPacket* packet : config.pages)
        types.push_back(packet->getType());
    return types;
}
}

TEST_F(ConnectionPhasesTest, RereadCollectsBetweenTheMarkersAndEndsOnce)
{
    NormalPath normal(*controller);
    fsm().changeState(new FetchingFirmwareInfo(&fsm()));
    controller->readAllPages();
    ASSERT_TRUE(controller->isPageReadFilterBound());
    ASSERT_NE(dynamic_cast<Megatune*>(controller->getCommunicationClient()), nullptr);

    std::vector<InputEvent> stream = {pagePacket(5, 9),         packetEvent(146, {}),  packetEvent(146, {7}),
                                      packetEvent(146, {2}),    pagePacket(5, 1),      pagePacket(7, 0),
                                      pagePacket(13, 2),        packetEvent(147, {0, 0, 0, 1}),
                                      pagePacket(14, 3),        pagePacket(5, 4)};
    for (InputEvent& event : stream)
        controller->ProcessEvent(event);
    EXPECT_TRUE(normal.types.empty()) << "while bound no packet goes on";
    EXPECT_TRUE(QuorDeviceController::isCollectingPages());
    EXPECT_TRUE(dynamic_cast<FetchingFirmwareInfo*>(fsm().getState()) != nullptr);

    InputEvent done = packetEvent(146, {3});
    controller->ProcessEvent(done);
    EXPECT_FALSE(controller->isPageReadFilterBound());
    EXPECT_FALSE(QuorDeviceController::isCollectingPages());
    EXPECT_TRUE(dynamic_cast<Connected*>(fsm().getState()) != nullptr);
    EXPECT_EQ(collectedTypes(controller->getMegatuneConfig()), (std::vector<int>{5, 13, 14, 5}));
    const MegatuneConfig& config = controller->getMegatuneConfig();
    ASSERT_EQ(config.pages.GetCount(), 4u);
    EXPECT_EQ(config.pages[0]->getPayload()[0], 1);
    EXPECT_EQ(config.pages[1]->getPayload()[0], 2);
    EXPECT_EQ(config.pages[2]->getPayload()[0], 3);
    EXPECT_EQ(config.pages[3]->getPayload()[0], 4);

    // After the end the packets take the normal path again; a second end marker ends nothing.
    InputEvent later = pagePacket(5, 5);
    controller->ProcessEvent(later);
    InputEvent doneAgain = packetEvent(146, {3});
    controller->ProcessEvent(doneAgain);
    EventPump::forMs(20);
    EXPECT_EQ(normal.types, (std::vector<int>{5, 146}));
    EXPECT_EQ(config.pages.GetCount(), 4u);
    EXPECT_EQ(recorder.count('D', QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED), 1);
}

TEST_F(ConnectionPhasesTest, ANewRereadClearsTheLastOnesPagesAndAnUnfinishedCollection)
{
    controller->readAllPages();
    InputEvent start = packetEvent(146, {2});
    controller->ProcessEvent(start);
    InputEvent page = pagePacket(5, 1);
    controller->ProcessEvent(page);
    EXPECT_EQ(controller->getMegatuneConfig().pages.GetCount(), 1u);
    // The read is cut short by a lost connection and a new one begins.
    controller->onConnectionLost();
    EXPECT_FALSE(controller->isPageReadFilterBound());
    controller->readAllPages();
    EXPECT_EQ(controller->getMegatuneConfig().pages.GetCount(), 0u);
    InputEvent early = pagePacket(5, 2);
    controller->ProcessEvent(early);
    EXPECT_EQ(controller->getMegatuneConfig().pages.GetCount(), 0u);
}

TEST_F(ConnectionPhasesTest, FilterIsBoundAndUnboundOnTheGuiThread)
{
    std::thread worker([this] { controller->readAllPages(); });
    worker.join();
    EXPECT_FALSE(controller->isPageReadFilterBound());
    ASSERT_TRUE(EventPump::until([&] { return controller->isPageReadFilterBound(); }, 2000));
    std::thread lost([this] { controller->onConnectionLost(); });
    lost.join();
    ASSERT_TRUE(EventPump::until([&] { return !controller->isPageReadFilterBound(); }, 2000));
    controller->stopDevice(true);
}

// --- device tasks ---

TEST_F(ConnectionPhasesTest, ChangeBaudRateAtTheCurrentRateOnlyPostsChanged)
{
    LogCapture log;
    controller->changeBaudRate(19200);
    EXPECT_EQ(controller->getCommunicationClient(), nullptr);
    EXPECT_TRUE(log.countContaining(" m_commBase->getBaudRate(): 19200, baudrate: 19200") > 0);
    EventPump::forMs(20);
    EXPECT_EQ(recorder.sequence(), "D18");
}

TEST_F(ConnectionPhasesTest, FoundAt9600ThePreferredRateIsSetFirst)
{
    make(serialSettings("/nonexistent-tunebench/ttyPhases0", 9600));
    fsm().setDeviceMode(ECUInfo::Megatune);
    controller->changeToPreferredBaudRate();
    auto* selector = dynamic_cast<BaudRateSelector*>(controller->getCommunicationClient());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getCurrentRate(), 9600);
    EXPECT_EQ(selector->getTargetRate(), 19200);
    EventPump::forMs(20);
    EXPECT_EQ(recorder.sequence(), "");

    // The rate of the last connection.
    fsm().setBaudrate(38400);
    controller->save();
    controller->restorePreviousBaudRate();
    selector = dynamic_cast<BaudRateSelector*>(controller->getCommunicationClient());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getTargetRate(), 38400);
}

TEST_F(ConnectionPhasesTest, LeaveBootModePostsLeavingAndSelectsMegatuneFromBoot)
{
    controller->leaveBootMode();
    auto* selector = dynamic_cast<DeviceModeSelector*>(controller->getCommunicationClient());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getSourceMode(), ECUInfo::Boot);
    EXPECT_EQ(selector->getTargetMode(), ECUInfo::Megatune);
    EventPump::forMs(20);
    EXPECT_EQ(recorder.sequence(), "D23");
}

TEST_F(ConnectionPhasesTest, RefreshSwitchesPollingOnOnlyForTheRuntimeClient)
{
    controller->startDevice(QuorDeviceController::FLAG_NONE);
    ASSERT_NE(dynamic_cast<PortScanner*>(controller->getCommunicationClient()), nullptr);
    controller->refreshMegatuneClient();
    controller->stopDevice(true);
    EventPump::forMs(10);
    controller->editMegatuneConfig().realtimeLength = 100;
    controller->startConnected();
    auto* megatune = dynamic_cast<Megatune*>(controller->getCommunicationClient());
    ASSERT_NE(megatune, nullptr);
    EXPECT_FALSE(megatune->isRealtimeEnabled());
    controller->refreshMegatuneClient();
    EXPECT_TRUE(megatune->isRealtimeEnabled());
}

TEST_F(ConnectionPhasesTest, ReadOffsetStartsAReaderAndStopRequestsInterruptIt)
{
    wxStringToStringHashMap names;
    names["rpm"] = "1A3";
    controller->readOffset(true, names, &recorder);
    auto* reader = dynamic_cast<OffsetReaderClient*>(controller->getCommunicationClient());
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->isInterrupted());
    // No names is a stop request.
    controller->readOffset(true, wxStringToStringHashMap(), &recorder);
    EXPECT_TRUE(reader->isInterrupted());
    EXPECT_EQ(controller->getCommunicationClient(), reader);

    wxArrayString rows;
    rows.Add("1A");
    controller->readOffset(true, rows);
    reader = dynamic_cast<OffsetReaderClient*>(controller->getCommunicationClient());
    ASSERT_NE(reader, nullptr);
    controller->readOffset(false, rows);
    EXPECT_TRUE(reader->isInterrupted());

    // Another client is left running, with a log line.
    controller->startConnected();
    LogCapture log;
    controller->readOffset(false, names, &recorder);
    EXPECT_TRUE(log.countContaining("stop readoffset - cannot cast client to Interruptable!") > 0);
    EXPECT_NE(dynamic_cast<Megatune*>(controller->getCommunicationClient()), nullptr);
}

TEST_F(ConnectionPhasesTest, OffsetReaderFirmwareIsAVersionFrom1_1_80)
{
    const struct
    {
        const char* version;
        bool reads;
    } cases[] = {{"1.1.79", false}, {"1.1.80", true}, {"1.1.81", true}, {"1.2.0", true},
                 {"2.0.90", true},  {"1.0.99", false}, {"0.9.99", false}, {"", false}};
    for (const auto& c : cases)
    {
        FirmwareInfo info;
        info.setDevice(1);
        info.setVersionString(c.version);
        fsm().setFirmwareInfo(info);
        EXPECT_EQ(controller->offsetReaderFirmware(), c.reads) << c.version;
    }
}

TEST_F(ConnectionPhasesTest, PhaseOperationsPostTheirEventsAndSyncingCarriesThePageCount)
{
    // The firmware's description, of three pages.
    installDescription("1.1.89");
    FirmwareInfo firmware;
    firmware.setDevice(1);
    firmware.setVersionString("1.1.89");
    fsm().setFirmwareInfo(firmware);
    int pageCount = -1;
    recorder.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [&](QuorDeviceControllerEvent& event) {
        if (event.GetId() == QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING)
            pageCount = event.getPageCount();
        event.Skip();
    });
    fsm().setDeviceType(1);
    controller->checkPassword();
    controller->fetchFirmwareInfo();
    controller->startSync();
    controller->startConnected();
    EventPump::forMs(20);
    EXPECT_EQ(recorder.sequence(), "D2 D5 D7 D8 D11");
    EXPECT_EQ(pageCount, 3);
}
