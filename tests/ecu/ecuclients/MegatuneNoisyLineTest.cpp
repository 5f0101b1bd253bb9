// The run-time client on the exchange driver at 19200 baud, through a line that loses and adds
// some of the ECU's bytes, against the simulator answering every poll with a CRC-checked frame.
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "ecu/eculink/MegatuneTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "support/NoisyLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace MegatuneTestSupport;
using namespace SelectorTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

const int kBaudRate = 19200;
const int kRunMs = 20000;
}

// One byte in a thousand lost or followed by one to eight stray bytes, about two slips a
// second: each costs a frame or two, the client keeps in step with the ECU, nothing ends it,
// and the frames come at close to the line's rate.
TEST(MegatuneNoisyLineTest, LostAndAddedBytesCostAFrameEachAndTheFramesFlowOnAtTheLinesRate)
{
    EcuLink link(EcuSimulator::MODE_MEGATUNE, 0, kBaudRate);
    ASSERT_TRUE(link.started);
    std::atomic<int> polls{0};
    link.ecu.onText("D", [&polls](EcuSimulator& ecu) { ecu.sendBytes(answer(100, true, uint8_t(polls++))); });
    NoisyLine line(link.server.ptyPath(), 0.001, 7, NoisyLine::DROP | NoisyLine::INSERT);
    ASSERT_TRUE(line.ok());
    SerialConfig portConfig;
    portConfig.setPortName(line.path());
    portConfig.setBaudRate(kBaudRate);
    SerialPortHandlerSFile port(&portConfig);

    VORUDescriptor voru;
    fillDescriptor(voru);
    PacketRecorder recorder;
    TimeoutCounter listener;
    MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    config.timeout = 200;
    config.interWriteDelay = 0;
    config.lineBaudRate = kBaudRate;
    Megatune client(&listener, &recorder, config, &voru);
    const auto statistics = std::make_shared<RealtimeStatistics>();
    client.setStatistics(statistics);
    client.enableRealtime();
    link.driver.setClient(&client);
    link.driver.setCommunicationBase(&port);
    link.driver.start(CommunicationController2::kPriority);
    ASSERT_TRUE(EventPump::until([&] { return recorder.count(7) >= 3; }, 5000));

    const size_t framesBefore = recorder.count(7);
    const size_t errorsBefore = recorder.count(150);
    const unsigned slipsBefore = line.drops() + line.insertions();
    const Clock::time_point start = Clock::now();
    bool running = true;
    EventPump::until(
        [&] {
            running = running && link.driver.isRunning();
            return false;
        },
        kRunMs);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const size_t framed = recorder.count(7) - framesBefore;
    const size_t errors = recorder.count(150) - errorsBefore;
    const unsigned slips = line.drops() + line.insertions() - slipsBefore;
    link.driver.stop();
    ::testing::Test::RecordProperty("framesPerSecond", std::to_string(double(framed) / seconds));
    ::testing::Test::RecordProperty("damagedFrames", std::to_string(errors));
    ::testing::Test::RecordProperty("slips", std::to_string(slips));

    EXPECT_TRUE(running) << "the client ended";
    EXPECT_EQ(listener.timeouts, 0);
    EXPECT_EQ(line.flips(), 0u);
    // About 38 at 1920 bytes a second.
    EXPECT_GE(slips, 15u) << "of " << line.bytesFromDevice() << " bytes";
    // A slip costs the frame it falls in, counted once; one after the last byte of an answer
    // may cost nothing.
    EXPECT_GE(errors, 1u);
    EXPECT_LE(errors, slips) << "errors that were not the line's";
    EXPECT_EQ(statistics->getCrcErrors(), recorder.count(150));
    // 100-byte answers at ten bits a byte: 19.2 frames a second. A damaged frame costs itself,
    // the answer in flight beside it when the polls overlap, and 30 ms of quiet: 2.6 frames'
    // time. A line read out of step would lose every frame until the link gave up.
    const double lineRate = kBaudRate / 10.0 / 100.0;
    const double missing = lineRate * seconds - double(framed);
    EXPECT_LE(missing, 3.5 * double(errors) + 0.05 * lineRate * seconds)
        << framed << " frames in " << seconds << " s, " << slips << " slips, " << errors << " damaged frames";
    EXPECT_GE(double(framed), 0.6 * lineRate * seconds);
    EXPECT_LE(double(framed), lineRate * seconds + 2);

    // Every frame a whole answer of its poll, in poll order: the client never read out of step.
    const std::vector<VORUPacket> frames = recorder.ofType(7);
    int previous = -1;
    for (const VORUPacket& frame : frames)
    {
        const Bytes payload = payloadOf(frame);
        ASSERT_EQ(payload.size(), 103u);
        const uint8_t seed = payload[3];
        ASSERT_EQ(Bytes(payload.begin() + 3, payload.end()), answer(100, true, seed));
        if (previous >= 0)
        {
            const int step = uint8_t(seed - uint8_t(previous));
            EXPECT_GE(step, 1);
            EXPECT_LE(step, 8) << "frames lost in a row";
        }
        previous = seed;
    }
}
