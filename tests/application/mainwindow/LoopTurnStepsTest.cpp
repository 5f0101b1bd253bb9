/*
 * Queues steps, pumps the event loop through EventPump and records in local variables what ran and
 * when. Together the tests pin down that steps wait for the loop, run one at a time in the order
 * added, and are dropped when the queue is cleared or destroyed.
 */
#include "application/mainwindow/LoopTurnSteps.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Counts the turns of the event loop it gets, every millisecond.
class TurnCounter : public wxTimer
{
public:
    TurnCounter() { Start(1); }
    void Notify() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST(LoopTurnStepsTest, StepsRunInTheirOrderWithTheLoopTurningBetween)
{
    // The timer is notified only while the loop turns, so a higher count at the next step shows
    // that the loop ran in between.
    TurnCounter turns;
    LoopTurnSteps steps;
    std::vector<int> ran;
    std::vector<int> ticksAt;
    for (int i = 0; i < 3; ++i)
        steps.add([&, i] {
            // Read before the sleep, so a tick falling due during this step counts only for the
            // next one.
            ticksAt.push_back(turns.ticks);
            ran.push_back(i);
            // Long enough for the counter to be due when the step ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    EXPECT_TRUE(ran.empty()) << "a step ran inside add()";
    EXPECT_TRUE(steps.isPending());
    ASSERT_TRUE(EventPump::until([&] { return ran.size() == 3; }, 5000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (size_t i = 1; i < ticksAt.size(); ++i)
        EXPECT_GT(ticksAt[i], ticksAt[i - 1]) << "no turn of the loop before step " << i;
    EXPECT_FALSE(steps.isPending());
}

// A step that runs a loop of its own (a modal dialog) must not have the next step run under it.
TEST(LoopTurnStepsTest, AStepRunningALoopSeesNoOtherStepInsideIt)
{
    LoopTurnSteps steps;
    std::vector<int> ran;
    bool secondInsideFirst = false;
    steps.add([&] {
        ran.push_back(0);
        EventPump::forMs(50);
        // Read before this step returns: a size of 1 means the second step stayed waiting through
        // the 50 ms loop.
        secondInsideFirst = ran.size() > 1;
    });
    steps.add([&] { ran.push_back(1); });
    ASSERT_TRUE(EventPump::until([&] { return ran.size() == 2; }, 5000));
    EXPECT_FALSE(secondInsideFirst);
}

TEST(LoopTurnStepsTest, StepsAddedByAStepFollowTheOnesAlreadyWaiting)
{
    LoopTurnSteps steps;
    std::vector<int> ran;
    steps.add([&] {
        ran.push_back(0);
        // Added while step 1 still waits; running it at once or next would give 0, 2, 1.
        steps.add([&] { ran.push_back(2); });
    });
    steps.add([&] { ran.push_back(1); });
    ASSERT_TRUE(EventPump::until([&] { return ran.size() == 3; }, 5000));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST(LoopTurnStepsTest, ClearedOrDestroyedStepsNeverRun)
{
    bool ran = false;
    {
        LoopTurnSteps steps;
        steps.add([&] { ran = true; });
        steps.clear();
        EXPECT_FALSE(steps.isPending());
        EventPump::forMs(30);
    }
    {
        auto steps = std::make_unique<LoopTurnSteps>();
        steps->add([&] { ran = true; });
        steps.reset();
        // Turns the loop after the destruction, so that a call left pending would show up in ran,
        // which outlives the queue.
        EventPump::forMs(30);
    }
    EXPECT_FALSE(ran);
}
