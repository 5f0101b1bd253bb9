/*
 * Feeds frames to a checker that watches the counter "secl" and counts irregular steps in a row,
 * then checks the range of a random value source. The checker keeps the last counter between
 * refresh calls, so each expected count depends on the values before it. Further tests make sure
 * that frames without a usable counter are ignored and that deleting the checker leaves the
 * requests of others alone.
 */
#include "foundation/common/LiveValue.h"
#include "foundation/common/PseudoRandom.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataMgrRandom.h"
#include "ecudata/realtime/RealtimeDataChecker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace
{
struct CounterRun
{
    const char* name;
    std::vector<double> values;
    std::vector<int> counts;
};

// GoogleTest finds this function by its name and uses it to print a parameter readably.
void PrintTo(const CounterRun& run, std::ostream* os)
{
    *os << run.name;
}

class RealtimeDataCheckerTest : public testing::TestWithParam<CounterRun>
{
};

// The count returns to 0 at a regular step: 3, 7, 9 are three irregular ones from the initial 0,
// then 10 clears them. In the last run 256.9 becomes 256 with low byte 0, equal to the initial 0;
// 257.5 gives 1; 515 gives 3, a jump; -1.5 becomes -1 with low byte 255, a second jump.
const CounterRun kRuns[] = {
    {"SameOrOneUpIsRegular", {10, 11, 11, 13}, {1, 0, 0, 1}},
    {"FirstValueIsComparedWithZero", {0, 1, 5}, {0, 0, 1}},
    {"TheByteWrapsFrom255To0", {254, 255, 0, 1}, {1, 0, 0, 0}},
    {"IrregularStepsInARowAddUp", {3, 7, 9, 10}, {1, 2, 3, 0}},
    {"OnlyTheLowByteOfTheTruncatedValueCounts", {256.9, 257.5, 515, -1.5}, {0, 0, 1, 2}},
};
}

TEST_P(RealtimeDataCheckerTest, CountsFramesWhoseCounterNeitherStaysNorAdvancesByOne)
{
    RealtimeDataChecker checker(nullptr);
    DoubleHash values;
    const CounterRun& run = GetParam();
    for (size_t i = 0; i < run.values.size(); ++i)
    {
        values["secl"] = run.values[i];
        checker.refresh(&values);
        EXPECT_EQ(checker.getIrregularCount(), run.counts[i]) << "after value " << run.values[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, RealtimeDataCheckerTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<CounterRun>& info) { return info.param.name; });

TEST(RealtimeDataCheckerFrameTest, FramesWithoutTheCounterChangeNothing)
{
    RealtimeDataChecker checker(nullptr);
    DoubleHash values;
    values["secl"] = 7;
    checker.refresh(&values);
    // 7 after the initial 0 is irregular. Starting from 1 matters: a later frame wrongly taken as
    // regular would clear the count, and one taken as a jump would raise it to 2.
    ASSERT_EQ(checker.getIrregularCount(), 1);
    values.erase("secl");
    values["rpm"] = 99;
    checker.refresh(&values);
    values["secl"] = std::nan("");
    checker.refresh(&values);
    // The link lost: its values withdrawn.
    values["secl"] = LiveValue::kNone;
    checker.refresh(&values);
    EXPECT_EQ(checker.getIrregularCount(), 1);
    EXPECT_EQ(checker.getLastCounter(), 7);
}

TEST(RealtimeDataCheckerFrameTest, LeavingTakesNoRequestOfAnotherViewer)
{
    RTDataMgrFacade manager;
    // Created on the heap so that it can be deleted while the manager is still there to be looked
    // at.
    auto* checker = new RealtimeDataChecker(nullptr);
    checker->m_manager = &manager;
    manager.registerViewer(checker);
    // Stands for the request of some other viewer.
    manager.requestSymbol("secl");
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("secl"), 1) << "it asks for nothing itself";
    delete checker;
    EXPECT_EQ(manager.getUseCount("secl"), 1);
    EXPECT_EQ(manager.getValueMap()->count("secl"), 1u);
}

TEST(RTDataMgrRandomTest, ValuesLieBetweenTenAndFortyTwo)
{
    RTDataMgrRandom manager;
    PseudoRandom::seed(1);
    // Both start outside the expected range on the far side, so the first value replaces them.
    double low = 100;
    double high = 0;
    // Enough draws to meet both ends of the range; the fixed seed makes the run repeatable.
    for (int i = 0; i < 20000; ++i)
    {
        const double value = manager.getValue("rpm");
        EXPECT_EQ(value, std::floor(value));
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 10.0);
    EXPECT_EQ(high, 42.0);
    EXPECT_EQ(manager.updateViewerModel(), 0);
    EXPECT_EQ(manager.getViewerCount(), 0);
}
