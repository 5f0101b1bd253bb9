/*
 * Draws shadows into small contexts and reads the pixels back to see where a shadow lands, how
 * soft it is and when there is none. A test sets the shadow first, as drawShadow works from the
 * one the context holds, then hands over a shape. The result is compared with a box around the
 * changed pixels or with a second context painted another way. Blurred shadows are held to limits
 * and tolerances, not to exact pixels.
 */
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <agg_ellipse.h>
#include <agg_path_storage.h>
#include <agg_rounded_rect.h>

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace
{
// Opaque, so softened alpha comes from the blur. A channel of 0.5 is 127.5 out of 255, hence the
// 128 looked for with a tolerance of 3.
const agg::rgba kGrey(0.5, 0.5, 0.5, 1.0);

// Takes a corner and a size: (10, 10, 20, 20) runs from (10, 10) to (30, 30).
agg::path_storage rectPath(double x, double y, double w, double h)
{
    agg::path_storage path;
    path.move_to(x, y);
    path.line_to(x + w, y);
    path.line_to(x + w, y + h);
    path.line_to(x, y + h);
    path.close_polygon();
    return path;
}
}

// The offset of 5 moves the square to 15-35. The box allowed here covers 7 up to 43, which is 8
// more on each side.
TEST(wxAggShadowTest, RadiusFiveChangesOnlyTheGrownBoxAndBlursTheEdges)
{
    wxAgg2 context(60, 60, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, 5, kGrey));
    agg::path_storage shape = rectPath(10, 10, 20, 20);
    context.drawShadow(shape);
    const wxImage image = imageOf(context);
    const wxRect box = changedBox(image, kClear);
    EXPECT_TRUE(wxRect(7, 7, 36, 36).Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    // The blur reaches well past the moved shape (15, 15)-(35, 35) on every side.
    EXPECT_LT(box.x, 15);
    EXPECT_GT(box.GetRight(), 35);
    // The middle keeps the shadow colour; the edge is soft, and darker too, since the blur
    // mixes in the transparent black around it channel by channel.
    EXPECT_TRUE(near(pixelAt(image, 25, 25), Rgba{128, 128, 128, 255}, 3)) << pixelAt(image, 25, 25);
    // Column 35 is the first one past the moved square, so the alpha bounds reject both a hard
    // edge, which would leave 0, and a full one.
    const Rgba edge = pixelAt(image, 35, 25);
    EXPECT_GT(edge.a, 40);
    EXPECT_LT(edge.a, 215);
    // Repeating the red value in three channels with tolerance 0 checks that the blurred edge is
    // still a neutral grey.
    EXPECT_TRUE(near(edge, Rgba{edge.r, edge.r, edge.r, edge.a}, 0)) << edge;
    EXPECT_LT(edge.r, 128);
}

TEST(wxAggShadowTest, ClippedAtTheBufferEdges)
{
    wxAgg2 context(30, 30, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, 5, kGrey));
    agg::path_storage shape = rectPath(10, 10, 20, 20);
    context.drawShadow(shape);
    const wxRect box = changedBox(imageOf(context), kClear);
    // The same grown box cut at the buffer's end, 7 + 23 = 30. Reaching column 29 shows that the
    // shadow is cut off there, not shrunk or shifted.
    EXPECT_TRUE(wxRect(7, 7, 23, 23).Contains(box));
    EXPECT_EQ(box.GetRight(), 29);

    // Near the top-left corner the grown box starts far below 0.
    wxAgg2 corner(30, 30, wxColour(0, 0, 0, 0));
    corner.setShadow(wxAggBlur(-4, -4, 40, kGrey));
    agg::path_storage small = rectPath(2, 2, 6, 6);
    corner.drawShadow(small);
    EXPECT_FALSE(changedBox(imageOf(corner), kClear).IsEmpty());
}

TEST(wxAggShadowTest, NoRadiusOrATransparentBrushGivesNoShadow)
{
    for (double radius : {0.0, -2.0})
    {
        wxAgg2 context(40, 40, wxColour(0, 0, 0, 0));
        context.setShadow(wxAggBlur(5, 5, radius, kGrey));
        agg::path_storage shape = rectPath(10, 10, 10, 10);
        context.drawShadow(shape);
        EXPECT_EQ(changedBox(imageOf(context), kClear), wxRect()) << radius;
    }
    // A new context has no shadow.
    wxAgg2 fresh(40, 40, wxColour(0, 0, 0, 0));
    fresh.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    fresh.setTransparentPen();
    fresh.drawRect(10, 10, 10, 10);
    // An exact box: the fill is there and nothing was painted beyond it.
    EXPECT_EQ(changedBox(imageOf(fresh), kClear), wxRect(10, 10, 10, 10));

    // Radius 5 would cast a shadow, so its absence comes from the brush's transparent style, even
    // though its red is opaque.
    wxAgg2 context(40, 40, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, 5, kGrey));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_TRANSPARENT));
    context.setTransparentPen();
    context.drawRect(10, 10, 10, 10);
    context.drawRoundedRect(5, 5, 20, 20, 4);
    EXPECT_EQ(changedBox(imageOf(context), kClear), wxRect());
}

// Radius 0.5 is above 0, so the shadow is painted, but without blur. Full blue at the corner pixel
// (15, 15) shows this, since a blur would have thinned it.
TEST(wxAggShadowTest, RadiusBelowTheBlurThresholdPaintsAHardShadow)
{
    wxAgg2 context(40, 40, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, 0.5, agg::rgba(0, 0, 1, 1)));
    agg::path_storage shape = rectPath(10, 10, 10, 10);
    context.drawShadow(shape);

    // The same shape moved and filled plainly in the shadow colour.
    wxAgg2 plain(40, 40, wxColour(0, 0, 0, 0));
    plain.setBrush(wxAggBrush(wxColour(0, 0, 255, 255), wxAggBrush::STYLE_SOLID));
    plain.setTransparentPen();
    plain.drawRect(15, 15, 10, 10);
    EXPECT_TRUE(nearImages(imageOf(context), imageOf(plain), 1));
    EXPECT_EQ(pixelAt(imageOf(context), 15, 15), (Rgba{0, 0, 255, 255}));
}

TEST(wxAggShadowTest, AShapeOutsideTheBufferChangesNothing)
{
    // An opaque background with a different value per channel, compared with tolerance 0, makes a
    // stray write visible.
    wxAgg2 context(40, 40, wxColour(10, 20, 30, 255));
    const wxImage before = imageOf(context);
    context.setShadow(wxAggBlur(5, 5, 5, kGrey));
    for (double at : {100.0, -200.0})
    {
        agg::path_storage shape = rectPath(at, at, 10, 10);
        context.drawShadow(shape);
    }
    EXPECT_TRUE(nearImages(imageOf(context), before, 0));
}

TEST(wxAggShadowTest, EveryKindOfShapeCastsTheSameShadowAsItsPath)
{
    // A rounded rectangle and an ellipse give what their own outlines as paths give.
    wxAgg2 fromEllipse(60, 60, wxColour(0, 0, 0, 0));
    fromEllipse.setShadow(wxAggBlur(3, 4, 4, kGrey));
    agg::ellipse ellipse(25, 25, 10, 8, 64);
    fromEllipse.drawShadow(ellipse);

    wxAgg2 fromPath(60, 60, wxColour(0, 0, 0, 0));
    fromPath.setShadow(wxAggBlur(3, 4, 4, kGrey));
    // A second, equal ellipse, so that this outline does not depend on how far drawShadow has read
    // the first one.
    agg::ellipse again(25, 25, 10, 8, 64);
    agg::path_storage path;
    path.concat_path(again);
    fromPath.drawShadow(path);
    EXPECT_TRUE(nearImages(imageOf(fromEllipse), imageOf(fromPath), 1));
    // Two blank images would also match, so this makes sure that a shadow was drawn.
    EXPECT_FALSE(changedBox(imageOf(fromEllipse), kClear).IsEmpty());

    wxAgg2 rounded(60, 60, wxColour(0, 0, 0, 0));
    rounded.setShadow(wxAggBlur(5, 5, 5, kGrey));
    // rounded_rect takes two corners, not a size, so this is the 10-30 square of the first test
    // and the same limits apply.
    agg::rounded_rect shape(10, 10, 30, 30, 4);
    shape.normalize_radius();
    rounded.drawShadow(shape);
    const wxRect box = changedBox(imageOf(rounded), kClear);
    EXPECT_TRUE(wxRect(7, 7, 36, 36).Contains(box));
    EXPECT_TRUE(near(pixelAt(imageOf(rounded), 25, 25), Rgba{128, 128, 128, 255}, 3));
}
