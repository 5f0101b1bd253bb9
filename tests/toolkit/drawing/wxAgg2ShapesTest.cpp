/*
 * Checks the pixels that wxAgg2 leaves behind when it draws rectangles, polygons, lines, dashes,
 * hatches, gradients, shadows and inset shadows. A test sets brush, pen and shadow on a fresh
 * context, draws, and then looks at chosen pixels, at the box of changed pixels or at equality
 * with a second picture. The setters act on later drawing only, so they have to come before the
 * shape. Coordinates ending in .5 put a line of width 1 on the middle of a pixel row or column,
 * which gives full coverage and exact colours; whole coordinates do the same for the edges of
 * fills.
 */
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <vector>

namespace
{
// Also the colour of the pen a new context starts with; tests that set no pen expect their
// outlines in it.
const Rgba kWhite = {255, 255, 255, 255};

// Compares colour and alpha bytes exactly. The size check comes first because the lengths of both
// buffers are taken from a alone. Both images need an alpha channel, since GetAlpha() returns null
// without one.
bool sameImages(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData()) &&
           std::equal(a.GetAlpha(), a.GetAlpha() + a.GetWidth() * a.GetHeight(), b.GetAlpha());
}
}

TEST(wxAgg2ShapesTest, TransparentBrushPaintsNeitherShadowNorFill)
{
    wxAgg2 context(60, 60, wxColour(0, 0, 0, 0));
    context.setShadow(5);
    // The default brush is transparent, so only the outline may appear. Its lines are centred on
    // 10.5 and 30.5 and fill pixels 10 to 30, which makes the changed box 21 wide. Pixel (34, 34)
    // lies where the shadow of a filled shape would fall.
    context.drawRect(10.5, 10.5, 20, 20);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 10, 20), kWhite);
    EXPECT_EQ(pixelAt(image, 20, 20), kClear);
    EXPECT_EQ(pixelAt(image, 34, 34), kClear);
    EXPECT_EQ(changedBox(image, kClear), wxRect(10, 10, 21, 21));

    wxAgg2 none(60, 60, wxColour(0, 0, 0, 0));
    const wxImage before = imageOf(none);
    // A shadow is set, but with neither fill nor outline there is nothing to cast it, whichever
    // shape is drawn.
    none.setShadow(5);
    none.setTransparentPen();
    none.drawRect(10, 10, 20, 20);
    none.drawRoundedRect(10, 10, 20, 20, 4);
    none.drawRotatedRect(10, 10, 20, 20, 30);
    none.drawPoints(pointsOf({{1, 1}, {30, 1}, {1, 30}}), false);
    EXPECT_TRUE(sameImages(imageOf(none), before));
}

TEST(wxAgg2ShapesTest, TransparentPenDrawsNoOutline)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    context.setBrush(wxAggBrush(wxColour(128, 0, 0, 255), wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    context.drawRect(5, 5, 10, 10);
    const wxImage image = imageOf(context);
    // The box equals the filled area exactly; an outline would have widened it.
    EXPECT_EQ(changedBox(image, kClear), wxRect(5, 5, 10, 10));
    EXPECT_EQ(pixelAt(image, 5, 5), (Rgba{128, 0, 0, 255}));
}

TEST(wxAgg2ShapesTest, BrushColourOfHalfRedIsTheByte128)
{
    wxAgg2 context(4, 4, wxColour(0, 0, 0, 0));
    wxAggBrush brush(*wxBLACK, wxAggBrush::STYLE_SOLID);
    // 0.5 * 255 is 127.5 and must round up to 128, the same byte that a wxColour of 128 gives.
    brush.setColour(agg::rgba(0.5, 0, 0, 1));
    context.setBrush(brush);
    context.setTransparentPen();
    context.drawRect(0, 0, 4, 4);
    EXPECT_EQ(pixelAt(imageOf(context), 2, 2), (Rgba{128, 0, 0, 255}));
}

TEST(wxAgg2ShapesTest, DashedPenWithoutAListStartsInTheMiddleOfAGap)
{
    wxAgg2 context(64, 12, wxColour(0, 0, 0, 0));
    context.setPen(wxAggPen(*wxWHITE, 1, wxAggPen::STYLE_USER_DASH));
    context.drawLine(0, 5.5, 60, 5.5);
    const wxImage image = imageOf(context);
    for (int x = 0; x < 60; ++x)
    {
        // The pattern is 10 drawn and 10 empty, entered 15 units in. x = 0 has phase 15, in the
        // gap; x = 5 has phase 0, so pixels 5 to 14 are drawn and 15 to 24 are empty again.
        const int phase = (x + 15) % 20;
        ASSERT_EQ(pixelAt(image, x, 5).a, phase < 10 ? 255 : 0) << x;
    }

    wxAgg2 rect(64, 12, wxColour(0, 0, 0, 0));
    rect.setPen(wxAggPen(*wxWHITE, 1, wxAggPen::STYLE_USER_DASH));
    rect.drawRect(0, 0.5, 60, 8);
    const wxImage outline = imageOf(rect);
    // The outline starts at the top left corner, so the top edge has the same phases as the line
    // above: 17 at x = 2, 5 at x = 10, 15 at x = 20 and 5 at x = 30.
    EXPECT_EQ(pixelAt(outline, 2, 0).a, 0);
    EXPECT_EQ(pixelAt(outline, 10, 0).a, 255);
    EXPECT_EQ(pixelAt(outline, 20, 0).a, 0);
    EXPECT_EQ(pixelAt(outline, 30, 0).a, 255);
}

TEST(wxAgg2ShapesTest, PenDashesComeFromItsStyle)
{
    wxAgg2 context(64, 4, wxColour(0, 0, 0, 0));
    context.setPen(wxAggPen(*wxWHITE, 1, wxAggPen::STYLE_SHORT_DASH));
    context.drawLine(0, 1.5, 60, 1.5);
    const wxImage image = imageOf(context);
    // (9, 6), starting 9 + 3 into the pattern: 3 empty, then 9 drawn and 6 empty.
    for (int x = 0; x < 60; ++x)
    {
        const int phase = (x + 12) % 15;
        ASSERT_EQ(pixelAt(image, x, 1).a, phase < 9 ? 255 : 0) << x;
    }
}

TEST(wxAgg2ShapesTest, RoundedCornersAreClampedToHalfTheShorterSide)
{
    wxAgg2 clamped(100, 40, wxColour(0, 0, 0, 0));
    clamped.setBrush(wxAggBrush(*wxWHITE, wxAggBrush::STYLE_SOLID));
    clamped.setTransparentPen();
    // The shorter side is 40, so a radius of 30 is cut to 20 and must match the other context byte
    // for byte. That one uses the wxRealRect overload, which ties the two overloads together as
    // well.
    clamped.drawRoundedRect(0, 0, 100, 40, 30);
    wxAgg2 exact(100, 40, wxColour(0, 0, 0, 0));
    exact.setBrush(wxAggBrush(*wxWHITE, wxAggBrush::STYLE_SOLID));
    exact.setTransparentPen();
    exact.drawRoundedRect(wxRealRect(0, 0, 100, 40), 20);
    const wxImage image = imageOf(clamped);
    EXPECT_TRUE(sameImages(image, imageOf(exact)));
    // The short sides are half circles of radius 20 about (20, 20) and (80, 20).
    EXPECT_EQ(pixelAt(image, 3, 3), kClear);
    EXPECT_EQ(pixelAt(image, 5, 20), kWhite);
    EXPECT_EQ(pixelAt(image, 50, 0), kWhite);
    // The pixel centre (96.5, 36.5) is 16.5 away from (80, 20) on both axes, about 23.3 in a
    // straight line and thus outside the radius of 20. Pixel (3, 3) is its mirror image.
    EXPECT_EQ(pixelAt(image, 96, 36), kClear);
    EXPECT_EQ(pixelAt(image, 20, 1), kWhite);
}

TEST(wxAgg2ShapesTest, DrawPointsNeedsThreePoints)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    const wxImage before = imageOf(context);
    // The white default pen is still active, so this also shows that two points are not stroked as
    // a line.
    context.drawPoints(pointsOf({{2, 2}, {18, 18}}), false);
    EXPECT_TRUE(sameImages(imageOf(context), before));

    context.drawPoints(pointsOf({{2.5, 2.5}, {17.5, 2.5}, {2.5, 17.5}}), false);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 5, 5), (Rgba{255, 0, 0, 255}));
    // Closed outline: the edge back to the first point is stroked too.
    EXPECT_EQ(pixelAt(image, 2, 10), kWhite);
    EXPECT_EQ(pixelAt(image, 10, 2), kWhite);
    // The slanted edge follows x + y = 20. The centre of this pixel sums to 31 and is outside,
    // while that of (5, 5) sums to 11 and is filled.
    EXPECT_EQ(pixelAt(image, 15, 15), kClear);
}

TEST(wxAgg2ShapesTest, AlignedPointsStartTheHatchAtTheirCorner)
{
    for (bool align : {false, true})
    {
        wxAgg2 context(24, 24, wxColour(0, 0, 0, 0));
        // getBrush() gives access to the context's own brush, so the style changes in place
        // without a setBrush() call.
        context.getBrush()->setStyle(wxAggBrush::STYLE_VERTICAL_HATCH);
        context.setBrushColour(*wxBLUE);
        context.setTransparentPen();
        context.drawPoints(pointsOf({{3, 0}, {23, 0}, {23, 20}, {3, 20}}), align);
        const wxImage image = imageOf(context);
        // The hatch paints the column 3 pixels right of its origin. Unaligned, the origin is x = 0
        // and column 3 is painted; aligned, it moves to the corner at x = 3 and the painted column
        // becomes 6.
        EXPECT_EQ(pixelAt(image, 3, 5).a > 0, !align) << align;
        EXPECT_EQ(pixelAt(image, 6, 5).a > 0, align) << align;
    }
}

TEST(wxAgg2ShapesTest, RotatedRectangleTurnsAboutItsCentre)
{
    wxAgg2 context(40, 40, wxColour(0, 0, 0, 0));
    context.setBrush(wxAggBrush(*wxGREEN, wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    // The box spans x 10 to 30 and y 18 to 22 about the centre (20, 20). After a quarter turn it
    // spans x 18 to 22 and y 10 to 30, so the former ends at x = 12 and x = 28 must be clear.
    context.drawRotatedRect(10, 18, 20, 4, 90);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 20, 11), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 20, 28), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 12, 20), kClear);
    EXPECT_EQ(pixelAt(image, 28, 20), kClear);
}

TEST(wxAgg2ShapesTest, RotatedRectangleGradientUsesTheUnturnedBox)
{
    wxAgg2 turned(40, 40, wxColour(0, 0, 0, 0));
    wxAgg2 straight(40, 40, wxColour(0, 0, 0, 0));
    // The list holds pointers so that the loop sets up the two contexts themselves and not copies.
    for (wxAgg2* context : {&turned, &straight})
    {
        wxAggBrush* brush = context->getBrush();
        brush->setStyle(wxAggBrush::STYLE_GRADIENT);
        brush->setColour(*wxBLACK);
        brush->setColour2(*wxWHITE);
        context->setTransparentPen();
    }
    // A turn of 0 must not degenerate the gradient.
    turned.drawRotatedRect(0, 0, 40, 40, 0);
    straight.drawRect(0, 0, 40, 40);
    EXPECT_TRUE(sameImages(imageOf(turned), imageOf(straight)));
}

TEST(wxAgg2ShapesTest, ShadowChangesOnlyTheGrownBoxOfTheMovedShape)
{
    wxAgg2 context(60, 60, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, 5, agg::rgba(0.5, 0.5, 0.5, 1)));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    context.drawRect(10, 10, 20, 20);
    const wxImage image = imageOf(context);
    const wxRect box = changedBox(image, kClear);
    // The moved shape spans 15 to 35 on both axes. The allowed box runs from 7 to 43, which is 8
    // more on each side for the blur. It is an upper limit, not the exact extent.
    EXPECT_TRUE(wxRect(7, 7, 36, 36).Contains(box))
        << box.x << "," << box.y << " " << box.width << "x" << box.height;
    EXPECT_EQ(pixelAt(image, 20, 20), (Rgba{255, 0, 0, 255}));
    // Blurred: soft grey below and right of the shape.
    const Rgba soft = pixelAt(image, 33, 33);
    // Pixel 33 is past the red shape, which ends at 30, but inside the moved shape, which ends at
    // 35. Partial alpha there proves that the edge was blurred.
    EXPECT_GT(soft.a, 0);
    EXPECT_LT(soft.a, 255);
}

TEST(wxAgg2ShapesTest, ShadowBlursWhatWasDrawnNearTheShapeOnlyWithARadius)
{
    for (double radius : {0.0, 4.0})
    {
        wxAgg2 context(60, 60, wxColour(0, 0, 0, 0));
        context.setTransparentPen();
        context.setBrush(wxAggBrush(*wxBLUE, wxAggBrush::STYLE_SOLID));
        // Drawn before the shadow is set, so that the dot itself is sharp and is blurred only by
        // the next shape.
        context.drawRect(35, 35, 2, 2);
        // The shadow colour is fully transparent and the offset zero, so the only visible effect
        // is the blur of what the buffer already holds.
        context.setShadow(wxAggBlur(0, 0, radius, agg::rgba(0, 0, 0, 0)));
        context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
        context.drawRect(10, 10, 20, 20);
        const wxImage image = imageOf(context);
        if (radius == 0.0)
        {
            EXPECT_EQ(pixelAt(image, 35, 35), (Rgba{0, 0, 255, 255}));
            EXPECT_EQ(pixelAt(image, 34, 35), kClear);
        }
        else
        {
            // The dot lies inside the blurred box (4, 4)-(36, 36) and spreads its blue.
            EXPECT_LT(pixelAt(image, 35, 35).a, 255);
            EXPECT_GT(pixelAt(image, 34, 35).b, 0);
            // Just past the blurred box, so the blue must not reach it.
            EXPECT_EQ(pixelAt(image, 38, 38), kClear);
        }
    }
}

TEST(wxAgg2ShapesTest, SmallShadowRadiusGivesAHardShadow)
{
    wxAgg2 context(40, 40, wxColour(0, 0, 0, 0));
    // With the offset of 5 the shadow covers 15 to 25. A radius of 0.5 leaves it unblurred: (22,
    // 22) is full blue, and (25, 25), the first pixel past the corner, is still clear.
    context.setShadow(wxAggBlur(5, 5, 0.5, agg::rgba(0, 0, 1, 1)));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    context.drawRect(10, 10, 10, 10);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 22, 22), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 25, 25), kClear);
    EXPECT_EQ(pixelAt(image, 15, 15), (Rgba{255, 0, 0, 255}));

    // Wholly outside the buffer: nothing changes.
    wxAgg2 outside(40, 40, wxColour(0, 0, 0, 0));
    outside.setShadow(5);
    outside.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    outside.setTransparentPen();
    outside.drawRect(100, 100, 10, 10);
    // The test expects an empty wxRect from changedBox() when no pixel differs from the given
    // colour.
    EXPECT_EQ(changedBox(imageOf(outside), kClear), wxRect());
}

TEST(wxAgg2ShapesTest, SectionsAreStrokedOneByOne)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    const wxImage before = imageOf(context);
    context.drawSections(SectionArray());
    EXPECT_TRUE(sameImages(imageOf(context), before));

    SectionArray sections;
    sections.Add(wxSection(wxRealPointEx(0, 2.5), wxRealPointEx(20, 2.5)));
    sections.Add(wxSection(wxRealPointEx(0, 9.5), wxRealPointEx(20, 9.5)));
    sections.Add(wxSection(wxRealPointEx(15.5, 12), wxRealPointEx(15.5, 20)));
    context.drawSections(sections);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 5, 2), kWhite);
    EXPECT_EQ(pixelAt(image, 5, 9), kWhite);
    EXPECT_EQ(pixelAt(image, 15, 16), kWhite);
    EXPECT_EQ(pixelAt(image, 5, 5), kClear);
    // No joins between the sections: the gap between the first two stays empty.
    EXPECT_EQ(pixelAt(image, 19, 6), kClear);

    wxAgg2 single(20, 20, wxColour(0, 0, 0, 0));
    single.drawLine(wxRealPoint(0, 2.5), wxRealPoint(20, 2.5));
    single.drawLine(wxSection(wxRealPointEx(0, 9.5), wxRealPointEx(20, 9.5)));
    single.drawLine(15.5, 12, 15.5, 20);
    // The three drawLine() overloads, one per section, must give the same picture as one
    // drawSections() call.
    EXPECT_TRUE(sameImages(imageOf(single), image));
}

namespace
{
// One inset shadow case: the number of lines, the alpha of the outermost one, and the alpha
// expected for each line from the edge inwards.
struct InsetRow
{
    int count;
    int alpha;
    std::vector<int> alphas;
};
}

TEST(wxAgg2ShapesTest, InsetShadowFadesAlongTheTopAndLeftEdges)
{
    // The alpha falls by the whole-number quotient alpha / count per line: 150 / 6 is 25, but 100
    // / 6 is cut to 16, so the second row ends at 100 - 5 * 16 = 20.
    const InsetRow rows[] = {{6, 150, {150, 125, 100, 75, 50, 25}}, {6, 100, {100, 84, 68, 52, 36, 20}}};
    for (const InsetRow& row : rows)
    {
        wxAgg2 context(80, 60, wxColour(0, 0, 0, 0));
        // Differs from the width of 1 that the inset lines have, so the check after drawing can
        // tell whether the pen was given back.
        context.setPenWidth(3);
        context.drawInsetShadow(row.count, row.alpha, wxRect(10, 10, 50, 30), wxColour(0, 0, 255));
        const wxImage image = imageOf(context);
        for (int i = 0; i < row.count; ++i)
        {
            EXPECT_TRUE(near(pixelAt(image, 40, 10 + i), Rgba{0, 0, 255, row.alphas[i]}))
                << row.alpha << " row " << i << " " << pixelAt(image, 40, 10 + i);
            EXPECT_TRUE(near(pixelAt(image, 10 + i, 30), Rgba{0, 0, 255, row.alphas[i]}))
                << row.alpha << " column " << i << " " << pixelAt(image, 10 + i, 30);
        }
        EXPECT_EQ(pixelAt(image, 40, 10 + row.count), kClear);
        // The first line runs from (10.5, 10.5) to (59.5, 10.5): half of pixels 10 and 59.
        EXPECT_EQ(pixelAt(image, 60, 10), kClear);
        EXPECT_GT(pixelAt(image, 59, 10).a, 0);
        EXPECT_LT(pixelAt(image, 59, 10).a, row.alpha);
        EXPECT_DOUBLE_EQ(context.getPenWidth(), 3.0);
        EXPECT_EQ(context.getPen()->getColour(), wxColour(255, 255, 255, 255));
    }
}

TEST(wxAgg2ShapesTest, InsetShadowBelowOneLineDrawsNothing)
{
    // Zero and negative counts must both leave the buffer untouched.
    for (int count : {0, -3})
    {
        wxAgg2 context(30, 30, wxColour(0, 0, 0, 0));
        const wxImage before = imageOf(context);
        context.drawInsetShadow(count, 100, wxRealRect(2, 2, 20, 20), *wxBLACK);
        EXPECT_TRUE(sameImages(imageOf(context), before)) << count;
    }
}

TEST(wxAgg2ShapesTest, InsetShadowGivesBackAZeroWidthPen)
{
    wxAgg2 context(30, 30, wxColour(0, 0, 0, 0));
    // setPenWidth() ignores 0, so a pen of zero width cannot be given back through that setter.
    // Its width would stay at whatever the inset lines used.
    context.setPen(wxPen(*wxRED, 0));
    context.drawInsetShadow(2, 100, wxRealRect(2, 2, 20, 20), *wxBLACK);
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 0.0);
    EXPECT_EQ(context.getPen()->getColour(), wxColour(255, 0, 0, 255));
}

TEST(wxAgg2ShapesTest, InvalidContextIgnoresShapesAndLines)
{
    // Zero sides make the context invalid, with no buffer to draw on. The calls below have to
    // return quietly; getting as far as the last check is the main result.
    wxAgg2 context(0, 0, *wxRED);
    context.drawRect(0, 0, 5, 5);
    context.drawRotatedRect(0, 0, 5, 5, 10);
    context.drawRoundedRect(0, 0, 5, 5, 2);
    context.drawPoints(pointsOf({{0, 0}, {4, 0}, {0, 4}}), true);
    context.strokePath(pointsOf({{0, 0}, {4, 0}}), false);
    context.drawLine(0, 0, 4, 4);
    context.drawInsetShadow(3, 100, wxRect(0, 0, 5, 5), *wxBLACK);
    EXPECT_FALSE(context.isValid());
}
