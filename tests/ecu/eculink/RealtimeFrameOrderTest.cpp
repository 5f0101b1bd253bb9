#include "ecu/ecuclients/RealtimeFrameOrder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Order = RealtimeFrameOrder;
using Clock = Order::Clock;

struct Answer
{
    // After the answer before.
    int afterMs;
    uint32_t counter;
    Order::Verdict expected;
};

struct Case
{
    const char* what;
    uint32_t modulus;
    std::vector<Answer> answers;
};

const char* nameOf(Order::Verdict verdict)
{
    return verdict == Order::NEW ? "new" : verdict == Order::STALE ? "stale" : "restarted";
}

// A clock of whole seconds at 20 answers a second.
constexpr int kAnswerMs = 50;
} // namespace

TEST(RealtimeFrameOrderTest, TellsNewAnswersFromRepeatedOrOlderOnesByTheEcuClock)
{
    const Order::Verdict NEW = Order::NEW;
    const Order::Verdict STALE = Order::STALE;
    const std::vector<Case> cases = {
        {"the next second, and the same second again (a repeat within it cannot be told)",
         256,
         {{0, 10, NEW}, {50, 10, NEW}, {950, 11, NEW}, {50, 11, NEW}, {950, 12, NEW}}},
        {"the same counter for long: a clock that stands still is taken",
         256,
         {{0, 40, NEW}, {5000, 40, NEW}, {5000, 40, NEW}}},
        {"an answer from three seconds before is refused, the live ones go on",
         256,
         {{0, 20, NEW}, {1000, 21, NEW}, {50, 18, STALE}, {50, 21, NEW}, {950, 22, NEW}}},
        {"one second back is older too",
         256,
         {{0, 20, NEW}, {50, 19, STALE}, {50, 20, NEW}}},
        {"the one-byte counter wraps from 255 to 0",
         256,
         {{0, 254, NEW}, {1000, 255, NEW}, {1000, 0, NEW}, {1000, 1, NEW}, {50, 254, STALE}, {50, 255, STALE}}},
        {"ahead of the time passed by more than the margin (an answer more than half a turn old)",
         256,
         {{0, 10, NEW}, {50, 10 + Order::kAheadTicks + 1, STALE}, {50, 10, NEW}}},
        {"ahead within the margin: answers lost on the way",
         256,
         {{0, 10, NEW}, {50, 10 + Order::kAheadTicks, NEW}}},
        {"after a silence of half the counter's turn nothing can be told: new",
         256,
         {{0, 100, NEW}, {125000, 90, NEW}, {50, 89, STALE}}},
        {"a silence shorter than that: the counter must have moved on with the time, not back",
         256,
         {{0, 100, NEW}, {30000, 99, STALE}, {0, 130, NEW}}},
        {"a two-byte counter wraps at 65536",
         65536,
         {{0, 65535, NEW}, {1000, 0, NEW}, {50, 65534, STALE}}},
        {"no counter: nothing is refused", 0, {{0, 10, NEW}, {50, 5, NEW}, {50, 200, NEW}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Order order(c.modulus, 1.0);
        Clock::time_point now{std::chrono::hours(1)};
        for (size_t i = 0; i < c.answers.size(); ++i)
        {
            const Answer& a = c.answers[i];
            now += std::chrono::milliseconds(a.afterMs);
            const Order::Verdict got = order.check(a.counter, now);
            EXPECT_EQ(got, a.expected) << "answer " << i << " (" << a.counter << ") was " << nameOf(got);
        }
    }
}

// The ECU starts again while the link stays: its clock counts from 0. Its answers are refused
// at first (they look older), for no longer than the take-over span, and then followed.
TEST(RealtimeFrameOrderTest, AnEcuThatStartedAgainIsFollowedWithinASecond)
{
    Order order(256, 1.0);
    Clock::time_point now{std::chrono::hours(1)};
    // Two seconds at 100 s and on.
    for (int i = 0; i < 40; ++i, now += std::chrono::milliseconds(kAnswerMs))
        ASSERT_EQ(order.check(100 + uint32_t(i * kAnswerMs / 1000), now), Order::NEW);
    const Clock::time_point restart = now;
    int restarted = 0;
    int staleMs = 0;
    for (int i = 0; i < 100; ++i, now += std::chrono::milliseconds(kAnswerMs))
    {
        const uint32_t counter = uint32_t(i * kAnswerMs / 1000);
        const Order::Verdict verdict = order.check(counter, now);
        if (verdict == Order::RESTARTED)
            ++restarted;
        else if (verdict == Order::STALE)
            staleMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(now - restart).count());
        if (restarted > 0 && verdict != Order::RESTARTED)
        {
            EXPECT_EQ(verdict, Order::NEW) << "answer " << i << " after the ECU was followed";
        }
    }
    EXPECT_EQ(restarted, 1);
    // 5 answers over a second, and the old time line had none meanwhile.
    EXPECT_LT(staleMs, 1000 + kAnswerMs) << "refused for too long";
    EXPECT_GE(staleMs, 1000 - kAnswerMs);
}

// A relay that answers one poll in five (or every other poll) with the answer it had three
// seconds before: every old answer is refused, every live one taken, for a minute.
TEST(RealtimeFrameOrderTest, OldAnswersMixedIntoTheLiveOnesAreRefusedAndNeverTakeOver)
{
    for (const int every : {5, 2})
    {
        SCOPED_TRACE("one old answer in " + std::to_string(every));
        Order order(256, 1.0);
        const Clock::time_point start{std::chrono::hours(1)};
        int refusedLive = 0;
        int takenOld = 0;
        for (int i = 0; i < 60 * 1000 / kAnswerMs; ++i)
        {
            const int ms = i * kAnswerMs;
            const bool old = ms >= 3000 && i % every == every - 1;
            const uint32_t counter = uint32_t((old ? ms - 3000 : ms) / 1000 % 256);
            const Order::Verdict verdict = order.check(counter, start + std::chrono::milliseconds(ms));
            if (old && verdict != Order::STALE)
                ++takenOld;
            if (!old && verdict != Order::NEW)
                ++refusedLive;
        }
        EXPECT_EQ(takenOld, 0);
        EXPECT_EQ(refusedLive, 0);
    }
}

// The first answer of a session happened to be one from 20 s before: the live ones are
// followed after the take-over span, and the old ones are refused from then on.
TEST(RealtimeFrameOrderTest, AnOldFirstAnswerGivesWayToTheLiveOnes)
{
    Order order(256, 1.0);
    const Clock::time_point start{std::chrono::hours(1)};
    int lastRefusedLiveMs = -1;
    int takenOldAfterMs = 0;
    for (int i = 0; i < 200; ++i)
    {
        const int ms = i * kAnswerMs;
        const bool old = i % 5 == 0;
        const uint32_t counter = uint32_t((old ? ms + 100000 - 20000 : ms + 100000) / 1000 % 256);
        const Order::Verdict verdict = order.check(counter, start + std::chrono::milliseconds(ms));
        if (!old && verdict == Order::STALE)
            lastRefusedLiveMs = ms;
        if (old && verdict != Order::STALE && ms > 2000)
            ++takenOldAfterMs;
    }
    EXPECT_LE(lastRefusedLiveMs, 1100);
    EXPECT_EQ(takenOldAfterMs, 0);
}
