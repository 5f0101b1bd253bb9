/*
 * Pins the arithmetic of homogeneous points: the default value, division by w, the product with a
 * 4x4 matrix and scaling by a number. Results go through one helper that compares all four
 * coordinates, because w takes part in these operations too.
 */
#include "foundation/geometry/Matrix4D.h"
#include "foundation/geometry/Point4D.h"

#include <gtest/gtest.h>

namespace
{
void expectPoint(const Point4D& p, double x, double y, double z, double w)
{
    EXPECT_DOUBLE_EQ(x, p.x);
    EXPECT_DOUBLE_EQ(y, p.y);
    EXPECT_DOUBLE_EQ(z, p.z);
    EXPECT_DOUBLE_EQ(w, p.w);
}

TEST(Point4DTest, NewVertexIsTheOriginWithWOne)
{
    expectPoint(Point4D(), 0.0, 0.0, 0.0, 1.0);
}

struct HomogenizeCase
{
    Point4D in;
    Point4D out;
};

class Point4DHomogenizeTest : public ::testing::TestWithParam<HomogenizeCase>
{
};

TEST_P(Point4DHomogenizeTest, DividesByWOrZeroesEverything)
{
    // homogenize() changes the point in place, so it works on a copy of the parameter.
    Point4D p = GetParam().in;
    p.homogenize();
    const Point4D& e = GetParam().out;
    expectPoint(p, e.x, e.y, e.z, e.w);
}

// A w of 0.0001 counts as zero, and then w is cleared along with the rest instead of becoming 1. A
// negative w divides as usual: 2 / -2 = -1.
INSTANTIATE_TEST_SUITE_P(Ws, Point4DHomogenizeTest,
                         ::testing::Values(HomogenizeCase{Point4D(2, 4, 6, 0), Point4D(0, 0, 0, 0)},
                                           HomogenizeCase{Point4D(2, 4, 6, 2), Point4D(1, 2, 3, 1)},
                                           HomogenizeCase{Point4D(2, 4, 6, -2), Point4D(-1, -2, -3, 1)},
                                           HomogenizeCase{Point4D(2, 4, 6, 0.0001), Point4D(0, 0, 0, 0)}));

// Row vector times matrix: with M holding 1..16 in index order, (1, 2, 3, 1) . M is
// x' = 1*1 + 2*5 + 3*9 + 1*13 = 51, y' = 2 + 12 + 30 + 14 = 58, z' = 3 + 14 + 33 + 15 = 65,
// w' = 4 + 16 + 36 + 16 = 72.
TEST(Point4DTest, MultipliesAsARowVector)
{
    const Matrix4D m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Point4D p(1, 2, 3, 1);
    expectPoint(p * m, 51, 58, 65, 72);
    Point4D inPlace(p);
    inPlace *= m;
    expectPoint(inPlace, 51, 58, 65, 72);
}

TEST(Point4DTest, TranslationMovesAPointWithWOne)
{
    // The offset reaches the point through its w: 10 + 1 * 1 = 11.
    Matrix4D t;
    t.setTranslation(1, 2, 3);
    expectPoint(Point4D(10, 20, 30, 1) * t, 11, 22, 33, 1);
}

// Tiny divisors and factors count as 1, so they leave the point as it is.
TEST(Point4DTest, ScalarDivisionAndProductTreatTinyValuesAsOne)
{
    Point4D p(2, 4, 6, 8);
    p /= 0.00005;
    expectPoint(p, 2, 4, 6, 8);
    p /= 2.0;
    expectPoint(p, 1, 2, 3, 4);
    expectPoint(p * 0.00005, 1, 2, 3, 4);
    // Only the magnitude makes a factor tiny, so -3 is applied, to w as well: 4 * -3 = -12.
    expectPoint(p * -3.0, -3, -6, -9, -12);
}
}
