/*
 * Checks the default values of wxRealRect, its tolerance rules and its comparison, which allows a
 * difference smaller than the tolerance of the left operand.
 */
#include "common/wxRealRect.h"

#include <gtest/gtest.h>

TEST(wxRealRectTest, DefaultIsTheNullRectangleWithDefaultTolerance)
{
    const wxRealRect r;
    EXPECT_DOUBLE_EQ(r.x, -1);
    EXPECT_DOUBLE_EQ(r.y, -1);
    EXPECT_DOUBLE_EQ(r.width, 0);
    EXPECT_DOUBLE_EQ(r.height, 0);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.001);
}

TEST(wxRealRectTest, SetTakesANegativeToleranceAsTheDefault)
{
    wxRealRect r;
    r.Set(1, 2, 3, 4, 0.5);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.5);
    r.Set(1, 2, 3, 4, -2);
    EXPECT_DOUBLE_EQ(r.tolerance, 0.001);
    // Zero is a valid tolerance and is kept; a negative one stands for the default.
    r.Set(1, 2, 3, 4, 0);
    EXPECT_DOUBLE_EQ(r.tolerance, 0);
}

TEST(wxRealRectTest, EqualityUsesTheLeftOperandsTolerance)
{
    const wxRealRect a(0, 0, 10, 10);
    EXPECT_TRUE(a == wxRealRect(0.0005, 0, 10, 10));
    // A difference must stay below the tolerance, so one of 0.001 is already too large.
    EXPECT_FALSE(a == wxRealRect(0.001, 0, 10, 10));
    EXPECT_TRUE(a != wxRealRect(0, 0, 10, 10.01));
    const wxRealRect loose(0, 0, 10, 10, 0.1);
    EXPECT_TRUE(loose == wxRealRect(0.05, 0, 10, 10));
    // With the operands swapped the default 0.001 applies, and 0.05 exceeds it.
    EXPECT_FALSE(wxRealRect(0.05, 0, 10, 10) == loose);
    const wxRealRect exact(0, 0, 1, 1, 0);
    // With tolerance 0 no difference is small enough, not even 0, so the rectangle does not equal
    // itself.
    EXPECT_FALSE(exact == exact);
}

TEST(wxRealRectTest, CopyCarriesTheTolerance)
{
    const wxRealRect a(1, 2, 3, 4, 0.25);
    const wxRealRect b(a);
    EXPECT_DOUBLE_EQ(b.tolerance, 0.25);
    EXPECT_DOUBLE_EQ(b.height, 4);
}
