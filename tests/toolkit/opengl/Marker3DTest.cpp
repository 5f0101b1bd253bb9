/*
 * Checks the vertices a marker builds and the pixels it draws through a plain memory DC, with no
 * GL context. drawn() renders one marker on a black 60 by 60 bitmap, and isRed() and isBlack()
 * then probe single pixels. The parameterised test runs the same probes over each style, with and
 * without drop lines.
 */
#include "toolkit/opengl/Marker3D.h"

#include "foundation/geometry/Matrix4D.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
const int kSize = 60;
const wxColour kRed(255, 0, 0);

wxImage drawn(Marker3D& marker)
{
    wxBitmap bitmap(kSize, kSize, 24);
    {
        // The inner scope ends the DC before the bitmap is converted, because a bitmap should not
        // be read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        marker.render(dc, kSize, kSize, Matrix4D());
    }
    return bitmap.ConvertToImage();
}

bool isRed(const wxImage& image, int x, int y)
{
    // The match is exact, so a blended edge pixel counts neither as red nor as black.
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

bool isBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

TEST(Marker3DTest, VerticesAreFootPointAndFloorEnds)
{
    Marker3D marker(Point3D(1, 2, 3), Point3D(7, 8, 9), 5, Marker3D::STYLE_CIRCLE, kRed, true);
    const Point4DPtrArray& v = marker.getVertices();
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(4u, v.size());
    // The order is the foot (the point with its y replaced by the floor's 8), the point itself,
    // the floor end along z and the floor end along x.
    const double expected[4][4] = {{1, 8, 3, 1}, {1, 2, 3, 1}, {1, 8, 9, 1}, {7, 8, 3, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i][0], v[i]->x);
        EXPECT_EQ(expected[i][1], v[i]->y);
        EXPECT_EQ(expected[i][2], v[i]->z);
        EXPECT_EQ(expected[i][3], v[i]->w);
    }
    EXPECT_EQ(kRed, marker.getColour());
}

// P at pixel (30, 60 - 40 = 20), the foot at (30, 50), the floor end of the row line at (10, 50).
struct StyleCase
{
    // The value 2 matches neither named style: no symbol is expected, but the drop lines still
    // follow their own flag.
    int style;
    bool dropLines;
    bool circleFilled;
    bool crossStroke;
    bool lines;
};

class Marker3DStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(Marker3DStyleTest, DrawsItsSymbolAndDropLines)
{
    const StyleCase& c = GetParam();
    Marker3D marker(Point3D(30, 40, 0), Point3D(10, 10, 10), 5, c.style, kRed, c.dropLines);
    const wxImage image = drawn(marker);
    // Inside the circle off its diagonals and the vertical drop line.
    EXPECT_EQ(c.circleFilled, isRed(image, 32, 21));
    // On a stroke of the cross, three pixels up and left of the centre.
    EXPECT_EQ(c.circleFilled || c.crossStroke, isRed(image, 27, 17));
    // Between the two upper strokes of the cross.
    if (!c.circleFilled)
    {
        // Skipped for the circle, whose filling covers this pixel.
        EXPECT_TRUE(isBlack(image, 30, 16));
    }
    // Row 35 lies on the vertical line between the point at row 20 and the foot at row 50. Column
    // 20 of row 50 lies on the floor line between columns 10 and 30.
    EXPECT_EQ(c.lines, isRed(image, 30, 35));
    EXPECT_EQ(c.lines, isRed(image, 20, 50));
}

INSTANTIATE_TEST_SUITE_P(Styles, Marker3DStyleTest,
                         ::testing::Values(StyleCase{Marker3D::STYLE_CIRCLE, true, true, false, true},
                                           StyleCase{Marker3D::STYLE_CROSS, true, false, true, true},
                                           StyleCase{Marker3D::STYLE_CROSS, false, false, true, false},
                                           StyleCase{2, true, false, false, true},
                                           StyleCase{2, false, false, false, false}));
}
