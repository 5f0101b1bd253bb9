/*
 * Checks FullDuplexTest on a fake card: the channel means, the device listing, the error boxes and
 * above all the loop that copies blocks from the stream into the ring. That loop runs until
 * requestStop(), so the tests put either the capture or its reader on a thread of its own and join
 * it before they look at the results. The fake numbers its frames, which lets a test tell from a
 * slot's content which block went into it.
 */
#include "tuning/sparktest/FullDuplexTest.h"

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

#include "FakeCaptureBackend.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
const wxString kFullLine =
    "FullDuplexTest::fullDuplexTest() RingBuffer is full. This is serious. Is SignalProcess consumer dead ?";

class FullDuplexTestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxLog::FlushActive();
        // Device 0 only plays and device 1 only records; they are the default output and input.
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Line in", 2, 0)}, 0, 1);
    }

    // Flushes what worker threads logged into the capture.
    static size_t logged(LogCapture& log, const wxString& text)
    {
        wxLog::FlushActive();
        return log.count(text);
    }

    FakeCaptureBackend backend;
    // A block is 1024 frames of two 16-bit samples, 1024 * 2 * 2 = 4096 bytes, so it fills a slot
    // exactly.
    RingBuffer ring{8, 4096};
    SyncObj conditions;
};
}

TEST(FullDuplexMeans, MeansOfBothChannelsTruncateTowardZero)
{
    struct Case
    {
        std::vector<int16_t> frames;
        int left;
        int right;
    };
    // In the first row the left mean is (100 + 300) / 2 = 200 and the right one (-100 + 100) / 2 =
    // 0. In the third, -1.5 becomes -1 and 1.5 becomes 1, where rounding down would give -2 and 1.
    // In the last, the left samples add up to 98301, which needs a sum wider than 16 bits. No
    // frames at all give 0 and not a division by zero.
    const Case cases[] = {
        {{100, -100, 300, 100}, 200, 0},
        {{}, 0, 0},
        {{-3, 3, 0, 0}, -1, 1},
        {{32767, -32768, 32767, -32768, 32767, -32768}, 32767, -32768},
    };
    // The means need no ring, conditions or backend, so null does for all three.
    FullDuplexTest test(nullptr, 0, nullptr, nullptr);
    for (const Case& c : cases)
    {
        // Samples are interleaved left and right, so the frame count is half the number of values.
        test.computeMeans(c.frames.data(), static_cast<int>(c.frames.size() / 2));
        EXPECT_EQ(c.left, test.getLeftMean()) << c.frames.size();
        EXPECT_EQ(c.right, test.getRightMean()) << c.frames.size();
    }
    const int16_t pair[] = {5, 7};
    // A negative count is taken as no frames. The means were 32767 and -32768 after the last case,
    // so the zeros show that they are reset and not just left alone.
    test.computeMeans(pair, -1);
    EXPECT_EQ(0, test.getLeftMean());
    EXPECT_EQ(0, test.getRightMean());
}

TEST_F(FullDuplexTestTest, EveryDeviceIsLoggedByIndexWithItsNameAsText)
{
    // The percent signs would be expanded if the name were ever used as a format string; they have
    // to come out unchanged.
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic 50% %s %d", 2, 0)},
                       0, 1);
    ModalRecorder boxes;
    LogCapture log;
    FullDuplexTest test(&ring, 0, nullptr, &backend);
    test.prepare();
    test.listDevices();
    EXPECT_TRUE(log.contains("Audio device: 0, name: Speakers"));
    EXPECT_TRUE(log.contains("Audio device: 1, name: Mic 50% %s %d"));
    EXPECT_EQ(2u, log.countContaining("Audio device: "));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(0, backend.state->scopesOpen) << "the library is left as found";
    EXPECT_GE(backend.state->scopesEver, 1);

    backend.setDevices({}, -1, -1);
    LogCapture none;
    // The same object lists again and sees the new, empty set of devices, so nothing is kept from
    // the first listing.
    test.listDevices();
    EXPECT_EQ(0u, none.countContaining("Audio device: "));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FullDuplexTestTest, ALibraryFailureIsShownInAnErrorBoxAndEndsTheListing)
{
    // Makes the listing step fail, while initialising the library still works.
    backend.state->failAt = FakeAudioBackend::Step::List;
    ModalRecorder boxes;
    LogCapture log;
    FullDuplexTest test(&ring, 0, nullptr, &backend);
    test.listDevices();
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Invalid device", boxes.shown[0].message);
    EXPECT_EQ("Error", boxes.shown[0].caption);
    EXPECT_TRUE(boxes.shown[0].style & wxOK);
    EXPECT_FALSE(boxes.shown[0].style & wxCANCEL);
    EXPECT_EQ(0u, log.countContaining("Audio device: "));
    EXPECT_EQ(0, backend.state->scopesOpen);

    // The library initialised on its own is shown the same way when it fails.
    test.initAudio();
    // The failure is still set for the listing alone, so initialising succeeds and the count stays
    // at the one box from before.
    EXPECT_EQ(1u, boxes.shown.size());
}

// Nobody reads: seven blocks fill the eight slots, then every pass says so and sleeps a second.
TEST_F(FullDuplexTestTest, ACaptureNobodyReadsFillsTheRingAfterSevenBlocksThenSleepsASecondPerPass)
{
    ModalRecorder boxes;
    LogCapture log;
    FullDuplexTest test(&ring, 0, &conditions, &backend);
    std::thread capture([&] { test.fullDuplexTest(); });

    std::vector<std::chrono::steady_clock::time_point> fullAt;
    // A time limit, so that a capture which never logs ends in a failed assert and not in an
    // endless loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fullAt.size() < 3 && std::chrono::steady_clock::now() < end)
    {
        const size_t seen = logged(log, kFullLine);
        // The log gives a running total, so each line not seen before gets the time of this pass,
        // which is about 5 ms late at most when the machine is idle.
        while (fullAt.size() < seen)
            fullAt.push_back(std::chrono::steady_clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto stopAsked = std::chrono::steady_clock::now();
    test.requestStop();
    capture.join();
    const auto stopTook = std::chrono::steady_clock::now() - stopAsked;

    // Asserted only after the join: leaving the test with a thread still joinable would end the
    // whole program.
    ASSERT_EQ(3u, fullAt.size());
    // The ring counts as full with seven blocks in it, so one of the eight slots stays unused.
    EXPECT_EQ(7u, test.getBlocksWritten());
    EXPECT_EQ(7u, backend.capture->reads.load());
    EXPECT_TRUE(ring.isFull());
    for (size_t i = 1; i < fullAt.size(); ++i)
    {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(fullAt[i] - fullAt[i - 1]).count();
        // The lower bound is under a second because a line noticed late makes the gap after it
        // look shorter.
        EXPECT_GE(gap, 900) << i;
        EXPECT_LE(gap, 3000) << i;
    }
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(stopTook).count(), 500)
        << "a stop ends the sleep";
    // The frames went into the slots as the card gave them, block after block.
    for (int slot = 0; slot < 7; ++slot)
    {
        const auto* frames = reinterpret_cast<const int16_t*>(ring.getReadSlot());
        // Slot 3 starts at frame 3072, so its first left sample is 3072 and its last right one, at
        // index 2047, is -4095. The highest count here is 7167, which fits 16 bits.
        EXPECT_EQ(slot * 1024, frames[0]) << slot;
        EXPECT_EQ(-(slot * 1024 + 1023), frames[2 * 1023 + 1]) << slot;
        ring.advanceRead();
    }

    // count() takes whole messages: the line below starts with the same text and yet this one is
    // counted once.
    EXPECT_EQ(1u, logged(log, "FullDuplexTest::fullDuplexTest()"));
    EXPECT_EQ(1u, logged(log, "FullDuplexTest::fullDuplexTest() stream STARTED!!"));
    EXPECT_EQ(0u, logged(log, "FullDuplexTest::fullDuplexTest() syncObj is NULL!!"));
    const std::vector<AudioStreamParameters> opened = backend.opened();
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(96000.0, opened[0].sampleRate);
    EXPECT_EQ(1024u, opened[0].framesPerBuffer);
    EXPECT_EQ(2, opened[0].inputChannels);
    EXPECT_EQ(2, opened[0].outputChannels);
    // The capture asks for -1, the default device, which the fake resolves to index 1 when it
    // opens.
    EXPECT_EQ(-1, opened[0].inputDevice);
    EXPECT_EQ(-1, opened[0].outputDevice);
    // Both directions on the input device's high latency.
    EXPECT_DOUBLE_EQ(0.046, opened[0].inputLatency);
    EXPECT_DOUBLE_EQ(0.046, opened[0].outputLatency);
    EXPECT_FALSE(backend.capture->open.load());
    EXPECT_FALSE(backend.capture->running.load());
    EXPECT_EQ(1, backend.capture->closes.load());
    EXPECT_EQ(0, backend.state->scopesOpen);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FullDuplexTestTest, EveryBlockWakesAReaderOrSaysThereIsNone)
{
    // A reader that takes each block as it comes: the capture never meets a full ring.
    LogCapture log;
    FullDuplexTest test(&ring, 0, &conditions, &backend);
    std::atomic<bool> done{false};
    std::atomic<unsigned> taken{0};
    std::thread reader([&] {
        while (!done.load())
        {
            // The mutex belongs to the condition and has to be held around both the check and the
            // wait.
            wxMutexLocker lock(conditions.getNotEmptyMutex());
            // The timeout lets the reader notice done even if no further block arrives to wake it.
            while (ring.isEmpty() && !done.load())
                conditions.getNotEmpty().WaitTimeout(20);
            if (!ring.isEmpty())
            {
                ring.advanceRead();
                // The capture may write a few more blocks before it sees the request, so the test
                // asks for at least 40 and not for exactly 40.
                if (++taken >= 40)
                    test.requestStop();
            }
        }
    });
    test.fullDuplexTest();
    // Set only once the capture has returned, so the reader keeps emptying the ring until the very
    // end.
    done = true;
    reader.join();
    EXPECT_GE(taken.load(), 40u);
    EXPECT_EQ(0u, logged(log, kFullLine));

    // Without conditions nobody can be woken: each block says so.
    LogCapture unwatchedLog;
    RingBuffer unwatched(8, 4096);
    FullDuplexTest alone(&unwatched, 0, nullptr, &backend);
    std::thread capture([&] { alone.fullDuplexTest(); });
    ASSERT_TRUE(EventPump::until([&] { return logged(unwatchedLog, kFullLine) >= 1; }, 10000));
    alone.requestStop();
    capture.join();
    // One line for each of the seven blocks written; the passes that find the ring full write
    // nothing and do not add to it.
    EXPECT_EQ(7u, logged(unwatchedLog, "FullDuplexTest::fullDuplexTest() syncObj is NULL!!"));
    EXPECT_TRUE(unwatched.isFull());
}

TEST_F(FullDuplexTestTest, AStreamThatCannotOpenIsShownOnTheGuiThreadAndNothingIsCaptured)
{
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
    ModalRecorder boxes;
    FullDuplexTest test(&ring, 0, &conditions, &backend);
    // From a worker: the box waits for the GUI thread, the worker does not wait for the box.
    std::thread capture([&] { test.fullDuplexTest(); });
    capture.join();
    // The worker has already ended, but no events have been pumped yet, so its box is still
    // pending.
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_TRUE(EventPump::until([&] { return !boxes.shown.empty(); }, 5000));
    EXPECT_EQ("Invalid device", boxes.shown[0].message);
    EXPECT_EQ("Error", boxes.shown[0].caption);
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(0u, backend.capture->reads.load());
    EXPECT_EQ(0, backend.state->scopesOpen);

    // On the GUI thread itself the box comes at once.
    test.fullDuplexTest();
    EXPECT_EQ(2u, boxes.shown.size());
}

TEST_F(FullDuplexTestTest, SlotsTooSmallForABlockAreRefusedBeforeTheCardIsOpened)
{
    ModalRecorder boxes;
    LogCapture log;
    // Slots of 1000 bytes are too short for a block of 4096.
    RingBuffer small(8, 1000);
    FullDuplexTest test(&small, 0, &conditions, &backend);
    test.fullDuplexTest();
    EXPECT_TRUE(log.contains("FullDuplexTest::fullDuplexTest() the ring's slots cannot hold a block"));
    EXPECT_TRUE(backend.opened().empty());
    EXPECT_TRUE(small.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}
