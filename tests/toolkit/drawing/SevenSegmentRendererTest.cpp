/*
 * Tests a seven-segment digit from its geometry through its character codes to the drawn pixels,
 * then the polygon functions that decide whether a point hits a segment. Outlines are relative to
 * the digit's own origin, so the helpers add the drawing position before they sample a pixel. A
 * draw lights segments by the bits of a code, moves the position on by one pitch and updates the
 * hit polygons, and most digit tests check one of these effects. The polygon tests need no digit
 * and cover edges, bounding boxes and the limits of the integer range.
 */
#include "toolkit/drawing/SevenSegmentRenderer.h"
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace
{
// These match the red scheme, so segmentLook works just for digits built with it.
const Rgba kRedLit = {226, 73, 61, 224};
const Rgba kRedUnlit = {20, 20, 20, 224};

// The middle of a segment's outline, moved to where the digit was drawn: inside, as every
// outline is convex.
wxRealPoint middleOf(const RealPointArray& points, double x, double y)
{
    // Averages the corner points, which needs an outline with at least one point.
    double sx = 0, sy = 0;
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        sx += points[i].x;
        sy += points[i].y;
    }
    return wxRealPoint(x + sx / points.GetCount(), y + sy / points.GetCount());
}

Rgba pixelOf(const wxImage& image, const wxRealPoint& p)
{
    // The cast cuts the fraction off, which picks the pixel that contains the point as long as the
    // coordinates are not negative.
    return pixelAt(image, int(p.x), int(p.y));
}

// Which of a..g and the point show lit, unlit or nothing in a red digit drawn at (x, y).
std::string segmentLook(const wxImage& image, const SevenSegmentRenderer& digit, double x, double y)
{
    // Builds eight characters, a to g and then the point: L for lit, u for unlit, and a dot for
    // any other colour, including a clear background. A digit showing 1 gives uLLuuuuu.
    std::string look;
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
    {
        const Rgba p = pixelOf(image, middleOf(digit.getSegment(s), x, y));
        look += near(p, kRedLit, 2) ? 'L' : near(p, kRedUnlit, 2) ? 'u' : '.';
    }
    const wxRealPoint dot = digit.getDotCentre();
    const Rgba p = pixelOf(image, wxRealPoint(x + dot.x, y + dot.y));
    look += near(p, kRedLit, 2) ? 'L' : near(p, kRedUnlit, 2) ? 'u' : '.';
    return look;
}

struct DigitOnContext
{
    // The context comes before the digit, so it exists when the constructor attaches it and is
    // destroyed after the digit.
    wxAgg2 context{400, 120, wxColour(0, 0, 0, 0)};
    // At height 80 a digit takes about 71 pixels of pitch, so the 400 pixels of width leave room
    // for the three positions the text test looks at.
    SevenSegmentRenderer digit{80, true};

    DigitOnContext() { digit.setContext(&context); }
    wxImage image() const { return imageOf(context); }
};
}

TEST(SevenSegmentRendererTest, UnitDigitHasTheOutlinesOfTheTable)
{
    // Height 1 without slant gives the proportions directly, with y growing downwards. The rows
    // run a to g: top, upper right, lower right, bottom, lower left, upper left and middle.
    const std::vector<std::vector<wxRealPoint>> expected = {
        {{0.05, 0}, {0.55, 0}, {0.46, 0.1}, {0.14, 0.1}},
        {{0.6, 0.07}, {0.6, 0.45}, {0.55, 0.48833}, {0.5, 0.45}, {0.5, 0.17}},
        {{0.5, 0.55}, {0.55, 0.51167}, {0.6, 0.55}, {0.6, 0.93}, {0.5, 0.83}},
        {{0.14, 0.9}, {0.46, 0.9}, {0.55, 1}, {0.05, 1}},
        {{0, 0.55}, {0.05, 0.51167}, {0.1, 0.55}, {0.1, 0.83}, {0, 0.93}},
        {{0, 0.07}, {0.1, 0.17}, {0.1, 0.45}, {0.05, 0.48833}, {0, 0.45}},
        {{0.17, 0.45}, {0.43, 0.45}, {0.48, 0.5}, {0.43, 0.55}, {0.17, 0.55}, {0.12, 0.5}},
    };
    const SevenSegmentRenderer unit(1, wxColour(255, 0, 0), 0, wxColour(0, 0, 0));
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
    {
        SCOPED_TRACE(s);
        const RealPointArray& points = unit.getSegment(s);
        // This must stop the test on a mismatch, because the loop below indexes the expected row
        // by the digit's own point count.
        ASSERT_EQ(points.GetCount(), expected[s].size());
        for (size_t i = 0; i < points.GetCount(); ++i)
        {
            EXPECT_NEAR(points[i].x, expected[s][i].x, 1e-5) << i;
            EXPECT_NEAR(points[i].y, expected[s][i].y, 1e-5) << i;
        }
    }
    // These values scale with the height: at 80 the point's centre is (60, 76) and its radius 4,
    // which the hit polygon test relies on.
    EXPECT_NEAR(unit.getPitch(), 0.75, 1e-12);
    EXPECT_NEAR(unit.getDotCentre().x, 0.75, 1e-12);
    EXPECT_NEAR(unit.getDotCentre().y, 0.95, 1e-12);
    EXPECT_NEAR(unit.getDotRadius(), 0.05, 1e-12);
}

TEST(SevenSegmentRendererTest, SlantLeansTheTopAndSetsThePitch)
{
    const struct
    {
        // The pitch is 0.75 of the height plus the height times the sine of the slant: for 80 and
        // 8 degrees, 60 + 80 * 0.13917 = 71.134.
        double height, slant, pitch;
    } rows[] = {{80, 8, 71.134}, {65, 8, 57.796}, {80, -3, 71.134}, {1, 0, 0.75}};
    for (const auto& row : rows)
    {
        const SevenSegmentRenderer digit(row.height, wxColour(255, 0, 0), row.slant, wxColour(0, 0, 0));
        EXPECT_NEAR(digit.getPitch(), row.pitch, 5e-4) << row.height << " " << row.slant;
    }

    // A negative slant is the usual 8 degrees, outline for outline; the bottom edge stays.
    const SevenSegmentRenderer usual(80, true);
    // The slant of -3 is replaced by 8, so the points are compared for exact equality with those
    // of the usual digit.
    const SevenSegmentRenderer negative(80, wxColour(226, 73, 61, 224), -3, wxColour(20, 20, 20, 224));
    const SevenSegmentRenderer upright(80, wxColour(226, 73, 61, 224), 0, wxColour(20, 20, 20, 224));
    EXPECT_EQ(negative.getSlant(), 8.0);
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
        for (size_t i = 0; i < usual.getSegment(s).GetCount(); ++i)
        {
            const wxRealPoint& p = usual.getSegment(s)[i];
            EXPECT_EQ(p, negative.getSegment(s)[i]);
            // The lean grows with the distance from the bottom: a point at y = 0 moves right by 80
            // * sin(8 degrees), about 11.13, and one at y = 80 does not move.
            EXPECT_NEAR(p.x - upright.getSegment(s)[i].x, (80 - p.y) * std::sin(8 * 3.14159265358979323846 / 180), 1e-9);
        }
    // The point does not lean.
    EXPECT_EQ(usual.getDotCentre(), upright.getDotCentre());
}

TEST(SevenSegmentRendererTest, CharactersHaveTheirCodes)
{
    const struct
    {
        const char* key;
        // Bit 0 stands for segment a and bit 6 for g. For example 1 is 6 = 2 + 4, segments b and
        // c, and a small c is 88 = 8 + 16 + 64, segments d, e and g.
        int code;
    } rows[] = {{" ", 0},    {"0", 63},  {"1", 6},   {"2", 91},  {"3", 79},  {"4", 102}, {"5", 109},
                {"6", 125},  {"7", 7},   {"8", 127}, {"9", 111}, {"-", 64},  {"a", 119}, {"A", 119},
                {"b", 124},  {"B", 124}, {"c", 88},  {"C", 57},  {"d", 94},  {"D", 94},  {"e", 121},
                {"E", 121},  {"f", 113}, {"F", 113}, {"U", 62},  {"u", 28}};
    for (const auto& row : rows)
        EXPECT_EQ(SevenSegmentRenderer::charCode(row.key), row.code) << row.key;
    // 21 rows, five of them a letter in both cases: 26 keys, nothing else, and case counts.
    EXPECT_EQ(SevenSegmentRenderer::charCodes().size(), 26u);
    // The whole string is the key, so a trailing space makes it unknown. The answer is -1 because
    // 0 is already the code of the blank.
    for (const char* missing : {"x", ".", "g", "U ", "", "h"})
        EXPECT_EQ(SevenSegmentRenderer::charCode(missing), -1) << missing;
}

TEST(SevenSegmentRendererTest, CodesLightTheirSegments)
{
    const struct
    {
        // Bit 7 lights the point. Code 0 still draws the digit, with its segments and point unlit,
        // which differs from drawing nothing.
        int code;
        const char* look; // a..g, then the point
    } rows[] = {{0xFF, "LLLLLLLL"}, {0, "uuuuuuuu"}, {6, "uLLuuuuu"}, {0x80 | 64, "uuuuuuLL"}};
    for (const auto& row : rows)
    {
        DigitOnContext on;
        // A fractional position shows that the digit is not snapped to whole pixels before it is
        // drawn.
        on.digit.drawCodeAt(row.code, 10.5, 20.25);
        EXPECT_EQ(segmentLook(on.image(), on.digit, 10.5, 20.25), row.look) << row.code;
        // After a draw the position stands where the next digit would start, one pitch to the
        // right.
        EXPECT_NEAR(on.digit.getPosition().x, 10.5 + on.digit.getPitch(), 1e-9);
        EXPECT_NEAR(on.digit.getBoundingRect().width, on.digit.getPitch(), 1e-9);
    }
}

TEST(SevenSegmentRendererTest, CharactersAndTextsDrawAndAdvance)
{
    {
        DigitOnContext on;
        on.digit.drawChar("F", 5, 10);
        // F has code 113 = 1 + 16 + 32 + 64, which lights a, e, f and g.
        EXPECT_EQ(segmentLook(on.image(), on.digit, 5, 10), "LuuuLLLu");
        EXPECT_NEAR(on.digit.getBoundingRect().width, on.digit.getPitch(), 1e-9);
    }
    {
        // Unknown: nothing drawn, no advance.
        DigitOnContext on;
        on.digit.drawChar("x", 5, 10);
        EXPECT_TRUE(changedBox(on.image(), kClear).IsEmpty());
        EXPECT_EQ(on.digit.getBoundingRect().width, 0.0);
    }
    {
        DigitOnContext on;
        // The point does not take a place of its own: it lights bit 7 of the digit before it, so
        // three characters fill two pitches and the third position stays empty.
        on.digit.drawText("1.5", 5, 10);
        const double pitch = on.digit.getPitch();
        const wxImage image = on.image();
        EXPECT_EQ(segmentLook(image, on.digit, 5, 10), "uLLuuuuL");
        EXPECT_EQ(segmentLook(image, on.digit, 5 + pitch, 10), "LuLLuLLu");
        EXPECT_EQ(segmentLook(image, on.digit, 5 + 2 * pitch, 10), "........");
        EXPECT_NEAR(on.digit.getBoundingRect().width, 2 * pitch, 1e-9);
        EXPECT_EQ(on.digit.getBoundingRect().x, 5.0);
    }
    {
        DigitOnContext on;
        // An unknown character in a text is skipped without leaving a gap, so the 1 lands at the
        // start.
        on.digit.drawText("x1", 5, 10);
        const wxImage image = on.image();
        EXPECT_EQ(segmentLook(image, on.digit, 5, 10), "uLLuuuuu");
        EXPECT_EQ(segmentLook(image, on.digit, 5 + on.digit.getPitch(), 10), "........");
        EXPECT_NEAR(on.digit.getBoundingRect().width, on.digit.getPitch(), 1e-9);
    }
}

TEST(SevenSegmentRendererTest, TextLeavesTheContextsStateAsItWas)
{
    DigitOnContext on;
    // Drawing needs colours of its own, so the caller's pen and brush have to be put back
    // afterwards.
    on.context.setPenColour(wxColour(1, 2, 3));
    on.context.setBrushColour(wxColour(4, 5, 6));
    on.digit.drawText("8.8", 0, 0);
    EXPECT_EQ(on.context.getPen()->getColour(), wxColour(1, 2, 3));
    EXPECT_EQ(on.context.getBrush()->getColour(), wxColour(4, 5, 6));
}

TEST(SevenSegmentRendererTest, HitPolygonsAreTheDrawnOutlinesCut)
{
    DigitOnContext on;
    // Before the first draw the hit polygons have their points at (0, 0).
    for (int n = 0; n < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++n)
        for (const wxPoint& p : on.digit.getHitPolygon(n))
            EXPECT_EQ(p, wxPoint(0, 0));
    // Code 0 is enough here, because unlit segments get hit polygons too. The fractions .9 and .6
    // make cutting and rounding give different results.
    on.digit.drawCodeAt(0, 10.9, 20.6);
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
    {
        const RealPointArray& outline = on.digit.getSegment(s);
        const SevenSegmentRenderer::HitPolygon& hit = on.digit.getHitPolygon(s);
        ASSERT_EQ(hit.size(), outline.GetCount());
        // The position is added first and the sum is cut afterwards; cutting both parts separately
        // could lose a pixel.
        for (size_t i = 0; i < hit.size(); ++i)
            EXPECT_EQ(hit[i], wxPoint(int(outline[i].x + 10.9), int(outline[i].y + 20.6))) << s << " " << i;
    }
    // The point's square: centre (60 + 10.9, 76 + 20.6), half side 4.
    const SevenSegmentRenderer::HitPolygon& dot = on.digit.getHitPolygon(SevenSegmentRenderer::DOT_POLYGON);
    // Left is 60 + 10.9 - 4 = 66.9 and top 76 + 20.6 - 4 = 92.6, cut to 66 and 92; right and
    // bottom are 74.9 and 100.6, cut to 74 and 100.
    const std::vector<wxPoint> square = {{66, 92}, {74, 92}, {74, 100}, {66, 100}};
    EXPECT_EQ(dot, square);
    // Each segment's middle is inside its own hit polygon and no other.
    for (int s = 0; s < SevenSegmentRenderer::SEGMENT_COUNT; ++s)
    {
        const wxRealPoint m = middleOf(on.digit.getSegment(s), 10.9, 20.6);
        for (int t = 0; t < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++t)
        {
            const SevenSegmentRenderer::HitPolygon& hit = on.digit.getHitPolygon(t);
            // Compares two truth values, so one check covers both the hit on its own segment and
            // the miss on each of the others.
            EXPECT_EQ(pointInPolygon(hit.data(), int(hit.size()), wxPoint(int(m.x), int(m.y)), nullptr), s == t)
                << s << " in " << t;
        }
    }
}

TEST(SevenSegmentRendererTest, WithoutAContextNothingIsDrawnButPositionsAdvance)
{
    SevenSegmentRenderer digit(80, true);
    const double pitch = digit.getPitch();
    digit.drawCodeAt(0xFF, 10, 10);
    EXPECT_NEAR(digit.getPosition().x, 10 + pitch, 1e-9);
    digit.drawChar("8", 100, 10);
    EXPECT_NEAR(digit.getPosition().x, 100 + pitch, 1e-9);
    // Both points join the digit before them, so the width is two pitches even though nothing is
    // drawn.
    digit.drawText("8.8.", 200, 10);
    EXPECT_NEAR(digit.getBoundingRect().width, 2 * pitch, 1e-9);
    // Nothing was drawn, so nothing can be clicked.
    for (int n = 0; n < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++n)
        for (const wxPoint& p : digit.getHitPolygon(n))
            EXPECT_EQ(p, wxPoint(0, 0));
    // An invalid context takes the draws without harm.
    wxAgg2 invalid(0, 0, wxColour(0, 0, 0));
    // The context has no area, yet the text must still be measured as it would be on a usable one.
    digit.setContext(&invalid);
    digit.drawText("1.5", 0, 0);
    EXPECT_NEAR(digit.getBoundingRect().width, 2 * pitch, 1e-9);
}

TEST(SevenSegmentRendererTest, ColourSchemes)
{
    const struct
    {
        bool red;
        Rgba lit, unlit;
    } rows[] = {{true, {226, 73, 61, 224}, {20, 20, 20, 224}}, {false, {173, 252, 56, 224}, {35, 35, 35, 224}}};
    for (const auto& row : rows)
    {
        // The background is clear and each scheme gets its own context, so the translucent colours
        // read back unblended.
        wxAgg2 context(200, 100, wxColour(0, 0, 0, 0));
        SevenSegmentRenderer digit(80, row.red);
        digit.setContext(&context);
        digit.drawCodeAt(1, 0, 0); // a lit, the rest unlit
        const wxImage image = imageOf(context);
        EXPECT_TRUE(near(pixelOf(image, middleOf(digit.getSegment(0), 0, 0)), row.lit, 2)) << row.red;
        EXPECT_TRUE(near(pixelOf(image, middleOf(digit.getSegment(3), 0, 0)), row.unlit, 2)) << row.red;
    }
    const SevenSegmentRenderer usual;
    // The default constructor gives a digit 24 high with the usual slant.
    EXPECT_EQ(usual.getHeight(), 24.0);
    EXPECT_EQ(usual.getSlant(), 8.0);
}

TEST(PointInPolygonTest, InsideOutsideAndEdges)
{
    // A U shape: its notch lies inside the bounding box but outside the polygon.
    const std::vector<wxPoint> u = {{10, 10}, {20, 10}, {20, 30}, {30, 30}, {30, 10}, {40, 10}, {40, 40}, {10, 40}};
    // A square reaching from left of x = 49 to right of it.
    const std::vector<wxPoint> wide = {{20, 100}, {80, 100}, {80, 140}, {20, 140}};
    // A square wholly left of 49 and one far right.
    const std::vector<wxPoint> left = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<wxPoint> right = {{500, 500}, {520, 500}, {520, 520}, {500, 520}};
    const struct
    {
        const char* what;
        const std::vector<wxPoint>* polygon;
        wxPoint point;
        // The notch rows are the ones a plain bounding box test would get wrong: (25, 20) is
        // inside the box of the U but between its arms.
        bool inside;
    } rows[] = {
        {"inside the U's arm", &u, {15, 20}, true},
        {"in the U's notch", &u, {25, 20}, false},
        {"below the notch", &u, {25, 35}, true},
        {"outside the box", &u, {5, 20}, false},
        {"wide square, left of 49", &wide, {30, 120}, true},
        {"wide square, right of 49", &wide, {70, 120}, true},
        {"square left of 49", &left, {5, 5}, true},
        {"far square", &right, {510, 510}, true},
        {"far square, beside it", &right, {530, 510}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pointInPolygon(row.polygon->data(), int(row.polygon->size()), row.point, nullptr), row.inside)
            << row.what;
    // An empty polygon may come with a null pointer, and no point is inside it.
    EXPECT_FALSE(pointInPolygon(nullptr, 0, wxPoint(0, 0), nullptr));
    // A point polygon tests its one closing edge, which nothing crosses.
    const wxPoint single(3, 3);
    EXPECT_FALSE(pointInPolygon(&single, 1, single, nullptr));
}

TEST(PointInPolygonTest, BoundsTest)
{
    const std::vector<wxPoint> square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // The box of the points holds both its ends.
    EXPECT_TRUE(polygonBoundsContain(square.data(), 4, wxPoint(20, 20), nullptr));
    // Together with the check above this covers two opposite corners, so both the lowest and the
    // highest coordinates count as inside.
    EXPECT_TRUE(polygonBoundsContain(square.data(), 4, wxPoint(10, 10), nullptr));
    EXPECT_FALSE(polygonBoundsContain(square.data(), 4, wxPoint(21, 15), nullptr));
    // A given rectangle holds its left and top edges only.
    const wxRect rect(10, 10, 10, 10);
    // The rectangle starts at 10 and is 10 wide, so it holds 10 to 19, and 20 is already outside
    // although the points' own box would accept it.
    EXPECT_TRUE(polygonBoundsContain(square.data(), 4, wxPoint(19, 19), &rect));
    EXPECT_FALSE(polygonBoundsContain(square.data(), 4, wxPoint(20, 15), &rect));
    EXPECT_FALSE(polygonBoundsContain(square.data(), 4, wxPoint(15, 20), &rect));
    // And it decides alone whether the crossing count runs at all.
    const wxRect narrow(10, 10, 3, 3);
    // The rectangle holds 10 to 12. The point (15, 15) is inside the square but outside the
    // rectangle, and the rectangle decides; (11, 11) is in both.
    EXPECT_FALSE(pointInPolygon(square.data(), 4, wxPoint(15, 15), &narrow));
    EXPECT_TRUE(pointInPolygon(square.data(), 4, wxPoint(11, 11), &narrow));
}

TEST(PointInPolygonTest, SegmentsCross)
{
    const struct
    {
        const char* what;
        // Two segments cross when the ends of each lie on different sides of the other, and both
        // halves are needed: (0, 0) to (4, 4) stays on one side of the line x + y = 10, though
        // that segment's ends lie on both sides of the diagonal.
        wxPoint p1, p2, p3, p4;
        // Order matters for a touch. With (10, 0) to (10, 10), the far end (0, 0) is on the
        // positive side and the shared end counts as negative, so they cross; turned round, the
        // far end is negative too and they do not.
        bool cross;
    } rows[] = {
        {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"apart", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
        {"collinear and overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
        // A point on the line counts as on its negative side, so a touch may count as a crossing.
        {"touching at an end", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
        {"touching at an end, turned", {0, 0}, {10, 0}, {10, 10}, {10, 0}, false},
        {"T: the stem's end on the bar", {0, 0}, {10, 0}, {5, 0}, {5, 10}, true},
        {"T: the stem turned", {0, 0}, {10, 0}, {5, 10}, {5, 0}, true},
        {"short of each other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false},
        {"full range", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, true},
        {"full range, apart", {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX},
         false},
    };
    // In the full range rows a coordinate difference reaches 2^32 - 1, too large for a 32-bit int,
    // and the product of two such differences is too large for a signed 64-bit integer.
    for (const auto& row : rows)
        EXPECT_EQ(segmentsCross(row.p1, row.p2, row.p3, row.p4), row.cross) << row.what;

    // A click on a horizontal edge: the edge lies on the path from the left and is not
    // counted, while the left edge is.
    const std::vector<wxPoint> square = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // That leaves one crossing, an odd number, so the point counts as inside. The right edge lies
    // beyond the point and plays no part.
    EXPECT_TRUE(pointInPolygon(square.data(), 4, wxPoint(15, 10), nullptr));
    // Points at the ends of the integer range neither overflow nor misjudge.
    const std::vector<wxPoint> huge = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    EXPECT_TRUE(pointInPolygon(huge.data(), 4, wxPoint(0, 0), nullptr));
    // One short of the right edge, where a path or a difference that wrapped round would give the
    // wrong answer.
    EXPECT_TRUE(pointInPolygon(huge.data(), 4, wxPoint(INT_MAX - 1, 5), nullptr));
}
