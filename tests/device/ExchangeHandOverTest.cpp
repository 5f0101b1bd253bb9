/*
 * Checks that a step given to ExchangeHandOver::whenIdle() runs when the controller's worker no
 * longer uses its client. The tests start a LinkController on a simulated ECU link with a client
 * that stays unfinished until the test releases it, then pump events and look at which steps ran.
 * The two atomic flags in the client carry the signals between test and worker.
 */
#include "device/ExchangeHandOver.h"

#include "comm/CommunicationControllerClient.h"
#include "comm/SelectorTestSupport.h"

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
    // A length of zero means there is nothing to send, so the exchange depends on the released
    // flag alone.
    void write(uint8_t*, int& length) override { length = 0; }
    void read(uint8_t*, int) override {}
    bool isFinished() override { return released.load(); }
    void finish() override { finished = true; }

    // Set by the test while the worker polls it in isFinished(), hence atomic; finished goes the
    // other way.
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
    // Without this wait the worker might not have started, and whenIdle() would find an idle
    // driver and run the step at once.
    ASSERT_TRUE(EventPump::until([&] { return controller.isRunning(); }, 2000));

    ExchangeHandOver handOver(&controller);
    std::vector<std::string> ran;
    handOver.whenIdle([&] { ran.push_back("first"); });
    // A later step replaces one still waiting.
    handOver.whenIdle([&] {
        // Steps record their names, so the final comparison shows both which one ran and how
        // often.
        ran.push_back("second");
        EXPECT_FALSE(controller.isRunning());
        EXPECT_TRUE(held->finished.load()) << "the old client is done before it is replaced";
        controller.setCommunicationClient(nullptr);
    });
    EXPECT_TRUE(handOver.isWaiting());
    // Gives a step that is wrongly let through time to show itself while the client is still held.
    EventPump::forMs(100);
    EXPECT_TRUE(ran.empty()) << "nothing may replace a client under its worker";

    held->released = true;
    ASSERT_TRUE(EventPump::until([&] { return !ran.empty(); }, 5000));
    // Pumps on after the first result, so a second run or the replaced step would still be caught.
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
    // The count is already 1 without any event pumping: the step ran inside whenIdle().
    EXPECT_EQ(ran, 1);

    auto* held = new HeldClient;
    controller.setCommunicationClient(held);
    controller.startCommunication();
    ASSERT_TRUE(EventPump::until([&] { return controller.isRunning(); }, 2000));
    handOver.whenIdle([&] { ++ran; });
    handOver.cancel();
    // The client is released after the cancel, so the worker's end is the moment at which a step
    // still waiting would run and raise the count to 2.
    held->released = true;
    ASSERT_TRUE(EventPump::until([&] { return !controller.isRunning(); }, 5000));
    EventPump::forMs(30);
    EXPECT_EQ(ran, 1);

    // A null controller counts as idle, so the step runs at once.
    ExchangeHandOver withoutController(nullptr);
    withoutController.whenIdle([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}
