/*
 * Runs a real AudioThread against a fake capture card and checks how it idles, how the run flag
 * starts a capture and how soon an end request gets through. The fixture owns the ring, the
 * conditions and the backend, and the thread gets plain pointers to them. So start() builds the
 * thread from them, and end() has to join it before they go away.
 */
#include "tuning/sparktest/AudioThread.h"

#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SyncObj.h"

#include "FakeCaptureBackend.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <chrono>
#include <memory>

namespace
{
class AudioThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { wxLog::FlushActive(); }
    void TearDown() override
    {
        // A test that called end() itself left the pointer null, so the join is done once; a test
        // that stopped early still gets its thread joined here.
        if (thread)
            end();
    }

    void start()
    {
        // The asserts below leave only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        thread = std::make_unique<AudioThread>(&ring, &conditions, &backend);
        ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Create());
        ASSERT_EQ(wxTHREAD_NO_ERROR, thread->Run());
    }
    // Asks it to end and joins it; the milliseconds that took.
    long end()
    {
        const auto asked = std::chrono::steady_clock::now();
        thread->requestEnd();
        thread->Wait();
        // Only after Wait() has returned may the object go: a joinable wxThread must not be
        // deleted while it runs.
        thread.reset();
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count());
    }
    static bool logged(LogCapture& log, const wxString& text)
    {
        // wxLog buffers what other threads log until the main thread flushes it; without this the
        // capture could miss the worker's lines.
        wxLog::FlushActive();
        return log.contains(text);
    }

    FakeCaptureBackend backend;
    RingBuffer ring{8, 4096};
    SyncObj conditions;
    std::unique_ptr<AudioThread> thread;
};
}

TEST_F(AudioThreadTest, AnIdleThreadEndsOnRequestWithinAStep)
{
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(thread->getRunFlag());
    thread->setMode(1);
    EXPECT_EQ(1, thread->getMode());
    EXPECT_TRUE(EventPump::until([&] { return thread->getIdleSteps() >= 2; }, 3000)) << "it idles in steps";
    thread->setRunFlag(true);
    // Clears the flag and keeps its argument as the number, here 5.
    thread->resetRunFlag(5);
    EXPECT_FALSE(thread->getRunFlag());
    EXPECT_EQ(5, thread->getNumber());
    EXPECT_LT(end(), 300) << "not a whole idle step, let alone for ever";
    EXPECT_TRUE(logged(log, "AudioThread::Entry() exit"));
    EXPECT_TRUE(ring.isEmpty());
}

TEST_F(AudioThreadTest, TheRunFlagWithoutACaptureDeviceIsAnsweredInTheLog)
{
    // Playback only, with -1 as the default input, so there is nothing to capture from.
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
    ModalRecorder boxes;
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start());
    thread->setMode(0);
    thread->setRunFlag(true);
    ASSERT_TRUE(EventPump::until([&] { return logged(log, "AudioThread: no capture device, nothing fills the ring"); }));
    // Waited for separately, as the worker may log a moment before it drops the flag.
    EXPECT_TRUE(EventPump::until([&] { return !thread->getRunFlag(); }));
    EXPECT_EQ(0u, thread->getCaptures());
    EXPECT_TRUE(backend.opened().empty());
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(0, backend.state->scopesOpen);
}

TEST_F(AudioThreadTest, TheRunFlagCapturesIntoTheRingAndAnEndRequestStopsTheCapture)
{
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Line in", 2, 0)}, 0, 1);
    ModalRecorder boxes;
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start());
    thread->setMode(1);
    thread->setRunFlag(true);
    // Nobody reads the ring, so once full it stays full and the capture can only wait.
    ASSERT_TRUE(EventPump::until([&] { return ring.isFull(); }, 10000));
    EXPECT_EQ(1u, thread->getCaptures());
    EXPECT_TRUE(logged(log, "AudioThread: capture into the ring, mode 1"));
    // The capture is in its second-long sleeps now; the end request cuts it short.
    EventPump::forMs(100);
    EXPECT_LT(end(), 500);
    EXPECT_FALSE(backend.capture->open.load());
    EXPECT_EQ(1, backend.capture->closes.load());
    EXPECT_EQ(0, backend.state->scopesOpen);
    EXPECT_TRUE(boxes.shown.empty());
}
