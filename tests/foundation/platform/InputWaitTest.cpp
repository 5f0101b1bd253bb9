/*
 * Tests how PosixSerialPort::waitReadable ends: by input, by a wake on the InputWait passed to it,
 * or by its time running out. True means a byte is there to read; a wake and a timeout both give
 * false, so the tests tell those apart by the time taken. Limits lie far from the full timeout, so
 * a wait that misses its event fails clearly.
 */
#include "foundation/platform/InputWait.h"
#include "foundation/platform/PosixSerialPort.h"

#include "support/MsSince.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// A serial line's wait for input, on a pseudo-terminal whose master plays the device.
class InputWaitTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running on a port that isn't open.
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(port.open(pty.path(), 19200)) << port.getLastError();
    }

    // Declared first and so destroyed last: the master end outlives the port opened on it.
    PtyPair pty;
    PosixSerialPort port;
    InputWait wait;
};
}

TEST_F(InputWaitTest, AQuietLineWaitsTheWholeTimeAndABytePendingEndsTheWaitAtOnce)
{
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(port.waitReadable(wait, 120));
    // Ten milliseconds under the 120 asked for, to allow for rounding.
    EXPECT_GE(msSince(start), 110) << "a quiet line ends the wait only when its time is up";

    ASSERT_TRUE(pty.send("x"));
    start = Clock::now();
    EXPECT_TRUE(port.waitReadable(wait, 10000));
    EXPECT_LT(msSince(start), 5000);
    // Waiting takes nothing: the byte is still there to read.
    char byte = 0;
    EXPECT_TRUE(port.readByte(&byte));
    EXPECT_EQ(byte, 'x');
}

TEST_F(InputWaitTest, AByteArrivingDuringTheWaitEndsIt)
{
    std::thread device([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.send("y");
    });
    const Clock::time_point start = Clock::now();
    const bool input = port.waitReadable(wait, 20000);
    const long long waited = msSince(start);
    // Joined before the checks, but after the time is taken, so the join doesn't count as waiting.
    device.join();
    EXPECT_TRUE(input);
    // The thread's 100 ms may begin slightly before start is taken, hence 90.
    EXPECT_GE(waited, 90);
    EXPECT_LT(waited, 10000) << "the byte did not end the wait";
}

TEST_F(InputWaitTest, AWakeFromAnotherThreadEndsTheWaitWithoutInput)
{
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wait.wake();
    });
    const Clock::time_point start = Clock::now();
    const bool input = port.waitReadable(wait, 20000);
    const long long waited = msSince(start);
    other.join();
    EXPECT_FALSE(input);
    // There is no lower limit: a wake given before the wait begins is kept and ends it too.
    EXPECT_LT(waited, 10000) << "the wake did not end the wait";
}

// A wake that comes between two waits is not lost, and it ends one wait only, however often
// it was given.
TEST_F(InputWaitTest, WakesGivenBeforeTheWaitEndTheNextWaitOnly)
{
    wait.wake();
    wait.wake();
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(port.waitReadable(wait, 20000));
    EXPECT_LT(msSince(start), 5000);

    // The first wait used up both wakes. Were they counted singly, the second would end this one
    // at once and miss the 90 ms.
    start = Clock::now();
    EXPECT_FALSE(port.waitReadable(wait, 100));
    EXPECT_GE(msSince(start), 90);
}

TEST_F(InputWaitTest, AClosedLineWaitsForTheTimeOrTheWakeOnly)
{
    // With the port closed there is no input to report, so both waits must give false, the first
    // by time and the second by the wake.
    port.close();
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(port.waitReadable(wait, 60));
    EXPECT_GE(msSince(start), 50);
    wait.wake();
    start = Clock::now();
    EXPECT_FALSE(port.waitReadable(wait, 20000));
    EXPECT_LT(msSince(start), 5000);
}
