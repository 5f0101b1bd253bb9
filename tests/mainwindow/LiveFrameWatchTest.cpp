// The watch over the live frames, on a clock the test moves: it tells once when frames stop
// while they are expected, keeps telling on each later look, and never while none are expected.
#include "mainwindow/LiveFrameWatch.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

namespace
{
class LiveFrameWatchTest : public ::testing::Test
{
protected:
    LiveFrameWatchTest()
        : watch({[this] { return expecting; }, [this] { return frames; }, [this] { ++stopped; },
                 [this] { ++stillStopped; }},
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
