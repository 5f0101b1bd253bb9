/*
 * Renders shapes into small wxAgg contexts and compares the resulting pixels with values worked
 * out by hand. Most tests hand a lambda to painted and then check single pixels, whole planes or
 * the bounding box of the ink. Coordinates name pixel corners, so an edge on a whole number gives
 * exact alphas of 0 or 255, while curves and half-covered pixels get a tolerance. Tests that set
 * no colour rely on a new context having an opaque white pen and brush. Colour and alpha are
 * checked apart, because a shape blends its colour into the pixel but pulls the alpha plane
 * towards the alpha of its pen or brush.
 */
#include "toolkit/drawing/Pi.h"
#include "toolkit/drawing/wxAgg.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// A fresh context of the size, painted by draw, as an image with its alpha plane.
wxImage painted(int width, int height, const std::function<void(wxAgg&)>& draw)
{
    // The context dies when this function returns, so the image from copyOf has to hold its own
    // pixels.
    wxAgg context(width, height);
    draw(context);
    return copyOf(context);
}

bool isBlank(const wxImage& image)
{
    return inkedBox(image).IsEmpty();
}

wxImage mirroredVertically(const wxImage& image)
{
    // The argument false swaps top and bottom; the default of true would swap left and right. Row
    // y goes to height - 1 - y, so on a 100-pixel image the line y = 50 between rows 49 and 50
    // stays where it is.
    return image.Mirror(false);
}
}

TEST(wxAggPolygonTest, TriangleIsFilledInsideAndLeftAloneOutside)
{
    // The triangle narrows by half a pixel on each side per row: at height y it runs from 10 + (y
    // - 10) / 2 to 30 - (y - 10) / 2. Across row 25 the left edge moves from 17.5 to 18, so pixel
    // 19 is fully inside and pixel 12 is outside, though still within the bounding box.
    const wxImage image = painted(40, 40, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.fillPolygon(pointsOf({{10, 10}, {30, 10}, {20, 30}}));
    });
    EXPECT_EQ(pixelAt(image, 20, 15), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 19, 25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 5, 5), kClear);
    EXPECT_EQ(pixelAt(image, 35, 35), kClear);
    EXPECT_EQ(pixelAt(image, 12, 25), kClear);
    // The slanted edges are partly covered.
    int partial = 0;
    // Across row 20 the left edge moves from 15 to 15.5 and the right one from 25 to 24.5. They
    // cut only columns 15 and 24, hence two partly covered pixels.
    for (int x = 0; x < 40; ++x)
        partial += image.GetAlpha(x, 20) > 0 && image.GetAlpha(x, 20) < 255;
    EXPECT_EQ(partial, 2);
    EXPECT_EQ(inkedBox(image), wxRect(10, 10, 20, 20));
}

TEST(wxAggPolygonTest, OutlineIsAMitredBandCentredOnEachEdgeOverTheFill)
{
    // The fill comes first and the outline is painted over it. Half of the width of 4 lies on each
    // side of the edge, so the band about y = 10 reaches from 8 to 12 and hides the outermost
    // fill.
    const wxImage image = painted(40, 40, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.setPenColour(*wxBLUE);
        c.drawPolygon(pointsOf({{10, 10}, {30, 10}, {20, 30}}), 4);
    });
    // The top edge: rows 8 to 11 blue, the fill below it, nothing above.
    for (int y = 8; y <= 11; ++y)
        EXPECT_EQ(pixelAt(image, 20, y), (Rgba{0, 0, 255, 255})) << y;
    EXPECT_EQ(pixelAt(image, 20, 7), kClear);
    EXPECT_EQ(pixelAt(image, 20, 14), (Rgba{255, 0, 0, 255}));
    // The mitre reaches out to about (6.8, 8) at the top-left corner, where a round or bevel
    // join would leave the pixel nearly empty.
    EXPECT_GT(image.GetAlpha(7, 8), 200);
    // Opaque blue over a black, transparent pixel raises blue and alpha by the same coverage, so
    // they must be equal. Red at 0 shows that the fill does not reach this corner pixel.
    EXPECT_EQ(image.GetBlue(7, 8), image.GetAlpha(7, 8));
    EXPECT_EQ(image.GetRed(7, 8), 0);
}

TEST(wxAggPolygonTest, OnePointDrawsNothingTwoPointsASegment)
{
    // Fills and outlines the same points on one context, so a blank result clears both calls at
    // once.
    auto draw = [](const RealPointArray& points) {
        return painted(40, 40, [&](wxAgg& c) {
            c.setBrushColour(*wxRED);
            c.setPenColour(*wxBLUE);
            c.fillPolygon(points);
            c.drawPolygon(points, 2);
        });
    };
    EXPECT_TRUE(isBlank(draw(pointsOf({{20, 20}}))));
    EXPECT_TRUE(isBlank(draw(RealPointArray())));

    const wxImage segment = painted(40, 40, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.setPenColour(*wxBLUE);
        // The segment covers x from 10 to 30 and y from 19 to 21. Butt ends add nothing to its
        // length, which gives 20 columns and the rows 19 and 20.
        c.drawPolygon(pointsOf({{10, 20}, {30, 20}}), 2);
    });
    // A band of width 2 with butt ends, and no fill.
    EXPECT_EQ(inkedBox(segment), wxRect(10, 19, 20, 2));
    EXPECT_EQ(pixelAt(segment, 10, 19), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(segment, 29, 20), (Rgba{0, 0, 255, 255}));

    // A width of 0 strokes nothing.
    const wxImage thin = painted(40, 40, [](wxAgg& c) {
        c.setPenColour(*wxBLUE);
        c.drawPolygon(pointsOf({{10, 20}, {30, 20}}), 0);
    });
    EXPECT_TRUE(isBlank(thin));
}

TEST(wxAggPolygonTest, StarDrawnInOneSweepHasItsCentreFilled)
{
    std::vector<wxRealPoint> star;
    // The angle starts at -90 degrees, which is straight up because y grows downwards, and moves
    // on by 144 degrees: -90, 54, 198, 342, 486. The first tip is therefore (50, 10).
    for (int i = 0; i < 5; ++i)
    {
        // Every second tip of a pentagon, so the outline crosses itself.
        const double a = -kPi / 2 + i * 4 * kPi / 5;
        star.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    const wxImage image = painted(100, 100, [&](wxAgg& c) {
        c.setBrushColour(*wxGREEN);
        c.fillPolygon(pointsOf(star));
    });
    // The outline winds twice round the centre and once round each tip. An even-odd rule would
    // leave a hole here, so this pixel pins the non-zero rule.
    EXPECT_EQ(pixelAt(image, 50, 50), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 50, 15), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 20, 20), kClear);
}

TEST(wxAggRectTest, FillOnPixelBoundariesHasNoFringe)
{
    const wxImage image = painted(40, 30, [](wxAgg& c) { c.fillRect(10, 10, 20, 5); });
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const bool inside = x >= 10 && x <= 29 && y >= 10 && y <= 14;
            ASSERT_EQ(pixelAt(image, x, y), inside ? (Rgba{255, 255, 255, 255}) : kClear) << x << "," << y;
        }

    // Half a pixel off: the first and the last column are half covered.
    const wxImage half = painted(40, 30, [](wxAgg& c) { c.fillRect(10.5, 10, 20, 5); });
    // The rectangle now runs from 10.5 to 30.5, so columns 10 and 30 are each covered by one half:
    // 255 / 2 is 127.5, and the tolerance allows either rounding.
    EXPECT_NEAR(half.GetAlpha(10, 12), 128, 1);
    EXPECT_NEAR(half.GetAlpha(30, 12), 128, 1);
    EXPECT_EQ(half.GetAlpha(20, 12), 255);
    EXPECT_EQ(half.GetAlpha(9, 12), 0);

    // Negative extents describe the same rectangle from the other corner; none fills nothing.
    EXPECT_TRUE(nearImages(painted(40, 30, [](wxAgg& c) { c.fillRect(30, 15, -20, -5); }), image, 0));
    EXPECT_TRUE(isBlank(painted(40, 30, [](wxAgg& c) { c.fillRect(10, 10, 0, 5); })));
    EXPECT_TRUE(isBlank(painted(40, 30, [](wxAgg& c) { c.fillRect(10, 10, 20, 0); })));
}

TEST(wxAggRectTest, OutlineIsABandCentredOnTheEdgeWithSquareCorners)
{
    const wxImage image = painted(40, 40, [](wxAgg& c) { c.outlineRect(10, 10, 20, 20, 2); });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // A width of 2 puts one pixel on each side of the edge. The band lies between the
            // square from 9 to 31 and the one from 11 to 29, and its outer corners are full,
            // unlike those of drawRoundedRect with radius 0.
            const bool outer = x >= 9 && x < 31 && y >= 9 && y < 31;
            const bool inner = x >= 11 && x < 29 && y >= 11 && y < 29;
            ASSERT_EQ(image.GetAlpha(x, y), outer && !inner ? 255 : 0) << x << "," << y;
        }
}

TEST(wxAggRectTest, ClearPenStillWritesItsAlphaOverTheFill)
{
    // The outline covers columns 9 and 10, the fill begins at column 10. Blending blue at strength
    // 0 leaves the red of column 10 alone, but the alpha plane still follows the pen and drops
    // from 255 to 0. Treating a clear pen as "draw nothing" would break this.
    const wxImage image = painted(40, 40, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.setPenColour(wxColour(0, 0, 255, 0));
        c.drawRect(10, 10, 20, 20, 2);
    });
    // Under the inner half of the outline the fill shows, with the pen's alpha 0.
    EXPECT_EQ(pixelAt(image, 10, 20), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(pixelAt(image, 9, 20), kClear);
    EXPECT_EQ(pixelAt(image, 20, 20), (Rgba{255, 0, 0, 255}));
}

TEST(wxAggRectTest, RotatedOutlineTurnsAboutTheCentre)
{
    const wxImage plain = painted(50, 50, [](wxAgg& c) { c.outlineRect(10, 12, 20, 15, 2); });
    // With no turn the result has to equal outlineRect exactly, hence the tolerance of 0.
    const wxImage turned0 = painted(50, 50, [](wxAgg& c) { c.outlineRotatedRect(10, 12, 20, 15, 2, 0); });
    EXPECT_TRUE(nearImages(turned0, plain, 0));

    // 40 x 10 at the origin, a quarter turn: 10 x 40 from (15, -15) to (25, 25).
    const wxImage turned90 = painted(40, 40, [](wxAgg& c) { c.outlineRotatedRect(0, 0, 40, 10, 2, 90); });
    // The centre (20, 5) stays fixed while the half extents 20 and 5 change places, which gives x
    // from 15 to 25 and y from -15 to 25. The angle is in degrees here, whereas drawArc and the
    // pies take radians.
    const wxImage upright = painted(40, 40, [](wxAgg& c) { c.outlineRect(15, -15, 10, 40, 2); });
    EXPECT_TRUE(nearImages(turned90, upright, 1));
    // The stroke adds one pixel all round: x from 14 to 26 and y from -16 to 26. The context cuts
    // off what lies above row 0, leaving 12 by 26.
    EXPECT_EQ(inkedBox(turned90), wxRect(14, 0, 12, 26));
}

TEST(wxAggRoundedRectTest, StraightTopEdgeRunsBetweenTheCornerArcs)
{
    const wxImage image = painted(120, 60, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.setPenColour(*wxBLUE);
        c.drawRoundedRect(10, 10, 100, 40, 8, 1);
    });
    // The one-pixel outline is centred on y = 10: half in row 9, half in row 10.
    const int edgeAlpha = image.GetAlpha(60, 9);
    EXPECT_NEAR(edgeAlpha, 128, 1);
    // With radius 8 the arcs end at x = 18 and x = 102. Each column between them must have the
    // same alpha, so an arc that ran on into the straight edge, or a gap at the joint, would show
    // up.
    for (int x = 18; x < 102; ++x)
        ASSERT_EQ(image.GetAlpha(x, 9), edgeAlpha) << x;
    EXPECT_EQ(image.GetAlpha(60, 8), 0);
    // Row 10 holds the fill half hidden under the outline.
    EXPECT_NEAR(image.GetRed(60, 10), 128, 1);
    // The fill first makes row 10 pure red, then the outline covers half of it: red falls to about
    // 128 and blue rises to about 128. Alpha stays at 255 because both colours are opaque.
    EXPECT_NEAR(image.GetBlue(60, 10), 128, 1);
    EXPECT_EQ(image.GetAlpha(60, 10), 255);
    EXPECT_EQ(pixelAt(image, 60, 30), (Rgba{255, 0, 0, 255}));
    // The corners are quarter circles of radius 8 about (18, 18) and its mirrors.
    EXPECT_EQ(pixelAt(image, 10, 10), kClear);
    EXPECT_EQ(pixelAt(image, 12, 9), kClear);
    // The corner of this pixel farthest from the arc's centre (18, 18) is (13, 13), at a distance
    // of about 7.07. The outline begins at 7.5, so only the fill shows.
    EXPECT_EQ(pixelAt(image, 13, 13), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 109, 49), kClear);
    // The outline reaches from 9.5 to 110.5 and from 9.5 to 50.5. It touches columns 9 to 110 and
    // rows 9 to 50, which makes 102 by 42.
    EXPECT_EQ(inkedBox(image), wxRect(9, 9, 102, 42));
}

TEST(wxAggRoundedRectTest, RadiusZeroLeavesTheOuterCornerSquaresEmpty)
{
    const wxImage image = painted(40, 40, [](wxAgg& c) {
        c.setBrushColour(*wxRED);
        c.setPenColour(*wxBLUE);
        c.drawRoundedRect(10, 10, 20, 20, 0, 2);
    });
    EXPECT_EQ(pixelAt(image, 20, 20), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 9, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 20, 30), (Rgba{0, 0, 255, 255}));
    // Butt ends at the corner points.
    EXPECT_EQ(pixelAt(image, 9, 9), kClear);
    // The edges behave like separate strokes. The bottom one covers x from 10 to 30 and y from 29
    // to 31, the right one x from 29 to 31 and y from 10 to 30, so neither reaches pixel (30, 30).
    // Pixel (10, 10) lies inside both the top and the left edge.
    EXPECT_EQ(pixelAt(image, 30, 30), kClear);
    EXPECT_EQ(pixelAt(image, 10, 10), (Rgba{0, 0, 255, 255}));
}

TEST(wxAggRoundedRectTest, ClearBrushWritesOnlyItsAlphaOutlineOnlyPaintsTheEdge)
{
    wxAgg context(60, 40);
    // An opaque background is needed here: on a fresh context the alpha is 0 already, and a fill
    // that wipes it could not be told from no fill at all.
    context.clear(wxColour(10, 20, 30, 255));
    context.setBrushColour(wxColour(255, 0, 0, 0));
    context.setPenColour(*wxBLUE);
    context.drawRoundedRect(10, 10, 40, 20, 5, 2);
    const wxImage image = copyOf(context);
    EXPECT_EQ(pixelAt(image, 30, 20), (Rgba{10, 20, 30, 0}));
    EXPECT_EQ(pixelAt(image, 30, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 2, 2), (Rgba{10, 20, 30, 255}));

    const wxImage outline = painted(60, 40, [](wxAgg& c) { c.outlineRoundedRect(10, 10, 40, 20, 5, 2); });
    // The outline-only call must leave the middle of a fresh context at alpha 0, although the
    // default brush is opaque.
    EXPECT_EQ(outline.GetAlpha(30, 20), 0);
    EXPECT_EQ(outline.GetAlpha(30, 10), 255);
    EXPECT_EQ(outline.GetAlpha(9, 20), 255);
}

TEST(wxAggCircleTest, RadiusZeroPaintsNothingNegativeAsPositive)
{
    EXPECT_TRUE(isBlank(painted(40, 40, [](wxAgg& c) {
        c.fillCircle(20, 20, 0);
        c.outlineCircle(20, 20, 0, 2);
    })));
    EXPECT_TRUE(nearImages(painted(40, 40, [](wxAgg& c) { c.fillCircle(20, 20, -10); }),
                           painted(40, 40, [](wxAgg& c) { c.fillCircle(20, 20, 10); }), 1));
    // A negative radius is drawn as its absolute value. The tolerance of 1 leaves room for
    // rounding along the curve.
    EXPECT_TRUE(nearImages(painted(40, 40, [](wxAgg& c) { c.outlineCircle(20, 20, -10, 2); }),
                           painted(40, 40, [](wxAgg& c) { c.outlineCircle(20, 20, 10, 2); }), 1));
}

TEST(wxAggCircleTest, OutlineOfWidthTwoCoversTheRingFromNineToEleven)
{
    const wxImage image = painted(40, 40, [](wxAgg& c) { c.outlineCircle(20, 20, 10, 2); });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // The distance is taken from the pixel's centre, hence the added 0.5.
            const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
            // A pixel reaches at most about 0.71 from its centre, so the ring from 9 to 11 cannot
            // touch one whose centre is nearer than 8.29 or farther than 11.71. The limits 8.1 and
            // 11.9 add some slack. Pixels between these limits and the middle of the ring are not
            // checked.
            if (d < 8.1 || d > 11.9)
            {
                ASSERT_EQ(image.GetAlpha(x, y), 0) << x << "," << y;
            }
            if (d > 9.8 && d < 10.2)
            {
                ASSERT_GT(image.GetAlpha(x, y), 200) << x << "," << y;
            }
        }
    EXPECT_EQ(inkedBox(image, 16), wxRect(9, 9, 22, 22));

    const wxImage ellipse = painted(60, 40, [](wxAgg& c) { c.outlineEllipse(30, 20, 20, 10, 2); });
    // Half the pen width is added to each radius: 30 - 21 = 9 to 51 across and 20 - 11 = 9 to 31
    // down, so 42 by 22.
    EXPECT_EQ(inkedBox(ellipse, 16), wxRect(9, 9, 42, 22));
    EXPECT_EQ(ellipse.GetAlpha(30, 20), 0);
}

TEST(wxAggCircleTest, DiscIsCutAtTheClip)
{
    wxAgg context(40, 40);
    // The clip holds columns 0 to 19, so only the left half of the disc remains. The cut is hard:
    // column 19, the last one inside, keeps its full alpha of 255.
    context.setClip(wxRect(0, 0, 20, 40));
    context.fillCircle(20, 20, 10);
    const wxImage image = copyOf(context);
    EXPECT_EQ(inkedBox(image), wxRect(10, 10, 10, 20));
    EXPECT_EQ(image.GetAlpha(19, 20), 255);
}

TEST(wxAggGradientDiscTest, AtNinetyDegreesTheFirstColourIsOnTopAndEachRowHasOneColour)
{
    // The colours run over the diameter from y = 10 to 90. The middle of row 11 is 1.5 / 80 of the
    // way along, which leaves white at about 250, and row 88 is left with about 5.
    const wxImage image = painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 50, 50, 40); });
    EXPECT_GE(image.GetRed(50, 11), 250);
    EXPECT_LE(image.GetRed(50, 88), 6);
    for (int y = 10; y < 90; ++y)
    {
        // A value of -1 means that no fully covered pixel of this row has been seen yet. The first
        // one sets the colour which the rest of the row must repeat; rim pixels are skipped
        // because they are mixed with the black background.
        int colour = -1;
        for (int x = 0; x < 100; ++x)
        {
            // The opaque brush puts the coverage into the alpha plane.
            if (image.GetAlpha(x, y) != 255)
                continue;
            const Rgba p = pixelAt(image, x, y);
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
            if (colour < 0)
                colour = p.r;
            ASSERT_EQ(p.r, colour) << x << "," << y;
        }
    }
    EXPECT_NEAR(image.GetRed(50, 50), 127, 2);
}

TEST(wxAggGradientDiscTest, AngleZeroPutsTheFirstColourRightAndHalfTurnsLeft)
{
    // Angle 0 puts the first colour on the right, 90 on top and 180 on the left. Gradient angles
    // therefore turn anticlockwise on the screen, against the arc angles, which grow downwards.
    const wxImage right = painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 0, 50, 50, 40); });
    EXPECT_GE(right.GetRed(88, 50), 250);
    EXPECT_LE(right.GetRed(11, 50), 6);
    const wxImage left = painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 180, 50, 50, 40); });
    EXPECT_GE(left.GetRed(11, 50), 250);
    EXPECT_LE(left.GetRed(88, 50), 6);
    // 450 degrees is one whole turn plus 90, so it has to look like 90.
    const wxImage around = painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 450, 50, 50, 40); });
    EXPECT_TRUE(nearImages(around,
                           painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 50, 50, 40); }),
                           1));
    EXPECT_TRUE(isBlank(painted(100, 100, [](wxAgg& c) { c.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 50, 50, 0); })));
}

TEST(wxAggGradientDiscTest, TheAlphaPlaneTakesTheBrushAlphaNotTheColours)
{
    wxAgg clearBrush(100, 100);
    clearBrush.clear(wxColour(0, 0, 0, 255));
    clearBrush.setBrushColour(wxColour(255, 255, 255, 0));
    clearBrush.fillCircleGradient(*wxRED, *wxBLUE, 90, 50, 50, 40);
    const wxImage cleared = copyOf(clearBrush);
    // Opaque colours, an alpha plane wiped under the disc.
    EXPECT_TRUE(near(pixelAt(cleared, 50, 11), Rgba{255, 0, 0, 0}, 6)) << pixelAt(cleared, 50, 11);
    // Red and blue are both opaque, yet the alpha here is 0: it comes from the brush alone. The
    // background alpha of 255 survives only outside the disc.
    EXPECT_EQ(pixelAt(cleared, 50, 50).a, 0);
    EXPECT_EQ(pixelAt(cleared, 5, 5), (Rgba{0, 0, 0, 255}));

    wxAgg halfColours(100, 100);
    halfColours.setBrushColour(wxColour(0, 0, 0, 200));
    // Using the same colour at both ends removes the ramp, so only its alpha matters. White at 128
    // / 255 over black gives red 128, while the alpha plane takes the brush's 200. The brush is
    // black, so the red cannot come from it.
    const wxColour translucent(255, 255, 255, 128);
    halfColours.fillCircleGradient(translucent, translucent, 90, 50, 50, 40);
    const wxImage blended = copyOf(halfColours);
    EXPECT_NEAR(blended.GetRed(50, 50), 128, 1);
    EXPECT_EQ(blended.GetAlpha(50, 50), 200);
}

TEST(wxAggArcTest, QuarterArcRunsFromTheRightDownToTheBottom)
{
    // A positive sweep runs clockwise on the screen because y grows downwards. The stroke lies
    // between radius 39 and 91 - 50 = 41, which is why the box is 41 wide and not 40.
    const wxImage down = painted(100, 100, [](wxAgg& c) { c.drawArc(50, 50, 40, 0, kPi / 2, 2); });
    // Butt ends cut square at (90, 50) and (50, 90).
    EXPECT_EQ(inkedBox(down, 16), wxRect(50, 50, 41, 41));
    EXPECT_EQ(down.GetAlpha(89, 50), 255);
    EXPECT_EQ(down.GetAlpha(50, 89), 255);
    const double d = 40 * std::cos(kPi / 4);
    EXPECT_GT(down.GetAlpha(static_cast<int>(50 + d), static_cast<int>(50 + d)), 100);

    // The negative sweep draws the mirror image upwards.
    const wxImage up = painted(100, 100, [](wxAgg& c) { c.drawArc(50, 50, 40, 0, -kPi / 2, 2); });
    EXPECT_EQ(inkedBox(up, 16), wxRect(50, 9, 41, 41));
    EXPECT_TRUE(nearImages(up, mirroredVertically(down), 1));
}

TEST(wxAggArcTest, FullZeroAndWrappedSweeps)
{
    // A full turn or more is the whole circle; the fills cover the disc.
    for (double sweep : {2 * kPi, 3 * kPi})
    {
        // A sweep of 3 pi must not wrap to pi, which would leave half a disc. The eight probes at
        // radius 35, one every 45 degrees, would hit any missing part.
        const wxImage segment = painted(100, 100, [&](wxAgg& c) { c.fillSegment(50, 50, 40, 0, sweep); });
        const wxImage pie = painted(100, 100, [&](wxAgg& c) { c.fillPie(50, 50, 40, 0, sweep); });
        for (const wxImage* image : {&segment, &pie})
        {
            for (int k = 0; k < 8; ++k)
            {
                const double a = k * kPi / 4;
                ASSERT_EQ(image->GetAlpha(static_cast<int>(50 + 35 * std::cos(a)), static_cast<int>(50 + 35 * std::sin(a))),
                          255)
                    << sweep << " " << k;
            }
            EXPECT_EQ(inkedBox(*image), wxRect(10, 10, 80, 80)) << sweep;
        }
        const wxImage ring = painted(100, 100, [&](wxAgg& c) { c.drawArc(50, 50, 40, 0, sweep, 2); });
        EXPECT_EQ(inkedBox(ring), wxRect(9, 9, 82, 82)) << sweep;
        // Even for a full turn drawArc only strokes, so the centre stays empty.
        EXPECT_EQ(ring.GetAlpha(50, 50), 0);
    }

    // A sweep of 0 must not leave a trace either, such as the butt ends of an arc or the two radii
    // of a pie lying on top of each other.
    EXPECT_TRUE(isBlank(painted(100, 100, [](wxAgg& c) {
        c.drawArc(50, 50, 40, 1, 0, 2);
        c.fillSegment(50, 50, 40, 1, 0);
        c.fillPie(50, 50, 40, 1, 0);
        c.fillEllipsePie(50, 50, 40, 20, 1, 0);
    })));

    // Only the sweep is limited to a full turn; whole turns in the start angle drop out, so 5 pi
    // starts where pi does.
    EXPECT_TRUE(nearImages(painted(100, 100, [](wxAgg& c) { c.drawArc(50, 50, 40, 5 * kPi, 1, 2); }),
                           painted(100, 100, [](wxAgg& c) { c.drawArc(50, 50, 40, kPi, 1, 2); }), 1));
}

TEST(wxAggArcTest, HalfTurnSegmentAndPieAreTheSameHalfDisc)
{
    // A segment is closed by its chord, a pie by two radii through the centre. At half a turn the
    // chord is the diameter and passes through the centre, so the two shapes coincide.
    const wxImage segment = painted(100, 100, [](wxAgg& c) { c.fillSegment(50, 50, 40, 0, kPi); });
    const wxImage pie = painted(100, 100, [](wxAgg& c) { c.fillPie(50, 50, 40, 0, kPi); });
    EXPECT_TRUE(nearImages(segment, pie, 1));
    // Angles grow downwards: the lower half, bounded by the diameter at y = 50.
    EXPECT_EQ(inkedBox(segment), wxRect(10, 50, 80, 40));
    EXPECT_EQ(segment.GetAlpha(50, 70), 255);
    EXPECT_EQ(segment.GetAlpha(15, 50), 255);
    EXPECT_EQ(segment.GetAlpha(50, 49), 0);
}

TEST(wxAggArcTest, EllipsePieFillsOneQuarterOfTheEllipse)
{
    const wxImage image = painted(100, 100, [](wxAgg& c) {
        c.setBrushColour(*wxGREEN);
        c.fillEllipsePie(50, 50, 20, 10, 0, kPi / 2);
    });
    EXPECT_EQ(inkedBox(image), wxRect(50, 50, 20, 10));
    EXPECT_EQ(pixelAt(image, 55, 52), (Rgba{0, 255, 0, 255}));
    // This pixel is inside the bounding box but outside the ellipse: (18 / 20)² + (8 / 10)² is
    // 1.45, which is more than 1. It would be painted if the pie were a plain box or triangle
    // reaching too far.
    EXPECT_EQ(pixelAt(image, 68, 58), kClear);
}

TEST(wxAggLineTest, WidthOneOnAPixelCentreFillsOneRow)
{
    // The last argument is the cap: 0 ends the line flat, 2 rounds it. A width of 1 about y = 10.5
    // fills exactly the space from 10 to 11, which is row 10.
    const wxImage butt = painted(20, 20, [](wxAgg& c) { c.drawLine(0, 10.5, 10, 10.5, 1, 0); });
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(butt.GetAlpha(x, y), y == 10 && x <= 9 ? 255 : 0) << x << "," << y;

    // The round cap reaches half a pixel beyond the end.
    const wxImage round = painted(20, 20, [](wxAgg& c) { c.drawLine(2, 10.5, 10, 10.5, 1, 2); });
    // The half disc of radius 0.5 lies between x = 10 and 10.5, so column 10 is partly covered and
    // column 11 not at all.
    EXPECT_GT(round.GetAlpha(10, 10), 0);
    EXPECT_LT(round.GetAlpha(10, 10), 255);
    EXPECT_GT(round.GetAlpha(1, 10), 0);
    EXPECT_EQ(round.GetAlpha(11, 10), 0);
}

TEST(wxAggLineTest, PolylineNeedsTwoPointsAndThenMatchesTheLine)
{
    EXPECT_TRUE(isBlank(painted(30, 30, [](wxAgg& c) { c.drawLines(pointsOf({{5, 5}}), 3, 2); })));
    EXPECT_TRUE(nearImages(painted(30, 30, [](wxAgg& c) { c.drawLines(pointsOf({{3, 4}, {25, 20}}), 3, 2); }),
                           painted(30, 30, [](wxAgg& c) { c.drawLine(3, 4, 25, 20, 3, 2); }), 0));
    // Open: no closing segment back to the start.
    const wxImage vee = painted(30, 30, [](wxAgg& c) { c.drawLines(pointsOf({{2, 2.5}, {15, 25}, {28, 2.5}}), 1, 0); });
    // A closing segment from (28, 2.5) back to (2, 2.5) would fill row 2 at this column.
    EXPECT_EQ(vee.GetAlpha(15, 2), 0);
    EXPECT_GT(vee.GetAlpha(15, 24), 0);
}

TEST(wxAggLineTest, DashesFollowTheWxPenOrTheGivenList)
{
    struct Case
    {
        const char* name;
        std::function<void(wxAgg&)> draw;
        int period;
        // Where in the pattern the line begins. In each case this is the dash plus half the gap,
        // such as 9 + 3 or 4 + 1, so the line opens with half a gap.
        int start;
        int dash;
    };
    const std::vector<Case> cases = {
        // Width 0 counts as 1; short dashes 9/6 begin 9 + 3 into the pattern.
        {"short dash pen", [](wxAgg& c) { c.drawLine(0, 5.5, 60, 5.5, wxPen(*wxWHITE, 0, wxPENSTYLE_SHORT_DASH)); }, 15,
         12, 9},
        // Without a list: 10/10 begun at 15, so the line opens with 5 empty pixels.
        {"no list", [](wxAgg& c) { c.drawDashedLine(0, 5.5, 60, 5.5, 1, 0, nullptr, 0); }, 20, 15, 10},
        // A list without a whole pair has no gap to read: taken as none.
        {"no pair", [](wxAgg& c) {
             // The count in front of the list is in pairs, not values: 0 for this array of one
             // value, 1 for {4, 2} below.
             const double one[] = {4};
             c.drawDashedLine(0, 5.5, 60, 5.5, 1, 0, one, 0);
         },
         20, 15, 10},
        {"own list", [](wxAgg& c) {
             // Dash 4 and gap 2 begun at 5: x = 0 is empty, 1 to 4 are painted, 5 and 6 are empty,
             // and so on every 6 pixels.
             const double list[] = {4, 2};
             c.drawDashedLine(0, 5.5, 60, 5.5, 1, 1, list, 0);
         },
         6, 5, 4},
    };
    for (const Case& c : cases)
    {
        const wxImage image = painted(64, 12, c.draw);
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(image.GetAlpha(x, 5), (x + c.start) % c.period < c.dash ? 255 : 0) << c.name << " " << x;
    }
}

TEST(wxAggLineTest, UserDashesScaleWithTheWidthAndKeepThePenColour)
{
    wxAgg context(64, 12);
    context.setPenColour(*wxGREEN);
    wxPen pen(*wxRED, 2, wxPENSTYLE_USER_DASH);
    // Dash 2 x 2 = 4 (at least 2), gap 1 x 2 raised to 2 + 2; an odd last length is dropped.
    wxDash dashes[] = {2, 1, 7};
    // wxPen keeps a pointer to this array, so dashes has to stay alive for as long as the pen is
    // used.
    pen.SetDashes(3, dashes);
    context.drawLine(0, 6, 60, 6, pen);
    const wxImage image = copyOf(context);
    for (int x = 0; x < 60; ++x)
    {
        // Dash 4 and gap 4 make a period of 8, begun at 4 + 2 = 6: x = 0 and 1 are empty, 2 to 5
        // are red.
        const bool on = (x + 6) % 8 < 4;
        ASSERT_EQ(pixelAt(image, x, 5), on ? (Rgba{255, 0, 0, 255}) : kClear) << x;
        ASSERT_EQ(pixelAt(image, x, 6), pixelAt(image, x, 5)) << x;
    }
    // The red of the wxPen applies to that one line; the context's own pen must come back green.
    EXPECT_EQ(rgbaToColour(context.getPenColour()), *wxGREEN);

    // A solid pen is one long dash.
    const wxImage solid = painted(64, 12, [](wxAgg& c) { c.drawLine(0, 5.5, 60, 5.5, wxPen(*wxWHITE, 1)); });
    EXPECT_EQ(inkedBox(solid), wxRect(0, 5, 60, 1));
}

TEST(wxAggLineTest, InsetShadowFadesInsideTheLeftAndTopEdges)
{
    wxAgg context(40, 40);
    context.drawInsetShadow(4, 200, wxRect(10, 10, 20, 20), *wxRED);
    const wxImage image = copyOf(context);
    // The alpha drops by 200 / 4 = 50 from one line to the next. The probes at 25 lie clear of the
    // corner, where horizontal and vertical lines cross.
    const int alphas[] = {200, 150, 100, 50};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(image.GetAlpha(10 + i, 25), alphas[i]) << i;
        EXPECT_EQ(image.GetAlpha(25, 10 + i), alphas[i]) << i;
        EXPECT_NEAR(image.GetRed(25, 10 + i), alphas[i], 1) << i;
    }
    EXPECT_EQ(image.GetAlpha(14, 25), 0);
    EXPECT_EQ(image.GetAlpha(25, 14), 0);
    EXPECT_EQ(image.GetAlpha(25, 9), 0);
    // Each horizontal line starts one pixel left of its inset: the first one half covers
    // column 9, outside the first vertical line.
    EXPECT_NEAR(image.GetAlpha(9, 10), 100, 1);
    EXPECT_EQ(image.GetAlpha(8, 10), 0);
    // The second horizontal line starts at 10.5, one pixel further right than the first, so it no
    // longer reaches column 9.
    EXPECT_EQ(image.GetAlpha(9, 11), 0);
    // The pen keeps the last line's colour.
    EXPECT_EQ(rgbaToColour(context.getPenColour()), wxColour(255, 0, 0, 50));

    // The integer rectangle is the real one on pixel centres.
    const wxImage real = painted(40, 40, [](wxAgg& c) {
        // The pixels 10 to 29 have their centres at 10.5 to 29.5, hence an extent of 19 for a
        // rectangle 20 pixels wide.
        c.drawInsetShadow(4, 200, wxRealRect(10.5, 10.5, 19, 19), *wxRED);
    });
    EXPECT_TRUE(nearImages(real, image, 0));
}

TEST(wxAggLineTest, InsetShadowBelowOneLineDrawsNothing)
{
    // With nothing to draw, the pen must stay untouched too, unlike in a real shadow, which leaves
    // the colour of its last line behind.
    for (int count : {0, -3})
    {
        wxAgg context(40, 40);
        context.setPenColour(*wxBLUE);
        context.drawInsetShadow(count, 200, wxRect(10, 10, 20, 20), *wxRED);
        EXPECT_TRUE(isBlank(copyOf(context))) << count;
        EXPECT_EQ(rgbaToColour(context.getPenColour()), *wxBLUE) << count;
    }
}
