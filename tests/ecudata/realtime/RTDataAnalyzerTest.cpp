/*
 * Feeds hand-built value frames to an analyzer and checks its three figures: two running maxima
 * and a count of trigger errors. The direct cases call refresh once per value, so state builds up
 * in the analyzer from call to call. The last case goes through a manager instead: the analyzer is
 * registered, requests its symbols during a purge, and then receives pushed values.
 */
#include "ecudata/realtime/RTDataAnalyzer.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Results
{
    double rpmMax;
    double mapMax;
    double triggerError;
};

// Returns copies, so a result taken earlier does not follow a later refresh or reset and has to be
// fetched again.
Results resultsOf(RTDataAnalyzer& analyzer)
{
    DoubleHash& results = *analyzer.getResults();
    return {results["rpmMax"], results["mapMax"], results["triggerError"]};
}

void feed(RTDataAnalyzer& analyzer, const wxString& name, const std::vector<double>& values)
{
    for (double value : values)
    {
        DoubleHash frame;
        frame[name] = value;
        analyzer.refresh(&frame);
    }
}
}

TEST(RTDataAnalyzerTest, NewAnalyzerReportsNoMaximaAndNoErrors)
{
    RTDataAnalyzer analyzer;
    const Results results = resultsOf(analyzer);
    EXPECT_EQ(results.rpmMax, -1.0);
    EXPECT_EQ(results.mapMax, -1.0);
    EXPECT_EQ(results.triggerError, 0.0);
    EXPECT_EQ(analyzer.getSymbols().size(), 3u);
    EXPECT_EQ(analyzer.getSymbols().count("isTriggerError"), 1u);
}

TEST(RTDataAnalyzerTest, MaximaAreTruncatedAndOnlyRise)
{
    RTDataAnalyzer analyzer;
    // 812.9 is cut to 812, and the lower 811.0 then leaves it alone.
    feed(analyzer, "rpm", {812.9, 811.0});
    feed(analyzer, "map", {-3.7});
    Results results = resultsOf(analyzer);
    EXPECT_EQ(results.rpmMax, 812.0);
    EXPECT_EQ(results.mapMax, -1.0) << "-3 is below the start value";
    feed(analyzer, "map", {97.6, 50});
    EXPECT_EQ(resultsOf(analyzer).mapMax, 97.0);
    analyzer.resetResults();
    results = resultsOf(analyzer);
    EXPECT_EQ(results.rpmMax, -1.0);
    EXPECT_EQ(results.mapMax, -1.0);
}

TEST(RTDataAnalyzerTest, TriggerErrorsCountRisingEdges)
{
    // An error counts when the value goes from zero to non-zero, and a non-zero first value counts
    // too. 2, -1, 0, 0.5 gives 2: the step from 2 to -1 is no new edge, and 0.5 is not truncated
    // to zero.
    const struct
    {
        std::vector<double> values;
        double count;
    } cases[] = {
        {{1, 1, 0, 1}, 2}, {{0, 0}, 0}, {{2, -1, 0, 0.5}, 2}, {{}, 0},
    };
    for (const auto& row : cases)
    {
        RTDataAnalyzer analyzer;
        feed(analyzer, "isTriggerError", row.values);
        EXPECT_EQ(resultsOf(analyzer).triggerError, row.count) << row.values.size();
    }
}

TEST(RTDataAnalyzerTest, FrameWithoutItsSymbolsChangesNothingAndIsNotExtended)
{
    RTDataAnalyzer analyzer;
    feed(analyzer, "rpm", {1000});
    DoubleHash frame;
    frame["clt"] = 80;
    analyzer.refresh(&frame);
    // A lookup with operator[] on the caller's frame would insert the missing symbols and raise
    // this size.
    EXPECT_EQ(frame.size(), 1u);
    EXPECT_EQ(resultsOf(analyzer).rpmMax, 1000.0);
}

TEST(RTDataAnalyzerTest, RegisteredAnalyzerRequestsItsSymbolsOnceAndGivesThemBack)
{
    // Declared outside the block so that it outlives the analyzer, whose destruction gives the
    // symbols back to it.
    RTDataMgrFacade manager;
    {
        RTDataAnalyzer analyzer;
        analyzer.m_manager = &manager;
        manager.registerViewer(&analyzer);
        manager.purgeViewers();
        // Forces a second pass over the viewers; the use counts must still be 1 afterwards.
        manager.setViewersChanged();
        manager.purgeViewers();
        EXPECT_EQ(manager.getUseCount("rpm"), 1);
        EXPECT_EQ(manager.getUseCount("map"), 1);
        EXPECT_EQ(manager.getUseCount("isTriggerError"), 1);
        (*manager.getValueMap())["rpm"] = 3200.4;
        manager.pushValues();
        EXPECT_EQ(resultsOf(analyzer).rpmMax, 3200.0);
    }
    EXPECT_EQ(manager.getUseCount("rpm"), 0);
    EXPECT_TRUE(manager.getValueMap()->empty());
    // The viewer count is checked only after this further purge.
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 0);
}
