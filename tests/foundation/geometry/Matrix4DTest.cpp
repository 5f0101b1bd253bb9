/*
 * Checks 4 x 4 matrices that are stored row by row and multiplied from the right onto row vectors,
 * so translation sits in the last row and the left factor of a product acts first. Most checks
 * compare single elements with values worked out by hand, often starting from a matrix whose
 * elements are all different so that a stray write is noticed. Others send a point through a
 * matrix, or multiply a matrix by its inverse. Camera3D serves here as the source of the viewport
 * for the projection.
 */
#include "foundation/geometry/Camera3D.h"
#include "foundation/geometry/Matrix4D.h"
#include "foundation/geometry/Point4D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace
{
// Element i holds i + 1, so no two elements are equal and none is zero. A swapped, cleared or
// wrongly written element can be told from an untouched one.
Matrix4D counting()
{
    return Matrix4D(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

void expectIdentityExcept(const Matrix4D& m, const std::set<int>& except)
{
    for (int i = 0; i < 16; ++i)
    {
        if (except.count(i) == 0)
        {
            // In a row by row 4 x 4 array the diagonal has the indices 0, 5, 10 and 15, the
            // multiples of 5. Indices in the exception set are not looked at and need their own
            // checks.
            EXPECT_DOUBLE_EQ((i % 5 == 0) ? 1.0 : 0.0, m.m[i]) << "element " << i;
        }
    }
}

TEST(Matrix4DTest, NewMatrixIsTheIdentityAndElementsGoRowByRow)
{
    expectIdentityExcept(Matrix4D(), {});
    const Matrix4D m = counting();
    // Row 1, column 2 is element 1 * 4 + 2 = 6, which holds 7.
    EXPECT_DOUBLE_EQ(7.0, m.at(1, 2));
    EXPECT_DOUBLE_EQ(13.0, m.at(3, 0));
    const Matrix4D copy(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m.m[i], copy.m[i]);
}

struct SetterCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*apply)(Matrix4D&);
    // Indices that the setter has to change. The remaining ones must keep their old values.
    std::set<int> written;
};

// Each setter writes its own elements only; the others keep what they held.
class Matrix4DSetterTest : public ::testing::TestWithParam<SetterCase>
{
};

TEST_P(Matrix4DSetterTest, WritesOnlyItsElements)
{
    const Matrix4D before = counting();
    Matrix4D m = before;
    GetParam().apply(m);
    for (int i = 0; i < 16; ++i)
    {
        if (GetParam().written.count(i) == 0)
        {
            EXPECT_DOUBLE_EQ(before.m[i], m.m[i]) << GetParam().name << " changed element " << i;
        }
        else
        {
            // This needs arguments whose results differ from the old elements. The table uses
            // negative numbers for scale and translation because the old matrix holds 1 to 16: a
            // scale of 1 would leave element 0 looking untouched.
            EXPECT_NE(before.m[i], m.m[i]) << GetParam().name << " kept element " << i;
        }
    }
}

// Both overloads of translation and scale are listed, with the same numbers, so they are held to
// the same elements. The case names become part of the test names and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Setters, Matrix4DSetterTest,
    ::testing::Values(SetterCase{"rotationX", [](Matrix4D& m) { m.setRotationX(0.5); }, {5, 6, 9, 10}},
                      SetterCase{"rotationY", [](Matrix4D& m) { m.setRotationY(0.5); }, {0, 2, 8, 10}},
                      SetterCase{"rotationZ", [](Matrix4D& m) { m.setRotationZ(0.5); }, {0, 1, 4, 5}},
                      SetterCase{"translation", [](Matrix4D& m) { m.setTranslation(-1, -2, -3); }, {12, 13, 14}},
                      SetterCase{"translationPoint",
                                 [](Matrix4D& m) { m.setTranslation(Point3D(-1, -2, -3)); },
                                 {12, 13, 14}},
                      SetterCase{"scale", [](Matrix4D& m) { m.setScale(-1, -2, -3); }, {0, 5, 10}},
                      SetterCase{"scalePoint", [](Matrix4D& m) { m.setScale(Point3D(-1, -2, -3)); }, {0, 5, 10}}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST(Matrix4DTest, RotationsTakeSinAndCosWhereRowVectorsNeedThem)
{
    const double a = 0.3;
    Matrix4D x;
    x.setRotationX(a);
    EXPECT_DOUBLE_EQ(std::cos(a), x.m[5]);
    EXPECT_DOUBLE_EQ(std::sin(a), x.m[6]);
    EXPECT_DOUBLE_EQ(-std::sin(a), x.m[9]);
    EXPECT_DOUBLE_EQ(std::cos(a), x.m[10]);
    Matrix4D y;
    y.setRotationY(a);
    // The signs are the other way round than for x: the minus stands above the diagonal, as a turn
    // about y takes z towards x.
    EXPECT_DOUBLE_EQ(-std::sin(a), y.m[2]);
    EXPECT_DOUBLE_EQ(std::sin(a), y.m[8]);
    // A quarter turn about z takes the x axis onto the y axis.
    Matrix4D z;
    z.setRotationZ(M_PI / 2);
    const Point4D turned = Point4D(1, 0, 0, 1) * z;
    // The cosine of the rounded M_PI / 2 is about 6e-17 and not exactly 0, so a tolerance is
    // needed.
    EXPECT_NEAR(0.0, turned.x, 1e-12);
    EXPECT_NEAR(1.0, turned.y, 1e-12);
}

// P(r, c) = sum over k of A(r, k) B(k, c), with A = 1..16 and B = 17..32:
// P(0, 0) = 1*17 + 2*21 + 3*25 + 4*29 = 250, P(1, 2) = 5*19 + 6*23 + 7*27 + 8*31 = 670,
// P(3, 3) = 13*20 + 14*24 + 15*28 + 16*32 = 1528.
TEST(Matrix4DTest, ProductIsRowsTimesColumns)
{
    const Matrix4D a = counting();
    const Matrix4D b(17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32);
    const Matrix4D p = a * b;
    EXPECT_DOUBLE_EQ(250.0, p.at(0, 0));
    EXPECT_DOUBLE_EQ(670.0, p.at(1, 2));
    EXPECT_DOUBLE_EQ(1528.0, p.at(3, 3));
    Matrix4D inPlace = a;
    // Each result element needs a whole row of the old left matrix. Writing results straight over
    // that row would spoil the elements still to come, so the outcome is compared with the
    // separate product.
    inPlace *= b;
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(p.m[i], inPlace.m[i]);
}

// Translate by (1, 0, 0), then scale by 2: the origin lands at x = 2; the other order gives 1.
TEST(Matrix4DTest, ProductAppliesTheLeftMatrixFirst)
{
    Matrix4D translate;
    translate.setTranslation(1, 0, 0);
    Matrix4D scale;
    scale.setScale(2, 2, 2);
    // The default point has to be the origin with w = 1. With w = 0 the translation row would drop
    // out and both orders would give 0.
    EXPECT_DOUBLE_EQ(2.0, (Point4D() * (translate * scale)).x);
    EXPECT_DOUBLE_EQ(1.0, (Point4D() * (scale * translate)).x);
}

TEST(Matrix4DTest, InverseOfASingularBlockFailsAndLeavesTheOutputAlone)
{
    // det = 1*(4*1 - 6*0) + 2*(6*0 - 2*1) + 3*(2*0 - 4*0) = 0
    const Matrix4D singular(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 5, 5, 5, 1);
    // Filled with known values so that a partly written result would be noticed. A caller can rely
    // on its matrix being unchanged when inverse() returns false.
    Matrix4D out = counting();
    EXPECT_FALSE(singular.inverse(out));
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(counting().m[i], out.m[i]);
}

TEST(Matrix4DTest, InverseOfATranslationGoesBack)
{
    Matrix4D t;
    t.setTranslation(1, 2, 3);
    // Starts out as something other than the identity, so inverse() has to write the constant
    // elements too, not just the translation.
    Matrix4D out = counting();
    ASSERT_TRUE(t.inverse(out));
    EXPECT_DOUBLE_EQ(-1.0, out.m[12]);
    EXPECT_DOUBLE_EQ(-2.0, out.m[13]);
    EXPECT_DOUBLE_EQ(-3.0, out.m[14]);
    expectIdentityExcept(out, {12, 13, 14});
}

// Scale 2 with translation (2, 4, 6): L^-1 = diag(0.5), -t . L^-1 = (-1, -2, -3).
TEST(Matrix4DTest, InverseUndoesScaleAndTranslation)
{
    Matrix4D m;
    m.setScale(2, 2, 2);
    // Scale and translation occupy different elements, so the second call keeps the first. A point
    // p goes to 2p + (2, 4, 6), and the inverse halves it and subtracts (1, 2, 3).
    m.setTranslation(2, 4, 6);
    Matrix4D out;
    ASSERT_TRUE(m.inverse(out));
    EXPECT_DOUBLE_EQ(0.5, out.m[0]);
    EXPECT_DOUBLE_EQ(0.5, out.m[5]);
    EXPECT_DOUBLE_EQ(0.5, out.m[10]);
    EXPECT_DOUBLE_EQ(-1.0, out.m[12]);
    EXPECT_DOUBLE_EQ(-2.0, out.m[13]);
    EXPECT_DOUBLE_EQ(-3.0, out.m[14]);
}

TEST(Matrix4DTest, InverseOfAGeneralAffineTransformGivesTheIdentityBack)
{
    Matrix4D r;
    r.setRotationZ(0.3);
    Matrix4D s;
    s.setScale(2, 3, 4);
    Matrix4D t;
    t.setTranslation(5, 6, 7);
    Matrix4D rx;
    rx.setRotationX(-0.7);
    // Applied from left to right: turn about z, turn about x, scale, translate. The rotations fill
    // the 3 x 3 block unevenly, so a transposed inverse would fail here, though it passes for a
    // plain scale. The determinant is 2 * 3 * 4 = 24, far from singular.
    const Matrix4D m = r * rx * s * t;
    Matrix4D inverse;
    ASSERT_TRUE(m.inverse(inverse));
    const Matrix4D product = m * inverse;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((i % 5 == 0) ? 1.0 : 0.0, product.m[i], 1e-12) << "element " << i;
}

TEST(Matrix4DTest, AxesAreTheRowsAndTheOriginTheLastRow)
{
    Matrix4D m = counting();
    // Unlike the setters above, this one replaces the entire matrix: the last column, 4, 8, 12, 16
    // before, must become 0, 0, 0, 1.
    m.setAxes(Point3D(1, 2, 3), Point3D(4, 5, 6), Point3D(7, 8, 9), Point3D(10, 11, 12));
    const Matrix4D expected(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(expected.m[i], m.m[i]);
}

// Viewport (10, 20, 200, 100), near 0.5, far 1.5; (0.3, -0.2, 2) lands at
// X = 0.3 * 100 / 2 + 210 / 2 = 120, Y = -0.2 * 50 / 2 + 120 / 2 = 55,
// Z = 1.5 / 1 - 0.5 / (1 * 2) = 1.25.
TEST(Matrix4DTest, ProjectionPutsAPointOnTheViewport)
{
    Camera3D camera;
    camera.viewport[0] = 10;
    camera.viewport[1] = 20;
    camera.viewport[2] = 200;
    camera.viewport[3] = 100;
    Matrix4D p;
    p.setProjection(0.5, 1.5, camera);
    // The elements not listed are off the diagonal and must be 0.
    expectIdentityExcept(p, {0, 5, 8, 9, 10, 11, 14, 15});
    EXPECT_DOUBLE_EQ(100.0, p.m[0]);
    EXPECT_DOUBLE_EQ(50.0, p.m[5]);
    EXPECT_DOUBLE_EQ(105.0, p.m[8]);
    EXPECT_DOUBLE_EQ(60.0, p.m[9]);
    EXPECT_DOUBLE_EQ(1.5, p.m[10]);
    // With 1 here and 0 in element 15, the w of the result is the z of the point, which makes
    // homogenize() divide by the distance.
    EXPECT_DOUBLE_EQ(1.0, p.m[11]);
    EXPECT_DOUBLE_EQ(-0.5, p.m[14]);
    EXPECT_DOUBLE_EQ(0.0, p.m[15]);

    // Before the division the product is (0.3 * 100 + 2 * 105, -0.2 * 50 + 2 * 60, 2 * 1.5 - 0.5,
    // 2) = (240, 110, 2.5, 2). Dividing by w = 2 gives the values below.
    Point4D point = Point4D(0.3, -0.2, 2.0, 1.0) * p;
    point.homogenize();
    EXPECT_DOUBLE_EQ(120.0, point.x);
    EXPECT_DOUBLE_EQ(55.0, point.y);
    EXPECT_DOUBLE_EQ(1.25, point.z);
}

TEST(Matrix4DTest, PrintWritesEachRowOnALine)
{
    Matrix4D m;
    m.setTranslation(1.5, -2.25, 10);
    ::testing::internal::CaptureStdout();
    // Writes to standard output, so the capture must begin before this call and be fetched after
    // it.
    m.print();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Numbers have two decimals, and a blank follows each one, the last in a row included.
    EXPECT_EQ("1.00 0.00 0.00 0.00 \n"
              "0.00 1.00 0.00 0.00 \n"
              "0.00 0.00 1.00 0.00 \n"
              "1.50 -2.25 10.00 1.00 \n",
              out);
}
}
