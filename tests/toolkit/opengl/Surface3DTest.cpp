#include "toolkit/opengl/Surface3D.h"

#include "foundation/geometry/Matrix4D.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <vector>

namespace
{
class ProbedSurface : public Surface3D
{
public:
    using Surface3D::Surface3D;
    std::vector<int> edges() const { return std::vector<int>(m_edges.begin(), m_edges.end()); }
    std::vector<int> hidden() const { return std::vector<int>(m_hiddenEdges.begin(), m_hiddenEdges.end()); }
};

// Draws onto a black picture of the size and reads it back.
wxImage drawn(Surface3D& surface, const Matrix4D& matrix, int size = 60)
{
    wxBitmap bitmap(size, size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        surface.render(dc, size, size, matrix);
    }
    return bitmap.ConvertToImage();
}

bool isBlack(const wxImage& image)
{
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight() * 3; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

bool isWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

TEST(Surface3DTest, TwoByTwoHasOneCellAndTheBox)
{
    ProbedSurface surface(2, 2);
    EXPECT_EQ(8u, surface.getVertices().size());
    // The cell a = 3, b = 1, then the base rectangle over B = 4 and the four uprights.
    const std::vector<int> expected{3, 1, 1, 0, 0, 2, 2, 3, 4, 5, 5, 7, 7, 6, 6, 4, 4, 0, 5, 1, 6, 2, 7, 3};
    EXPECT_EQ(expected, surface.edges());
    for (const Point4D* v : surface.getVertices())
    {
        EXPECT_EQ(0.0, v->x);
        EXPECT_EQ(0.0, v->y);
        EXPECT_EQ(0.0, v->z);
        EXPECT_EQ(1.0, v->w);
    }
    EXPECT_EQ(0.0, surface.getFloor());
}

struct GridCase
{
    unsigned rows;
    unsigned cols;
    size_t vertices;
    size_t edgeEntries;
};

class Surface3DGridTest : public ::testing::TestWithParam<GridCase>
{
};

// 8 entries per cell, shared sides twice, and 16 for the box when there is one.
TEST_P(Surface3DGridTest, CountsVerticesAndEdges)
{
    const GridCase& c = GetParam();
    ProbedSurface surface;
    surface.setGrid(c.rows, c.cols);
    EXPECT_EQ(c.vertices, surface.getVertices().size());
    EXPECT_EQ(c.edgeEntries, surface.edges().size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, Surface3DGridTest,
                         ::testing::Values(GridCase{3, 4, 16, 8 * 2 * 3 + 16}, GridCase{32, 32, 1028, 8 * 31 * 31 + 16},
                                           GridCase{1, 5, 5, 0}, GridCase{5, 1, 5, 0}, GridCase{1, 1, 1, 0},
                                           GridCase{0, 0, 0, 0}));

TEST(Surface3DTest, RegriddingReplacesTheVerticesAndFlattensTheFloor)
{
    ProbedSurface surface(3, 3);
    surface.setFloor(-4.0);
    surface.setVertex(1, 1, Point4D(1, 2, 3, 1));
    surface.setGrid(2, 2);
    EXPECT_EQ(8u, surface.getVertices().size());
    EXPECT_EQ(0.0, surface.getFloor());
    EXPECT_EQ(0.0, surface.getVertex(3)->y);
}

TEST(Surface3DTest, CornerVerticesCarryTheirBaseCornersAtTheFloor)
{
    Surface3D surface(3, 4);
    surface.setFloor(-2.0);
    surface.setVertex(0, 3, Point4D(5, 6, 7, 1));
    const Point4D* base = surface.getVertex(12 + 1);
    EXPECT_EQ(5.0, base->x);
    EXPECT_EQ(-2.0, base->y);
    EXPECT_EQ(7.0, base->z);
    // An inner vertex moves no base corner.
    surface.setVertex(1, 1, Point4D(9, 9, 9, 1));
    for (unsigned i = 12; i < 16; ++i)
        EXPECT_NE(9.0, surface.getVertex(i)->x);
    surface.setFloor(3.0);
    for (unsigned i = 12; i < 16; ++i)
        EXPECT_EQ(3.0, surface.getVertex(i)->y);
    EXPECT_EQ(6.0, surface.getVertex(0, 3)->y);
}

TEST(Surface3DTest, SingleRowHasNoBaseAndDrawsNothing)
{
    Surface3D surface(1, 4);
    for (unsigned c = 0; c < 4; ++c)
        surface.setVertex(0, c, Point4D(10.0 + 10 * c, 30, 0, 1));
    surface.setFloor(5.0);
    EXPECT_EQ(4u, surface.getVertices().size());
    EXPECT_EQ(30.0, surface.getVertex(0, 0)->y);
    EXPECT_TRUE(isBlack(drawn(surface, Matrix4D())));
}

// Rendering projects copies: the model stays, so the surface can be rendered again.
TEST(Surface3DTest, TransformWritesTheProjectedCopiesOnly)
{
    Surface3D surface(2, 2);
    surface.setVertex(1, 1, Point4D(1, 2, 3, 1));
    Matrix4D m;
    m.setTranslation(10, 20, 30);
    surface.transform(m);
    surface.transform(m);
    EXPECT_EQ(1.0, surface.getVertex(1, 1)->x);
    EXPECT_EQ(11.0, surface.getProjectedVertex(1, 1)->x);
    EXPECT_EQ(22.0, surface.getProjectedVertex(1, 1)->y);
    EXPECT_EQ(33.0, surface.getProjectedVertex(1, 1)->z);
}

struct HiddenCase
{
    double z[4];
    std::vector<int> hidden;
};

class Surface3DHiddenTest : public ::testing::TestWithParam<HiddenCase>
{
};

// The grid corners' z go to the base corners B..B+3 = 4..7; the nearest (smallest z, the lower
// index on a tie) loses its two base sides and its upright. Box pairs sit at positions 8 to 23:
// (4,5) 8, (5,7) 10, (7,6) 12, (6,4) 14, (4,0) 16, (5,1) 18, (6,2) 20, (7,3) 22.
TEST_P(Surface3DHiddenTest, HidesTheEdgesAtTheNearestBaseCorner)
{
    const HiddenCase& c = GetParam();
    ProbedSurface surface(2, 2);
    surface.setVertex(0, 0, Point4D(10, 10, c.z[0], 1));
    surface.setVertex(0, 1, Point4D(40, 10, c.z[1], 1));
    surface.setVertex(1, 0, Point4D(10, 40, c.z[2], 1));
    surface.setVertex(1, 1, Point4D(40, 40, c.z[3], 1));
    drawn(surface, Matrix4D());
    EXPECT_EQ(c.hidden, surface.hidden());
}

INSTANTIATE_TEST_SUITE_P(Corners, Surface3DHiddenTest,
                         ::testing::Values(HiddenCase{{1, 2, 3, 4}, {8, 9, 14, 15, 16, 17}},
                                           HiddenCase{{5, 2, 2, 7}, {8, 9, 10, 11, 18, 19}},
                                           HiddenCase{{5, 6, 7, 1}, {10, 11, 12, 13, 22, 23}},
                                           HiddenCase{{3, 3, 3, 3}, {8, 9, 14, 15, 16, 17}}));

// With the identity the vertices are pixels with y upwards: row = height - trunc(y).
TEST(Surface3DTest, DrawsTheVisibleEdgesInItsColour)
{
    Surface3D surface(2, 2);
    surface.setVertex(0, 0, Point4D(10.9, 10, 1, 1));
    surface.setVertex(0, 1, Point4D(40, 10, 2, 1));
    surface.setVertex(1, 0, Point4D(20, 40.7, 3, 1));
    surface.setVertex(1, 1, Point4D(50, 40.7, 4, 1));
    surface.setFloor(0.0);
    const wxImage image = drawn(surface, Matrix4D());
    // The cell's sides: y 10 is row 50, y 40.7 is row 20; x 10.9 is column 10.
    EXPECT_TRUE(isWhite(image, 25, 50));
    EXPECT_TRUE(isWhite(image, 35, 20));
    EXPECT_TRUE(isWhite(image, 11, 50));
    // The base lies on y 0 (row 60, outside). Base corner B under (0, 0) has the smallest z, so
    // its upright at column 10 is hidden; the one under (0, 1) at column 40 is drawn.
    EXPECT_TRUE(isWhite(image, 40, 55));
    EXPECT_FALSE(isWhite(image, 10, 55));

    surface.setColour(wxColour(128, 128, 128));
    const wxImage grey = drawn(surface, Matrix4D());
    EXPECT_EQ(128, grey.GetRed(25, 50));
}
}
