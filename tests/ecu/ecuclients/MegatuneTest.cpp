#include "ecu/ecuclients/Megatune.h"

#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/RawCommand.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/TxData.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"

#include "PassDriver.h"
#include "ecu/eculink/MegatuneTestSupport.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace MegatuneTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The pass driver with an ECU behind it: whatever a send asks for is queued and comes back
// one byte a pass, after the pass that sent it, as on the line. Given a clock, the line moves
// it: a byte's line time for each byte, a millisecond (the idle sleep) for each empty pass.
class Line
{
public:
    using Answerer = std::function<Bytes(const Bytes& sent)>;

    explicit Line(Megatune& client) : driver(client), m_client(client) {}

    bool step()
    {
        int byte = -1;
        if (!m_pending.empty())
        {
            byte = m_pending.front();
            m_pending.pop_front();
        }
        if (clock != nullptr)
            clock->advance(byte < 0 ? std::chrono::nanoseconds(std::chrono::milliseconds(1)) : byteTime);
        const size_t before = driver.writes().size();
        const bool running = driver.pass(byte);
        for (size_t i = before; i < driver.writes().size(); ++i)
        {
            if (answerer)
            {
                const Bytes bytes = answerer(driver.writes()[i]);
                m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
            }
        }
        maxOutstanding = std::max(maxOutstanding, m_client.getOutstandingPolls());
        return running;
    }

    // Passes until the condition holds; false when the client finished or the passes ran
    // out first.
    bool until(const std::function<bool()>& condition, size_t passes = 20000)
    {
        for (size_t i = 0; i < passes; ++i)
        {
            if (condition())
                return true;
            if (!step())
                return condition();
        }
        return condition();
    }

    size_t pending() const { return m_pending.size(); }

    PassDriver driver;
    Answerer answerer;
    int maxOutstanding = 0;
    ManualClock* clock = nullptr;
    std::chrono::nanoseconds byteTime{0};

private:
    Megatune& m_client;
    std::deque<uint8_t> m_pending;
};

// A CRC-checked frame of the number whose first byte is spoilt.
Bytes badCrcFrame(int frame)
{
    Bytes bytes = answer(100, true, uint8_t(frame));
    bytes[0] ^= 0xFF;
    return bytes;
}

class MegatuneTest : public ::testing::Test
{
protected:
    MegatuneTest() { fillDescriptor(voru); }

    void make(const MegatuneConfig& config)
    {
        line.reset();
        client = std::make_unique<Megatune>(&listener, &recorder, config, &voru);
        line = std::make_unique<Line>(*client);
    }
    // From here on the client's time is the test's: nothing times out unless the test moves it.
    void onTheTestsClock() { client->setClock(clock.clock()); }
    // The same, with the line moving the clock as the real line takes its time; the client
    // then need not sleep in earnest.
    void onTheLinesClock(int baudRate = 0)
    {
        onTheTestsClock();
        client->setIdleSleep(0);
        line->clock = &clock;
        line->byteTime = std::chrono::nanoseconds(baudRate > 0 ? 10LL * 1000000000 / baudRate : 0);
    }

    // An ECU that answers polls with frames of the record's length and page reads with
    // pages of their size.
    void answerAll(const MegatuneConfig& config, std::function<Bytes(int frame)> frames = nullptr)
    {
        const bool rtCrc = config.realtimeCheckType == MegatuneConfig::CRC;
        const bool pageCrc = config.pageCheckType == MegatuneConfig::CRC;
        auto counter = std::make_shared<int>(0);
        line->answerer = [=](const Bytes& sent) -> Bytes {
            if (sent == text("D"))
            {
                const int frame = (*counter)++;
                return frames ? frames(frame) : answer(size_t(config.realtimeLength), rtCrc, uint8_t(frame));
            }
            const std::string command(sent.begin(), sent.end());
            const int page = command == "a" ? 1 : command == "b" ? 2 : command == "c" ? 3 : -1;
            const auto size = config.pageSizes.find(page);
            if (size != config.pageSizes.end())
                return answer(size_t(size->second), pageCrc, uint8_t(page * 40));
            return Bytes();
        };
    }

    // The client polling an ECU that answers everything, its frames made so when given.
    void pollAnsweringEcu(const MegatuneConfig& config, std::function<Bytes(int frame)> frames = nullptr)
    {
        make(config);
        answerAll(config, std::move(frames));
        client->enableRealtime();
    }

    // Each posted frame holds the answer to its own poll, none lost or repeated.
    void expectFramesInPollOrder()
    {
        const std::vector<VORUPacket> frames = recorder.ofType(7);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(payloadOf(frames[i])[3], answer(100, false, uint8_t(i))[0]) << "frame " << i;
    }

    PassDriver& driver() { return line->driver; }

    VORUDescriptor voru;
    PacketRecorder recorder;
    TimeoutCounter listener;
    std::unique_ptr<Megatune> client;
    std::unique_ptr<Line> line;
    LogCapture log;
    ManualClock clock;
};
}

// Requests.

TEST_F(MegatuneTest, ReadAllQueuesOneReadPerPageAndOneRequest)
{
    make(k5Config());
    client->request(new ReadAllPageCommand());
    EXPECT_EQ(client->getCommandCount(), 3u);
    ASSERT_EQ(client->getPageRequestCount(), 1u);
    EXPECT_EQ(client->getPageRequestPages().front(), (std::unordered_set<int32_t>{1, 2, 3}));

    VORUDescriptor empty;
    Megatune bare(&listener, &recorder, k5Config(), &empty);
    bare.request(new ReadAllPageCommand());
    EXPECT_EQ(bare.getCommandCount(), 0u);
    EXPECT_EQ(bare.getPageRequestCount(), 0u);
}

TEST_F(MegatuneTest, NullAndUndeclaredPageRequestsAreLoggedAndDropped)
{
    make(k5Config());
    client->request(nullptr);
    client->request(new ReadPageCommand(9));
    EXPECT_EQ(log.countContaining("ERROR - command is NULL!"), 1u);
    EXPECT_EQ(log.countContaining("Page doesn't exist: 9"), 1u);
    EXPECT_EQ(client->getCommandCount(), 0u);
    EXPECT_EQ(client->getPageRequestCount(), 0u);
}

// A page write and a burn are acknowledged once the driver sent their bytes, which it shows by
// reading after the write; a write the link failed on (no read follows) is never acknowledged.
TEST_F(MegatuneTest, WritesAndBurnsAreAcknowledgedOnlyAfterTheirBytesWentOut)
{
    voru.setBurnCommand("B");
    make(k5Config());
    for (QuorCommand* command : std::initializer_list<QuorCommand*>{new WritePageCommand(1, 0x12, 7), new BurnCommand()})
    {
        ASSERT_TRUE(client->tryRequest(command));
        const size_t pings = recorder.ofType(Voru::PING).size();
        uint8_t buffer[256] = {};
        int length = 0;
        client->write(buffer, length);
        ASSERT_GT(length, 0);
        EXPECT_EQ(recorder.ofType(Voru::PING).size(), pings) << "acknowledged before it was sent";
        client->read(nullptr, 0);
        EXPECT_EQ(recorder.ofType(Voru::PING).size(), pings + 1);
        client->read(nullptr, 0);
        EXPECT_EQ(recorder.ofType(Voru::PING).size(), pings + 1) << "acknowledged twice";
    }
}

// A requester that must not count a dropped byte as sent learns it at the hand-over.
TEST_F(MegatuneTest, TryRequestTellsWhichCommandsWillBeSent)
{
    voru.setBurnCommand("B");
    make(k5Config());
    EXPECT_TRUE(client->tryRequest(new WritePageCommand(1, 0xA5, 7)));
    EXPECT_TRUE(client->tryRequest(new BurnCommand()));
    EXPECT_TRUE(client->tryRequest(new ReadPageCommand(2)));
    EXPECT_TRUE(client->tryRequest(new ReadAllPageCommand()));
    EXPECT_TRUE(client->tryRequest(new StringCommand("Q1", 0, false)));
    const size_t queued = client->getCommandCount();
    EXPECT_FALSE(client->tryRequest(new WritePageCommand(1, 0x1A5, 7)));
    EXPECT_FALSE(client->tryRequest(new WritePageCommand(1, -1, 7)));
    EXPECT_FALSE(client->tryRequest(new WritePageCommand(9, 3, 7)));
    EXPECT_FALSE(client->tryRequest(new ReadPageCommand(9)));
    EXPECT_FALSE(client->tryRequest(nullptr));
    voru.setBurnCommand("");
    EXPECT_FALSE(client->tryRequest(new BurnCommand()));
    EXPECT_EQ(client->getCommandCount(), queued);
    EXPECT_EQ(log.countContaining("Page doesn't exist: 9"), 1u);
}

TEST_F(MegatuneTest, WithoutPollingOrCommandsNothingIsSentAndBytesAreIgnored)
{
    make(k5Config());
    driver().idle(20);
    driver().feed(answer(200, false));
    EXPECT_TRUE(driver().sent().empty());
    EXPECT_TRUE(recorder.packets().empty());
    EXPECT_EQ(client->getState(), Megatune::IDLE);
}

// Real-time answers.

TEST_F(MegatuneTest, LengthFrameCompletesAtItsLastByteAndTheNextPollLeavesAtByte33)
{
    make(k5Config());
    client->enableRealtime();
    ASSERT_TRUE(driver().pass());
    ASSERT_EQ(driver().writes(), std::vector<Bytes>{text("D")});
    EXPECT_EQ(driver().sleepsAfterWrite(), std::vector<int>{7});

    const Bytes frame = answer(100, false);
    driver().feed(Bytes(frame.begin(), frame.begin() + 33));
    EXPECT_EQ(driver().writes().size(), 1u);
    EXPECT_EQ(client->getState(), Megatune::IDLE);
    // The pass of the 34th byte sends the next poll before reading it.
    driver().pass(frame[33]);
    EXPECT_EQ(driver().writes().size(), 2u);
    EXPECT_EQ(client->getOutstandingPolls(), 2);
    driver().feed(Bytes(frame.begin() + 34, frame.begin() + 99));
    EXPECT_EQ(recorder.count(7), 0u);

    driver().pass(frame[99]);
    ASSERT_EQ(recorder.types(), (std::vector<int>{147, 7}));
    const VORUPacket packet = recorder.ofType(7).front();
    EXPECT_EQ(packet.getAddress(), 0);
    EXPECT_EQ(packet.getLength(), 103);
    Bytes expected{0, 0, 1};
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(payloadOf(packet), expected);
    EXPECT_EQ(client->getOutstandingPolls(), 1);
}

TEST_F(MegatuneTest, PipelinedPollingKeepsAtMostTwoPollsOutstanding)
{
    const MegatuneConfig config = k5Config();
    pollAnsweringEcu(config);
    ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 20; }));
    EXPECT_EQ(line->maxOutstanding, 2);
    // Every frame has its time mark right in front of it.
    const std::vector<int> types = recorder.types();
    for (size_t i = 0; i < types.size(); ++i)
    {
        if (types[i] == 7)
        {
            EXPECT_TRUE(i > 0 && types[i - 1] == 147) << "at " << i;
        }
    }
    expectFramesInPollOrder();
    EXPECT_EQ(recorder.count(144), 0u);
}

// At 300 baud a 100-byte answer takes 3.3 s on the line: the poll that would leave at its 33rd
// byte waits, and the rest of the answer in flight is still read.
TEST_F(MegatuneTest, OnASerialLineTheNextPollWaitsForTheLineTimeOfAnAnswer)
{
    MegatuneConfig config = k5Config();
    config.lineBaudRate = 300;
    pollAnsweringEcu(config);
    onTheTestsClock();
    ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 1; }, 200));
    line->until([] { return false; }, 200);
    EXPECT_EQ(driver().writes(), std::vector<Bytes>{text("D")});
    EXPECT_EQ(recorder.count(7), 1u);
    EXPECT_EQ(payloadOf(recorder.ofType(7).front()).size(), 103u);
    EXPECT_EQ(client->getOutstandingPolls(), 0);
    EXPECT_EQ(client->getState(), Megatune::IDLE);
    EXPECT_EQ(recorder.count(144), 0u);

    // 1000 bits at 300 baud: the next poll leaves 3333.3 ms after the first.
    clock.advanceMs(3333);
    line->until([] { return false; }, 20);
    EXPECT_EQ(driver().writes().size(), 1u);
    clock.advanceMs(1);
    line->until([] { return false; }, 20);
    EXPECT_EQ(driver().writes(), (std::vector<Bytes>{text("D"), text("D")}));
}

// A fast line's pacing only spaces the polls: the frames keep coming.
TEST_F(MegatuneTest, PacedPollingGoesOnAtTheLineRate)
{
    MegatuneConfig config = k5Config();
    config.lineBaudRate = 115200;
    pollAnsweringEcu(config);
    ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 5; }));
    EXPECT_LE(line->maxOutstanding, 2);
    EXPECT_EQ(recorder.count(144), 0u);
    expectFramesInPollOrder();
}

TEST_F(MegatuneTest, CrcFrameCoversBytes1To98)
{
    const Bytes good = answer(100, true);
    Bytes flippedData = good;
    flippedData[49] ^= 0x04;
    Bytes flippedCrc = good;
    flippedCrc[99] ^= 0x80;
    // The CRC of one byte less or one byte more than the data.
    Bytes short97 = good;
    const uint16_t crc97 = crcOf(good, 97);
    short97[98] = uint8_t(crc97 & 0xFF);
    short97[99] = uint8_t(crc97 >> 8);
    Bytes long99 = good;
    const uint16_t crc99 = crcOf(good, 99);
    long99[98] = uint8_t(crc99 & 0xFF);
    long99[99] = uint8_t(crc99 >> 8);
    const struct
    {
        const char* name;
        Bytes frame;
        bool accepted;
    } cases[] = {
        {"good", good, true},
        {"data bit", flippedData, false},
        {"CRC bit", flippedCrc, false},
        {"CRC over 97 bytes", short97, false},
        {"CRC over 99 bytes", long99, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture caseLog;
        recorder.clear();
        make(k5Config(MegatuneConfig::CRC));
        client->enableRealtime();
        driver().pass();
        driver().feed(c.frame);
        if (c.accepted)
        {
            ASSERT_EQ(recorder.types(), (std::vector<int>{147, 7}));
            const Bytes payload = payloadOf(recorder.ofType(7).front());
            ASSERT_EQ(payload.size(), 103u);
            EXPECT_TRUE(std::equal(good.begin(), good.end(), payload.begin() + 3));
            EXPECT_EQ(client->getState(), Megatune::IDLE);
        }
        else
        {
            EXPECT_EQ(recorder.types(), std::vector<int>{150});
            EXPECT_EQ(caseLog.countContaining("CRC ERROR m_crc: "), 1u);
            EXPECT_EQ(client->getState(), Megatune::CRC_DRAIN);
        }
    }
}

TEST_F(MegatuneTest, AnswerAfterACrcErrorIsDrainedAndPollingResumes)
{
    const MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    make(config);
    answerAll(config, [](int frame) {
        Bytes bytes = answer(100, true, uint8_t(frame));
        if (frame == 0)
            bytes[10] ^= 1;
        return bytes;
    });
    client->enableRealtime();
    ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 2; }));
    EXPECT_EQ(recorder.count(150), 1u);
    // Frame 1 was in flight at the error: counted away, never posted.
    const std::vector<VORUPacket> frames = recorder.ofType(7);
    EXPECT_EQ(payloadOf(frames[0])[3], answer(100, true, 2)[0]);
    EXPECT_EQ(payloadOf(frames[1])[3], answer(100, true, 3)[0]);
    EXPECT_FALSE(driver().finished());
}

// A noisy line damages one answer: a bit flipped, a byte lost, stray bytes added. The frame
// is lost, and so is at most the one in flight beside it; the client waits for the line to
// fall quiet and polls on in step with the ECU: every later frame is a whole answer of its
// own poll, nothing times out and the client goes on.
TEST_F(MegatuneTest, ADamagedAnswerCostsItsFrameAndTheFramesAfterItComeInStep)
{
    using Damage = std::function<void(Bytes&)>;
    const Damage flip = [](Bytes& b) { b[40] ^= 0x10; };
    const Damage dropInside = [](Bytes& b) { b.erase(b.begin() + 40); };
    const Damage dropLast = [](Bytes& b) { b.pop_back(); };
    const Damage insertInside = [](Bytes& b) { b.insert(b.begin() + 41, {0x11, 0x22, 0x33}); };
    const Damage insertAfter = [](Bytes& b) { b.insert(b.end(), 8, 0x5A); };
    const int crc = MegatuneConfig::CRC;
    const int length = MegatuneConfig::LENGTH;
    const struct
    {
        const char* what;
        int checkType;
        // 0: no line rate, so the polls overlap (two outstanding).
        int baudRate;
        Damage damage;
        // The damage falls inside the frame, so the frame fails for certain.
        bool failsForCertain;
    } rows[] = {
        {"overlapping polls, a bit flipped", crc, 0, flip, true},
        {"overlapping polls, a byte lost", crc, 0, dropInside, true},
        {"overlapping polls, the last byte lost", crc, 0, dropLast, true},
        {"overlapping polls, three bytes added", crc, 0, insertInside, true},
        {"overlapping polls, eight bytes after the answer", crc, 0, insertAfter, false},
        {"19200 baud, a bit flipped", crc, 19200, flip, true},
        {"19200 baud, a byte lost", crc, 19200, dropInside, true},
        {"19200 baud, the last byte lost", crc, 19200, dropLast, true},
        {"19200 baud, three bytes added", crc, 19200, insertInside, true},
        {"19200 baud, eight bytes after the answer", crc, 19200, insertAfter, false},
        {"19200 baud without CRC, a byte lost", length, 19200, dropInside, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        recorder.clear();
        MegatuneConfig config = k5Config(row.checkType);
        config.lineBaudRate = row.baudRate;
        // Longer than an answer's line time, as a working link's time-out is.
        config.timeout = 200;
        const bool withCrc = row.checkType == crc;
        pollAnsweringEcu(config, [&](int frame) {
            Bytes bytes = answer(100, withCrc, uint8_t(frame));
            if (frame == 3)
                row.damage(bytes);
            return bytes;
        });
        onTheLinesClock(row.baudRate);
        ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 12; }));

        EXPECT_FALSE(driver().finished());
        EXPECT_EQ(listener.timeouts, 0);
        EXPECT_EQ(recorder.count(144), 0u);
        EXPECT_LE(recorder.count(150), 1u);
        if (row.failsForCertain)
        {
            EXPECT_EQ(recorder.count(150), 1u);
        }
        const std::vector<VORUPacket> frames = recorder.ofType(7);
        int previous = -1;
        for (const VORUPacket& frame : frames)
        {
            const Bytes payload = payloadOf(frame);
            ASSERT_EQ(payload.size(), 103u);
            const int seed = payload[3];
            EXPECT_EQ(Bytes(payload.begin() + 3, payload.end()), answer(100, withCrc, uint8_t(seed)))
                << "frame " << seed << " is a whole answer";
            EXPECT_GT(seed, previous) << "in poll order";
            previous = seed;
        }
        EXPECT_EQ(payloadOf(frames[2])[3], 2) << "the frames before the damage";
        // The damaged frame and, with overlapping polls, the one in flight beside it.
        const int lost = previous + 1 - static_cast<int>(frames.size());
        EXPECT_LE(lost, row.baudRate == 0 ? 2 : 1);
        if (row.failsForCertain)
        {
            EXPECT_GE(lost, 1);
        }
    }
}

// Part of an answer and then nothing: the line lost the rest. After the quiet gap the frame
// counts as damaged and the next poll goes; the ECU is not taken for silent.
TEST_F(MegatuneTest, AnAnswerCutShortCountsAsDamagedOnceTheLineHasBeenQuietForTheGap)
{
    MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    config.lineBaudRate = 19200;
    config.timeout = 200;
    make(config);
    EXPECT_EQ(client->getQuietGap(), std::chrono::milliseconds(30));
    onTheLinesClock(19200);
    client->enableRealtime();
    ASSERT_TRUE(driver().pass());
    const Bytes frame = answer(100, true);
    driver().feed(Bytes(frame.begin(), frame.begin() + 60));
    // The first empty pass starts the quiet; thirty milliseconds on it ends the answer.
    for (int ms = 0; ms < 30; ++ms)
    {
        clock.advanceMs(1);
        driver().pass();
    }
    EXPECT_EQ(recorder.count(150), 0u);
    EXPECT_EQ(driver().writes().size(), 1u);
    clock.advanceMs(1);
    driver().pass();
    EXPECT_EQ(recorder.types(), std::vector<int>{150});
    EXPECT_EQ(log.countContaining("real-time answer cut short: 60 of 100 bytes"), 1u);
    EXPECT_EQ(client->getOutstandingPolls(), 0);
    // The next poll leaves at its slot, an answer's line time (52 ms) after the first, and its
    // whole answer is a frame.
    clock.advanceMs(21);
    driver().pass();
    EXPECT_EQ(driver().writes().size(), 1u);
    clock.advanceMs(1);
    driver().pass();
    EXPECT_EQ(driver().writes().size(), 2u);
    driver().feed(answer(100, true, 9));
    EXPECT_EQ(recorder.types(), (std::vector<int>{150, 147, 7}));
    EXPECT_FALSE(driver().finished());
}

// A line that never falls quiet after a damaged frame (bytes coming with gaps shorter than
// the quiet gap) is polled again after the quiet gap and the line time of two answers:
// 30 ms + 2 x 100 bytes at 19200 baud = 134 ms.
TEST_F(MegatuneTest, ADrainOnALineThatNeverFallsQuietEndsAfterItsLimit)
{
    MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    config.lineBaudRate = 19200;
    make(config);
    onTheTestsClock();
    client->setIdleSleep(0);
    client->enableRealtime();
    ASSERT_TRUE(driver().pass());
    driver().feed(badCrcFrame(0));
    ASSERT_EQ(client->getState(), Megatune::CRC_DRAIN);
    int ms = 0;
    const auto babble = [&](int untilMs) {
        for (; ms < untilMs; ms += 2)
        {
            clock.advanceMs(1);
            driver().pass(0x55);
            clock.advanceMs(1);
            driver().pass();
        }
    };
    babble(132);
    EXPECT_EQ(driver().writes().size(), 1u);
    EXPECT_EQ(client->getState(), Megatune::CRC_DRAIN);
    babble(138);
    EXPECT_EQ(driver().writes().size(), 2u);
    EXPECT_FALSE(driver().finished());
}

TEST_F(MegatuneTest, SilentPeriodsPostTimeoutsUntilTheErrorCountIsPassed)
{
    const struct
    {
        int rterrorcount;
        size_t timeouts;
    } cases[] = {{3, 3}, {0, 0}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rterrorcount);
        recorder.clear();
        listener.timeouts = 0;
        MegatuneConfig config = k5Config();
        config.timeout = 5;
        config.rterrorcount = c.rterrorcount;
        make(config);
        client->enableRealtime();
        driver().idle(5000);
        EXPECT_TRUE(driver().finished());
        EXPECT_EQ(listener.timeouts, 1);
        EXPECT_EQ(recorder.count(144), c.timeouts);
        EXPECT_EQ(recorder.packets().size(), c.timeouts);
        // The poll is never repeated.
        EXPECT_EQ(driver().writes(), std::vector<Bytes>{text("D")});
    }
}

TEST_F(MegatuneTest, CompleteFrameStartsTheTimeoutCountAgain)
{
    MegatuneConfig config = k5Config();
    config.timeout = 5;
    config.rterrorcount = 1;
    make(config);
    client->enableRealtime();
    ASSERT_TRUE(line->until([&] { return recorder.count(144) == 1; }, 5000));
    driver().feed(answer(100, false));
    ASSERT_EQ(recorder.count(7), 1u);
    ASSERT_TRUE(line->until([&] { return recorder.count(144) == 2; }, 5000));
    EXPECT_FALSE(driver().finished());
    driver().idle(5000);
    EXPECT_TRUE(driver().finished());
    EXPECT_EQ(recorder.count(144), 2u);
}

TEST_F(MegatuneTest, SixCrcErrorsInASecondEndTheClientAtTheNextError)
{
    const MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    pollAnsweringEcu(config, badCrcFrame);
    onTheLinesClock();
    clock.advanceMs(1000);
    ASSERT_TRUE(line->until([&] { return recorder.count(150) == 6; }));
    EXPECT_FALSE(driver().finished());
    // The first error of a second opens its count: six in one second count five.
    clock.advanceMs(1000);
    line->until([&] { return driver().finished(); });
    EXPECT_TRUE(driver().finished());
    EXPECT_EQ(recorder.count(150), 7u);
    EXPECT_EQ(log.countContaining("crcErrorsPerSec: 5"), 1u);
    EXPECT_EQ(listener.timeouts, 1);
}

// Five errors in a second report four, which is not above the limit.
TEST_F(MegatuneTest, FiveCrcErrorsInASecondKeepTheClientRunning)
{
    const MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    pollAnsweringEcu(config, badCrcFrame);
    onTheLinesClock();
    for (int second = 0; second < 3; ++second)
    {
        clock.advanceMs(1000);
        const size_t before = recorder.count(150);
        ASSERT_TRUE(line->until([&] { return recorder.count(150) == before + 5; })) << second;
    }
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(log.countContaining("crcErrorsPerSec: 4"), 2u);
    EXPECT_EQ(listener.timeouts, 0);
}

TEST_F(MegatuneTest, TwoCrcErrorsASecondNeverEndTheClient)
{
    const MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    pollAnsweringEcu(config, badCrcFrame);
    onTheLinesClock();
    for (int second = 0; second < 3; ++second)
    {
        clock.advanceMs(1000);
        const size_t before = recorder.count(150);
        ASSERT_TRUE(line->until([&] { return recorder.count(150) == before + 2; }));
    }
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(log.countContaining("crcErrorsPerSec: 1"), 2u);
}

TEST_F(MegatuneTest, FrameRateReportsTheFramesOfTheSecondBefore)
{
    make(k5Config());
    onTheTestsClock();
    client->enableRealtime();
    driver().pass();
    clock.advanceMs(1000);
    driver().feed(answer(100, false));
    // The first frame of a later second reports the empty second of the construction.
    ASSERT_EQ(recorder.types(true), (std::vector<int>{148, 147, 7}));
    EXPECT_EQ(bigEndianValue(recorder.ofType(148).front()), 0u);

    // Twenty evenly spaced frames a second, for a little over two seconds: each second's
    // first frame opens its count, so a whole second reports 19.
    for (int frame = 1; frame <= 46; ++frame)
    {
        clock.advanceMs(50);
        driver().feed(answer(100, false));
    }
    const std::vector<VORUPacket> rates = recorder.ofType(148);
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_EQ(recorder.count(7), 47u);
    EXPECT_EQ(bigEndianValue(rates[1]), 19u);
    EXPECT_EQ(bigEndianValue(rates[2]), 19u);
}

TEST_F(MegatuneTest, EachAnswerIsPostedAsOneEventWithItsRateAndTimeMarkBeforeTheFrame)
{
    using Posts = std::vector<std::vector<int>>;
    const struct
    {
        const char* name;
        bool damaged;
        int msLater;
        Posts posts;
    } cases[] = {
        {"a frame in the same second", false, 10, {{147, 7}}},
        {"the first frame of a later second", false, 1000, {{148, 147, 7}}},
        {"a damaged frame in the same second", true, 10, {{150}}},
        {"a damaged first frame of a later second", true, 1000, {{148}, {150}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        make(k5Config(MegatuneConfig::CRC));
        onTheTestsClock();
        client->enableRealtime();
        driver().pass();
        // A first frame opens the count of its second, so the case's frame alone decides.
        driver().feed(answer(100, true));
        driver().pass();
        recorder.clear();
        clock.advanceMs(c.msLater);
        driver().feed(c.damaged ? badCrcFrame(1) : answer(100, true, 1));
        EXPECT_EQ(recorder.posts(), c.posts);
    }
}

TEST_F(MegatuneTest, TimeMarkCountsMillisecondsSinceConstruction)
{
    make(k5Config());
    onTheTestsClock();
    client->enableRealtime();
    clock.advanceMs(300);
    driver().pass();
    driver().feed(answer(100, false));
    clock.advanceMs(1234);
    driver().pass();
    driver().feed(answer(100, false));
    const std::vector<VORUPacket> marks = recorder.ofType(147);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(bigEndianValue(marks[0]), 300u);
    EXPECT_EQ(bigEndianValue(marks[1]), 1534u);
}

TEST_F(MegatuneTest, RealtimeLengthMustFitOnePacket)
{
    const struct
    {
        int length;
        int checkType;
        bool polls;
    } cases[] = {
        {252, MegatuneConfig::LENGTH, true},
        {253, MegatuneConfig::LENGTH, false},
        {509, MegatuneConfig::LENGTH, false},
        {0, MegatuneConfig::LENGTH, false},
        {1, MegatuneConfig::LENGTH, true},
        {1, MegatuneConfig::CRC, false},
        {2, MegatuneConfig::CRC, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        recorder.clear();
        MegatuneConfig config = k5Config(c.checkType);
        config.realtimeLength = c.length;
        make(config);
        client->enableRealtime();
        EXPECT_EQ(client->isRealtimeEnabled(), c.polls);
        driver().pass();
        EXPECT_EQ(driver().writes().size(), c.polls ? 1u : 0u);
        if (!c.polls)
            continue;
        driver().feed(answer(size_t(c.length), c.checkType == MegatuneConfig::CRC));
        ASSERT_EQ(recorder.count(7), 1u);
        EXPECT_EQ(recorder.ofType(7).front().getLength(), c.length + 3);
    }
    EXPECT_GE(log.countContaining("real-time polling refused"), 4u);
}

// An ECU behind a relay that answers every fifth poll with the answer it gave three seconds
// before. The ECU's clock in the answer (its first byte here, whole seconds) shows those
// older than the last one: they are neither posted nor counted as frames, and logged once;
// the posted frames are the live answers, in order, each with its time mark.
TEST_F(MegatuneTest, AnswersRepeatedFromSecondsBeforeAreNotPostedAsFrames)
{
    MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    config.lineBaudRate = 19200;
    make(config);
    client->setFrameClock(0, 1, 1.0);
    ASSERT_TRUE(client->checksFrameOrder());
    auto statistics = std::make_shared<RealtimeStatistics>();
    client->setStatistics(statistics);
    onTheLinesClock(19200);
    const Clock::time_point start = clock.now();
    const auto msSinceStart = [&] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start).count());
    };
    std::vector<std::pair<int, Bytes>> live;
    int repeats = 0;
    answerAll(config, [&](int frame) {
        const int ms = msSinceStart();
        if (frame % 5 == 4 && ms >= 3000)
        {
            ++repeats;
            auto old = live.begin();
            while (old + 1 != live.end() && (old + 1)->first <= ms - 3000)
                ++old;
            return old->second;
        }
        Bytes bytes = answer(100, false, uint8_t(frame));
        bytes[0] = uint8_t(ms / 1000);
        const uint16_t crc = crcOf(bytes, 98);
        bytes[98] = uint8_t(crc & 0xFF);
        bytes[99] = uint8_t(crc >> 8);
        live.emplace_back(ms, bytes);
        return bytes;
    });
    client->enableRealtime();
    ASSERT_TRUE(line->until([&] { return msSinceStart() >= 10000; }, 5000000));

    const std::vector<VORUPacket> frames = recorder.ofType(7);
    EXPECT_GE(repeats, 25);
    // The last answers may still be on the line.
    EXPECT_GE(client->getStaleFrames() + 2, unsigned(repeats));
    EXPECT_LE(client->getStaleFrames(), unsigned(repeats));
    EXPECT_EQ(statistics->getStaleFrames(), client->getStaleFrames());
    ASSERT_GE(frames.size() + 2, live.size());
    ASSERT_LE(frames.size(), live.size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Bytes payload = payloadOf(frames[i]);
        EXPECT_EQ(Bytes(payload.begin() + 3, payload.end()), live[i].second) << "frame " << i;
    }
    EXPECT_EQ(statistics->getPackets(), frames.size());
    EXPECT_EQ(recorder.count(147), frames.size());
    EXPECT_EQ(recorder.count(150), 0u);
    EXPECT_EQ(log.countContaining("real-time answer refused"), 1u);
    // The count goes to the log when the client ends.
    const unsigned stale = client->getStaleFrames();
    line.reset();
    client.reset();
    EXPECT_EQ(log.countContaining(std::to_string(stale) + " real-time answers refused as repeated or out of order"),
              1u);
}

// Without the ECU's clock in the description nothing is refused.
TEST_F(MegatuneTest, WithoutTheEcuClockEveryAnswerIsAFrame)
{
    MegatuneConfig config = k5Config();
    make(config);
    EXPECT_FALSE(client->checksFrameOrder());
    // The clock's place must lie in the answer.
    client->setFrameClock(99, 2, 1.0);
    EXPECT_FALSE(client->checksFrameOrder());
    EXPECT_EQ(log.countContaining("does not fit the 100 bytes of a real-time answer"), 1u);
    answerAll(config, [](int frame) {
        Bytes bytes = answer(100, false);
        bytes[0] = uint8_t(frame % 2 == 0 ? 50 : 10);
        return bytes;
    });
    client->enableRealtime();
    ASSERT_TRUE(line->until([&] { return recorder.count(7) >= 6; }));
}

// Commands.

TEST_F(MegatuneTest, ReadAllPostsStartPagesInOrderAndDone)
{
    const MegatuneConfig config = k5Config(MegatuneConfig::CRC);
    make(config);
    answerAll(config);
    client->request(new ReadAllPageCommand());
    ASSERT_TRUE(line->until([&] { return recorder.count(146) == 2; }));
    EXPECT_EQ(driver().writes(), (std::vector<Bytes>{text("a"), text("b"), text("c")}));
    EXPECT_EQ(driver().sleepsAfterWrite(), (std::vector<int>{7, 7, 7}));
    ASSERT_EQ(recorder.types(), (std::vector<int>{146, 13, 5, 5, 14, 146}));
    const std::vector<VORUPacket> steps = recorder.ofType(146);
    EXPECT_EQ(payloadOf(steps[0]), Bytes{2});
    EXPECT_EQ(payloadOf(steps[1]), Bytes{3});
    // The page bytes without their CRC.
    const Bytes page1 = answer(22, true, 40);
    EXPECT_EQ(payloadOf(recorder.ofType(13).front()), Bytes(page1.begin(), page1.begin() + 20));
    EXPECT_EQ(client->getPageRequestCount(), 0u);
    EXPECT_EQ(client->getState(), Megatune::IDLE);
}

TEST_F(MegatuneTest, CommandWaitsUntilTheAnswersInFlightAreComplete)
{
    const MegatuneConfig config = k5Config();
    pollAnsweringEcu(config);
    ASSERT_TRUE(line->until([&] { return client->getOutstandingPolls() == 2; }));
    client->request(new WritePageCommand(1, 5, 9));
    const Bytes write{0x57, 5, 9};
    ASSERT_TRUE(line->until([&] { return driver().writes().back() == write; }));
    // Both answers were posted before the write went; no poll in between.
    EXPECT_EQ(recorder.count(7), 2u);
    EXPECT_EQ(driver().writes(), (std::vector<Bytes>{text("D"), text("D"), write}));
    EXPECT_EQ(recorder.types().back(), 1);
}

TEST_F(MegatuneTest, WriteByteSendsCommandOffsetValueAndPings)
{
    const struct
    {
        const char* name;
        int page;
        int deviceType;
        int offset;
        Bytes sent;
        const char* logged;
    } cases[] = {
        {"hexadecimal command, kind 2", 1, 2, 0xA5, {0x57, 0xA5, 0x07, 0x2E}, nullptr},
        {"letter command", 2, 1, 3, {0x77, 0x03, 0x07}, nullptr},
        {"offset 0x1A5", 1, 2, 0x1A5, {}, "offset: 421 outside 0-255"},
        {"offset 300", 1, 1, 300, {}, "offset: 300 outside 0-255"},
        {"offset 256", 1, 1, 256, {}, "offset: 256 outside 0-255"},
        {"negative offset", 1, 1, -1, {}, "offset: -1 outside 0-255"},
        {"no write command", 3, 1, 4, {}, "no write command"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.clear();
        MegatuneConfig config = k5Config();
        config.deviceType = c.deviceType;
        make(config);
        client->request(new WritePageCommand(c.page, c.offset, 7));
        driver().pass();
        driver().idle(3);
        EXPECT_EQ(driver().sent(), c.sent);
        EXPECT_EQ(recorder.count(1), c.sent.empty() ? 0u : 1u);
        EXPECT_EQ(recorder.packets().size(), recorder.count(1));
        EXPECT_EQ(client->getState(), Megatune::IDLE);
        if (c.logged)
        {
            EXPECT_EQ(log.countContaining(c.logged), 1u);
        }
    }
}

TEST_F(MegatuneTest, WriteCommandTextFollowsTheCommandTextRule)
{
    const struct
    {
        const char* text;
        Bytes sent;
    } cases[] = {{"0x57", {0x57, 1, 2}}, {"0X1F7", {0xF7, 1, 2}}, {"w", {0x77, 1, 2}},
                 {"wx", {0x77, 1, 2}},   {"0xZZ", {}},            {"0x", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        recorder.clear();
        voru.addPage(1, "a", c.text, "VORU_GET_CONFIG_1");
        make(k5Config());
        client->request(new WritePageCommand(1, 1, 2));
        driver().pass();
        EXPECT_EQ(driver().sent(), c.sent);
        EXPECT_EQ(recorder.count(1), c.sent.empty() ? 0u : 1u);
    }
}

TEST_F(MegatuneTest, BurnSendsItsTextAndPingsOnlyWhenItHasBytes)
{
    const struct
    {
        const char* text;
        int deviceType;
        Bytes sent;
    } cases[] = {{"B", 1, {'B'}}, {"B", 2, {'B', '.'}}, {"0x42", 1, {0x42}}, {"", 1, {}}, {"", 2, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        recorder.clear();
        voru.setBurnCommand(c.text);
        MegatuneConfig config = k5Config();
        config.deviceType = c.deviceType;
        make(config);
        client->request(new BurnCommand());
        driver().pass();
        EXPECT_EQ(driver().sent(), c.sent);
        EXPECT_EQ(recorder.count(1), c.sent.empty() ? 0u : 1u);
        EXPECT_EQ(recorder.packets().size(), recorder.count(1));
        EXPECT_EQ(client->getState(), Megatune::IDLE);
    }
}

TEST_F(MegatuneTest, StringCommandSleepsItsDelayPausesAndIgnoresTheAnswer)
{
    for (bool sendAck : {true, false})
    {
        SCOPED_TRACE(sendAck);
        recorder.clear();
        make(k5Config());
        client->enableRealtime();
        client->request(new StringCommand("Q1", 300, sendAck));
        driver().pass();
        ASSERT_EQ(driver().writes(), std::vector<Bytes>{text("Q1")});
        EXPECT_EQ(log.countContaining("stringCmd: Q1, sleepAfterWrite: 300, sendAck: " +
                                      std::to_string(int(sendAck))),
                  1u);
        // What the ECU answers during the pause is let pass.
        driver().feed(answer(50, false, 99));
        EXPECT_EQ(driver().writes().size(), 1u);
        EXPECT_EQ(client->getState(), Megatune::IDLE);
        // The poll goes out in the pass of the frame's first byte.
        const Bytes frame = answer(100, false, 5);
        driver().feed(frame);
        ASSERT_EQ(driver().writes(), (std::vector<Bytes>{text("Q1"), text("D"), text("D")}));
        EXPECT_EQ(driver().sleepsAfterWrite(), (std::vector<int>{300, 7, 7}));
        EXPECT_EQ(recorder.count(1), sendAck ? 1u : 0u);
        ASSERT_EQ(recorder.count(7), 1u);
        const Bytes payload = payloadOf(recorder.ofType(7).front());
        EXPECT_TRUE(std::equal(frame.begin(), frame.end(), payload.begin() + 3));
    }
}

TEST_F(MegatuneTest, RawCommandSendsItsBytesUnchanged)
{
    make(k5Config());
    const uint8_t bytes[] = {0x00, 0x7E, 0xFF, 0x2E};
    client->request(new RawCommand(TxData(bytes, 4)));
    driver().pass();
    EXPECT_EQ(driver().sent(), Bytes(bytes, bytes + 4));
    EXPECT_EQ(client->getState(), Megatune::WAIT_COMMAND);
    driver().idle(50);
    EXPECT_EQ(client->getState(), Megatune::IDLE);
    EXPECT_TRUE(recorder.packets().empty());
}

TEST_F(MegatuneTest, CommandLongerThanTheSendBufferIsNotSent)
{
    make(k5Config());
    client->request(new StringCommand(wxString('x', 257), 0, true));
    client->request(new StringCommand(wxString('y', 256), 0, false));
    driver().pass();
    EXPECT_TRUE(driver().sent().empty());
    EXPECT_EQ(log.countContaining("command of 257 bytes not sent"), 1u);
    driver().pass();
    EXPECT_EQ(driver().sent(), Bytes(256, 'y'));
    EXPECT_EQ(recorder.count(1), 0u);
}

// Pages.

// A page answer that is not taken ends the client with nothing of the page posted: one with a
// wrong bit once the line is quiet after it, as a longer one may still be coming, and counted
// as a line error; one that came whole but of another size (20 data bytes expected) as it
// ends, noted with both sizes and no line error.
TEST_F(MegatuneTest, APageAnswerNotTakenEndsTheClientAndPostsNothing)
{
    Bytes garbled = answer(22, true);
    garbled[7] ^= 0x10;
    const struct
    {
        const char* name;
        Bytes answer;
        unsigned pageErrors;
        int noted;
    } rows[] = {
        {"one wrong bit", garbled, 1, -1},
        {"whole but shorter", answer(18, true), 0, 16},
        {"whole but longer", answer(26, true), 0, 24},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        recorder.clear();
        listener.timeouts = 0;
        make(k5Config(MegatuneConfig::CRC));
        onTheLinesClock();
        const auto statistics = std::make_shared<RealtimeStatistics>();
        client->setStatistics(statistics);
        client->request(new ReadPageCommand(1));
        driver().pass();
        ASSERT_EQ(driver().sent(), text("a"));
        ASSERT_EQ(recorder.types(), std::vector<int>{146});
        recorder.clear();
        driver().feed(row.answer);
        EXPECT_TRUE(line->until([&] { return driver().finished(); }));
        EXPECT_EQ(listener.timeouts, 1);
        EXPECT_TRUE(recorder.packets().empty());
        EXPECT_EQ(client->getPageRequestCount(), 1u);
        EXPECT_EQ(statistics->getPageErrors(), row.pageErrors);
        const RealtimeStatistics::PageOfAnotherSize noted = statistics->takePageOfAnotherSize();
        EXPECT_EQ(noted.page, row.noted < 0 ? -1 : 1);
        if (row.noted >= 0)
        {
            EXPECT_EQ(noted.expected, 20);
            EXPECT_EQ(noted.received, row.noted);
        }
    }
}

TEST_F(MegatuneTest, MissingPageAnswerEndsTheClientAfterFourExpiries)
{
    MegatuneConfig config = k5Config();
    config.timeout = 0;
    make(config);
    client->request(new ReadPageCommand(1));
    const Clock::time_point start = Clock::now();
    driver().idle(100000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_TRUE(driver().finished());
    EXPECT_EQ(listener.timeouts, 1);
    EXPECT_EQ(log.countContaining("m_rxDataLength: 0"), 4u);
    EXPECT_GE(ms, 4 * 200 - 10);
    EXPECT_EQ(driver().writes(), std::vector<Bytes>{text("a")});
    EXPECT_EQ(recorder.types(), std::vector<int>{146});
}

TEST_F(MegatuneTest, PageWithoutSizeCompletesAtItsFirstByteOrFailsItsCrc)
{
    for (int checkType : {MegatuneConfig::LENGTH, MegatuneConfig::CRC})
    {
        SCOPED_TRACE(checkType);
        recorder.clear();
        listener.timeouts = 0;
        MegatuneConfig config = k5Config(checkType);
        config.pageSizes.erase(1);
        make(config);
        client->request(new ReadPageCommand(1));
        driver().pass();
        driver().pass(0x42);
        if (checkType == MegatuneConfig::LENGTH)
        {
            EXPECT_FALSE(driver().finished());
            // One byte holds no block of the page: only the request completes.
            EXPECT_EQ(recorder.types(), (std::vector<int>{146, 146}));
        }
        else
        {
            EXPECT_TRUE(driver().finished());
            EXPECT_EQ(recorder.types(), std::vector<int>{146});
        }
    }
}

TEST_F(MegatuneTest, PageWhoseReadCommandHasNoBytesLeavesItsRequest)
{
    voru.addPage(2, "", "w", "VORU_GET_TABLEDATA");
    const MegatuneConfig config = k5Config();
    make(config);
    answerAll(config);
    client->request(new ReadAllPageCommand());
    client->request(new ReadPageCommand(1));
    ASSERT_TRUE(line->until([&] { return recorder.count(146) == 4; }));
    EXPECT_EQ(log.countContaining("INVALID COMMAND - "), 1u);
    EXPECT_EQ(driver().writes(), (std::vector<Bytes>{text("a"), text("c"), text("a")}));
    EXPECT_EQ(recorder.types(), (std::vector<int>{146, 13, 14, 146, 146, 13, 146}));
    EXPECT_EQ(client->getPageRequestCount(), 0u);

    // A request that loses its only page still has its start and its end.
    recorder.clear();
    client->request(new ReadPageCommand(2));
    driver().pass();
    EXPECT_EQ(recorder.types(), (std::vector<int>{146, 146}));
    EXPECT_EQ(payloadOf(recorder.packets()[0]), Bytes{2});
    EXPECT_EQ(payloadOf(recorder.packets()[1]), Bytes{3});
    EXPECT_EQ(driver().writes().size(), 3u);
    EXPECT_EQ(client->getState(), Megatune::IDLE);
}

TEST_F(MegatuneTest, PageAnswerLongerThanTheBufferIsNotRead)
{
    for (int size : {509, 510, 514})
    {
        SCOPED_TRACE(size);
        LogCapture caseLog;
        recorder.clear();
        MegatuneConfig config = k5Config();
        config.pageSizes[1] = size;
        make(config);
        answerAll(config);
        client->request(new ReadPageCommand(1));
        ASSERT_TRUE(line->until([&] { return recorder.count(146) == 2; }));
        if (size <= Megatune::kMaxAnswerSize)
        {
            EXPECT_EQ(driver().writes(), std::vector<Bytes>{text("a")});
            EXPECT_EQ(recorder.types(), (std::vector<int>{146, 13, 146}));
        }
        else
        {
            EXPECT_TRUE(driver().writes().empty());
            EXPECT_EQ(recorder.types(), (std::vector<int>{146, 146}));
            EXPECT_EQ(caseLog.countContaining("does not fit the 509-byte buffer"), 1u);
        }
    }
}
