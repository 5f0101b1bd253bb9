#include "ecu/device/ExchangeHandOver.h"

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/SelectorTestSupport.h"

#include "BootLinkTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
using BootLinkTestSupport::LinkController;

// A client that keeps the driver's worker busy until it is let go, reporting its last step
// from inside the worker the way the upload client reports its last page.
class HeldClient : public CommunicationControllerClient
{
public:
    void write(uint8_t*, int& length) override { length = 0; }
    void read(uint8_t*, int) override {}
    bool isFinished() override { return released.load(); }
    void finish() override { finished = true; }

    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
};
}

TEST(ExchangeHandOverTest, TheNextStepWaitsUntilTheWorkerHasLetGoOfItsClient)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_BOOT, 0, 115200);
    ASSERT_TRUE(link.started);
    LinkController controller(link.port.get(), ECUInfo::Boot);
    auto* held = new HeldClient;
    controller.setCommunicationClient(held);
    controller.startCommunication();
    ASSERT_TRUE(EventPump::until([&] { return controller.isRunning(); }, 2000));

    ExchangeHandOver handOver(&controller);
    std::vector<std::string> ran;
    handOver.whenIdle([&] { ran.push_back("first"); });
    // A later step replaces one still waiting.
    handOver.whenIdle([&] {
        ran.push_back("second");
        EXPECT_FALSE(controller.isRunning());
        EXPECT_TRUE(held->finished.load()) << "the old client is done before it is replaced";
        controller.setCommunicationClient(nullptr);
    });
    EXPECT_TRUE(handOver.isWaiting());
    EventPump::forMs(100);
    EXPECT_TRUE(ran.empty()) << "nothing may replace a client under its worker";

    held->released = true;
    ASSERT_TRUE(EventPump::until([&] { return !ran.empty(); }, 5000));
    EventPump::forMs(30);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(handOver.isWaiting());
}

TEST(ExchangeHandOverTest, AnIdleDriverRunsTheStepAtOnceAndCancelDropsAWaitingOne)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_BOOT, 0, 115200);
    ASSERT_TRUE(link.started);
    LinkController controller(link.port.get(), ECUInfo::Boot);
    ExchangeHandOver handOver(&controller);
    int ran = 0;
    handOver.whenIdle([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    auto* held = new HeldClient;
    controller.setCommunicationClient(held);
    controller.startCommunication();
    ASSERT_TRUE(EventPump::until([&] { return controller.isRunning(); }, 2000));
    handOver.whenIdle([&] { ++ran; });
    handOver.cancel();
    held->released = true;
    ASSERT_TRUE(EventPump::until([&] { return !controller.isRunning(); }, 5000));
    EventPump::forMs(30);
    EXPECT_EQ(ran, 1);

    ExchangeHandOver withoutController(nullptr);
    withoutController.whenIdle([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

// A page that goes stops its own client and takes it off the controller; a client that is no
// longer the controller's is left alone, whoever installed the one now there.
TEST(ExchangeHandOverTest, ReleaseStopsAndRemovesOnlyTheClientStillInstalled)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_BOOT, 0, 115200);
    ASSERT_TRUE(link.started);
    LinkController controller(link.port.get(), ECUInfo::Boot);
    ExchangeHandOver handOver(&controller);
    auto* ours = new HeldClient;
    controller.setCommunicationClient(ours);
    controller.startCommunication();
    ASSERT_TRUE(EventPump::until([&] { return controller.isRunning(); }, 2000));

    HeldClient stranger;
    handOver.releaseClient(&stranger);
    handOver.stopClient(&stranger);
    handOver.releaseClient(nullptr);
    EventPump::forMs(50);
    EXPECT_TRUE(controller.isRunning()) << "another client's owner stops nothing";
    EXPECT_EQ(controller.getCommunicationClient(), ours);

    handOver.stopClient(ours);
    EXPECT_FALSE(controller.isRunning());
    EXPECT_EQ(controller.getCommunicationClient(), ours) << "a stop keeps the client installed";

    handOver.releaseClient(ours);
    EXPECT_EQ(controller.getCommunicationClient(), nullptr);

    ExchangeHandOver withoutController(nullptr);
    HeldClient alone;
    withoutController.stopClient(&alone);
    withoutController.releaseClient(&alone);
}
