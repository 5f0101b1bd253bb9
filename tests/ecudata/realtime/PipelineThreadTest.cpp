/*
 * Starts the pipeline's worker threads on small ring buffers and checks how they run, block and
 * end, with a counting generator, a scripted input and a fake sound card in place of real sources.
 * A test starts a thread, waits for an effect it can see from outside (a full ring, a count, a log
 * line), asks it to stop, then waits for the flag raised when the thread's object goes. That last
 * wait matters: the threads hold plain pointers to rings, conditions and generators that live on
 * the test's stack or in its fixture. Log text is flushed before it is checked.
 */
#include "ecudata/realtime/AIMThread.h"
#include "ecudata/realtime/AudioPlayRecordThread.h"
#include "ecudata/realtime/RBConsumerGUI.h"
#include "ecudata/realtime/RBController.h"
#include "ecudata/realtime/RTDataInputBase.h"
#include "ecudata/realtime/RTDataInputRingBufferSyncNone.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferReaderThread.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/SignalProducerThread.h"
#include "ecudata/realtime/SyncObj.h"
#include "ecudata/realtime/ThreadConditionBase.h"

#include "foundation/config/SymbolMgr.h"
#include "foundation/platform/AudioStream.h"

#include "LiveDataTestSupport.h"
#include "RingTestSupport.h"
#include "support/LogCapture.h"
#include "support/MsSince.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace RingTestSupport;

namespace
{
using Clock = std::chrono::steady_clock;

// Writes numbered frames, so a test can tell slots apart.
class CountingGen : public SignalGen
{
public:
    // Writes frameCount interleaved stereo pairs, so the buffer must hold 2 * frameCount samples.
    // The left sample is the slot number, the right one the frame's index: frame 3 of the first
    // slot is (0, 3). The slot count goes up after the loop, which keeps one number for the whole
    // slot.
    int fillFrames(int16_t* buffer, unsigned frameCount) override
    {
        for (unsigned i = 0; i < frameCount; ++i)
        {
            buffer[2 * i] = static_cast<int16_t>(slots.load());
            buffer[2 * i + 1] = static_cast<int16_t>(i);
        }
        frames += frameCount;
        ++slots;
        return 0;
    }
    // Atomic because the producer thread counts while the test thread reads.
    std::atomic<int> slots{0};
    std::atomic<unsigned> frames{0};
};
}

namespace
{
// A producer thread filling a ring with counted slots; its end raises a flag.
class SignalProducerThreadTest : public ::testing::Test
{
protected:
    // The thread works on the fixture's conditions and generator, so a test waits for `gone`
    // before it ends. The tests leave the pointer alone once they have called stop().
    Tracked<SignalProducerThread>* makeProducer(RingBuffer& ring)
    {
        return new Tracked<SignalProducerThread>(gone, &ring, &conditions, &generator);
    }

    // Lines that earlier tests' threads left in the buffer are not this test's.
    bool earlierLinesFlushed = (flushThreadLogs(), true);
    // Members are initialised in the order they are declared, so the flush above runs before this
    // capture begins; declared the other way round, the old lines would land in it.
    LogCapture log;
    SyncObj conditions;
    CountingGen generator;
    std::shared_ptr<std::atomic<bool>> gone = newFlag();
};
}

TEST_F(SignalProducerThreadTest, StopWakesItOnAFullRingWithoutAnotherSlot)
{
    // A ring of 16 slots is full with 15 written, one slot staying free. A stereo frame takes 2 x
    // 2 bytes, so 4096 bytes make 1024 frames and the full ring 15 x 1024 = 15360.
    RingBuffer ring(16, 4096);
    auto* producer = makeProducer(ring);
    ASSERT_NO_FATAL_FAILURE(startThread(producer));
    ASSERT_TRUE(waitFor([&] { return ring.isFull(); }));
    // Leaves time for a producer that ignores the full ring to write a sixteenth slot; checked at
    // once, the count of 15 would prove little.
    wxMilliSleep(20);
    EXPECT_EQ(generator.slots, 15);
    EXPECT_EQ(generator.frames, 15u * 1024u) << "a slot of 4096 bytes holds 1024 stereo frames";
    producer->stop();
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_EQ(generator.slots, 15);
    flushThreadLogs();
    // "stopped 1!" is the exit from the wait on a full ring, "stopped 2!" the one at the top of
    // the loop, so this pair tells where the stop was noticed.
    EXPECT_TRUE(log.contains("SignalProducerThread::Entry() stopped 1!"));
    EXPECT_FALSE(log.contains("SignalProducerThread::Entry() stopped 2!"));
}

TEST_F(SignalProducerThreadTest, StoppedAtTheTopOfItsLoopItSaysSo)
{
    RingBuffer ring(16, 64);
    auto* producer = makeProducer(ring);
    // Stopped before it is started, so the thread meets the request at its first check and
    // generates no slot.
    producer->stop();
    ASSERT_NO_FATAL_FAILURE(startThread(producer));
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    flushThreadLogs();
    EXPECT_TRUE(log.contains("SignalProducerThread::Entry() stopped 2!"));
    EXPECT_EQ(generator.slots, 0);
}

TEST(RBConsumerGUITest, RefreshesForEverySlotAndStopEndsItsWait)
{
    SymbolMgr table;
    // The channel is the first four bytes of a 16-byte slot.
    LiveDataTestSupport::addChannel(table, "seq", 0, 4);
    RingBuffer ring(8, 16);
    SyncObj conditions;
    RTDataMgrFacade manager;
    // The manager never deletes its inputs.
    std::unique_ptr<RTDataInputBase> input(new RTDataInputRingBufferSyncNone(&ring, &table, &conditions));
    manager.addInput(input.get());
    manager.selectInput(RTDataInputRingBufferSyncNone::ID);
    SequenceViewer viewer(manager);
    manager.registerViewer(&viewer);
    auto gone = newFlag();
    auto* consumer = new Tracked<RBConsumerGUI>(gone, &ring, &conditions, &manager);
    ASSERT_NO_FATAL_FAILURE(startThread(consumer));
    RingBufferSync producer(&ring, &conditions);
    // 1000 slots through a ring of 8 go round it 125 times, so wrapping is covered as well as
    // order.
    for (uint32_t i = 0; i < 1000; ++i)
    {
        // The order counts: wait for room, fill the slot, then commit. Committing hands the slot
        // to the consumer, so the number has to be in it by then.
        producer.waitWhileFull();
        putNumber(producer.getWriteSlot(), i);
        producer.commitWrite();
    }
    ASSERT_TRUE(waitFor([&] { return viewer.seen.load() >= 1000; }));
    // Gives the consumer time to go back to waiting on the empty ring, so that stop() has a wait
    // to end. A surplus refresh would also show up in the exact count below.
    wxMilliSleep(10);
    consumer->stop();
    EXPECT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_EQ(viewer.outOfOrder.load(), 0u);
    EXPECT_EQ(viewer.seen.load(), 1000u);
}

TEST(RingBufferReaderThreadTest, WithoutItsFieldsItEndsAtOnce)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    auto gone = newFlag();
    // None of setManager, setRingBuffer and setConditions is called, and the thread gives up
    // before its loop.
    auto* reader = new Tracked<RingBufferReaderThread>(gone);
    ASSERT_NO_FATAL_FAILURE(startThread(reader));
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    flushThreadLogs();
    EXPECT_TRUE(log.contains("RingBufferReaderThread::Entry() NOT INITIALIZED CORECTLY"));
}

TEST(RingBufferReaderThreadTest, ItsWaitForAnInputNobodyHasEndsOnDelete)
{
    RingBuffer ring(8, 16);
    SyncObj conditions;
    ThreadConditionBase threadConditions;
    RTDataMgrFacade manager;
    std::unique_ptr<RTDataInputBase> input(new RTDataInputRingBufferSyncNone(&ring, nullptr, &conditions));
    manager.addInput(input.get());
    manager.selectInput(RTDataInputRingBufferSyncNone::ID);
    // One slot is ready to read, so an empty ring cannot be what holds the reader back, and a read
    // would show as the ring becoming empty.
    ring.advanceWrite();
    auto gone = newFlag();
    auto* reader = new Tracked<RingBufferReaderThread>(gone);
    // Set before the start, since a reader started without these fields ends at once.
    reader->setManager(&manager);
    reader->setRingBuffer(&ring);
    reader->setConditions(&threadConditions);
    ASSERT_NO_FATAL_FAILURE(startThread(reader));
    wxMilliSleep(60);
    EXPECT_FALSE(gone->load()) << "input 4 never comes";
    EXPECT_FALSE(ring.isEmpty()) << "so nothing is read";
    // Ended through wxThread's own Delete() here, not a stop(): the wait for the input has to
    // notice that request too.
    reader->Delete();
    EXPECT_TRUE(waitFor([&] { return gone->load(); }, 5000));
}

namespace
{
// An input of id 10 whose polls answer from a script and are timed.
class PolledInput : public RTDataInputBase
{
public:
    // Answer n is given to poll n, counted from 0; polls past the end of the script get 0.
    explicit PolledInput(std::vector<int> answers) : m_answers(std::move(answers)) {}
    void prepare() override {}
    int updateViewerModel() override { return 0; }
    int poll() override
    {
        // The poller appends to `times` while the test looks at its size, and growing a vector
        // moves its elements, so both sides take this mutex.
        std::lock_guard<std::mutex> lock(mutex);
        times.push_back(Clock::now());
        const size_t n = times.size() - 1;
        return n < m_answers.size() ? m_answers[n] : 0;
    }
    double getValue(const wxString&) override { return 0; }
    bool accepts(int) override { return true; }
    bool isReady() override { return true; }
    int getId() override { return 10; }
    void reset() override {}

    std::mutex mutex;
    std::vector<Clock::time_point> times;

private:
    std::vector<int> m_answers;
};
}

TEST(AIMThreadTest, RestsASecondOnNothingAndSixMillisecondsOnMore)
{
    RTDataMgrFacade manager;
    auto* input = new PolledInput({2, 2, 1, 0, 0});
    // Frees the input, which the manager does not do; the plain pointer stays for reaching the
    // mutex and the times.
    std::unique_ptr<RTDataInputBase> ownInput(input);
    manager.addInput(input);
    auto gone = newFlag();
    auto* poller = new Tracked<AIMThread>(gone, &manager);
    ASSERT_NO_FATAL_FAILURE(startThread(poller));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(input->mutex);
        // The fifth answer is 0, so the thread is entering its one-second rest when stop() comes;
        // ending within 500 ms shows that the rest was cut short.
        return input->times.size() >= 5;
    }));
    poller->stop();
    const auto stopped = Clock::now();
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_LT(msSince(stopped), 500) << "stop ends the second's rest";
    std::lock_guard<std::mutex> lock(input->mutex);
    // gap(i) is the rest taken after answer i. With the script 2, 2, 1, 0, 0, gap(0) follows a 2
    // (no rest), gap(2) the 1 (six milliseconds) and gap(3) the first 0 (a second). The lower
    // bounds sit a little under those times.
    auto gap = [&](size_t i) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(input->times[i + 1] - input->times[i]).count();
    };
    EXPECT_GE(gap(2), 5);
    EXPECT_GE(gap(3), 950);
#ifndef TUNEBENCH_SANITIZED
    // Upper bounds depend on how fast the machine runs, so a sanitized build leaves them out; a
    // slow run cannot make a rest shorter.
    EXPECT_LT(gap(0), 100) << "any other answer polls again at once";
    EXPECT_LT(gap(2), 300);
#endif
}

TEST(AIMThreadTest, AManagerWithoutTheInputGivesNothing)
{
    RTDataMgrFacade manager;
    // The same answer as an input with nothing to give, on which the thread rests a second.
    EXPECT_EQ(manager.pollInput(AIMThread::kInputId), 0);
}

TEST(RBControllerTest, StartsTheFirstAndReturnsAfterTheGap)
{
    RingBuffer ring(4, 16);
    SyncObj conditions;
    CountingGen generator;
    auto gone = newFlag();
    auto* producer = new Tracked<SignalProducerThread>(gone, &ring, &conditions, &generator);
    RBController controller(producer);
    const auto start = Clock::now();
    controller.start();
    // start() itself blocks for the gap of about half a second, even with no second thread set;
    // 490 allows for timer rounding.
    EXPECT_GE(msSince(start), 490);
    EXPECT_TRUE(waitFor([&] { return ring.isFull(); }));
    producer->stop();
    EXPECT_TRUE(waitFor([&] { return gone->load(); }));
}

TEST(RBControllerTest, StartsASecondThreadAfterTheFirst)
{
    RingBuffer first(4, 16);
    RingBuffer second(4, 16);
    SyncObj firstConditions;
    SyncObj secondConditions;
    CountingGen firstGen;
    CountingGen secondGen;
    auto firstGone = newFlag();
    auto secondGone = newFlag();
    auto* one = new Tracked<SignalProducerThread>(firstGone, &first, &firstConditions, &firstGen);
    auto* two = new Tracked<SignalProducerThread>(secondGone, &second, &secondConditions, &secondGen);
    RBController controller(one);
    controller.setSecond(two);
    controller.start();
    // Each thread has a ring of its own, so both being full proves that both were started.
    EXPECT_TRUE(waitFor([&] { return first.isFull() && second.isFull(); }));
    one->stop();
    two->stop();
    EXPECT_TRUE(waitFor([&] { return firstGone->load() && secondGone->load(); }));
}

namespace
{
// The sound card as the tests see it: what was done to the stream, in order.
struct FakeCard
{
    // Guards `events`; the counters beside it are atomic and are read without it.
    std::mutex mutex;
    std::vector<std::string> events;
    std::atomic<int> written{0};
    std::atomic<bool> active{false};
    std::atomic<int> scopes{0};
    // Not atomic, so it has to be set before the player thread starts.
    bool failOpen = false;

    void note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    // Returns a copy, so a test can walk the events while the player thread adds more.
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

class FakeStream : public AudioStream
{
public:
    explicit FakeStream(FakeCard& card) : m_card(card) {}
    void open(const AudioStreamParameters&) override
    {
        // Throws before anything is changed or noted, so a failed open leaves no event behind.
        if (m_card.failOpen)
            throw std::runtime_error("no such device");
        m_open = true;
        m_card.note("open");
    }
    void start() override
    {
        m_card.active = true;
        m_card.note("start");
    }
    void stop() override
    {
        m_card.active = false;
        m_card.note("stop");
    }
    void close() override
    {
        m_open = false;
        m_card.note("close");
    }
    bool isOpen() const override { return m_open; }
    bool isActive() const override { return m_card.active; }
    void write(const void*, unsigned long) override
    {
        // Noted as an event of its own instead of failing here on the player's thread; the test
        // looks for it afterwards.
        if (!m_card.active)
            m_card.note("write while stopped");
        ++m_card.written;
        m_card.note("write");
        // Takes some time, as a blocking write does, so the player does not race through the
        // slots.
        wxMilliSleep(1);
    }
    void read(void*, unsigned long) override { m_card.note("read"); }

private:
    FakeCard& m_card;
    bool m_open = false;
};

class FakeBackend : public AudioBackend
{
public:
    explicit FakeBackend(FakeCard& card) : m_card(card) {}
    std::unique_ptr<Scope> enter() override
    {
        ++m_card.scopes;
        return std::make_unique<Scope>();
    }
    int version() override { return 1899; }
    std::unique_ptr<AudioStream> createBlockingStream() override { return std::make_unique<FakeStream>(m_card); }

private:
    FakeCard& m_card;
};

// Keeps the play ring filled, as the signal producer does.
class Feeder
{
public:
    Feeder(RingBuffer& ring, SyncObj& conditions) : m_sync(&ring, &conditions)
    {
        m_thread = std::thread([this] {
            while (!m_done)
            {
                {
                    // The ring is checked and waited on under the mutex of the condition. The wait
                    // is limited to 5 ms because the destructor sets m_done without signalling, so
                    // the loop has to look at it by itself.
                    wxMutexLocker lock(m_sync.getSync()->getNotFullMutex());
                    while (m_sync.getRing()->isFull() && !m_done)
                        m_sync.getSync()->getNotFull().WaitTimeout(5);
                }
                // The wait may have ended because of m_done with the ring still full; committing
                // then would overrun it.
                if (m_done)
                    break;
                // Commits the slot without writing to it: the fake stream ignores the samples.
                m_sync.commitWrite();
            }
        });
    }
    ~Feeder()
    {
        // Set before the join, or the thread would never leave its loop. The join keeps the thread
        // from outliving the ring it feeds.
        m_done = true;
        m_thread.join();
    }

private:
    RingBufferSync m_sync;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
}

namespace
{
// The player thread on a fake card over one ring of sixteen slots; its end raises a flag.
class AudioPlayRecordThreadTest : public ::testing::Test
{
protected:
    // The flag goes up as the thread's object begins to go; the player's own destructor then
    // still stops and frees its stream on the card, so the card must outlive its last line.
    ~AudioPlayRecordThreadTest() override
    {
        // A test that builds its player by itself leaves `made` false, and there is then no
        // thread's end to wait for.
        if (!made)
            return;
        EXPECT_TRUE(playerDestroyed());
    }

    // The player's own destructor has ended, its stream stopped and freed.
    bool playerDestroyed()
    {
        // Flushes on every try, since the closing line may reach the buffer after an earlier
        // flush. The second text is that of a player that never had a stream.
        return waitFor([&] {
            flushThreadLogs();
            return log.contains("DTOR AudioPlayRecordThread: DOR END ") ||
                   log.contains("AudioPlayRecordThread DTOR stream NULL");
        });
    }

    Tracked<AudioPlayRecordThread>* makePlayer()
    {
        // No record ring and no record conditions: this player only plays.
        auto* player = new Tracked<AudioPlayRecordThread>(gone, &ring, &conditions, nullptr, nullptr, &backend);
        player->setStreamParameters(&parameters);
        made = true;
        return player;
    }

    // Lines that earlier tests' threads left in the buffer are not this test's.
    bool earlierLinesFlushed = (flushThreadLogs(), true);
    LogCapture log;
    FakeCard card;
    // Declared after the card, to which it keeps a reference.
    FakeBackend backend{card};
    RingBuffer ring{16, 4096};
    SyncObj conditions;
    AudioStreamParameters parameters;
    std::shared_ptr<std::atomic<bool>> gone = newFlag();
    bool made = false;
};
}

TEST_F(AudioPlayRecordThreadTest, ClosingTheGateStopsTheStreamBeforeParkingAndOpeningRestartsIt)
{
    // 1024 stereo frames of 4 bytes fill a 4096-byte slot exactly.
    parameters.framesPerBuffer = 1024;
    auto* player = makePlayer();
    Feeder feeder(ring, conditions);
    ASSERT_NO_FATAL_FAILURE(startThread(player));
    ASSERT_TRUE(waitFor([&] { return card.written > 5; }));
    EXPECT_EQ(player->getFramesPerBuffer(), 1024u);

    player->setEnable(false);
    // Checked without waiting: setEnable(false) has to return with the thread already parked, or
    // the stream could still be playing here.
    ASSERT_TRUE(player->isParked());
    EXPECT_FALSE(card.active) << "silence while the gate is closed";
    EXPECT_EQ(card.snapshot().back(), "stop");
    const int writtenWhileClosed = card.written;
    wxMilliSleep(20);
    EXPECT_EQ(card.written, writtenWhileClosed);

    player->setEnable(true);
    ASSERT_TRUE(waitFor([&] { return card.written > writtenWhileClosed + 3; }));
    player->stop();
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    // The player's own destructor stops and closes its stream once more after the flag: read
    // between the two, the card once ended in "stop".
    ASSERT_TRUE(playerDestroyed());

    const std::vector<std::string> events = card.snapshot();
    size_t stopAt = 0;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == "stop")
        {
            // The first "stop" is the gate's; later ones come from the player's end. "open"
            // precedes it, so an index of 0 means that none was found.
            stopAt = i;
            break;
        }
    ASSERT_GT(stopAt, 0u);
    // Keeps the two reads that follow inside the vector.
    ASSERT_LT(stopAt + 2, events.size());
    EXPECT_EQ(events[stopAt + 1], "start") << "restarted before the next slot";
    EXPECT_EQ(events[stopAt + 2], "write");
    for (const std::string& event : events)
        EXPECT_NE(event, "write while stopped");
    EXPECT_EQ(events.back(), "close");
    flushThreadLogs();
    EXPECT_TRUE(log.contains("AudioPlayRecordThread is disabled"));
    EXPECT_TRUE(log.contains("AudioPlayRecordThread is started"));
    EXPECT_TRUE(log.contains("AudioPlayRecordThread::Entry() 15 version:1899"));
    // Stopped in its wait or between slots.
    EXPECT_TRUE(log.contains("AudioPlayRecordThread() Entry() Finished (stopped) !!!!!!!!") ||
                log.contains("AudioPlayRecordThread() Finished!!"));
    // The base's destructor logs after the flag went up.
    EXPECT_TRUE(waitFor([&] {
        flushThreadLogs();
        return log.contains("DTOR AudioPlayRecordThread: DOR END ");
    }));
}

TEST_F(AudioPlayRecordThreadTest, ABufferLargerThanASlotIsRefused)
{
    // One frame over the limit: 1025 x 4 = 4100 bytes, against a slot of 4096.
    parameters.framesPerBuffer = 1025;
    auto* player = makePlayer();
    ASSERT_NO_FATAL_FAILURE(startThread(player));
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    EXPECT_TRUE(card.snapshot().empty()) << "no stream was opened";
    flushThreadLogs();
    EXPECT_TRUE(log.contains("AudioPlayRecordThread: 1025 frames per buffer do not fit in a slot of 4096 bytes"));
    EXPECT_TRUE(log.contains("AudioPlayRecordThread() Finished!!"));
    EXPECT_TRUE(waitFor([&] {
        flushThreadLogs();
        return log.contains("AudioPlayRecordThread DTOR stream NULL");
    }));
}

TEST_F(AudioPlayRecordThreadTest, AFailingCardIsLoggedAndEndsTheThread)
{
    card.failOpen = true;
    auto* player = makePlayer();
    ASSERT_NO_FATAL_FAILURE(startThread(player));
    ASSERT_TRUE(waitFor([&] { return gone->load(); }));
    flushThreadLogs();
    EXPECT_TRUE(log.contains("AudioPlayRecordThread: Exception1: no such device"));
    EXPECT_TRUE(log.contains("AudioPlayRecordThread() Finished!!"));
    EXPECT_GE(card.scopes, 2) << "every group of calls in a scope of its own";
}

TEST_F(AudioPlayRecordThreadTest, RecordingFillsTheRecordRingAndAFullOneIsLogged)
{
    RingBuffer play(16, 4096);
    // Two slots hold one record, since one stays free: the first recordSlot() fills the ring and
    // the second finds it full.
    RingBuffer record(2, 4096);
    SyncObj playConditions;
    SyncObj recordConditions;
    AudioStreamParameters parameters;
    // Never started: the test calls its steps directly on its own thread and deletes it by hand.
    // `made` stays false, so the fixture does not wait for it.
    auto* player = new AudioPlayRecordThread(&play, &playConditions, &record, &recordConditions, &backend);
    player->setStreamParameters(&parameters);
    ASSERT_TRUE(player->initStream());
    player->recordSlot();
    EXPECT_TRUE(record.isFull());
    player->recordSlot();
    EXPECT_TRUE(log.contains("RingBuffer is full. This is serious. Is SignalProcessThread dead ?"));
    // A single "read": with the ring full the second call logs and leaves the card alone.
    EXPECT_EQ(card.snapshot(), (std::vector<std::string>{"open", "read"}));
    delete player;
}
