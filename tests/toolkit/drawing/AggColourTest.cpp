/*
 * Checks two ways of mixing colours in 8-bit channels: a 256-entry ramp between two agg colours,
 * and wxAgg2::blendColour, which gives a single mix at a real position. Both drop the fraction in
 * the cases here, so exact values are expected and not ranges.
 */
#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/wxAgg2.h"

#include <gtest/gtest.h>

TEST(AggColourTest, RampStopsOneStepShortOfTheSecondColour)
{
    agg::rgba8 ramp[256];
    fillColourRamp(ramp, agg::rgba8(0, 0, 0, 255), agg::rgba8(255, 255, 255, 255));
    EXPECT_EQ(ramp[0].r, 0);
    // The ramp divides by 256, not 255: entry 128 is 255 * 128 / 256 = 127.5, floored to 127, and
    // entry 255 is about 254.004, floored to 254.
    EXPECT_EQ(ramp[128].r, 127);
    EXPECT_EQ(ramp[128].g, 127);
    EXPECT_EQ(ramp[128].b, 127);
    EXPECT_EQ(ramp[128].a, 255);
    EXPECT_EQ(ramp[255].r, 254);
    EXPECT_EQ(ramp[255].a, 255);
}

TEST(AggColourTest, FallingRampChannelsFloorLikeTheRisingOnes)
{
    agg::rgba8 ramp[256];
    fillColourRamp(ramp, agg::rgba8(255, 0, 10, 0), agg::rgba8(0, 255, 10, 255));
    // 255 + floor(-255 * i / 256): one below the start already at entry 1, and the floor
    // reaches the end colour at entry 255.
    EXPECT_EQ(ramp[0].r, 255);
    EXPECT_EQ(ramp[1].r, 254);
    EXPECT_EQ(ramp[128].r, 127);
    EXPECT_EQ(ramp[255].r, 0);
    EXPECT_EQ(ramp[1].g, 0);
    EXPECT_EQ(ramp[255].g, 254);
    EXPECT_EQ(ramp[200].b, 10);
}

TEST(AggColourTest, BlendRunsOnTheRealsAndWrapsOutsideZeroToOne)
{
    EXPECT_EQ(wxAgg2::blendColour(wxColour(0, 0, 0, 255), wxColour(255, 255, 255, 255), 0.5),
              wxColour(127, 127, 127, 255));
    // At the positions 0 and 1 the blend gives back its first and second colour, alpha included.
    EXPECT_EQ(wxAgg2::blendColour(wxColour(10, 20, 30, 40), wxColour(200, 100, 0, 255), 0),
              wxColour(10, 20, 30, 40));
    EXPECT_EQ(wxAgg2::blendColour(wxColour(10, 20, 30, 40), wxColour(200, 100, 0, 255), 1),
              wxColour(200, 100, 0, 255));
    // 0 + 255 * 1.5 = 382.5, cut and wrapped to 8 bits.
    EXPECT_EQ(wxAgg2::blendColour(wxColour(0, 0, 0, 255), wxColour(255, 0, 0, 255), 1.5).Red(), 126);
}
