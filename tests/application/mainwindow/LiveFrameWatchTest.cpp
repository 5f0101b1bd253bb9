// The watch over the live frames, on a clock the test moves: it tells once when frames stop
// while they are expected, keeps telling on each later look, and never while none are expected.
#include "application/mainwindow/LiveFrameWatch.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace
{
class LiveFrameWatchTest : public ::testing::Test
{
protected:
    LiveFrameWatchTest()
        : watch({[this] { return expecting; }, [this] { return frames; }, [this] { ++stopped; },
                 [this] { ++stillStopped; }, {}},
                clock.clock())
    {
    }

    // A look at the counter after that many milliseconds.
    void after(long long ms)
    {
        clock.advanceMs(ms);
        watch.check();
    }

    ManualClock clock;
    bool expecting = true;
    unsigned frames = 0;
    int stopped = 0;
    int stillStopped = 0;
    LiveFrameWatch watch;
};
} // namespace

TEST_F(LiveFrameWatchTest, FramesStoppingWhileExpectedAreToldOnceAfterTheQuietTime)
{
    for (int i = 0; i < 20; ++i)
    {
        ++frames;
        after(55);
    }
    EXPECT_EQ(stopped, 0) << "frames every 55 ms are live";
    after(LiveFrameWatch::kQuietMs - 1);
    EXPECT_EQ(stopped, 0);
    after(1);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(watch.hasReported());
    after(100);
    after(100);
    EXPECT_EQ(stopped, 1) << "told once for one stop";
    EXPECT_EQ(stillStopped, 2) << "every later look while they stay stopped";

    // They come back, and stop again: told again.
    ++frames;
    after(50);
    EXPECT_FALSE(watch.hasReported());
    after(LiveFrameWatch::kQuietMs);
    EXPECT_EQ(stopped, 2);
}

TEST_F(LiveFrameWatchTest, NothingIsToldWhileNoFramesAreExpectedAndTheQuietTimeStartsWhenTheyAre)
{
    expecting = false;
    after(5000);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(stillStopped, 0);
    // A link that comes up gets its quiet time from then on, not from the last frame long ago.
    expecting = true;
    after(LiveFrameWatch::kQuietMs - 100);
    EXPECT_EQ(stopped, 0);
    after(100);
    EXPECT_EQ(stopped, 1);
    // The link reported gone meanwhile: no more looks at a stop nobody expects frames for.
    expecting = false;
    after(1000);
    EXPECT_EQ(stillStopped, 0);
    EXPECT_FALSE(watch.hasReported());
}

TEST(LiveFrameWatchScheduleTest, TheFramesTimeSparesTheLooksWithoutTellingAStopLater)
{
    // Frames every 55 ms for 3 s, then none; the watch's timer looks when it says it would.
    // With the newest frame's time it looks about once per quiet time while frames come and
    // tells the stop right at the quiet time; without it, every kPollMs and within a poll more.
    const long long frameMs = 55;
    const long long flowMs = 3000;
    const struct
    {
        bool withFrameTime;
        int mostLooksWhileFlowing;
        long long latestTellMs;
    } rows[] = {
        {true, static_cast<int>(flowMs / (LiveFrameWatch::kQuietMs - frameMs)) + 2, LiveFrameWatch::kQuietMs},
        {false, static_cast<int>(flowMs / LiveFrameWatch::kPollMs) + 1,
         LiveFrameWatch::kQuietMs + LiveFrameWatch::kPollMs},
    };
    for (const auto& row : rows)
    {
        ManualClock clock;
        const ManualClock::Time begin = clock.now();
        auto sinceBegin = [&]() -> long long {
            return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - begin).count();
        };
        auto framesSoFar = [&]() -> unsigned {
            return static_cast<unsigned>(std::min(sinceBegin(), flowMs) / frameMs);
        };
        const ManualClock::Time lastFrame = begin + std::chrono::milliseconds((flowMs / frameMs) * frameMs);
        int stopped = 0;
        LiveFrameWatch::Hooks hooks{[] { return true; }, framesSoFar, [&] { ++stopped; }, [] {}, {}};
        if (row.withFrameTime)
            hooks.lastFrameAt = [&]() -> ManualClock::Time {
                return begin + std::chrono::milliseconds(framesSoFar() * frameMs);
            };
        LiveFrameWatch watch(hooks, clock.clock());
        watch.check();

        int looksWhileFlowing = 0;
        for (int look = 0; look < 1000 && stopped == 0; ++look)
        {
            clock.advanceMs(watch.msToNextLook());
            watch.check();
            if (sinceBegin() <= flowMs)
                ++looksWhileFlowing;
        }
        ASSERT_EQ(stopped, 1) << row.withFrameTime;
        const long long toldAfter =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - lastFrame).count();
        EXPECT_GE(toldAfter, LiveFrameWatch::kQuietMs) << row.withFrameTime;
        EXPECT_LE(toldAfter, row.latestTellMs) << row.withFrameTime;
        EXPECT_LE(looksWhileFlowing, row.mostLooksWhileFlowing) << row.withFrameTime;
        // A stop told is looked at as often as before.
        EXPECT_EQ(watch.msToNextLook(), LiveFrameWatch::kPollMs) << row.withFrameTime;
    }
}

TEST(LiveFrameWatchScheduleTest, WithoutExpectedFramesTheLooksStayAPollApartAndTheQuietTimeStartsWhenExpected)
{
    ManualClock clock;
    bool expecting = false;
    unsigned frames = 7;
    int stopped = 0;
    LiveFrameWatch watch({[&] { return expecting; }, [&] { return frames; }, [&] { ++stopped; }, [] {},
                          [&] { return clock.now() - std::chrono::hours(1); }},
                         clock.clock());
    watch.check();
    EXPECT_EQ(watch.msToNextLook(), LiveFrameWatch::kPollMs);
    clock.advanceMs(100);
    watch.check();
    EXPECT_EQ(watch.msToNextLook(), LiveFrameWatch::kPollMs);
    // Frames become expected as one comes: a frame time from before does not shorten their
    // quiet time.
    expecting = true;
    ++frames;
    clock.advanceMs(40);
    watch.check();
    EXPECT_EQ(watch.msToNextLook(), LiveFrameWatch::kQuietMs);
    clock.advanceMs(LiveFrameWatch::kQuietMs - 1);
    watch.check();
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(watch.msToNextLook(), 1);
    clock.advanceMs(1);
    watch.check();
    EXPECT_EQ(stopped, 1);
}
