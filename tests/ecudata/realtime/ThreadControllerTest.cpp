#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/ThreadControllerAudio.h"
#include "ecudata/realtime/ThreadControllerQuorlog.h"
#include "ecudata/realtime/ThreadLogPlayer.h"

#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/GeneralEvent.h"

#include "RingTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MsSince.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

using namespace RingTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

VORUPacket frame(uint8_t page)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    return VORUPacket(0, 7, page, sizeof bytes, bytes);
}

VORUPacket pagePacket()
{
    const uint8_t bytes[] = {3, 10, 11, 12};
    return VORUPacket(0, 5, sizeof bytes, bytes);
}

// What the player and the log replay post, as the GUI thread sees it.
class Recorder : public wxEvtHandler
{
public:
    bool ProcessEvent(wxEvent& event) override
    {
        if (auto* input = dynamic_cast<InputEvent*>(&event))
        {
            indices.push_back(input->getIndex());
            types.push_back(input->getPacket().getType());
        }
        else if (auto* general = dynamic_cast<GeneralEvent*>(&event))
        {
            texts.push_back(general->getText());
        }
        return true;
    }
    std::vector<int> indices;
    std::vector<int> types;
    std::vector<wxString> texts;
};

// Every event posted so far: a handler's own call handles one, the application's all.
void drain(Recorder&)
{
    wxTheApp->ProcessPendingEvents();
}

struct History
{
    explicit History(const std::vector<VORUPacket>& packets) : manager(&buffer)
    {
        for (const VORUPacket& packet : packets)
            buffer.addPacket(packet);
    }
    QUORLogBuffer buffer;
    LogHistoryMgr manager;
};
}

TEST(ThreadLogPlayerTest, PausesFollowTheRecordSpeedAndThrottle)
{
    const struct
    {
        VORUPacket packet;
        int recorded;
        int speed;
        int minInterval;
        int pause;
    } rows[] = {
        {frame(5), 5, 4, 0, 20},   {frame(5), 5, 4, 50, 50},  {frame(5), 5, 1, 0, 80},  {frame(5), 5, 2, 0, 40},
        {frame(1), 100, 2, 0, 50}, {frame(3), 100, 4, 0, 25}, {frame(2), 7, 2, 0, 3},   {frame(1), 100, 4, 40, 40},
        {pagePacket(), 5, 4, 0, 5}, {pagePacket(), 5, 1, 50, 5},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ThreadLogPlayer::pauseAfter(row.packet, row.recorded, row.speed, row.minInterval), row.pause)
            << int(row.packet.getType()) << " page " << row.packet.getPageIndex() << " speed " << row.speed;
}

TEST(ThreadLogPlayerTest, SpeedsOtherThanOneTwoAndFourAreOne)
{
    ThreadLogPlayer player(nullptr, nullptr, nullptr);
    const struct
    {
        uint8_t given;
        uint8_t taken;
    } rows[] = {{1, 1}, {2, 2}, {4, 4}, {3, 1}, {0, 1}, {8, 1}, {255, 1}};
    for (const auto& row : rows)
    {
        player.setSpeed(row.given);
        EXPECT_EQ(player.getSpeed(), row.taken) << int(row.given);
    }
}

TEST(ThreadLogPlayerTest, PassesPostRecordsAndSleepTheirPauses)
{
    History history({frame(5), pagePacket()});
    Recorder input;
    Recorder status;
    ThreadLogPlayer player(&status, &history.manager, &input);
    player.setSpeed(4);
    auto start = Clock::now();
    EXPECT_TRUE(player.process());
    EXPECT_EQ(player.getLastPause(), 20);
    EXPECT_GE(msSince(start), 19);
    player.setMinRefreshInterval(50);
    player.reset();
    start = Clock::now();
    EXPECT_TRUE(player.process());
    EXPECT_EQ(player.getLastPause(), 50);
    EXPECT_GE(msSince(start), 49);
    EXPECT_TRUE(player.process());
    EXPECT_EQ(player.getLastPause(), 5) << "a page packet waits 5 ms whatever the speed";
    EXPECT_FALSE(player.process());
    drain(input);
    drain(status);
    EXPECT_EQ(input.indices, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(input.types, (std::vector<int>{7, 7, 5}));
    EXPECT_EQ(status.texts, (std::vector<wxString>{"SET_STOPPED"}));
}

TEST(ThreadLogPlayerTest, AnEmptyHistoryStopsAtOnceOrWaitsWithRepeat)
{
    History history({});
    Recorder status;
    ThreadLogPlayer player(&status, &history.manager, nullptr);
    EXPECT_FALSE(player.process());
    drain(status);
    EXPECT_EQ(status.texts, (std::vector<wxString>{"SET_STOPPED"}));

    player.reset();
    player.m_repeat = true;
    const auto start = Clock::now();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(player.process());
    EXPECT_GE(msSince(start), 4 * 5 - 2) << "no pass without its 5 ms";
    EXPECT_EQ(player.getLastPause(), 5);
}

TEST(ThreadLogPlayerTest, SeekFindsRealtimeRecordsAndFallsBackToTheStart)
{
    History history({pagePacket(), frame(1), pagePacket(), frame(1), frame(1)});
    ThreadLogPlayer player(nullptr, &history.manager, nullptr);
    player.m_repeat = false;
    EXPECT_TRUE(player.process());
    EXPECT_EQ(player.seek(1), 3);
    EXPECT_EQ(player.getPosition(), 3u);
    EXPECT_EQ(player.seek(7), -1);
    EXPECT_EQ(player.getPosition(), 0u);
    EXPECT_EQ(player.seek(2), 4);
    player.setLogHistory(&history.manager);
    EXPECT_EQ(player.getPosition(), 0u);
    EXPECT_FALSE(player.isStarted());
    player.setLogHistory(nullptr);
    EXPECT_EQ(player.seek(0), -1) << "no record buffer";
}

TEST(ThreadLogPlayerTest, ARunPlaysEveryRecordFromTheFirstAndEnds)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    History history({frame(5), pagePacket(), frame(5), pagePacket()});
    Recorder input;
    Recorder status;
    ThreadLogPlayer player(&status, &history.manager, &input);
    player.setSpeed(4);
    player.seek(1);
    player.start(ThreadLogPlayer::kPriority);
    ASSERT_TRUE(EventPump::until([&] {
        drain(input);
        drain(status);
        return !status.texts.empty();
    }));
    EXPECT_TRUE(EventPump::until([&] { return !player.isRunning(); }));
    drain(input);
    EXPECT_EQ(input.indices, (std::vector<int>{0, 1, 2, 3})) << "a start plays from record 0";
    EXPECT_EQ(status.texts, (std::vector<wxString>{"SET_STOPPED"}));
    // stop takes the process lock, under which the ended thread reports finished.
    player.stop();
    EXPECT_EQ(player.getPosition(), 0u);
    flushThreadLogs();
    EXPECT_EQ(log.countContaining("virtual void ThreadLogPlayer::finished() in line:"), 1u);
}

TEST(ThreadLogPlayerTest, StopEndsARepeatingRun)
{
    History history({frame(5)});
    Recorder input;
    ThreadLogPlayer player(nullptr, &history.manager, &input);
    player.start(ThreadLogPlayer::kPriority);
    player.m_repeat = true;
    ASSERT_TRUE(EventPump::until([&] {
        drain(input);
        return input.indices.size() >= 3;
    }));
    player.stop();
    EXPECT_FALSE(player.isRunning());
    EXPECT_EQ(player.getPosition(), 0u);
}

TEST(ThreadControllerQuorlogTest, ReplaysAFileWithItsPausesAndEndsAtTheEnd)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    QuorLogReader reader;
    ASSERT_TRUE(reader.open(TestPaths::data("/device/buffer_mix.quorlog")));
    ASSERT_GE(reader.ParseHeader(), 0);
    Recorder target;
    ThreadControllerQuorlog replay(&reader, &target);
    std::vector<int> pauses;
    int passes = 0;
    while (replay.process() && passes < 100)
    {
        pauses.push_back(replay.getLastPause());
        ++passes;
    }
    drain(target);
    ASSERT_EQ(target.types.size(), pauses.size());
    ASSERT_FALSE(pauses.empty());
    for (size_t i = 0; i < pauses.size(); ++i)
        EXPECT_EQ(pauses[i], target.types[i] == 7 ? 80 : 10) << i;
    EXPECT_NE(std::count(pauses.begin(), pauses.end(), 80), 0);
    EXPECT_NE(std::count(pauses.begin(), pauses.end(), 10), 0);
    EXPECT_TRUE(log.contains("ThreadControllerQuorlog::process() END"));
    EXPECT_FALSE(log.contains("ThreadControllerQuorlog::process start again"));
}

TEST(ThreadControllerQuorlogTest, ALogFailingRightAfterARewindEndsTheRun)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    QuorLogReader reader;
    Recorder target;
    ThreadControllerQuorlog replay(&reader, &target);
    EXPECT_TRUE(replay.process()) << "the first failure rewinds";
    EXPECT_EQ(replay.getLastPause(), 10);
    EXPECT_FALSE(replay.process());
    EXPECT_EQ(log.count("ThreadControllerQuorlog::process start again"), 1u);
    drain(target);
    EXPECT_TRUE(target.types.empty());
}

namespace
{
class SlotCounter : public SignalGen
{
public:
    int fillFrames(int16_t* buffer, unsigned frameCount) override
    {
        frames = frameCount;
        ++slots;
        return SignalGen::fillFrames(buffer, frameCount);
    }
    std::atomic<int> slots{0};
    std::atomic<unsigned> frames{0};
};
}

TEST(ThreadControllerAudioTest, StopOnAFullRingEndsWithoutAnotherSlotAndOnlyRestartRunsAgain)
{
    RingBufferSync ring(16, 4096);
    SlotCounter generator;
    ThreadControllerAudio audio(&ring, &generator);
    audio.start(ThreadControllerAudio::kPriority);
    ASSERT_TRUE(waitFor([&] { return ring.getRing()->isFull(); }));
    wxMilliSleep(20);
    EXPECT_EQ(generator.slots, 15);
    EXPECT_EQ(generator.frames, 1024u);
    audio.stop();
    EXPECT_FALSE(audio.isRunning());
    EXPECT_EQ(generator.slots, 15) << "woken by the freed slot, it sees the halt and writes nothing";
    EXPECT_FALSE(ring.getRing()->isFull());

    audio.start(ThreadControllerAudio::kPriority);
    EXPECT_FALSE(audio.isRunning()) << "halted until restart";
    audio.restart();
    ASSERT_TRUE(waitFor([&] { return ring.getRing()->isFull(); }));
    EXPECT_EQ(generator.slots, 16);
    audio.stop();
    EXPECT_FALSE(audio.isRunning());
}
