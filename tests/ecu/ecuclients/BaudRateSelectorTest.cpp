#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/PortScanner.h"

#include "ecu/eculink/MemoryPort.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace SelectorTestSupport;

namespace
{
const int kMegatuneMode = ECUInfo::Megatune;
const int kManMode = ECUInfo::Man;

class BaudRateSelectorTest : public ::testing::Test
{
protected:
    SettingsDir settings;
    Outcome outcome;
};
}

TEST(BaudRateSelectorCommandTest, UsualRatesTakeTheDeviceDivisorsAndOthersTheFormula)
{
    const struct
    {
        int rate;
        int divisor;
        const char* command;
    } rows[] = {
        {9600, 104, "mcB68"},  {19200, 52, "mcB34"}, {38400, 26, "mcB1A"},  {57600, 16, "mcB10"},
        {115200, 8, "mcB08"},  {4800, 207, "mcBCF"}, {1200, 832, "mcB340"}, {250000, 3, "mcB03"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(BaudRateSelector::divisorFor(row.rate), row.divisor) << row.rate;
        EXPECT_EQ(BaudRateSelector::rateCommand(row.rate), row.command) << row.rate;
    }
}

TEST(BaudRateSelectorCommandTest, TargetRateWithoutADivisorFailsAtOnce)
{
    Outcome outcome;
    BaudRateSelector selector(&outcome, &outcome, nullptr, rates({9600}), ECUInfo::Man, 9600, 0);
    ASSERT_TRUE(selector.isFinished());
    selector.finish();
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.baudRates.empty());
}

TEST_F(BaudRateSelectorTest, StartedInManSendsTheRateCommandAndSwitchesThePortOnOk)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    link.ecu.acceptRateCommand("mcB34", 19200);
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    EXPECT_EQ(selector.getSubClient(), nullptr);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "mcB34");
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{19200});
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(link.port->getBaudRate(), 19200);
}

TEST(BaudRateSelectorPassTest, LineFeedOfTheAcknowledgementSwitchesThePortAndEndsInTheSamePass)
{
    MemoryPort port;
    port.setBaudRate(9600);
    Outcome outcome;
    BaudRateSelector selector(&outcome, &outcome, &port, rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    uint8_t buffer[256];
    int length = 0;
    selector.prepare();
    selector.write(buffer, length);
    EXPECT_EQ(std::string(buffer, buffer + length), "mcB34");
    for (uint8_t byte : {'O', 'K', '\r'})
    {
        selector.read(&byte, 1);
        EXPECT_FALSE(selector.isFinished());
    }
    EXPECT_EQ(port.getBaudRate(), 9600);
    uint8_t lineFeed = '\n';
    selector.read(&lineFeed, 1);
    EXPECT_EQ(port.getBaudRate(), 19200);
    ASSERT_TRUE(selector.isFinished());
    selector.finish();
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{19200});
}

TEST_F(BaudRateSelectorTest, StartedInMegatuneGoesThroughManAndBackAtTheNewRate)
{
    EcuLink link(kMegatuneMode, 19200, 19200);
    ASSERT_TRUE(link.started);
    link.ecu.acceptRateCommand("mcB08", 115200);
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({19200, 115200}), ECUInfo::Megatune, 19200,
                              115200);
    EXPECT_TRUE(selector.isModeSwitchPending());
    ASSERT_TRUE(link.run(selector));
    // The device hears only its own rate, so "byebye." worked at 115200.
    EXPECT_EQ(link.sent(), "Man.Smxc.mcB08byebye.Smxc.");
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{115200});
    EXPECT_EQ(link.ecu.mode(), kMegatuneMode);
    EXPECT_EQ(link.ecu.baudRate(), 115200);
    EXPECT_EQ(link.port->getBaudRate(), 115200);
    EXPECT_FALSE(selector.isModeSwitchPending());
    auto* back = dynamic_cast<DeviceModeSelector*>(selector.getSubClient());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPortRate(), 115200);
    EXPECT_EQ(back->getTargetMode(), kMegatuneMode);
    EXPECT_GE(link.elapsedMs, 2 * static_cast<long long>(DeviceModeSelector::kSettleMs)) << "both switches settle";
}

TEST_F(BaudRateSelectorTest, AcknowledgementAfterARepeatedFirstCharacterIsStillRecognised)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB34", [](EcuSimulator& ecu) {
        ecu.sendBytes({'O', 'O', 'K', '\r', '\n'});
        ecu.setBaudRate(19200);
    });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "mcB34") << "no rescan";
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{19200});
}

TEST_F(BaudRateSelectorTest, AcknowledgementWithIdlePassesBetweenItsBytesIsRecognised)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    // The thread is handed over on the simulator's thread: the lock keeps the test from looking
    // at it half assigned.
    std::mutex handOver;
    std::thread slowDevice;
    link.ecu.onText("mcB34", [&slowDevice, &handOver](EcuSimulator& ecu) {
        const std::lock_guard<std::mutex> lock(handOver);
        slowDevice = std::thread([&ecu] {
            for (const uint8_t byte : {'O', 'K', '\r', '\n'})
            {
                ecu.sendBytes({byte});
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ecu.setBaudRate(19200);
        });
    });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    const bool ended = link.run(selector);
    std::thread handedOver;
    {
        const std::lock_guard<std::mutex> lock(handOver);
        handedOver = std::move(slowDevice);
    }
    if (handedOver.joinable())
        handedOver.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(link.sent(), "mcB34");
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{19200});
}

TEST_F(BaudRateSelectorTest, OddRatesSendTheFormulaDivisor)
{
    const struct
    {
        int rate;
        const char* command;
    } rows[] = {{4800, "mcBCF"}, {1200, "mcB340"}};
    for (const auto& row : rows)
    {
        EcuLink link(kManMode, 9600, 9600);
        ASSERT_TRUE(link.started);
        link.ecu.acceptRateCommand(row.command, row.rate);
        Outcome changed;
        BaudRateSelector selector(&changed, &changed, link.port.get(), rates({9600}), ECUInfo::Man, 9600, row.rate);
        ASSERT_TRUE(link.run(selector));
        EXPECT_EQ(link.sent(), row.command);
        EXPECT_EQ(changed.baudRates.all(), std::vector<size_t>{static_cast<size_t>(row.rate)});
        EXPECT_EQ(link.port->getBaudRate(), row.rate);
    }
}

TEST_F(BaudRateSelectorTest, LostAcknowledgementWithTheDeviceAtTheTargetRateIsSuccess)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB34", [](EcuSimulator& ecu) { ecu.setBaudRate(19200); });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "mcB34Smxc.Smxc.") << "the rescan goes through the list in order";
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{19200});
    EXPECT_EQ(link.port->getBaudRate(), 19200);
    EXPECT_GE(link.elapsedMs, static_cast<long long>(BaudRateSelector::kAckTimeoutMs));
}

TEST_F(BaudRateSelectorTest, LostAcknowledgementWithTheDeviceStillAtItsOldRateIsAFailure)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB34", [](EcuSimulator&) {});
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Man, 9600, 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "mcB34Smxc.");
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.baudRates.empty());
    EXPECT_EQ(link.port->getBaudRate(), 9600);
}

TEST_F(BaudRateSelectorTest, RescanFindingAnotherModeSwitchesTheDeviceBack)
{
    EcuLink link(kMegatuneMode, 19200, 19200);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB68", [](EcuSimulator& ecu) { ecu.setBaudRate(9600); });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Megatune, 19200,
                              9600);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "Man.Smxc.mcB68Smxc.byebye.Smxc.");
    EXPECT_EQ(outcome.baudRates.all(), std::vector<size_t>{9600});
    EXPECT_EQ(link.ecu.mode(), kMegatuneMode);
    EXPECT_EQ(link.port->getBaudRate(), 9600);
}

TEST_F(BaudRateSelectorTest, RescanFindingNoDeviceIsAFailure)
{
    EcuLink link(kManMode, 9600, 9600);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB34", [](EcuSimulator& ecu) { ecu.setMode(ECUInfo::M168BLS); });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600}), ECUInfo::Man, 9600, 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.baudRates.empty());
    EXPECT_NE(dynamic_cast<PortScanner*>(selector.getSubClient()), nullptr);
}

TEST_F(BaudRateSelectorTest, FailedSwitchToManIsAFailure)
{
    EcuLink link(ECUInfo::Aim, 9600, 9600);
    ASSERT_TRUE(link.started);
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600}), ECUInfo::Aim, 9600, 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "");
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.baudRates.empty());
}

TEST_F(BaudRateSelectorTest, DeviceFoundAtAnotherRateAfterTheSwitchBackIsAFailure)
{
    // The rate change is lost on the way back to the starting mode: a search over every rate
    // would find the device at its old rate and report the new one as set.
    EcuLink link(kMegatuneMode, 19200, 19200);
    ASSERT_TRUE(link.started);
    link.ecu.onText("mcB68", [](EcuSimulator& ecu) { ecu.setBaudRate(9600); });
    link.ecu.onText("bye", [](EcuSimulator& ecu) {
        ecu.setMode(kMegatuneMode);
        ecu.setBaudRate(19200);
    });
    BaudRateSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Megatune, 19200,
                              9600);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.timeouts, 1) << link.sent();
    EXPECT_TRUE(outcome.baudRates.empty());
}
