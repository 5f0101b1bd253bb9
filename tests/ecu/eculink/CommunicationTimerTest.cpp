/*
 * Checks when a communication timer counts as expired, mostly with a clock moved by hand so that
 * the limits are exact.
 */
#include "ecu/eculink/CommunicationTimer.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CommunicationTimerTest, TimerThatWasNeverStartedIsExpired)
{
    const CommunicationTimer timer;
    EXPECT_TRUE(timer.isExpired());
    EXPECT_FALSE(timer.isRunning());
}

TEST(CommunicationTimerTest, ZeroTimeoutExpiresAtTheFirstCheck)
{
    CommunicationTimer timer;
    timer.start(0);
    // Running and expired are not opposites: a started timer can be both, while one never started
    // is expired but not running.
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(timer.isExpired());
}

TEST(CommunicationTimerTest, ExpiresOnceItsTimeHasPassed)
{
    ManualClock clock;
    CommunicationTimer timer;
    timer.setClock(clock.clock());
    timer.start(40);
    clock.advanceMs(39);
    // The limit itself counts as expired: 39 of 40 ms is too early, 40 is enough.
    EXPECT_FALSE(timer.isExpired());
    EXPECT_EQ(timer.elapsed(), 39u);
    clock.advanceMs(1);
    EXPECT_TRUE(timer.isExpired());
    EXPECT_EQ(timer.elapsed(), 40u);

    // A restart begins a new wait.
    timer.start(1000);
    EXPECT_FALSE(timer.isExpired());
    EXPECT_EQ(timer.elapsed(), 0u);
}

TEST(CommunicationTimerTest, WithoutAClockOfItsOwnItRunsOnTheSteadyClock)
{
    CommunicationTimer timer;
    timer.start(40);
    // Sleeps 10 ms longer than the timeout, as this case depends on real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(timer.isExpired());
    EXPECT_GE(timer.elapsed(), 40u);
}
