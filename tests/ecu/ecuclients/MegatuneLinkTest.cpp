#include "ecu/ecuclients/Megatune.h"

#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/TCPClientHandler.h"

#include "ecu/eculink/MegatuneTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "support/LockedList.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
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

// Over TCP the answers come as soon as they are asked for: the polls keep to the pace of the
// serial line at the configured rate, or to the rate set, and leave only as the clock moves.
TEST(MegatuneTcpPacingTest, PollsLeaveAtThePacedRateAsTheClockMoves)
{
    struct Row
    {
        const char* what;
        int pollRate;
        int pacingBaudRate;
        long long intervalUs;
    };
    // One poll byte and a 100-byte answer at ten bits a byte: 1010 bits.
    const Row rows[] = {
        {"as the serial line at 19200 baud would", 0, 19200, 1010LL * 1000000 / 19200},
        {"as the serial line at 115200 baud would", 0, 115200, 1010LL * 1000000 / 115200},
        {"forty polls a second as set", 40, 19200, 1000000 / 40},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EcuSimulator ecu;
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        EcuSimServer server(ecu);
        ASSERT_TRUE(server.listenTcp()) << server.error();
        std::atomic<int> polls{0};
        ecu.onText("D", [&polls](EcuSimulator& sim) {
            sim.sendBytes(answer(100, false, static_cast<uint8_t>(polls++)));
        });
        TCPClientHandler port("127.0.0.1", static_cast<unsigned short>(server.tcpPort()));
        ASSERT_EQ(port.open(), 0);

        VORUDescriptor voru;
        fillDescriptor(voru);
        PacketRecorder recorder;
        TimeoutCounter listener;
        MegatuneConfig config = k5Config();
        config.timeout = 2000;
        config.pollRate = row.pollRate;
        config.pacingBaudRate = row.pacingBaudRate;
        Megatune client(&listener, &recorder, config, &voru);
        EXPECT_EQ(client.getPollInterval().count(), row.intervalUs);
        std::atomic<long long> nowUs{0};
        client.setClock([&nowUs] { return Megatune::PollClock::time_point(std::chrono::microseconds(nowUs.load())); });
        client.enableRealtime();
        client.m_timeout = 0;

        CommunicationController2 driver;
        driver.setClient(&client);
        driver.setCommunicationBase(&port);
        driver.start(CommunicationController2::kPriority);
        const auto frames = [&recorder] { return static_cast<int>(recorder.count(7)); };
        // The first poll leaves at once; with the clock still, no other follows.
        ASSERT_TRUE(EventPump::until([&] { return frames() == 1; }, 5000));
        EventPump::forMs(100);
        EXPECT_EQ(polls, 1);
        EXPECT_EQ(frames(), 1);
        // Each interval the clock moves lets one poll go, and only one.
        constexpr int kSteps = 20;
        for (int step = 1; step <= kSteps; ++step)
        {
            nowUs += row.intervalUs;
            ASSERT_TRUE(EventPump::until([&] { return frames() == step + 1; }, 5000)) << "step " << step;
        }
        EventPump::forMs(50);
        EXPECT_EQ(polls, kSteps + 1);
        EXPECT_EQ(frames(), kSteps + 1);
        // Short of the interval nothing goes.
        nowUs += row.intervalUs - 1;
        EventPump::forMs(50);
        EXPECT_EQ(polls, kSteps + 1);
        driver.stop();
        EXPECT_EQ(listener.timeouts, 0);
    }
}

namespace
{
// The worker's blocking waits so far (voluntary context switches): each is one wake-up.
long long wakeUpsOf(pid_t tid)
{
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1));
    }
    return -1;
}

// The run-time client that notes the thread it runs on.
class WorkerMegatune : public Megatune
{
public:
    using Megatune::Megatune;
    void read(uint8_t* data, int length) override
    {
        if (tid.load() == 0)
            tid = static_cast<pid_t>(::syscall(SYS_gettid));
        Megatune::read(data, length);
    }
    std::atomic<pid_t> tid{0};
};

// The run-time client on the exchange driver over a pseudo-terminal at 19200 baud or over
// loopback TCP paced as that line, the simulator answering each poll with a whole frame.
class MegatuneIdleWaitTest : public ::testing::Test
{
protected:
    MegatuneIdleWaitTest() : link(EcuSimulator::MODE_MEGATUNE, 0, 19200) { fillDescriptor(voru); }

    MegatuneConfig pacedConfig() const
    {
        MegatuneConfig config = k5Config();
        config.timeout = 200;
        config.interWriteDelay = 0;
        return config;
    }

    void answerEveryPoll(EcuSimulator& ecu)
    {
        ecu.onText("D", [this](EcuSimulator& sim) { sim.sendBytes(answer(100, false, uint8_t(polls++))); });
        ecu.onText("Q1", [this](EcuSimulator&) { heard = Clock::now(); });
    }

    void startOn(WorkerMegatune& client, CommunicationBase& port)
    {
        client.m_timeout = 0;
        link.driver.setClient(&client);
        link.driver.setCommunicationBase(&port);
        link.driver.start(CommunicationController2::kPriority);
        ASSERT_TRUE(EventPump::until([&] { return client.tid.load() != 0; }, 5000));
    }

    long long stopMs()
    {
        const Clock::time_point start = Clock::now();
        link.driver.stop();
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    EcuLink link;
    VORUDescriptor voru;
    PacketRecorder recorder;
    TimeoutCounter listener;
    std::atomic<int> polls{0};
    std::atomic<Clock::time_point> heard{Clock::time_point()};
};
}

// Frames still come at the line's rate, and between two polls the worker sleeps until the
// next one's slot rather than waking every millisecond to look.
TEST_F(MegatuneIdleWaitTest, FramesKeepTheLinesRateWithAFewWakeUpsEach)
{
    ASSERT_TRUE(link.started);
    answerEveryPoll(link.ecu);
    EcuSimulator tcpEcu;
    tcpEcu.setMode(EcuSimulator::MODE_MEGATUNE);
    answerEveryPoll(tcpEcu);
    EcuSimServer tcpServer(tcpEcu);
    ASSERT_TRUE(tcpServer.listenTcp()) << tcpServer.error();
    TCPClientHandler tcp("127.0.0.1", static_cast<unsigned short>(tcpServer.tcpPort()));
    ASSERT_EQ(tcp.open(), 0);
    struct Row
    {
        const char* what;
        CommunicationBase* port;
        bool serial;
    };
    const Row rows[] = {{"a serial line at 19200 baud", link.port.get(), true},
                        {"TCP paced as that line", &tcp, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        MegatuneConfig config = pacedConfig();
        (row.serial ? config.lineBaudRate : config.pacingBaudRate) = 19200;
        WorkerMegatune client(&listener, &recorder, config, &voru);
        client.enableRealtime();
        const size_t framesBefore = recorder.count(7);
        startOn(client, *row.port);
        ASSERT_TRUE(EventPump::until([&] { return recorder.count(7) >= framesBefore + 3; }, 5000));

        const long long wakeUps = wakeUpsOf(client.tid);
        const size_t frames = recorder.count(7);
        EventPump::forMs(2000);
        const long long woken = wakeUpsOf(client.tid) - wakeUps;
        const long long framed = static_cast<long long>(recorder.count(7) - frames);
        EXPECT_LT(stopMs(), 1000);

        // 100-byte answers at ten bits a byte: 19.2 a second at most, none lost to waiting.
        EXPECT_GE(framed, 30);
        EXPECT_LE(framed, 2 * 19 + 2);
        // Waking every millisecond made some 50 wake-ups a frame.
        EXPECT_LT(woken, 12 * framed) << woken << " wake-ups for " << framed << " frames";
        EXPECT_EQ(listener.timeouts, 0);
    }
}

// With nothing to poll the worker sleeps; a command handed to it, or a stop, ends that sleep
// at once.
TEST_F(MegatuneIdleWaitTest, AnIdleWorkerSleepsUntilACommandOrAStopComes)
{
    ASSERT_TRUE(link.started);
    answerEveryPoll(link.ecu);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        WorkerMegatune client(&listener, &recorder, pacedConfig(), &voru);
        startOn(client, *link.port);
        EventPump::forMs(200);
        const long long wakeUps = wakeUpsOf(client.tid);
        EventPump::forMs(1000);
        EXPECT_LT(wakeUpsOf(client.tid) - wakeUps, 20) << "an idle worker keeps waking";

        for (int command = 0; command < 3; ++command)
        {
            heard = Clock::time_point();
            const Clock::time_point sent = Clock::now();
            client.request(new StringCommand("Q1", 0, false));
            ASSERT_TRUE(EventPump::until([&] { return heard.load() != Clock::time_point(); }, 5000));
            const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(heard.load() - sent).count();
            EXPECT_LT(latency, 120) << "the command waited for the idle sleep to end";
            EventPump::forMs(150 + 40 * command);
        }
        // Stopping waits for the pass to end; one sleeping till its deadline would be killed.
        EXPECT_LT(stopMs(), 80);
        EXPECT_EQ(polls, 0);
    }
}
