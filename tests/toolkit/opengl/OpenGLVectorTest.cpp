#include "toolkit/opengl/OpenGLVector.h"
#include "toolkit/opengl/OpenGLVectorArray.h"

#include <gtest/gtest.h>

#include <wx/colour.h>

namespace
{
void expectVector(const OpenGLVector& v, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

OpenGLVector passedByValue(OpenGLVector v)
{
    return v;
}
}

TEST(OpenGLVectorTest, ConstructionAndTheRulesOfW)
{
    expectVector(OpenGLVector(), 0, 0, 0, 1);
    const OpenGLVector half(1, 2, 3, 0.5f);
    expectVector(half, 1, 2, 3, 0.5f);

    // A plain copy keeps all four, also as an argument and inside an array.
    const OpenGLVector plain(half);
    expectVector(plain, 1, 2, 3, 0.5f);
    expectVector(passedByValue(half), 1, 2, 3, 0.5f);
    OpenGLVectorArray array;
    array.Add(half, 2);
    ASSERT_EQ(array.GetCount(), 2u);
    expectVector(array[1], 1, 2, 3, 0.5f);
    const OpenGLVectorArray copiedArray(array);
    expectVector(copiedArray[0], 1, 2, 3, 0.5f);

    // As a point: w becomes 1.
    expectVector(OpenGLVector(half, OpenGLVector::asPoint), 1, 2, 3, 1);

    // Assignment takes x, y and z and keeps the target's w.
    OpenGLVector target(9, 9, 9, 0.25f);
    target = half;
    expectVector(target, 1, 2, 3, 0.25f);
    OpenGLVector& self = target;
    target = self;
    expectVector(target, 1, 2, 3, 0.25f);
}

TEST(OpenGLVectorTest, ColoursGiveAllFourChannelsOverTwoHundredFiftyFive)
{
    expectVector(OpenGLVector(wxColour(255, 0, 51, 102)), 1, 0, 0.2f, 0.4f);
    OpenGLVector v(5, 5, 5, 1);
    const OpenGLVector& result = (v = wxColour(0, 255, 0, 0));
    expectVector(result, 0, 1, 0, 0);
    EXPECT_EQ(&result, &v);
}

TEST(OpenGLVectorTest, ScalingLeavesW)
{
    OpenGLVector v(1, -2, 3, 0.5f);
    expectVector(v * 2, 2, -4, 6, 0.5f);
    expectVector(v, 1, -2, 3, 0.5f);
    v *= -1;
    expectVector(v, -1, 2, -3, 0.5f);
}

TEST(OpenGLVectorTest, InterpolateRunsOnAllFourAndPastTheEnds)
{
    const OpenGLVector a(0, 10, -4, 0);
    const OpenGLVector b(2, 20, 4, 1);
    const struct
    {
        float t;
        float x, y, z, w;
    } rows[] = {{0, 0, 10, -4, 0}, {0.5f, 1, 15, 0, 0.5f}, {1, 2, 20, 4, 1}, {2, 4, 30, 12, 2}, {-1, -2, 0, -12, -1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.t);
        expectVector(OpenGLVector::interpolate(a, b, row.t), row.x, row.y, row.z, row.w);
    }
}

TEST(OpenGLVectorTest, TransformNeedsAThreeByThreeMatrix)
{
    QuorMatrix<double> m(3, 3, 0.0);
    const double cells[3][3] = {{1, 2, 3}, {0, 1, 0}, {-1, 0, 2}};
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            m.setValue(i, j, cells[i][j]);
    expectVector(OpenGLVector::transform(m, OpenGLVector(1, 2, 3, 0.5f)), 14, 2, 5, 1);

    const struct
    {
        unsigned rows, columns;
    } shapes[] = {{2, 3}, {3, 2}, {4, 4}, {1, 1}};
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << shape.rows << "x" << shape.columns);
        expectVector(OpenGLVector::transform(QuorMatrix<double>(shape.rows, shape.columns, 1.0), OpenGLVector(1, 2, 3, 1)),
                     0, 0, 0, 1);
    }
}
