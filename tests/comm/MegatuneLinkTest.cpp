#include "comm/Megatune.h"

#include "comm/ReadPageCommand.h"
#include "comm/StringCommand.h"

#include "MegatuneTestSupport.h"
#include "SelectorTestSupport.h"
#include "support/LockedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

using namespace MegatuneTestSupport;
using namespace SelectorTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

// The run-time client on the exchange driver, the ECU simulator at the far end of a
// pseudo-terminal answering single texts with raw bytes.
class MegatuneLinkTest : public ::testing::Test
{
protected:
    MegatuneLinkTest() : link(EcuSimulator::MODE_MEGATUNE, 0, 115200) { fillDescriptor(voru); }

    void stamp(const char* what) { stamps.add({what, Clock::now()}); }
    Clock::time_point stampOf(const std::string& what) const
    {
        for (const auto& s : stamps.all())
        {
            if (s.first == what)
                return s.second;
        }
        return Clock::time_point();
    }

    EcuLink link;
    VORUDescriptor voru;
    PacketRecorder recorder;
    TimeoutCounter listener;
    LockedList<std::pair<std::string, Clock::time_point>> stamps;
};
}

TEST_F(MegatuneLinkTest, DriverSleepsTheCommandDelayAndTheFinishReachesTheListener)
{
    ASSERT_TRUE(link.started);
    link.ecu.onText("Q1", [this](EcuSimulator&) { stamp("Q1"); });
    // Page 1 is never answered: the page time-out ends the client.
    link.ecu.onText("a", [this](EcuSimulator&) { stamp("a"); });
    MegatuneConfig config = k5Config();
    config.timeout = 0;
    config.interWriteDelay = 0;
    Megatune client(&listener, &recorder, config, &voru);
    client.request(new StringCommand("Q1", 300, true));
    client.request(new ReadPageCommand(1));

    ASSERT_TRUE(link.runWithItsTimeout(client, 15000));
    EXPECT_EQ(listener.timeouts, 1);
    EXPECT_EQ(link.sent(), "Q1a");
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(stampOf("a") - stampOf("Q1")).count();
    EXPECT_GE(gap, 295) << "the driver did not sleep after the command";
    // Four page time-outs of 200 ms after the read.
    EXPECT_GE(link.elapsedMs, 300 + 4 * 200 - 20);
    EXPECT_EQ(recorder.count(1), 1u);
    EXPECT_EQ(recorder.types(), (std::vector<int>{1, 146}));
}

TEST_F(MegatuneLinkTest, FramesFlowUntilTheEcuFallsSilent)
{
    ASSERT_TRUE(link.started);
    std::atomic<int> polls{0};
    link.ecu.onText("D", [&polls](EcuSimulator& ecu) {
        const int poll = polls++;
        if (poll < 5)
            ecu.sendBytes(answer(100, true, uint8_t(poll)));
    });
    MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    config.timeout = 100;
    config.rterrorcount = 1;
    Megatune client(&listener, &recorder, config, &voru);
    client.enableRealtime();

    ASSERT_TRUE(link.runWithItsTimeout(client, 15000));
    EXPECT_EQ(listener.timeouts, 1);
    const std::vector<VORUPacket> frames = recorder.ofType(7);
    ASSERT_EQ(frames.size(), 5u);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Bytes expected = answer(100, true, uint8_t(i));
        const Bytes payload = payloadOf(frames[i]);
        ASSERT_EQ(payload.size(), 103u);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), payload.begin() + 3)) << "frame " << i;
    }
    EXPECT_EQ(recorder.count(147), 5u);
    EXPECT_EQ(recorder.count(150), 0u);
    EXPECT_EQ(recorder.count(144), 1u);
    // One poll at the first answer's 33rd byte, one after each answer.
    EXPECT_EQ(polls, 7);
}
