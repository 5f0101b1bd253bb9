/*
 * Checks a histogram with a number of equal bins between two limits, plus one bin below and one
 * above. Counts and the bin width are fixed-point numbers with 16 fraction bits. Values are sorted
 * into bins, added in sixteenths, faded by a factor and finally turned into percentages keyed by
 * bin number.
 */
#include "ecudata/realtime/ResultHistogram.h"

#include <gtest/gtest.h>

TEST(ResultHistogramTest, ValuesLandInTheirBins)
{
    // With 35 bins from 50 to 400 a bin is 10 wide: 59 falls in 1 + 9 / 10 = 1, 60 in 2, 399 in
    // 35, and 400 or more in 36. When both limits are 10, no value reaches a middle bin.
    const struct
    {
        uint16_t count, lower, upper, value, bin;
    } rows[] = {
        {35, 50, 400, 0, 0},     {35, 50, 400, 49, 0},    {35, 50, 400, 50, 1},       {35, 50, 400, 59, 1},
        {35, 50, 400, 60, 2},    {35, 50, 400, 399, 35},  {35, 50, 400, 400, 36},     {35, 50, 400, 65535, 36},
        {46, 2, 48, 1, 0},       {46, 2, 48, 2, 1},       {46, 2, 48, 47, 46},        {46, 2, 48, 48, 47},
        {46, 2, 48, 720, 47},    {3, 10, 10, 10, 4},      {3, 10, 10, 9, 0},
    };
    for (const auto& row : rows)
    {
        ResultHistogram histogram(row.count, row.lower, row.upper);
        EXPECT_EQ(histogram.binIndex(row.value), row.bin) << row.count << " " << row.lower << " " << row.value;
    }
    EXPECT_EQ(ResultHistogram(35, 50, 400).step(), 655360u);
    EXPECT_EQ(ResultHistogram(46, 2, 48).step(), 65536u);
}

TEST(ResultHistogramTest, LowerEdgesOfTheBins)
{
    ResultHistogram histogram(46, 2, 48);
    EXPECT_EQ(histogram.binLowerEdge(0), 0);
    EXPECT_EQ(histogram.binLowerEdge(1), 2);
    EXPECT_EQ(histogram.binLowerEdge(46), 47);
    EXPECT_EQ(histogram.binLowerEdge(47), 65535);
    EXPECT_EQ(histogram.binLowerEdge(65535), 65535);
    ResultHistogram dwell(35, 50, 400);
    // 50 + 34 * 10, as bin 1 starts at the lower limit.
    EXPECT_EQ(dwell.binLowerEdge(35), 390);
}

TEST(ResultHistogramTest, AddsAreSixteenthsAndFadeByAFactor)
{
    ResultHistogram histogram(35, 50, 400);
    for (int i = 0; i < 15; ++i)
        histogram.add(120);
    // 120 belongs to bin 8, and 15 sixteenths are not yet a whole count.
    EXPECT_EQ(histogram.wholeCount(8), 0u);
    EXPECT_EQ(histogram.total(), 1u) << "never below 1";
    histogram.add(120);
    EXPECT_EQ(histogram.wholeCount(8), 1u);
    EXPECT_EQ(histogram.total(), 1u);

    for (int i = 0; i < 32; ++i)
        histogram.add(30);
    EXPECT_EQ(histogram.total(), 3u);
    EXPECT_EQ(histogram.bin(0), 2u << 16);
    for (int i = 0; i < 16; ++i)
        histogram.add(30);
    // The total adds whole parts only: 1.5 and 0.5 count as 1 and 0, so the result is 1 and not 2.
    EXPECT_EQ(histogram.scale(32768), 1u) << "3 of bin 0 become 1.5 and 1 of bin 8 a half";
    EXPECT_EQ(histogram.bin(0), 3u << 15);
    EXPECT_EQ(histogram.wholeCount(0), 1u);
    EXPECT_EQ(histogram.wholeCount(8), 0u);
    EXPECT_EQ(histogram.scale(65535), 1u);
}

TEST(ResultHistogramTest, PercentMapHasEveryBin)
{
    ResultHistogram histogram(46, 2, 48);
    DoubleHash values;
    values["5"] = 42;
    histogram.toPercentMap(values);
    // Checked before the loop, because reading a missing key with [] would add it.
    EXPECT_EQ(values.size(), 48u);
    for (int j = 0; j <= 47; ++j)
        EXPECT_EQ(values[wxString::Format("%i", j)], 0.0) << j;

    for (int i = 0; i < 16 * 3; ++i)
        histogram.add(5);
    for (int i = 0; i < 16; ++i)
        histogram.add(100);
    histogram.toPercentMap(values);
    EXPECT_EQ(values.size(), 48u);
    // 5 falls in bin 4 with 48 adds, 3 whole counts; 100 lies above the range with 1, so the
    // shares are 3/4 and 1/4.
    EXPECT_EQ(values["4"], 75.0);
    EXPECT_EQ(values["47"], 25.0);
    EXPECT_EQ(values["5"], 0.0);
}
