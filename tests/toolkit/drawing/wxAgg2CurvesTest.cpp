/*
 * Draws curves and text with wxAgg2 into small images and checks single pixels, the box around the
 * ink, or the whole image against one drawn another way. Most curve tests go through
 * paintedRedBlue, so red shows where the brush worked and blue where the pen did. Expected boxes
 * follow from the shape plus half the pen's width of 2, one pixel on each outlined side. The last
 * tests compare two text calls and check vector text, and one test runs the curve calls on a
 * context without any pixels.
 */
#include "toolkit/drawing/Pi.h"
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// A transparent context with a red solid brush and a blue pen of width 2, then draw.
wxImage paintedRedBlue(int width, int height, const std::function<void(wxAgg2&)>& draw)
{
    // The background is fully transparent, so any alpha in the result was put there by the
    // drawing.
    wxAgg2 context(width, height, wxColour(0, 0, 0, 0));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    context.setPen(wxAggPen(*wxBLUE, 2, wxAggPen::STYLE_SOLID));
    draw(context);
    return imageOf(context);
}

bool anyColour(const wxImage& image, const std::function<bool(const Rgba&)>& test)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (test(pixelAt(image, x, y)))
                return true;
    return false;
}

// The closed polygon of n corners that AGG's ellipse walks for a circle.
RealPointArray polygonOf(double cx, double cy, double r, int n)
{
    RealPointArray points;
    for (int i = 0; i < n; ++i)
    {
        // Starts at the right and stops one step before the full turn, so the first corner is not
        // repeated.
        const double a = double(i) / double(n) * 2.0 * kPi;
        points.Add(wxRealPoint(cx + std::cos(a) * r, cy + std::sin(a) * r));
    }
    return points;
}
}

TEST(wxAgg2CurvesTest, CirclesTakeTheirStepCountFromTheRadius)
{
    struct Case
    {
        double radius;
        int steps;
    };
    // The counts fit a step angle of 2*acos(r/(r+0.125)). Radius 10 gives about 0.315, and
    // 2*pi/0.315 is about 20; radius 1 gives 6.6, rounded to 7.
    for (const Case c : {Case{10, 20}, Case{1, 7}, Case{100, 63}})
    {
        const int size = static_cast<int>(2 * c.radius) + 10;
        // Radius 10 gives a square of 30 with the centre at 15.3, off the pixel grid and with room
        // for the pen on all sides.
        const double centre = size / 2.0 + 0.3;
        const wxImage circle = paintedRedBlue(size, size, [&](wxAgg2& g) { g.drawCircle(centre, centre, c.radius); });
        const wxImage polygon = paintedRedBlue(
            size, size, [&](wxAgg2& g) { g.drawPoints(polygonOf(centre, centre, c.radius, c.steps), false); });
        EXPECT_TRUE(nearImages(circle, polygon, 0)) << c.radius;
        // One corner fewer or more has to change the image, which shows that the exact comparison
        // above can tell step counts apart.
        for (int other : {c.steps - 1, c.steps + 1})
        {
            const wxImage wrong = paintedRedBlue(
                size, size, [&](wxAgg2& g) { g.drawPoints(polygonOf(centre, centre, c.radius, other), false); });
            EXPECT_FALSE(nearImages(circle, wrong, 0)) << c.radius << " " << other;
        }
    }
    // The point form is the same circle.
    EXPECT_TRUE(nearImages(paintedRedBlue(40, 40, [](wxAgg2& g) { g.drawCircle(wxRealPoint(20, 20), 10); }),
                           paintedRedBlue(40, 40, [](wxAgg2& g) { g.drawCircle(20, 20, 10); }), 0));
}

TEST(wxAgg2CurvesTest, EllipseIsFilledAndOutlined)
{
    const wxImage image = paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawEllipse(50, 50, 30, 15); });
    EXPECT_EQ(pixelAt(image, 50, 50), kRed);
    // The right end lies at 50+30 = 80 and the pen covers 79 to 81. The top lies at 50-15 = 35,
    // covered from 34 to 36.
    EXPECT_EQ(pixelAt(image, 79, 50), kBlue);
    EXPECT_EQ(pixelAt(image, 50, 35), kBlue);
    // The half width of the pen is added on every side: 50-30-1 = 19, 50-15-1 = 34, 2*31 = 62 and
    // 2*16 = 32.
    EXPECT_EQ(inkedBox(image, 16), wxRect(19, 34, 62, 32));
}

TEST(wxAgg2CurvesTest, HatchOfAnEllipseStartsAtItsBoxCorner)
{
    wxAgg2 context(100, 100, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(wxAggBrush::STYLE_VERTICAL_HATCH);
    context.setBrushColour(*wxBLUE);
    context.setTransparentPen();
    context.drawEllipse(50, 50, 20, 10);
    const wxImage image = imageOf(context);
    // The tile's line sits 3.5 to 4.5 in from the anchor (30, 40): columns 33 and 34, then
    // every 8; a tile at the buffer's origin would mark 35 and 36.
    for (int x : {41, 42, 49, 50, 57, 58})
        EXPECT_GT(image.GetAlpha(x, 50), 0) << x;
    // Gaps between the lines. A tile laid from the buffer's origin would ink 43 and 44, so this
    // tells the two anchors apart.
    for (int x : {43, 44, 51, 52, 59, 60})
        EXPECT_EQ(image.GetAlpha(x, 50), 0) << x;
}

TEST(wxAgg2CurvesTest, ArcWithAClearBrushIsOnlyTheArcWithASolidOneTheSector)
{
    const wxImage open = paintedRedBlue(100, 100, [](wxAgg2& g) {
        g.setTransparentBrush();
        // Writing 50.0 selects the overload for doubles; the integer one is compared at the end of
        // this test.
        g.drawArc(50.0, 50.0, 40, 0, kPi / 2);
    });
    // Angles grow clockwise on screen as y points down, so 0 to pi/2 is the lower right quarter.
    // Its size is the radius of 40 plus one pixel of pen.
    EXPECT_EQ(inkedBox(open, 16), wxRect(50, 50, 41, 41));
    // On the radius and inside the quarter: both stay clear when only the arc is drawn.
    EXPECT_EQ(pixelAt(open, 70, 50), kClear);
    EXPECT_EQ(pixelAt(open, 60, 60), kClear);
    EXPECT_EQ(pixelAt(open, 89, 51), kBlue);

    const wxImage sector = paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawArc(50.0, 50.0, 40, 0, kPi / 2); });
    EXPECT_EQ(pixelAt(sector, 60, 60), kRed);
    // The outline runs along both radii too.
    EXPECT_EQ(pixelAt(sector, 70, 50), kBlue);
    EXPECT_EQ(pixelAt(sector, 50, 70), kBlue);
    EXPECT_EQ(pixelAt(sector, 40, 60), kClear);

    // The point and integer forms hand the same values on.
    EXPECT_TRUE(nearImages(paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawArc(wxRealPoint(50, 50), 40, 0, kPi / 2); }),
                           sector, 0));
    EXPECT_TRUE(nearImages(paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawArc(50, 50, 40, 0, kPi / 2); }), sector, 0));
}

TEST(wxAgg2CurvesTest, SegmentOfAHalfTurnIsAHalfDiscWithoutOutline)
{
    const wxImage image = paintedRedBlue(100, 100, [](wxAgg2& g) { g.fillSegment(50, 50, 40, 0, kPi); });
    // From 50-40 = 10 to 90 across and from 50 to 90 down. With no outline, no pen width is added.
    EXPECT_EQ(inkedBox(image), wxRect(10, 50, 80, 40));
    EXPECT_EQ(pixelAt(image, 50, 70), kRed);
    EXPECT_EQ(pixelAt(image, 15, 50), kRed);
    EXPECT_FALSE(anyColour(image, [](const Rgba& p) { return p.b > 0; }));

    // The brush alone paints the segment, so a clear one leaves nothing, even with the blue pen
    // set.
    EXPECT_EQ(inkedBox(paintedRedBlue(100, 100, [](wxAgg2& g) {
                  g.setTransparentBrush();
                  g.fillSegment(50, 50, 40, 0, kPi);
              })),
              wxRect());
}

TEST(wxAgg2CurvesTest, EllipseArcIsStrokedOnlyAndPieIsClosedThroughTheCentre)
{
    const wxImage arc = paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawEllipseArc(50, 50, 40, 20, 0, kPi / 2); });
    // No red anywhere although the brush is solid: this arc is never filled.
    EXPECT_FALSE(anyColour(arc, [](const Rgba& p) { return p.r > 0; }));
    EXPECT_EQ(inkedBox(arc, 16), wxRect(50, 50, 41, 21));
    EXPECT_EQ(inkedBox(paintedRedBlue(100, 100, [](wxAgg2& g) {
                  g.setTransparentPen();
                  g.drawEllipseArc(50, 50, 40, 20, 0, kPi / 2);
              })),
              wxRect());

    const wxImage pie = paintedRedBlue(100, 100, [](wxAgg2& g) { g.drawEllipsePie(50, 50, 40, 20, 0, kPi / 2); });
    EXPECT_EQ(pixelAt(pie, 60, 55), kRed);
    // This pixel and the next lie on the two straight edges that join the arc's ends to the
    // centre.
    EXPECT_EQ(pixelAt(pie, 70, 50), kBlue);
    EXPECT_EQ(pixelAt(pie, 50, 60), kBlue);
    // Starts at 49 and not at 50 as the open arc does, because the outline now runs through the
    // centre and its pen reaches one pixel past it.
    EXPECT_EQ(inkedBox(pie, 16), wxRect(49, 49, 42, 22));
}

TEST(wxAgg2CurvesTest, GradientDiscRunsTopToBottomWithoutOutline)
{
    const wxImage image =
        paintedRedBlue(100, 100, [](wxAgg2& g) { g.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 50, 50, 40); });
    // At 90 degrees the first colour is at the top. The disc covers rows 10 to 89, so rows 11 and
    // 88 are close to pure white and pure black.
    EXPECT_GE(image.GetRed(50, 11), 250);
    EXPECT_LE(image.GetRed(50, 88), 6);
    // No blue outline although the pen is visible, and one colour per row.
    EXPECT_FALSE(anyColour(image, [](const Rgba& p) { return p.b != p.r; }));
    for (int y = 10; y < 90; ++y)
    {
        // Takes the colour of the row's first opaque pixel. Partly covered pixels at the rim are
        // skipped, so only full ones are compared.
        int colour = -1;
        for (int x = 0; x < 100; ++x)
        {
            if (image.GetAlpha(x, y) != 255)
                continue;
            if (colour < 0)
                colour = image.GetRed(x, y);
            ASSERT_EQ(image.GetRed(x, y), colour) << x << "," << y;
        }
    }
    EXPECT_NEAR(image.GetRed(50, 50), 127, 2);

    // Colour and alpha go into the buffer in one pass.
    const wxColour half(255, 255, 255, 128);
    const wxImage translucent =
        paintedRedBlue(100, 100, [&](wxAgg2& g) { g.fillCircleGradient(half, half, 90, 50, 50, 40); });
    // Painting the same half alpha twice would give about 192 instead of 128.
    EXPECT_NEAR(translucent.GetAlpha(50, 50), 128, 1);
    EXPECT_EQ(translucent.GetRed(50, 50), 255);

    // The shadow is painted first, whatever the brush.
    const wxImage shadowed = paintedRedBlue(100, 100, [](wxAgg2& g) {
        g.setTransparentBrush();
        g.setShadow(3);
        g.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 40, 40, 30);
    });
    // About 35 pixels from the centre of a disc of radius 30, so only the shadow can have inked
    // it.
    EXPECT_GT(shadowed.GetAlpha(74, 46), 0);
    EXPECT_EQ(shadowed.GetAlpha(5, 90), 0);
    // The top of the disc is still nearly white, so the shadow lies beneath it.
    EXPECT_GE(shadowed.GetRed(40, 11), 245);
}

TEST(wxAgg2CurvesTest, ArcThroughThreePointsFindsItsCircle)
{
    // (0, 10), (10, 0), (0, -10) about (50, 50): centre (50, 50), radius 10, from 90 degrees
    // with a sweep of -180 through the point on the right.
    const wxImage through = paintedRedBlue(100, 100, [](wxAgg2& g) {
        g.setTransparentBrush();
        g.drawArcThroughPoints(wxRealPoint(50, 60), wxRealPoint(60, 50), wxRealPoint(50, 40));
    });
    const wxImage arc = paintedRedBlue(100, 100, [](wxAgg2& g) {
        g.setTransparentBrush();
        g.drawArc(50.0, 50.0, 10, kPi / 2, -kPi);
    });
    // The circle is worked out from the points here, so a difference of one level is allowed.
    EXPECT_TRUE(nearImages(through, arc, 1));
    EXPECT_EQ(pixelAt(through, 59, 50), kBlue);
    EXPECT_EQ(pixelAt(through, 40, 50), kClear);
    const wxRect box = inkedBox(through, 16);
    // The ends stand on x = 50 and the arc bulges to the right. The pen adds a pixel above and
    // below: 50-10-1 = 39, and 60 as the last row.
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.y, 39);
    EXPECT_EQ(box.GetBottom(), 60);
    EXPECT_LE(box.GetRight(), 61);

    // The other way round the same points take the other direction.
    const wxImage back = paintedRedBlue(100, 100, [](wxAgg2& g) {
        g.setTransparentBrush();
        g.drawArcThroughPoints(wxRealPoint(50, 40), wxRealPoint(60, 50), wxRealPoint(50, 60));
    });
    EXPECT_EQ(inkedBox(back), inkedBox(through));

    // Points on one line, or two the same, have no circle.
    for (const auto& line : {std::vector<wxRealPoint>{{10, 10}, {20, 20}, {30, 30}},
                             std::vector<wxRealPoint>{{10, 10}, {10, 10}, {30, 40}}})
        EXPECT_EQ(
            inkedBox(paintedRedBlue(100, 100, [&](wxAgg2& g) { g.drawArcThroughPoints(line[0], line[1], line[2]); })),
            wxRect());
}

TEST(wxAgg2CurvesTest, InvalidContextIgnoresCurves)
{
    // A size of zero makes the context invalid. Each call below has to return without drawing, and
    // the text call gives a zero rectangle.
    wxAgg2 invalid(0, 0, *wxBLACK);
    invalid.drawEllipse(5, 5, 3, 3);
    invalid.drawCircle(5, 5, 3);
    invalid.fillCircleGradient(*wxWHITE, *wxBLACK, 90, 5, 5, 3);
    invalid.drawEllipseArc(5, 5, 3, 3, 0, 1);
    invalid.drawEllipsePie(5, 5, 3, 3, 0, 1);
    invalid.fillSegment(5, 5, 3, 0, 1);
    invalid.drawArc(5.0, 5.0, 3, 0, 1);
    invalid.drawArcThroughPoints(wxRealPoint(0, 1), wxRealPoint(1, 0), wxRealPoint(0, -1));
    invalid.drawVectorText("A", 1, 5, 0, 5, 1);
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.drawTextGetRect("A", 1, 5, 0), wxRealRect(0, 0, 0, 0));
}

TEST(wxAgg2TextOperationsTest, DrawTextGetRectIsDrawText)
{
    const wxString arial = TestPaths::program("/fonts/arial.ttf");
    wxAgg2 byRect(200, 60, *wxBLACK);
    ASSERT_TRUE(byRect.setFont(arial, 20, 0, 0));
    byRect.setPenColour(*wxWHITE);
    wxAgg2 byText(200, 60, *wxBLACK);
    ASSERT_TRUE(byText.setFont(arial, 20, 0, 0));
    byText.setPenColour(*wxWHITE);
    for (double angle : {0.0, 15.0})
    {
        // The two calls take their arguments in a different order, text first here and position
        // first in drawText, but must return the same rectangle.
        const wxRealRect a = byRect.drawTextGetRect("Hello", 10, 40, angle);
        const wxRealRect b = byText.drawText(10, 40, "Hello", angle);
        EXPECT_EQ(a, b) << angle;
        EXPECT_GT(a.width, 0) << angle;
    }
    // Compared after the loop, so both strings, the level and the tilted one, have to match pixel
    // for pixel.
    EXPECT_TRUE(nearImages(imageOf(byRect), imageOf(byText), 0));

    wxAgg2 empty(0, 30, *wxBLACK);
    EXPECT_EQ(empty.drawTextGetRect("Hello", 10, 20, 0), wxRealRect(0, 0, 0, 0));
}

TEST(wxAgg2TextOperationsTest, VectorTextUsesOnlyThePensColourAndStyle)
{
    wxAgg2 clearPen(60, 40, wxColour(0, 0, 0, 0));
    clearPen.setTransparentPen();
    // A transparent pen leaves no trace of the letter, although the call brings a line width of
    // its own.
    clearPen.drawVectorText("H", 5, 30, -1, 20, 6);
    EXPECT_EQ(inkedBox(imageOf(clearPen)), wxRect());

    // Half alpha: blended in one pass into colour and alpha.
    wxAgg2 onBlack(60, 40, *wxBLACK);
    onBlack.setPen(wxAggPen(wxColour(255, 255, 255, 128), 9, wxAggPen::STYLE_SHORT_DASH));
    onBlack.drawVectorText("H", 5, 30, 0, 20, 4);
    const wxImage blended = imageOf(onBlack);
    // Looks for the brightest pixel, which lies inside a stroke; those at the edges are only
    // partly covered and darker.
    int brightest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            brightest = std::max(brightest, static_cast<int>(blended.GetRed(x, y)));
            // Half transparent ink on an opaque background must not make the buffer transparent.
            ASSERT_EQ(blended.GetAlpha(x, y), 255);
        }
    EXPECT_NEAR(brightest, 128, 1);

    wxAgg2 onClear(60, 40, wxColour(0, 0, 0, 0));
    onClear.setPen(wxAggPen(wxColour(255, 255, 255, 128), 1, wxAggPen::STYLE_SOLID));
    onClear.drawVectorText("H", 5, 30, 0, 20, 4);
    const wxImage plain = imageOf(onClear);
    int most = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            most = std::max(most, static_cast<int>(plain.GetAlpha(x, y)));
    // Exactly the pen's alpha. If the strokes of the H were blended one by one, the places where
    // they meet would reach about 192.
    EXPECT_EQ(most, 128);

    // The pen's width and dashes play no part; the clip does.
    wxAgg2 dashedWide(60, 40, wxColour(0, 0, 0, 0));
    // Width 9 and dashes here, width 1 and a solid line above, yet the images must be identical.
    dashedWide.setPen(wxAggPen(wxColour(255, 255, 255, 128), 9, wxAggPen::STYLE_SHORT_DASH));
    dashedWide.drawVectorText("H", 5, 30, 0, 20, 4);
    EXPECT_TRUE(nearImages(imageOf(dashedWide), plain, 0));
    wxAgg2 clipped(60, 40, wxColour(0, 0, 0, 0));
    // The clip lets columns 0 to 11 through, hence the limit of 11 for the right edge of the ink.
    clipped.setClip(wxRect(0, 0, 12, 40));
    clipped.drawVectorText("H", 5, 30, 0, 20, 4);
    EXPECT_LE(inkedBox(imageOf(clipped)).GetRight(), 11);
}
