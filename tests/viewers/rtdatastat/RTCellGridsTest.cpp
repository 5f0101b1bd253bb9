/*
 * Checks the storage behind the statistics tables: a weighted accumulator for one cell, a grid of
 * such accumulators and a grid of plain counters. Samples go in through the accumulator's call
 * operator with a weight, and the Boost extractors read the results back. The grid tests address
 * cells both by row and column and by one running index, which pins down the row-major order, the
 * reach of a reset and the answers of a grid without cells.
 */
#include "viewers/rtdatastat/RTCellAccumulator.h"
#include "viewers/rtdatastat/RTCellCountGrid.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ba = boost::accumulators;

namespace
{
struct Sample
{
    double value;
    double weight;
};

RTCellAccumulator filled(const std::vector<Sample>& samples)
{
    RTCellAccumulator acc;
    for (const Sample& s : samples)
        acc(s.value, ba::weight = s.weight);
    return acc;
}
} // namespace

TEST(RTCellAccumulatorTest, AFreshCellHoldsNothingAndItsLimitsAreTheFiniteExtremes)
{
    const RTCellAccumulator acc;
    EXPECT_EQ(ba::count(acc), 0u);
    // With no sample the minimum stands at the largest finite double and the maximum at its
    // negative, so the first ordinary sample replaces both. Code that shows either has to look at
    // the count first.
    EXPECT_EQ(ba::min(acc), 1.7976931348623157e308);
    EXPECT_EQ(ba::max(acc), -1.7976931348623157e308);
    EXPECT_EQ(ba::sum_of_weights(acc), 0.0);
    EXPECT_EQ(ba::weighted_variance(acc), 0.0);
}

TEST(RTCellAccumulatorTest, MeanAndPopulationVarianceFollowTheWeights)
{
    struct Case
    {
        const char* name;
        std::vector<Sample> samples;
        size_t count;
        double min;
        double max;
        double mean;
        double variance;
    };
    // In the third case the weights total 4, so the mean is (1 * 3 + 4 * 1) / 4 = 1.75 and the
    // variance is (1 * 3 + 16 * 1) / 4 - 1.75 * 1.75 = 1.6875. The count stays 2 because it counts
    // samples, not weight.
    const Case cases[] = {
        // Divided by n, not n - 1 (which would give 13).
        {"2, 4, 9", {{2, 1}, {4, 1}, {9, 1}}, 3, 2, 9, 5, 26.0 / 3},
        {"one sample", {{7.5, 1}}, 1, 7.5, 7.5, 7.5, 0},
        {"1 weighted 3, 4 weighted 1", {{1, 3}, {4, 1}}, 2, 1, 4, 1.75, 1.6875},
        {"negatives", {{-3, 1}, {-1, 1}}, 2, -3, -1, -2, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RTCellAccumulator acc = filled(c.samples);
        EXPECT_EQ(ba::count(acc), c.count);
        EXPECT_EQ(ba::min(acc), c.min);
        EXPECT_EQ(ba::max(acc), c.max);
        EXPECT_NEAR(ba::weighted_mean(acc), c.mean, 1e-12);
        EXPECT_NEAR(ba::weighted_variance(acc), c.variance, 1e-12);
    }
}

TEST(RTCellAccumulatorTest, ANaNSampleIsCountedButLeavesMinAndMax)
{
    RTCellAccumulator acc = filled({{3, 1}, {5, 1}});
    // The count goes from 2 to 3 while both limits stay, so a count above zero does not prove that
    // the limits were ever set.
    acc(std::numeric_limits<double>::quiet_NaN(), ba::weight = 1.0);
    EXPECT_EQ(ba::count(acc), 3u);
    EXPECT_EQ(ba::min(acc), 3);
    EXPECT_EQ(ba::max(acc), 5);
}

TEST(RTCellStatGridTest, AGridWithoutRowsOrColumnsHasNoCells)
{
    for (const auto& [rows, columns] : {std::pair<unsigned, unsigned>{0, 4}, {3, 0}, {0, 0}})
    {
        SCOPED_TRACE(testing::Message() << rows << " x " << columns);
        RTCellStatGrid grid(rows, columns);
        EXPECT_EQ(grid.getCell(0, 0), nullptr);
        EXPECT_EQ(grid.getCellAt(0), nullptr);
        grid.resetCell(0, 0);
        grid.resetAll();
        EXPECT_EQ(grid.getCell(0, 0), nullptr);
    }
}

TEST(RTCellStatGridTest, EveryCellExistsRowMajorAndResetsGiveEmptyCells)
{
    RTCellStatGrid grid(3, 4);
    EXPECT_EQ(grid.getRows(), 3u);
    EXPECT_EQ(grid.getColumns(), 4u);
    // Each cell gets its own index twice: the maximum then tells which cell it is, and a count of
    // 2 tells that no reset has reached it.
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_NE(grid.getCellAt(i), nullptr);
        (*grid.getCellAt(i))(static_cast<double>(i), ba::weight = 1.0);
        (*grid.getCellAt(i))(static_cast<double>(i), ba::weight = 1.0);
    }
    // Row 2, column 1 with four columns is 2 * 4 + 1 = 9.
    EXPECT_EQ(grid.getCell(2, 1), grid.getCellAt(9));
    EXPECT_EQ(ba::max(*grid.getCell(2, 1)), 9);

    // At or beyond the size (a negative row is a very large unsigned one) nothing changes.
    for (const auto& [row, column] : {std::pair<int, int>{3, 0}, {0, 4}, {-1, 0}, {0, -1}})
    {
        SCOPED_TRACE(testing::Message() << "reset " << row << "," << column);
        grid.resetCell(static_cast<unsigned>(row), static_cast<unsigned>(column));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(ba::count(*grid.getCellAt(i)), 2u);
    }

    // 1 * 4 + 2 = 6, so only index 6 may lose its samples.
    grid.resetCell(1, 2);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(ba::count(*grid.getCellAt(i)), i == 6 ? 0u : 2u) << "cell " << i;

    grid.resetAll();
    EXPECT_EQ(grid.getRows(), 3u);
    EXPECT_EQ(grid.getColumns(), 4u);
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_NE(grid.getCellAt(i), nullptr);
        EXPECT_EQ(ba::count(*grid.getCellAt(i)), 0u);
        EXPECT_EQ(ba::min(*grid.getCellAt(i)), 1.7976931348623157e308);
    }
}

TEST(RTCellCountGridTest, AGridWithoutStorageReadsZeroIgnoresWritesAndThrowsOnAt)
{
    RTCellCountGrid unsized;
    RTCellCountGrid noRows(0, 5);
    for (RTCellCountGrid* grid : {&unsized, &noRows})
    {
        grid->set(0, 7);
        grid->clear();
        EXPECT_EQ(grid->get(0), 0);
        EXPECT_EQ(grid->sum(), 0);
        try
        {
            grid->at(0);
            ADD_FAILURE() << "at() did not throw";
        }
        catch (int thrown)
        {
            EXPECT_EQ(thrown, -1);
        }
    }
}

TEST(RTCellCountGridTest, CountersStartAtZeroAndClearBringsThemBack)
{
    RTCellCountGrid built(3, 4);
    RTCellCountGrid dimensioned;
    dimensioned.init(3, 4);
    for (RTCellCountGrid* grid : {&built, &dimensioned})
    {
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(grid->get(i), 0) << i;
        EXPECT_EQ(grid->sum(), 0);

        // One at 0, two at 11 and the value 1 set at 5 make the sum 4. The increments work because
        // at() gives access to the stored counter itself.
        ++grid->at(0);
        ++grid->at(11);
        ++grid->at(11);
        grid->set(5, 1);
        EXPECT_EQ(grid->get(11), 2);
        EXPECT_EQ(grid->get(5), 1);
        EXPECT_EQ(grid->sum(), 4);

        grid->clear();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(grid->get(i), 0) << i;
        EXPECT_EQ(grid->sum(), 0);
    }
}
