#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardFileSearch.h"
#include "ecu/cardclients/SDCardFileSummary.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/SDCardController.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationController2.h"

#include "ecu/cardclients/SdCardTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/EventPump.h"
#include "support/LinkedTestDevice.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <memory>
#include <string>
#include <vector>

using namespace SdCardTestSupport;
using SelectorTestSupport::EcuLink;

namespace
{
const int kMegatune = EcuSimulator::MODE_MEGATUNE;
const int kMan = EcuSimulator::MODE_MAN;

// The device controller's base with the link of the test, the device mode as the test says.
using TestDevice = LinkedTestDevice;

struct SDCardControllerTest : ::testing::Test
{
    SDCardControllerTest() { SDCardFileDownloader::resetListCache(); }
    ~SDCardControllerTest() override { SDCardFileDownloader::resetListCache(); }

    // A link to a card with two logs; the port at portRate.
    void connect(int mode, int deviceRate, int portRate)
    {
        link = std::make_unique<EcuLink>(mode, deviceRate, portRate);
        ASSERT_TRUE(link->started);
        link->ecu.acceptRateCommand(std::string(BaudRateSelector::rateCommand(115200).utf8_str()), 115200);
        link->ecu.acceptRateCommand(std::string(BaudRateSelector::rateCommand(57600).utf8_str()), 57600);
        card = SdCardPersona::install(link->ecu);
        card->image = ImageBuilder()
                          .data(256, 700)
                          .block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 500, 1)}))
                          .block(1, Bytes(512, 0xFF))
                          .build();
        device = std::make_unique<TestDevice>(link->port.get(), mode, std::vector<int>{19200, 57600, 115200});
        controller = std::make_unique<SDCardController>(device.get(), &target);
    }

    bool waitFor(int code, int ms = 30000)
    {
        return EventPump::until([&] { return target.count(code) > 0; }, ms);
    }

    SettingsDir settings;
    Target target;
    std::unique_ptr<EcuLink> link;
    std::shared_ptr<SdCardPersona::Card> card;
    std::unique_ptr<TestDevice> device;
    std::unique_ptr<SDCardController> controller;
};
}

TEST_F(SDCardControllerTest, AtTheRateAndInManTheSearchStartsAtOnce)
{
    connect(kMan, 115200, 115200);
    controller->search();
    EXPECT_NE(nullptr, dynamic_cast<SDCardFileSearch*>(device->getCommunicationClient()));
    EXPECT_EQ(SDCardController::TASK_SEARCH, controller->getTask());
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(0, target.last(2)->getIntValue());
    EXPECT_EQ(2u, target.last(2)->getEntries().GetCount());
}

TEST_F(SDCardControllerTest, SlowPortIsSwitchedToTheCardRateThenToManThenSearched)
{
    connect(kMegatune, 19200, 19200);
    ASSERT_EQ(19200, device->getDeviceInfo().getSerialConfig().getBaudRate());
    controller->search();
    EXPECT_NE(nullptr, dynamic_cast<BaudRateSelector*>(device->getCommunicationClient()));
    ASSERT_TRUE(waitFor(2, 60000));
    EXPECT_EQ(0, target.last(2)->getIntValue());
    EXPECT_EQ(115200, link->ecu.baudRate());
    EXPECT_EQ(115200, link->port->getBaudRate());
    EXPECT_EQ(115200, device->getDeviceInfo().getSerialConfig().getBaudRate())
        << "the device record tells the rate the port was switched to";
    EXPECT_EQ(kMan, link->ecu.mode());
    // The card was first spoken to in Man mode, at the new rate.
    const std::vector<std::string> commands = card->takeCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("msd", commands.front());
}

TEST_F(SDCardControllerTest, SettingsChooseTheCardRate)
{
    SettingsDir::writeFile(0, "[sdcard]\nbaudrate=57600\n");
    connect(kMan, 19200, 19200);
    EXPECT_EQ(57600u, controller->getConfigBaudrate());
    controller->search();
    ASSERT_TRUE(waitFor(2, 60000));
    EXPECT_EQ(57600, link->ecu.baudRate());
    EXPECT_EQ(57600, link->port->getBaudRate());
    EXPECT_EQ(57600, device->getDeviceInfo().getSerialConfig().getBaudRate());
}

TEST_F(SDCardControllerTest, DefaultCardRateIs115200)
{
    connect(kMan, 115200, 115200);
    EXPECT_EQ(115200u, controller->getConfigBaudrate());
    EXPECT_TRUE(controller->isConfigBaudrate());
}

TEST_F(SDCardControllerTest, AbortCannotCancelASearchButEndsASummary)
{
    connect(kMan, 115200, 115200);
    card->statusBurst = std::string(5, 'u');
    {
        LogCapture log;
        controller->search();
        controller->abort();
        EXPECT_EQ(1u, log.countContaining("Abort SD Process - cannot cast client to Interruptable!"));
    }
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(0, target.last(2)->getIntValue());

    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    MMCFilesDesc file = target.last(2)->getEntries()[0];
    file.m_summarySamples = 100;
    card->statusScript = std::string(5, 'u');
    controller->createSummary(file);
    EXPECT_NE(nullptr, dynamic_cast<SDCardFileSummary*>(device->getCommunicationClient()));
    controller->abort();
    ASSERT_TRUE(waitFor(9));
    EXPECT_EQ(0, target.count(8));
}

TEST_F(SDCardControllerTest, DownloadAndSummaryOfAListedLog)
{
    connect(kMan, 115200, 115200);
    controller->search();
    ASSERT_TRUE(waitFor(2));
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    MMCFilesDesc file = target.last(2)->getEntries()[1];
    controller->download(file);
    ASSERT_TRUE(waitFor(5));
    EXPECT_EQ((700 - 500 + 1) * 512, target.last(5)->getIntValue());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    file.m_summarySamples = 4;
    controller->createSummary(file);
    ASSERT_TRUE(waitFor(8));
    EXPECT_EQ(SDCardController::TASK_SUMMARY, controller->getTask());
}

TEST_F(SDCardControllerTest, VersionCheckOutsideManSwitchesModeFirst)
{
    connect(kMegatune, 115200, 115200);
    LogCapture log;
    controller->checkCardVersion();
    EXPECT_NE(nullptr, dynamic_cast<DeviceModeSelector*>(device->getCommunicationClient()));
    ASSERT_TRUE(waitFor(21, 30000));
    EXPECT_EQ(wxString("1.1.87"), target.last(21)->getText());
    EXPECT_EQ(kMan, link->ecu.mode());
}

TEST_F(SDCardControllerTest, SelectorTimeoutIsReportedAsCodeZero)
{
    // The device runs at a rate the controller never tries.
    connect(kMegatune, 9600, 115200);
    controller->startLog();
    ASSERT_TRUE(waitFor(0, 60000));
    EventPump::forMs(200);
    EXPECT_EQ((std::vector<int>{0}), target.codes());
}
