/*
 * Checks the length of a point and its division by a number. One parameterised test sends each
 * divisor through both the copying and the in-place operator, so the two are held to the same
 * results, fallback included.
 */
#include "foundation/geometry/Point3D.h"

#include <gtest/gtest.h>

namespace
{
TEST(Point3DTest, LengthIsEuclidean)
{
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_DOUBLE_EQ(13.0, Point3D(3.0, 4.0, 12.0).length());
    EXPECT_DOUBLE_EQ(0.0, Point3D().length());
}

struct DivisionCase
{
    double divisor;
    Point3D expected;
};

class Point3DDivisionTest : public ::testing::TestWithParam<DivisionCase>
{
};

// Divisors of magnitude 0.0001 or less give the fallback (0, 0, 1) instead of infinities.
TEST_P(Point3DDivisionTest, DividesOrFallsBack)
{
    const DivisionCase& c = GetParam();
    const Point3D p(1.0, 2.0, 3.0);
    const Point3D divided = p / c.divisor;
    EXPECT_DOUBLE_EQ(c.expected.x, divided.x);
    EXPECT_DOUBLE_EQ(c.expected.y, divided.y);
    EXPECT_DOUBLE_EQ(c.expected.z, divided.z);

    Point3D inPlace(p);
    inPlace /= c.divisor;
    EXPECT_DOUBLE_EQ(c.expected.x, inPlace.x);
    EXPECT_DOUBLE_EQ(c.expected.y, inPlace.y);
    EXPECT_DOUBLE_EQ(c.expected.z, inPlace.z);
}

// The pair of 0.0001 values pins the limit as inclusive on both sides of zero. As a signed number
// -0.5 is also below 0.0001, yet it must divide normally (1 / -0.5 = -2), so the limit has to
// apply to the magnitude.
INSTANTIATE_TEST_SUITE_P(Divisors, Point3DDivisionTest,
                         ::testing::Values(DivisionCase{0.0, Point3D(0.0, 0.0, 1.0)},
                                           DivisionCase{0.0001, Point3D(0.0, 0.0, 1.0)},
                                           DivisionCase{-0.0001, Point3D(0.0, 0.0, 1.0)},
                                           DivisionCase{2.0, Point3D(0.5, 1.0, 1.5)},
                                           DivisionCase{-0.5, Point3D(-2.0, -4.0, -6.0)}));
}
