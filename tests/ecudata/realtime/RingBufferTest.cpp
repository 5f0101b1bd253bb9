/*
 * Tests the ring buffer from its bare index arithmetic up to real threads. RingBuffer moves a read
 * and a write index over fixed-size slots, and RingBufferSync adds waiting and wakes the other
 * side when the ring stops being empty or full. One producer and one consumer work in the order
 * wait, use the slot, commit. The last part covers the worker thread's gate, which parks a thread
 * until it is opened or the thread is stopped, and the conditions that share one mutex.
 */
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SyncObj.h"
#include "ecudata/realtime/ThreadBase.h"
#include "ecudata/realtime/ThreadConditionBase.h"

#include "RingTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

using namespace RingTestSupport;

TEST(RingBufferTest, SixteenSlotsCarryFifteenAndAFullRingMovesNothing)
{
    RingBuffer ring(16, 4096);
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_FALSE(ring.isFull());
    // One slot stays free, since equal indices mean an empty ring: 16 slots hold 15 blocks.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(ring.advanceWrite(), i % 16);
    EXPECT_TRUE(ring.isFull());
    EXPECT_FALSE(ring.isEmpty());
    EXPECT_EQ(ring.advanceWrite(), 15) << "a 16th write leaves the index where it is";
    EXPECT_FALSE(ring.tryAdvanceWrite());
    // Mind the sense: with the ring full, stepWrite answers true where tryAdvanceWrite answers
    // false, and neither moves the index.
    EXPECT_TRUE(ring.stepWrite());
    EXPECT_EQ(ring.getWriteIndex(), 15);
    EXPECT_EQ(ring.getReadIndex(), 0);
}

TEST(RingBufferTest, AnEmptyRingMovesNoReadIndex)
{
    RingBuffer ring(8, 16);
    EXPECT_EQ(ring.advanceRead(), 0);
    EXPECT_FALSE(ring.tryAdvanceRead());
    EXPECT_TRUE(ring.stepRead());
    EXPECT_EQ(ring.getReadIndex(), 0);
    ring.advanceWrite();
    EXPECT_TRUE(ring.tryAdvanceRead());
    EXPECT_TRUE(ring.isEmpty());
}

TEST(RingBufferTest, IndicesWrapAndShapesAreKept)
{
    const struct
    {
        int count;
        int index;
        int next;
    } rows[] = {{8, 7, 0}, {8, 0, 1}, {16, 15, 0}, {16, 14, 15}, {2, 1, 0}, {1, 0, 0}};
    for (const auto& row : rows)
    {
        RingBuffer ring(row.count, 4);
        EXPECT_EQ(ring.nextIndex(row.index), row.next) << row.count << " " << row.index;
    }
    RingBuffer ring(8, 4096);
    EXPECT_EQ(ring.getSlotSize(), 4096);
    EXPECT_EQ(ring.getSlotCount(), 8);
}

TEST(RingBufferTest, AOneSlotRingIsEmptyAndFull)
{
    RingBuffer ring(1, 4);
    // The index after 0 is 0 again, so the tests for empty and for full both hold and nothing can
    // ever be written.
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_TRUE(ring.isFull());
    EXPECT_FALSE(ring.tryAdvanceWrite());
    RingBuffer none(0, -5);
    EXPECT_TRUE(none.isEmpty() && none.isFull()) << "no slots is taken as one";
    EXPECT_NE(none.getWriteSlot(), nullptr);
}

TEST(RingBufferTest, AFillOfAFullRingReplacesTheBlock)
{
    RingBuffer ring(2, 4);
    putNumber(ring.getWriteSlot(), 1);
    ring.advanceWrite();
    // With two slots one block fills the ring. The second advance is refused, so the write slot
    // stays the same and 3 lands on top of 2, while the unread 1 is untouched.
    uint8_t* held = ring.getWriteSlot();
    putNumber(held, 2);
    ring.advanceWrite();
    putNumber(ring.getWriteSlot(), 3);
    EXPECT_EQ(ring.getWriteSlot(), held);
    EXPECT_EQ(getNumber(held), 3u);
    EXPECT_EQ(getNumber(ring.getReadSlot()), 1u);
}

TEST(RingBufferTest, ResetEmptiesAndConstructionLogsTheShape)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    {
        // The inner scope ends the ring while the log is still being captured, so the destructor's
        // lines are seen.
        RingBuffer ring(16, 4096);
        ring.advanceWrite();
        ring.reset();
        EXPECT_TRUE(ring.isEmpty());
        EXPECT_EQ(ring.getWriteIndex(), 0);
    }
    EXPECT_TRUE(log.contains("RingBuffer() create rb:(16*4096)"));
    EXPECT_TRUE(log.contains("RingBuffer() DTOR START"));
    EXPECT_TRUE(log.contains("RingBuffer() DTOR STOP"));
}

TEST(RingBufferSyncTest, BroadcastsOnlyOnTheEmptyAndFullTransitions)
{
    RingBufferSync sync(16, 8);
    sync.commitRead();
    EXPECT_EQ(sync.getNotFullBroadcasts(), 0u) << "a read of an empty ring moves and wakes nothing";
    EXPECT_EQ(sync.getRing()->getReadIndex(), 0);
    sync.commitWrite();
    EXPECT_EQ(sync.getNotEmptyBroadcasts(), 1u);
    for (int i = 0; i < 14; ++i)
        sync.commitWrite();
    // 1 + 14 writes fill the 15 usable slots, which makes the next read the one that ends the full
    // state.
    EXPECT_TRUE(sync.getRing()->isFull());
    EXPECT_EQ(sync.getNotEmptyBroadcasts(), 1u) << "writes to a ring with data wake nobody";
    sync.commitRead();
    EXPECT_EQ(sync.getNotFullBroadcasts(), 1u);
    sync.commitRead();
    EXPECT_EQ(sync.getNotFullBroadcasts(), 1u) << "a ring that was not full wakes nobody";
}

TEST(RingBufferSyncTest, OwnsOnlyWhatItMade)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    RingBuffer ring(8, 4);
    SyncObj conditions;
    {
        RingBufferSync borrowed(&ring, &conditions);
        borrowed.commitWrite();
    }
    EXPECT_FALSE(log.contains("RingBuffer() DTOR START"));
    // The block committed through the borrower is still there, so it worked on this very ring.
    EXPECT_FALSE(ring.isEmpty()) << "the borrowed ring is intact";
    {
        RingBufferSync own(4, 4);
    }
    // The outer ring is still alive here, so the one destructor line belongs to the ring made
    // inside.
    EXPECT_EQ(log.count("RingBuffer() DTOR STOP"), 1u);
}

TEST(RingBufferSyncTest, MillionsOfNumberedSlotsArriveOnceAndInOrder)
{
#if defined(__SANITIZE_THREAD__) || defined(TUNEBENCH_SANITIZED)
    const uint32_t count = 1000000;
#else
    const uint32_t count = 3000000;
#endif
    RingBufferSync sync(16, 64);
    std::thread producer([&] {
        for (uint32_t i = 0; i < count; ++i)
        {
            // Waiting must come before taking the slot and the commit after filling it; otherwise
            // the consumer could read a block that is still being written.
            sync.waitWhileFull();
            uint8_t* slot = sync.getWriteSlot();
            putNumber(slot, i);
            // The tail too: a torn slot would show here.
            putNumber(slot + 60, ~i);
            sync.commitWrite();
        }
    });
    uint32_t expected = 0;
    uint64_t wrong = 0;
    while (expected < count)
    {
        sync.waitWhileEmpty();
        const uint8_t* slot = sync.getReadSlot();
        // Mismatches are counted instead of asserted: leaving the test early would destroy a
        // thread that was not joined, which ends the program.
        if (getNumber(slot) != expected || getNumber(slot + 60) != ~expected)
            ++wrong;
        ++expected;
        sync.commitRead();
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(sync.getRing()->isEmpty());
}

namespace
{
// Counts its passes through the gate until stopped.
class GatedWorker : public ThreadBase
{
public:
    explicit GatedWorker(std::shared_ptr<std::atomic<bool>> gone) : m_gone(std::move(gone)) {}
    // A started worker deletes itself when Entry ends, so the flag is how a test learns of it. It
    // is shared because it must outlive the worker.
    ~GatedWorker() override { m_gone->store(true); }

    // Atomic because the test reads it while the worker counts.
    std::atomic<int> passes{0};

protected:
    ExitCode Entry() override
    {
        while (!isStopped())
        {
            waitEnable();
            ++passes;
            wxMilliSleep(1);
        }
        return 0;
    }

private:
    std::shared_ptr<std::atomic<bool>> m_gone;
};
}

TEST(ThreadBaseTest, TheGateIsOpenAtFirstAndStopPassesAClosedGate)
{
    auto gone = newFlag();
    auto* worker = new GatedWorker(gone);
    EXPECT_TRUE(worker->isEnable());
    worker->waitEnable();
    // No thread runs that could park, so the second argument turns the waiting off.
    worker->setEnable(false, false);
    EXPECT_FALSE(worker->isEnable());
    worker->stop();
    EXPECT_TRUE(worker->isEnable()) << "stop opens the gate";
    worker->waitEnable();
    // Never started, so it does not delete itself.
    delete worker;
    EXPECT_TRUE(*gone);
}

TEST(ThreadBaseTest, ClosingParksTheWorkerAndOpeningReleasesIt)
{
    // Lines that earlier tests' threads left in the buffer are not this test's.
    flushThreadLogs();
    LogCapture log;
    auto gone = newFlag();
    auto* worker = new GatedWorker(gone);
    ASSERT_NO_FATAL_FAILURE(startThread(worker));
    ASSERT_TRUE(waitFor([&] { return worker->passes > 3; }));
    worker->setEnable(false);
    EXPECT_TRUE(worker->isParked()) << "a closing call with waiting returns once the worker is parked";
    const int parkedAt = worker->passes;
    // A pass takes about a millisecond, so a worker still running would have counted on well
    // before this ends.
    wxMilliSleep(30);
    EXPECT_EQ(worker->passes, parkedAt);
    worker->setEnable(true);
    ASSERT_TRUE(waitFor([&] { return worker->passes > parkedAt + 3; }));
    worker->setEnable(false);
    // From here the worker may be gone at any moment, so only the shared flag is looked at.
    worker->stop();
    EXPECT_TRUE(waitFor([&] { return gone->load(); })) << "stop frees a parked worker";
    // Lines logged by another thread are buffered, and must be flushed before they can be counted.
    flushThreadLogs();
    EXPECT_GE(log.count("ThreadBase::waitEnable() released"), 1u);
}

TEST(ThreadBaseTest, AClosingCallReturnsForAStoppedWorker)
{
    auto gone = newFlag();
    auto* worker = new GatedWorker(gone);
    worker->stop();
    // Never run: nobody will ever park, and the wait must not hang.
    worker->setEnable(false, true);
    EXPECT_FALSE(worker->isParked());
    delete worker;
}

TEST(ThreadConditionBaseTest, SevenConditionsShareTheFirstMutex)
{
    ThreadConditionBase conditions;
    // A condition may only be waited on with its mutex locked. Holding this single lock for all
    // seven waits relies on them sharing it, and since nobody signals, each must time out.
    wxMutexLocker lock(conditions.getMutex());
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(conditions.getCondition(i).WaitTimeout(1), wxCOND_TIMEOUT) << i;
}
