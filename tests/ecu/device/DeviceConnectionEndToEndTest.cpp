#include "foundation/config/CommunicationConfig.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/BootMode.h"
#include "ecu/device/CheckingPassword.h"
#include "ecu/device/Connected.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "DeviceControllerTestSupport.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimPasswordLock.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace DeviceControllerTestSupport;

namespace
{
using Code = QuorDeviceControllerEvent::Code;

enum class Link
{
    Pty,
    Tcp
};

// The device events in order, the per-page progress (9) left out.
std::string withoutPageProgress(const Recorder& recorder)
{
    std::string text;
    for (const Posted& p : recorder.all())
    {
        if (p.kind != 'D' || p.code == Code::QDC_EVENT_DEVICE_PAGE_SYNCED)
            continue;
        text += (text.empty() ? "D" : " D") + std::to_string(p.code);
    }
    return text;
}

class DeviceConnectionEndToEndTest : public ::testing::TestWithParam<Link>
{
protected:
    DeviceConnectionEndToEndTest()
    {
        MTConfigData::createGlobal();
        dispatcher.addHandler(&recorder);
        recorder.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            if (event.GetId() == Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING)
                pageTotal = event.getPageCount();
            event.Skip();
        });
    }
    ~DeviceConnectionEndToEndTest() override
    {
        if (controller)
        {
            controller->stopDevice(true);
            EventPump::forMs(20);
            controller.reset();
        }
        server.stop();
        MTConfigData::destroyGlobal();
    }

    // The controller on the simulator's pty (at the given rate) or on loopback TCP.
    bool start(int flags = 0, int portRate = 19200, Link link = Link::Pty)
    {
        CommunicationConfig config;
        if (link == Link::Pty)
        {
            if (!server.openPty())
                return false;
            config = serialSettings(server.ptyPath(), portRate);
        }
        else
        {
            if (!server.listenTcp())
                return false;
            config = tcpSettings("127.0.0.1:" + std::to_string(server.tcpPort()));
        }
        config.timeout = 200;
        config.tcpTimeout = 200;
        config.preferredBaudrate = 19200;
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&dispatcher);
        controller->startDevice(flags);
        return true;
    }

    bool connected(int ms = 30000)
    {
        return recorder.waitFor('D', Code::QDC_EVENT_DEVICE_CONNECTED, 1, ms);
    }

    void expectEveryPageSynced()
    {
        EXPECT_EQ(pageTotal, 3);
        EXPECT_EQ(recorder.count('D', Code::QDC_EVENT_DEVICE_PAGE_SYNCED), 3);
        const MegatuneConfig& config = controller->getMegatuneConfig();
        EXPECT_EQ(config.pageSizes.size(), 3u);
        EXPECT_TRUE(config.ecuPageCrc);
        EXPECT_EQ(config.pageCheckType, MegatuneConfig::CRC);
        EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getVersionString(), FirmwareIdentityPersona::kEcuVersion);
        EXPECT_TRUE(controller->isConnected());
    }

    // The page packets the controller holds carry what the simulator's pages hold now, one
    // packet per table of the description and none twice.
    void expectPagesAsTheSimulatorHolds()
    {
        const VORUDescriptor& descriptor = MTConfigData::getGlobal()->m_voruDescriptor;
        std::set<std::pair<int, int>> seen;
        std::set<int> pagesSeen;
        for (const VORUPacket* packet : controller->getMegatuneConfig().pages)
        {
            const int kind = packet->getType();
            const uint8_t* payload = packet->getPayload();
            ASSERT_NE(payload, nullptr);
            const bool table = kind == VORUDescriptor::VORU_GET_TABLEDATA;
            const int id = table ? payload[0] : kind;
            const uint8_t* data = table ? payload + 1 : payload;
            const int length = packet->getLength() - (table ? 1 : 0);
            EXPECT_TRUE(seen.insert({kind, id}).second) << "kind " << kind << " id " << id;
            const int offset = descriptor.getTableOffset(kind, id);
            ASSERT_GE(offset, 0) << "kind " << kind << " id " << id;
            for (const int pageNo : descriptor.getTablePages(kind, id))
            {
                pagesSeen.insert(pageNo);
                const MegatunePersona::Bytes image = persona.megatune().pageImage(pageNo);
                ASSERT_LE(static_cast<size_t>(offset + length), image.size()) << "page " << pageNo;
                EXPECT_EQ(MegatunePersona::Bytes(data, data + length),
                          MegatunePersona::Bytes(image.begin() + offset, image.begin() + offset + length))
                    << "page " << pageNo << " kind " << kind << " id " << id;
            }
        }
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_EQ(pagesSeen, (std::set<int>{1, 2, 3}));
    }

    SettingsDir settings;
    SimulatedK5 k5;
    EcuSimulator& ecu = k5.ecu;
    EcuSimServer& server = k5.server;
    ConnectionPersona& persona = k5.persona;
    QuorTuneEventDispatcher dispatcher;
    Recorder recorder;
    std::unique_ptr<QuorDeviceController> controller;
    int pageTotal = -1;
};

class DeviceConnectionLinkTest : public DeviceConnectionEndToEndTest
{
};
}

TEST_P(DeviceConnectionLinkTest, MainRoadReachesConnectedAndSyncsEveryPage)
{
    ASSERT_TRUE(start(0, 19200, GetParam())) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11");
    expectEveryPageSynced();
    EXPECT_EQ(controller->getDeviceInfo().deviceType, 1);
    EXPECT_EQ(controller->getDeviceInfo().deviceMode, 12);
}

TEST_P(DeviceConnectionLinkTest, ALinkThatGoesQuietIsFoundAgainAndOnlyRereadsThePages)
{
    ASSERT_TRUE(start(0, 19200, GetParam())) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    const int readsBefore = persona.megatune().pageReads(1);
    controller->refreshMegatuneClient();
    persona.megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_DISCONNECTED, 1, 20000)) << recorder.sequence();
    persona.megatune().silencePolls(0);
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_RECONNECTED, 1, 30000)) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11 D12 D2 D5 D13");
    EXPECT_TRUE(dynamic_cast<Connected*>(controller->getStateMachine()->getState()) != nullptr);
    EXPECT_FALSE(controller->isPageReadFilterBound());
    // Every page was read once more and handed over in the collected list.
    EXPECT_GT(persona.megatune().pageReads(1), readsBefore);
    EXPECT_GE(controller->getMegatuneConfig().pages.GetCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Links, DeviceConnectionLinkTest, ::testing::Values(Link::Pty, Link::Tcp),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             return info.param == Link::Pty ? std::string("Pty") : std::string("Tcp");
                         });

// A pseudo-terminal carries any number of bytes a second; the program still asks for no more
// frames than the 19200-baud line it set up could bring, or every frame piles up in memory.
TEST_P(DeviceConnectionLinkTest, RealtimePollsKeepToTheLineRate)
{
    ASSERT_TRUE(start(0, 19200, GetParam())) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    const bool serial = GetParam() == Link::Pty;
    EXPECT_EQ(controller->getMegatuneConfig().lineBaudRate, serial ? 19200 : 0);
    // TCP has no line: paced as the configured serial rate would carry poll and answer.
    EXPECT_EQ(controller->getMegatuneConfig().pollRate, 0);
    EXPECT_EQ(controller->getMegatuneConfig().pacingBaudRate, serial ? 0 : 19200);
    controller->refreshMegatuneClient();
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().realtimeAnswers() > 0; }, 5000));
    const int before = persona.megatune().realtimeAnswers();
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuBefore = std::clock();
    EventPump::forMs(1000);
    const int answers = persona.megatune().realtimeAnswers() - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << (serial ? "pty" : "tcp") << ": " << answers << " answers in " << seconds << " s, process CPU "
              << 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC << " ms\n";
    // 100-byte answers at ten bits a byte: 19.2 a second, and one more poll in flight; over
    // TCP the poll's byte counts too.
    const double perSecond = serial ? 19200.0 / 1000.0 : 19200.0 / 1010.0;
    EXPECT_LE(answers, static_cast<int>(seconds * perSecond) + 2) << "in " << seconds << " s";
    EXPECT_GT(answers, 0);
}

TEST_F(DeviceConnectionEndToEndTest, NonPreferredRateIsChangedFirst)
{
    ecu.setBaudRate(9600);
    ASSERT_TRUE(start(0, 9600)) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11");
    EXPECT_EQ(ecu.baudRate(), 19200);
    EXPECT_EQ(controller->getDeviceInfo().serialConfig.getBaudRate(), 19200);
    expectEveryPageSynced();
}

TEST_F(DeviceConnectionEndToEndTest, ManModeIsLeftForTheRuntimeMode)
{
    ecu.setMode(EcuSimulator::MODE_MAN);
    ASSERT_TRUE(start()) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11");
    EXPECT_EQ(ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    expectEveryPageSynced();
}

TEST_F(DeviceConnectionEndToEndTest, BootLoaderWaitsInBootModeUntilAskedToLeaveIt)
{
    ecu.setMode(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(start()) << server.error();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_FOUND, 1, 20000)) << recorder.sequence();
    ASSERT_TRUE(EventPump::until([&] { return controller->isBootMode(); }, 5000));
    EventPump::forMs(300);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D0");
    EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getSerialNumber(), ConnectionPersona::kBootSerial);
    controller->leaveBootMode();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D0 D23 D5 D7 D8 D11");
    expectEveryPageSynced();
}

TEST_F(DeviceConnectionEndToEndTest, Flags2And4TakeABootLoaderStraightToSyncing)
{
    ecu.setMode(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(start(QuorDeviceController::FLAG_LEAVE_BOOT_MODE | QuorDeviceController::FLAG_NOT_RECONNECTED))
        << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11");
    EXPECT_EQ(recorder.count('D', Code::QDC_EVENT_DEVICE_FOUND), 0);
    expectEveryPageSynced();
}

TEST_F(DeviceConnectionEndToEndTest, ProtectedEcuIsReportedAndStaysInThePasswordCheck)
{
    EcuSimPasswordLock lock("v2.1_u012345", 0x1234);
    lock.installOn(ecu);
    ASSERT_TRUE(start()) << server.error();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_PROTECTED, 1, 20000)) << recorder.sequence();
    EventPump::forMs(1500);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D3");
    EXPECT_TRUE(dynamic_cast<CheckingPassword*>(controller->getStateMachine()->getState()) != nullptr);
    EXPECT_EQ(controller->getDeviceInfo().firmwareInfo.getSerialNumber(), "v2.1_u012345");
    EXPECT_FALSE(controller->getCommunicationController()->isRunning());
}

TEST_F(DeviceConnectionEndToEndTest, AnswerCutDuringTheSyncIsFoundAgainAndEveryPageSynced)
{
    persona.megatune().cutPage(2, 40);
    ASSERT_TRUE(start()) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D12 D2 D5 D7 D8 D11");
    // The second sync starts again at the first page.
    EXPECT_EQ(persona.megatune().pageReads(1), 2);
    EXPECT_EQ(persona.megatune().pageReads(2), 2);
    EXPECT_EQ(persona.megatune().pageReads(3), 1);
    EXPECT_TRUE(controller->isConnected());
    expectPagesAsTheSimulatorHolds();
}

TEST_F(DeviceConnectionEndToEndTest, AnswerCutDuringTheRereadIsFoundAgainAndEveryPageReread)
{
    ASSERT_TRUE(start()) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    controller->refreshMegatuneClient();
    persona.megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_DISCONNECTED, 1, 20000)) << recorder.sequence();
    // The pages the re-read will find, each byte other than at the first connection.
    for (int pageNo = 1; pageNo <= 3; ++pageNo)
    {
        MegatunePersona::Bytes image = persona.megatune().pageImage(pageNo);
        for (uint8_t& byte : image)
            byte = static_cast<uint8_t>(byte ^ 0x5A);
        persona.megatune().setPageImage(pageNo, image);
    }
    persona.megatune().cutPage(2, 40);
    persona.megatune().silencePolls(0);
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_RECONNECTED, 1, 30000)) << recorder.sequence();
    EventPump::forMs(50);
    EXPECT_EQ(withoutPageProgress(recorder), "D15 D2 D5 D7 D8 D11 D12 D2 D5 D12 D2 D5 D13");
    EXPECT_EQ(persona.megatune().pageReads(1), 3);
    EXPECT_EQ(persona.megatune().pageReads(2), 3);
    EXPECT_EQ(persona.megatune().pageReads(3), 2);
    EXPECT_TRUE(dynamic_cast<Connected*>(controller->getStateMachine()->getState()) != nullptr);
    EXPECT_FALSE(controller->isPageReadFilterBound());
    expectPagesAsTheSimulatorHolds();
}

TEST_F(DeviceConnectionEndToEndTest, DroppedTcpLinkIsDialledAgainAndRereadsThePages)
{
    ASSERT_TRUE(start(0, 19200, Link::Tcp)) << server.error();
    ASSERT_TRUE(connected()) << recorder.sequence();
    const int port = server.tcpPort();
    controller->refreshMegatuneClient();
    server.stop();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_DISCONNECTED, 1, 20000)) << recorder.sequence();
    ASSERT_TRUE(server.listenTcp(port)) << server.error();
    ASSERT_TRUE(recorder.waitFor('D', Code::QDC_EVENT_DEVICE_RECONNECTED, 1, 30000)) << recorder.sequence();
    EventPump::forMs(50);
    const std::string events = withoutPageProgress(recorder);
    EXPECT_EQ(events.substr(0, 20), "D15 D2 D5 D7 D8 D11 ") << events;
    EXPECT_EQ(events.substr(events.size() - 9), "D2 D5 D13") << events;
    EXPECT_TRUE(controller->isConnected());
}
