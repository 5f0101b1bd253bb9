#include "ecu/device/EepromDownloadController.h"

#include "foundation/common/DirHelper.h"
#include "ecu/ecuclients/EepromReaderClient.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"

#include "EepromTestSupport.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EepromEventRecorder.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;
using EepromTestSupport::FakeTuneController;
using EepromTestSupport::patternImage;

using Target = EepromEventRecorder;

class EepromDownloadControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        m_ecu.setMode(EcuSimulator::MODE_MAN);
        m_ecu.setEepromImage(patternImage());
        ASSERT_TRUE(m_server.openPty()) << m_server.error();
        m_config.setPortName(m_server.ptyPath());
        m_config.setBaudRate(19200);
        m_port = std::make_unique<SerialPortHandlerSFile>(&m_config);
    }

    void TearDown() override { m_port->close(); }

    bool waitForResult(const Target& target, size_t count = 1, int ms = 20000)
    {
        return EventPump::until([&] { return target.results.size() >= count; }, ms);
    }

    size_t requestsOf(uint8_t address) const
    {
        const Bytes asked = m_ecu.eepromRequests();
        return static_cast<size_t>(std::count(asked.begin(), asked.end(), address));
    }

    TempDir m_root;
    EcuSimulator m_ecu;
    EcuSimServer m_server{m_ecu};
    SerialConfig m_config;
    std::unique_ptr<SerialPortHandlerSFile> m_port;
    FakeTuneController m_tune;
};
} // namespace

TEST_F(EepromDownloadControllerTest, ConstructionStopsTheDeviceControllerAndTakesItsMode)
{
    m_tune.mode = ECUInfo::Megatune;
    EepromDownloadController controller(&m_tune, m_port.get(), false, nullptr);
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false}));
    EXPECT_EQ(controller.getCurrentMode(), ECUInfo::Megatune);
    ASSERT_NE(controller.getClient(), nullptr);
    EXPECT_NE(controller.getClient()->getModeSelector(), nullptr);
    EXPECT_FALSE(controller.getDriver()->isRunning());
    EXPECT_FALSE(controller.isDownloading());
}

TEST_F(EepromDownloadControllerTest, FullDownloadForwardsProgressAndTheImageThenRestartsTheDevice)
{
    LogCapture log;
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), false, &target);
    controller.start();
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false}));
    ASSERT_TRUE(waitForResult(target));

    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0], patternImage());
    EXPECT_EQ(target.progress.size(), 18u);
    EXPECT_TRUE(std::is_sorted(target.progress.begin(), target.progress.end()));
    EXPECT_DOUBLE_EQ(target.progress.back(), 100.0);
    for (const wxString& text : target.progressTexts)
        EXPECT_EQ(text, "EEPROM_DL_PROGRESS");
    EXPECT_TRUE(log.contains("Eeprom downloaded, size=4096"));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(controller.getDriver()->isRunning());
    EXPECT_FALSE(controller.isDownloading());
    // Nothing written to a dump when the flag is off.
    wxArrayString dumps;
    wxDir::GetAllFiles(m_root.path(), &dumps, "*.raweeprom");
    EXPECT_TRUE(dumps.empty());
}

TEST_F(EepromDownloadControllerTest, NullTargetStillDownloadsLogsAndRestarts)
{
    LogCapture log;
    EepromDownloadController controller(&m_tune, m_port.get(), false, nullptr);
    controller.start();
    ASSERT_TRUE(EventPump::until([&] { return m_tune.calls.size() == 2; }, 20000));
    EXPECT_TRUE(log.contains("Eeprom downloaded, size=4096"));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(requestsOf(255), 1u);
}

TEST_F(EepromDownloadControllerTest, FailedBlockGivesAnEmptyResultAndStillRestartsTheDevice)
{
    m_ecu.corruptEepromCrc(30, 5);
    LogCapture log;
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), false, &target);
    controller.start();
    ASSERT_TRUE(waitForResult(target));
    EXPECT_TRUE(target.results[0].empty());
    EXPECT_EQ(target.progress.size(), 2u);
    EXPECT_TRUE(log.contains("Eeprom downloaded, size=0"));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(requestsOf(30), 5u);
    EXPECT_EQ(requestsOf(45), 0u);
}

TEST_F(EepromDownloadControllerTest, RestartEventOfAnotherSenderIsIgnored)
{
    EepromDownloadController controller(&m_tune, m_port.get(), false, nullptr);
    EepromReaderClient* client = controller.getClient();
    int other = 0;
    GeneralEvent foreign(EepromDownloadController::kRestartId);
    foreign.setSender(&other);
    controller.AddPendingEvent(foreign);
    GeneralEvent anonymous(EepromDownloadController::kRestartId);
    controller.AddPendingEvent(anonymous);
    EventPump::forMs(100);
    EXPECT_EQ(controller.getClient(), client);
    EXPECT_FALSE(controller.getDriver()->isRunning());
    EXPECT_TRUE(m_ecu.eepromRequests().empty());
}

TEST_F(EepromDownloadControllerTest, OnlyTheCurrentClientsEventsAreForwarded)
{
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), false, &target);
    int other = 0;
    for (void* sender : {static_cast<void*>(&other), static_cast<void*>(nullptr),
                         static_cast<void*>(&controller),
                         static_cast<void*>(controller.getClient())})
    {
        GeneralEvent progress(0);
        progress.setText("EEPROM_DL_PROGRESS");
        progress.setDoubleValue(42.0);
        progress.setSender(sender);
        controller.AddPendingEvent(progress);
    }
    EventPump::forMs(100);
    EXPECT_EQ(target.progress, (std::vector<double>{42.0}));
}

TEST_F(EepromDownloadControllerTest, SecondStartDropsTheClientAndBeginsAgainAtTheFirstBlock)
{
    // The first run stalls at its second block, so the second start meets a running download.
    m_ecu.setEepromAnswer([](uint8_t address, const Bytes& block) {
        return address == 15 ? Bytes() : EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
    });
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), false, &target);
    controller.start();
    ASSERT_TRUE(EventPump::until([&] { return requestsOf(15) == 1; }));
    EXPECT_TRUE(controller.getDriver()->isRunning());
    EXPECT_EQ(controller.getClient()->getBlockAddress(), 15);

    m_ecu.setEepromAnswer(nullptr);
    controller.start();
    ASSERT_TRUE(waitForResult(target));
    EXPECT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0], patternImage());
    EXPECT_EQ(requestsOf(0), 2u);
    EXPECT_EQ(m_ecu.eepromRequests().front(), 0);
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
    EventPump::forMs(100);
    EXPECT_EQ(target.results.size(), 1u);
}

TEST_F(EepromDownloadControllerTest, PortFailureCountsAsAFailedDownload)
{
    SerialConfig missing;
    missing.setPortName(m_root.file("no-such-tty"));
    missing.setBaudRate(19200);
    SerialPortHandlerSFile port(&missing);
    LogCapture log;
    Target target;
    EepromDownloadController controller(&m_tune, &port, false, &target);
    controller.start();
    ASSERT_TRUE(waitForResult(target));
    EXPECT_TRUE(target.results[0].empty());
    EXPECT_EQ(log.countContaining("port failure: CANNOT_OPEN_PORT"), 1u);
    EXPECT_TRUE(log.contains("Eeprom downloaded, size=0"));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(controller.isDownloading());
    // Later reports of the same failure do not restart the device again.
    controller.AddPendingEvent(CommunicationEvent(CommunicationEvent::PORT_CLOSED));
    EventPump::forMs(100);
    EXPECT_EQ(target.results.size(), 1u);
    EXPECT_EQ(m_tune.calls.size(), 2u);
}

TEST_F(EepromDownloadControllerTest, DumpFlagWritesTheImageAsARawDump)
{
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), true, &target);
    EXPECT_TRUE(controller.getClient()->isDumpEnabled());
    controller.start();
    ASSERT_TRUE(waitForResult(target));
    wxArrayString dumps;
    wxDir::GetAllFiles(DirHelper::getDir(1), &dumps, "*.raweeprom");
    EXPECT_EQ(dumps.size(), 1u);
}

TEST_F(EepromDownloadControllerTest, EcuInMegatuneModeIsSwitchedToManFirst)
{
    m_ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    m_ecu.onText("Man.", [](EcuSimulator& device) { device.setMode(EcuSimulator::MODE_MAN); });
    m_ecu.onText("Smxc.", [](EcuSimulator& device) {
        const std::string banner =
            device.mode() == EcuSimulator::MODE_MAN ? "Yes, menu and comm worx" : "QUOR Tessard k5";
        device.sendBytes(Bytes(banner.begin(), banner.end()));
    });
    m_tune.mode = ECUInfo::Megatune;
    Target target;
    EepromDownloadController controller(&m_tune, m_port.get(), false, &target);
    controller.start();
    ASSERT_TRUE(waitForResult(target, 1, 30000));
    EXPECT_EQ(target.results[0], patternImage());
    EXPECT_EQ(m_ecu.mode(), EcuSimulator::MODE_MAN);
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
}
