/*
 * Checks the four vertices behind a set of 3D axes, the origin followed by the X, Y and Z tips,
 * and then draws the axes into a bitmap to read back their colours. Moving the origin carries the
 * tips along, while an axis end replaces one coordinate of its tip, so ends are set after the
 * origin.
 */
#include "toolkit/opengl/Axis3D.h"

#include "foundation/geometry/Matrix4D.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
// Compares exactly, without tolerance, which holds because the values used are small whole numbers
// and 0.5.
void expectVertex(const Point4D* v, double x, double y, double z, double w)
{
    EXPECT_EQ(x, v->x);
    EXPECT_EQ(y, v->y);
    EXPECT_EQ(z, v->z);
    EXPECT_EQ(w, v->w);
}

TEST(Axis3DTest, StartsWithUnitAxesAtTheOriginVisibleAndWhite)
{
    Axis3D axes;
    const Point4DPtrArray& v = axes.getVertices();
    ASSERT_EQ(4u, v.size());
    expectVertex(v[0], 0, 0, 0, 1);
    expectVertex(v[1], 1, 0, 0, 1);
    expectVertex(v[2], 0, 1, 0, 1);
    expectVertex(v[3], 0, 0, 1, 1);
    EXPECT_TRUE(axes.isVisible());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(*wxWHITE, axes.getAxisColour(axis));
}

TEST(Axis3DTest, OriginAndEndsPlaceTheTips)
{
    Axis3D axes;
    axes.setOrigin(Point4D(1, 2, 3, 0.5));
    // The reference is taken once, so the later checks read the values as the setters leave them.
    const Point4DPtrArray& v = axes.getVertices();
    expectVertex(v[0], 1, 2, 3, 0.5);
    // The X tip is the origin plus one unit, 1 + 1 = 2. The origin's w of 0.5 is not passed on to
    // it.
    expectVertex(v[1], 2, 2, 3, 1);
    // The end is an absolute coordinate, not a length: the tip lands on x = 7, not on 1 + 7.
    axes.setAxisEnd(0, 7);
    axes.setAxisEnd(1, 8);
    axes.setAxisEnd(2, 9);
    // Any other axis number changes nothing.
    axes.setAxisEnd(3, 99);
    axes.setAxisEnd(-1, 99);
    expectVertex(v[0], 1, 2, 3, 0.5);
    expectVertex(v[1], 7, 2, 3, 1);
    expectVertex(v[2], 1, 8, 3, 1);
    expectVertex(v[3], 1, 2, 9, 1);
}

// Origin at pixel (10, 60 - 10 = 50): the X axis runs right along row 50, the Y axis up along
// column 10, each in its own colour.
TEST(Axis3DTest, DrawsEachAxisInItsColourOnlyWhileVisible)
{
    Axis3D axes;
    const wxColour xColour(0, 128, 255);
    const wxColour yColour(255, 255, 0);
    axes.setAxisColour(0, xColour);
    axes.setAxisColour(1, yColour);
    for (bool visible : {true, false})
    {
        axes.setOrigin(Point4D(10, 10, 0, 1));
        axes.setAxisEnd(0, 50);
        axes.setAxisEnd(1, 50);
        axes.setVisible(visible);
        wxBitmap bitmap(60, 60, 24);
        {
            // The device context lives in its own block, so the bitmap is released from it before
            // being converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            axes.render(dc, 60, 60, Matrix4D());
        }
        const wxImage image = bitmap.ConvertToImage();
        // Both samples lie well inside their axis, away from the origin and the tips: x = 30
        // between 10 and 50, and row 60 - 30 = 30.
        const wxColour onX(image.GetRed(30, 50), image.GetGreen(30, 50), image.GetBlue(30, 50));
        const wxColour onY(image.GetRed(10, 30), image.GetGreen(10, 30), image.GetBlue(10, 30));
        EXPECT_EQ(visible ? xColour : *wxBLACK, onX);
        EXPECT_EQ(visible ? yColour : *wxBLACK, onY);
    }
}
}
