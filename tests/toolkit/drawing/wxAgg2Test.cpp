/*
 * Checks the wxAgg2 drawing context and the AggColour conversions by drawing into small buffers
 * and comparing single pixels. A typical test builds a context, changes its pen or brush through
 * setters or the pointers it hands out, draws a rectangle, and reads the buffer back with
 * imageOf() and pixelAt(). Expected values are exact where a shape covers whole pixels and ranges
 * where an edge covers half of one. Contexts without a usable size or bitmap are tested too: they
 * accept calls and do nothing. fillAll() leaves the pen transparent, so a later outline needs a
 * new pen colour.
 */
#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Equals the background of the tests that start from wxColour(0, 0, 0, 0), so a match there means
// that the pixel was left untouched.
const Rgba kTransparent = {0, 0, 0, 0};
// Looked up in the captured log, so it has to follow the logged message to the letter.
const char* const kRestoreError = "wxAgg::restoreState() exception - wxAggObjectStack: Stack is empty!";
}

TEST(wxAgg2Test, ContextWithoutSizeIgnoresEverything)
{
    // One side of zero is enough to make a context unusable, and negative sides count the same.
    for (const wxSize& size : {wxSize(0, 10), wxSize(10, 0), wxSize(-3, -3)})
    {
        wxAgg2 context(size, *wxRED);
        EXPECT_EQ(context.getBrush(), nullptr);
        EXPECT_EQ(context.getPen(), nullptr);
        EXPECT_EQ(context.getImage(true), nullptr);
        EXPECT_EQ(context.getBitmap(wxRect(-1, -1, 0, 0)), nullptr);
        // These calls return nothing to compare. They have to cope with the missing pen, brush and
        // buffer without crashing.
        context.setPenColour(*wxRED);
        context.saveState();
        context.drawRect(0, 0, 5, 5);
        // Capturing starts here so that only restoreState() is judged. A context without a size
        // stays silent, while a valid one with nothing saved logs the error.
        LogCapture log;
        context.restoreState();
        EXPECT_FALSE(log.contains(kRestoreError));
    }
}

TEST(wxAgg2Test, NewContextHoldsTheColourInEveryPixel)
{
    // The unequal sides would reveal swapped width and height. Red is expected back as 255 at
    // alpha 128, so the image holds colours that are not multiplied by alpha.
    wxAgg2 context(7, 5, wxColour(255, 0, 0, 128));
    const wxImage image = imageOf(context);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), wxSize(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(pixelAt(image, x, y), (Rgba{255, 0, 0, 128})) << x << "," << y;
}

TEST(wxAgg2Test, NewContextOutlinesInWhiteWithoutFilling)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    ASSERT_TRUE(context.getBrush());
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
    EXPECT_EQ(context.getPen()->getColour(), wxColour(255, 255, 255, 255));
    // The left edge lies at x = 2.5 and the line is 1 wide, so it reaches from 2.0 to 3.0, which
    // is exactly column 2.
    context.drawRect(2.5, 2.5, 10, 10);
    const wxImage image = imageOf(context);
    // The 1-pixel outline on pixel centres covers whole pixels; the inside stays empty.
    EXPECT_EQ(pixelAt(image, 2, 7), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(image, 7, 7), kTransparent);
    EXPECT_EQ(pixelAt(image, 0, 7), kTransparent);
}

TEST(wxAgg2Test, DrawRectFillsWithTheBrushAndOutlinesAntiAliased)
{
    wxAgg2 context(20, 20, wxColour(0, 0, 0, 0));
    // The brush of a new context is transparent, so the inside stays empty unless the style is
    // changed.
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setBrushColour(wxColour(255, 0, 0, 255));
    context.setPenColour(wxColour(0, 0, 255, 255));
    context.drawRect(2, 2, 10, 10);
    const wxImage image = imageOf(context);

    EXPECT_EQ(pixelAt(image, 7, 7), (Rgba{255, 0, 0, 255}));
    // The outline straddles the edge at x = 2: half of it lies on pixel 1, half on pixel 2.
    const Rgba outside = pixelAt(image, 1, 7);
    // Blue covers half of an empty pixel: the colour stays pure blue and alpha alone drops, to
    // about 255 / 2 = 128. The bounds 100 and 160 leave room for rounding.
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0);
    EXPECT_GT(outside.a, 100);
    EXPECT_LT(outside.a, 160);
    const Rgba edge = pixelAt(image, 2, 7);
    // This half lies over the red fill, so the pixel is opaque and mixes about 128 red with 128
    // blue. That needs the fill to be drawn before the outline.
    EXPECT_EQ(edge.a, 255);
    EXPECT_GT(edge.r, 100);
    EXPECT_GT(edge.b, 100);
    EXPECT_EQ(pixelAt(image, 0, 7), kTransparent);
    EXPECT_EQ(pixelAt(image, 14, 14), kTransparent);
}

TEST(wxAgg2Test, StylesOutsideTheRangeFillSolid)
{
    wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
    // An unknown style number is accepted and reads back as solid, so no caller sees the 12 again.
    context.getBrush()->setStyle(12);
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_SOLID);
    context.setBrushColour(wxColour(0, 255, 0, 255));
    context.drawRect(1, 1, 8, 8);
    EXPECT_EQ(pixelAt(imageOf(context), 5, 5), (Rgba{0, 255, 0, 255}));
}

TEST(wxAgg2Test, ShapesAreClippedAtTheBufferEdges)
{
    wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setBrushColour(wxColour(0, 255, 0, 255));
    // The rectangle spans -50 to 150 on both axes. Its outline falls outside the 10 by 10 buffer,
    // so even the corner pixels show the plain brush colour.
    context.drawRect(-50, -50, 200, 200);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 9, 9), (Rgba{0, 255, 0, 255}));
}

TEST(wxAgg2Test, RestoreStateBringsBackWhatWasSaved)
{
    wxAgg2 context(4, 4, *wxBLACK);
    const wxColour pen = context.getPen()->getColour();
    const wxColour brush = context.getBrush()->getColour();
    context.saveState();
    context.setPenColour(*wxRED);
    // The style is changed through the pointer after saving, so the saved state must hold a brush
    // of its own. Sharing the brush would bring back the solid style.
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setBrushColour(*wxBLUE);
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), pen);
    EXPECT_EQ(context.getBrush()->getColour(), brush);
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
}

TEST(wxAgg2Test, NestedStatesRestoreInReverseOrderThenLogAnEmptyStack)
{
    wxAgg2 context(4, 4, *wxBLACK);
    context.setPenColour(wxColour(1, 1, 1));
    context.saveState();
    context.setPenColour(wxColour(2, 2, 2));
    context.saveState();
    context.setPenColour(wxColour(3, 3, 3));

    // Colour 3 is current, with 1 and 2 on the stack. The restores give 2, then 1; the third finds
    // the stack empty, logs once and leaves colour 1 in place.
    LogCapture log;
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), wxColour(2, 2, 2));
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 1, 1));
    EXPECT_FALSE(log.contains(kRestoreError));
    context.restoreState();
    EXPECT_EQ(log.count(kRestoreError), 1u);
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 1, 1));
}

TEST(wxAgg2Test, RestoreOnAFreshContextOnlyLogs)
{
    // The initial pen and brush are not on the stack, so a restore without a save has nothing to
    // take and must leave them as they are.
    wxAgg2 context(4, 4, *wxBLACK);
    LogCapture log;
    context.restoreState();
    EXPECT_TRUE(log.contains(kRestoreError));
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
}

TEST(wxAgg2Test, BitmapRoundTripKeepsColoursAndAlpha)
{
    wxAgg2 context(6, 4, wxColour(200, 100, 50, 128));
    // The rectangle (-1, -1, 0, 0) asks for the whole buffer. The caller owns the returned bitmap,
    // hence the unique_ptr.
    std::unique_ptr<wxBitmap> whole(context.getBitmap(wxRect(-1, -1, 0, 0)));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetSize(), wxSize(6, 4));
    const wxImage image = whole->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // Some platforms keep bitmap colours multiplied by alpha, which costs precision: blue 50 at
    // alpha 128 is stored as 25 and comes back as 49.8. The tolerance of 2 absorbs that.
    EXPECT_TRUE(near(pixelAt(image, 3, 2), Rgba{200, 100, 50, 128}, 2)) << pixelAt(image, 3, 2);

    std::unique_ptr<wxBitmap> larger(context.getBitmap(wxRect(0, 0, 100, 100)));
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->GetSize(), wxSize(6, 4));
    // The request is cut to the 6 by 4 buffer: columns 4 and 5 and rows 1 to 3 remain, which makes
    // 2 by 3.
    std::unique_ptr<wxBitmap> part(context.getBitmap(wxRect(4, 1, 5, 5)));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetSize(), wxSize(2, 3));
    // A rectangle that misses the buffer gives a null pointer, not an empty bitmap, so callers
    // have to test the result.
    EXPECT_EQ(context.getBitmap(wxRect(10, 10, 3, 3)), nullptr);
}

TEST(wxAgg2Test, BitmapWithoutAlphaStartsOpaque)
{
    // The context takes its size from the bitmap. Where the bitmap has no alpha channel, alpha
    // becomes 255, not 0.
    wxAgg2 context(filledBitmap(8, 6, wxColour(10, 20, 30)));
    const wxImage image = imageOf(context);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(8, 6));
    EXPECT_EQ(pixelAt(image, 4, 3), (Rgba{10, 20, 30, 255}));
}

TEST(wxAgg2Test, InvalidBitmapGivesAnInvalidContext)
{
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    wxAgg2 context{wxBitmap()};
    EXPECT_EQ(context.getBrush(), nullptr);
}

TEST(AggColourTest, ConversionsFollowTheDrawingLayersRounding)
{
    const agg::rgba c = colourToRgba(wxColour(255, 128, 0, 255));
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_DOUBLE_EQ(c.g, 128 / 255.0);
    EXPECT_DOUBLE_EQ(c.b, 0.0);
    EXPECT_DOUBLE_EQ(c.a, 1.0);
    // An invalid colour has no channels to read and converts to an opaque colour, not to a
    // transparent one.
    const agg::rgba none = colourToRgba(wxNullColour);
    EXPECT_DOUBLE_EQ(none.a, 1.0);
    EXPECT_DOUBLE_EQ(none.r, 0.0);

    // This direction cuts off the fraction: 0.999 * 255 = 254.7 gives 254 and 0.5 * 255 = 127.5
    // gives 127.
    EXPECT_EQ(rgbaToColour(agg::rgba(0.999, 0.5, 0, 1)), wxColour(254, 127, 0, 255));
    // Values above 1 wrap around and are not clamped: 1.5 * 255 = 382.5 is cut to 382, and 382 -
    // 256 = 126.
    EXPECT_EQ(rgbaToColour(agg::rgba(1.5, 0, 0, 1)), wxColour(126, 0, 0, 255));

    // This conversion rounds to the nearest value, so 0.5 gives 128 here but 127 in
    // rgbaToColour(). The two are not interchangeable.
    const agg::rgba8 b = rgbaToRgba8(agg::rgba(0.5, 1, 0, 1));
    EXPECT_EQ(b.r, 128);
    EXPECT_EQ(b.g, 255);
    EXPECT_EQ(b.a, 255);
    // Rounding is what makes the round trip exact: v / 255.0 * 255 may land just below v, and
    // cutting off the fraction would then lose one.
    for (int v : {0, 1, 127, 128, 224, 255})
        EXPECT_EQ(rgbaToRgba8(colourToRgba(wxColour(v, v, v, v))).r, v);
}

namespace
{
// Fills the whole context with the current brush and no outline.
void fillAll(wxAgg2& context)
{
    // With a pen, the outline along the buffer's edge would blend into the border pixels that the
    // tests compare.
    context.setTransparentPen();
    context.drawRect(0, 0, context.getWidth(), context.getHeight());
}
}

TEST(wxAgg2Test, CreateMakesAnInvalidContextValidOnlyOnce)
{
    // A zero width is enough to get an invalid context, which reports -1 as its size, not the 0 it
    // was given.
    wxAgg2 context(0, 10, *wxRED);
    EXPECT_FALSE(context.isValid());
    EXPECT_EQ(context.getWidth(), -1);
    context.create(10, 10, wxColour(1, 2, 3, 4));
    ASSERT_TRUE(context.isValid());
    EXPECT_EQ(imageOf(context).GetSize(), wxSize(10, 10));
    // The context is valid by now, so all three overloads must be ignored. The size 10 by 10 and
    // the colour (1, 2, 3, 4) both have to survive.
    context.create(20, 5, *wxRED);
    context.create(wxSize(3, 3), *wxRED);
    context.create(filledBitmap(4, 4, *wxGREEN));
    const wxImage image = imageOf(context);
    EXPECT_EQ(image.GetSize(), wxSize(10, 10));
    EXPECT_EQ(pixelAt(image, 9, 9), (Rgba{1, 2, 3, 4}));

    // The bitmap overload is tried on a second context, since the first one no longer accepts
    // create().
    wxAgg2 fromBitmap(0, 0, *wxRED);
    fromBitmap.create(filledBitmap(4, 3, wxColour(9, 8, 7)));
    EXPECT_EQ(pixelAt(imageOf(fromBitmap), 3, 2), (Rgba{9, 8, 7, 255}));
}

TEST(wxAgg2Test, BitmapMaskColourBecomesTransparent)
{
    wxBitmap bitmap = filledBitmap(4, 4, wxColour(10, 20, 30));
    wxImage masked = bitmap.ConvertToImage();
    // A single pixel gets the mask colour. The others differ from it and must stay opaque.
    masked.SetRGB(1, 1, 255, 0, 255);
    masked.SetMaskColour(255, 0, 255);
    // Braces again: round brackets would declare a function with a parameter named masked.
    const wxAgg2 context{wxBitmap(masked)};
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 1, 1).a, 0);
    EXPECT_EQ(pixelAt(image, 2, 2), (Rgba{10, 20, 30, 255}));
}

TEST(wxAgg2Test, NullWindowGivesAnInvalidContextAndAWindowItsFullSize)
{
    // The cast picks the window constructor; a bare nullptr would fit the size source constructor
    // as well.
    wxAgg2 none(static_cast<wxWindow*>(nullptr), *wxRED);
    EXPECT_FALSE(none.isValid());

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "agg", wxDefaultPosition, wxSize(120, 90));
    const wxAgg2 context(frame, *wxRED);
    // Compared with what the frame reports and not with 120 by 90, because the window system may
    // choose another size. GetSize() includes the frame's borders and title bar, unlike the client
    // size.
    EXPECT_EQ(context.getWidth(), frame->GetSize().GetWidth());
    EXPECT_EQ(context.getHeight(), frame->GetSize().GetHeight());
    frame->Destroy();
}

TEST(wxAgg2Test, ResizeKeepsTheStateAndRefillsTheBuffer)
{
    wxAgg2 context(10, 10, *wxBLACK);
    context.setPenColour(wxColour(1, 2, 3));
    context.setPenWidth(4);
    context.setBrushColour(wxColour(4, 5, 6));
    context.setShadow(2);
    // The saved state equals the current one, so restoring it shows no change. The point is that
    // the stack outlives resize(), which the log check below proves.
    context.saveState();
    context.resize(30, 20, wxColour(7, 8, 9, 10));
    const wxImage image = imageOf(context);
    ASSERT_EQ(image.GetSize(), wxSize(30, 20));
    // Two opposite corners and the centre show that the new area and the old one are both
    // refilled. Alpha 10 arrives unchanged, so the colour is not blended over the black.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(29, 19), wxPoint(15, 10)})
        EXPECT_EQ(pixelAt(image, p.x, p.y), (Rgba{7, 8, 9, 10}));
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 2, 3));
    EXPECT_DOUBLE_EQ(context.getPenWidth(), 4.0);
    EXPECT_EQ(context.getBrush()->getColour(), wxColour(4, 5, 6));
    EXPECT_DOUBLE_EQ(context.getShadow()->getRadius(), 2.0);

    LogCapture log;
    context.restoreState();
    EXPECT_FALSE(log.contains(kRestoreError));

    // An empty size keeps the buffer it had.
    context.resize(0, 5, *wxRED);
    EXPECT_EQ(imageOf(context).GetSize(), wxSize(30, 20));
    wxAgg2 invalid(0, 0, *wxRED);
    // Unlike create(), resize() does not turn an invalid context into a valid one.
    invalid.resize(5, 5, *wxRED);
    EXPECT_FALSE(invalid.isValid());
}

TEST(wxAgg2Test, SetBackgroundReplacesWithoutBlending)
{
    wxAgg2 context(5, 5, *wxRED);
    // Blending alpha 20 over opaque red would leave the pixel mostly red and fully opaque.
    context.setBackground(wxColour(0, 0, 255, 20));
    EXPECT_EQ(pixelAt(imageOf(context), 4, 0), (Rgba{0, 0, 255, 20}));
}

TEST(wxAgg2Test, ClipRectangleLimitsShapesUntilTheNullRectangleIsSet)
{
    wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setBrushColour(wxColour(0, 255, 0, 255));
    // The clip covers columns 2 to 5 and rows 3 to 7. The checks take two of its corners and the
    // neighbours just outside on the left, on the right and below.
    context.setClip(wxRect(2, 3, 4, 5));
    fillAll(context);
    wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 2, 3), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 5, 7), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 3), kTransparent);
    EXPECT_EQ(pixelAt(image, 6, 7), kTransparent);
    EXPECT_EQ(pixelAt(image, 2, 8), kTransparent);

    // The null rectangle lifts the clip, so the second fill reaches the whole buffer again.
    context.setClip(wxDefaultRect);
    fillAll(context);
    image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 9, 9), (Rgba{0, 255, 0, 255}));
}

TEST(wxAgg2Test, GradientAtAngleZeroRunsAcrossTheBoxFromTheFirstColour)
{
    wxAgg2 context(100, 40, wxColour(0, 0, 0, 0));
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(wxColour(255, 0, 0, 255));
    brush->setColour2(wxColour(0, 0, 255, 255));
    brush->setGradientAngle(0);
    fillAll(context);
    const wxImage image = imageOf(context);
    EXPECT_TRUE(near(pixelAt(image, 0, 20), Rgba{255, 0, 0, 255})) << pixelAt(image, 0, 20);
    // The ramp's last entries stop short of the second colour.
    const Rgba last = pixelAt(image, 99, 20);
    // The tolerance would accept pure blue as well, so the next check rules that out separately.
    EXPECT_TRUE(near(last, Rgba{1, 0, 253, 255}, 2)) << last;
    EXPECT_FALSE(last == (Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(image, 50, 20), Rgba{127, 0, 128, 255}, 2)) << pixelAt(image, 50, 20);
    // Every column holds one colour.
    EXPECT_EQ(pixelAt(image, 30, 0), pixelAt(image, 30, 39));
    // Blue must never fall from one column to the next, which a ramp that repeats or turns back
    // inside the box would violate.
    for (int x = 1; x < 100; ++x)
        ASSERT_GE(pixelAt(image, x, 10).b, pixelAt(image, x - 1, 10).b) << x;
}

TEST(wxAgg2Test, GradientAtAngleNinetyRunsDownOverTheBoxHeight)
{
    wxAgg2 context(100, 40, wxColour(0, 0, 0, 0));
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(wxColour(0, 0, 0, 255));
    brush->setColour2(wxColour(255, 255, 255, 255));
    // The ramp has to span the 40 rows: each row adds about 255 / 40 = 6.4, so row 39 starts near
    // 248. Stretched over the width of 100, it would reach only about 99 there.
    brush->setGradientAngle(90);
    fillAll(context);
    const wxImage image = imageOf(context);
    EXPECT_LE(pixelAt(image, 50, 0).r, 4);
    EXPECT_GE(pixelAt(image, 50, 39).r, 248);
    EXPECT_LT(pixelAt(image, 50, 39).r, 255);
    EXPECT_TRUE(near(pixelAt(image, 50, 20), Rgba{128, 128, 128, 255}, 4)) << pixelAt(image, 50, 20);
    EXPECT_EQ(pixelAt(image, 0, 25), pixelAt(image, 99, 25));
}

namespace
{
// Pairs a hatch style with the rows and columns of the 8 by 8 tile that its lines touch. An empty
// list means no lines in that direction.
struct HatchRow
{
    int style;
    std::vector<int> rows;
    std::vector<int> columns;
};
}

TEST(wxAgg2Test, HatchTilesHoldColourOnlyOnTheirLines)
{
    const HatchRow hatches[] = {{wxAggBrush::STYLE_HORIZONTAL_HATCH, {3, 4}, {}},
                                {wxAggBrush::STYLE_VERTICAL_HATCH, {}, {3, 4}},
                                {wxAggBrush::STYLE_CROSS_HATCH, {3, 4}, {3, 4}}};
    for (const HatchRow& hatch : hatches)
    {
        // The buffer holds two tiles each way, so the repetition is checked too: a horizontal line
        // appears in rows 3 and 4 and again in 11 and 12.
        wxAgg2 context(16, 16, wxColour(0, 0, 0, 0));
        context.getBrush()->setStyle(hatch.style);
        context.setBrushColour(wxColour(255, 0, 0, 255));
        fillAll(context);
        const wxImage image = imageOf(context);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // The remainder by 8 maps a buffer position to its place in the tile. This works
                // because fillAll() starts its rectangle at (0, 0). Pixels where a row line meets
                // a column line are left unchecked, since two half coverages overlap there.
                const bool onRow = std::find(hatch.rows.begin(), hatch.rows.end(), y % 8) != hatch.rows.end();
                const bool onColumn =
                    std::find(hatch.columns.begin(), hatch.columns.end(), x % 8) != hatch.columns.end();
                const int a = pixelAt(image, x, y).a;
                if (!onRow && !onColumn)
                {
                    ASSERT_EQ(a, 0) << "style " << hatch.style << " at " << x << "," << y;
                }
                else if (onRow != onColumn)
                {
                    // The 1-pixel line on the grid line covers half of each of the two pixels.
                    ASSERT_NEAR(a, 128, 1) << "style " << hatch.style << " at " << x << "," << y;
                }
            }
    }
}

TEST(wxAgg2Test, HatchStartsAtTheRectanglesCorner)
{
    wxAgg2 context(24, 8, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(wxAggBrush::STYLE_VERTICAL_HATCH);
    context.setBrushColour(wxColour(0, 0, 255, 255));
    context.setTransparentPen();
    context.drawRect(3, 0, 20, 8);
    const wxImage image = imageOf(context);
    // Offset 8 - 3 = 5: buffer column 3 is the tile's column 0, columns 6 and 7 its 3 and 4.
    EXPECT_EQ(pixelAt(image, 3, 2).a, 0);
    EXPECT_EQ(pixelAt(image, 4, 2).a, 0);
    // The line repeats after 8 columns, so column 6 is followed by 14. Column 0 lies left of the
    // rectangle and stays empty.
    EXPECT_NEAR(pixelAt(image, 6, 2).a, 128, 1);
    EXPECT_NEAR(pixelAt(image, 7, 2).a, 128, 1);
    EXPECT_NEAR(pixelAt(image, 14, 2).a, 128, 1);
    EXPECT_EQ(pixelAt(image, 0, 2).a, 0);
}

TEST(wxAgg2Test, HatchTileIsNotCutByAClipRectangleAwayFromTheOrigin)
{
    wxAgg2 context(32, 32, wxColour(0, 0, 0, 0));
    context.getBrush()->setStyle(wxAggBrush::STYLE_HORIZONTAL_HATCH);
    context.setBrushColour(wxColour(255, 0, 0, 255));
    // The clip leaves out the top left 8 by 8 pixels. If it also applied while the tile itself is
    // drawn, the tile would come out empty and the hatch would vanish.
    context.setClip(wxRect(16, 16, 16, 16));
    fillAll(context);
    const wxImage image = imageOf(context);
    EXPECT_NEAR(pixelAt(image, 20, 19).a, 128, 1);
    EXPECT_NEAR(pixelAt(image, 20, 20).a, 128, 1);
    EXPECT_EQ(pixelAt(image, 20, 18).a, 0);
    // Row 3 is a hatch line as well, but it lies outside the clip.
    EXPECT_EQ(pixelAt(image, 4, 3).a, 0);
}

TEST(wxAgg2Test, StippleTilesTheBitmapAndAMissingOneFillsNothing)
{
    wxImage tile(2, 1);
    tile.SetRGB(0, 0, 255, 0, 0);
    tile.SetRGB(1, 0, 0, 255, 0);
    wxAgg2 context(6, 2, wxColour(0, 0, 0, 0));
    context.setBrush(wxAggBrush(wxBitmap(tile)));
    fillAll(context);
    const wxImage image = imageOf(context);
    // The 2 by 1 tile repeats both ways: even columns are red and odd ones green, in row 1 as in
    // row 0.
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 4, 1), (Rgba{255, 0, 0, 255}));

    wxAgg2 bare(6, 2, wxColour(0, 0, 0, 0));
    // The style asks for a bitmap that was never set. The fill must leave the buffer alone and not
    // fall back to the brush colour.
    bare.getBrush()->setStyle(wxAggBrush::STYLE_STIPPLE);
    fillAll(bare);
    EXPECT_EQ(pixelAt(imageOf(bare), 3, 1), kTransparent);
}

namespace
{
// Reports a constant size, so the size source constructor can be tested without a real widget and
// with fractions.
class FixedSize : public wxAgg2SizeSourceIF
{
public:
    FixedSize(double width, double height) : m_size(width, height) {}
    wxRealSize getSize() const override { return m_size; }

private:
    wxRealSize m_size;
};
}

TEST(wxAgg2Test, WidgetSizeIsRaisedToWholePixels)
{
    // A fraction is rounded up so that the widget is fully covered: 10.2 becomes 11, while 3.0
    // stays 3.
    const FixedSize widget(10.2, 3.0);
    const wxAgg2 context(&widget, wxColour(1, 2, 3, 4));
    EXPECT_EQ(imageOf(context).GetSize(), wxSize(11, 3));
    EXPECT_EQ(pixelAt(imageOf(context), 10, 2), (Rgba{1, 2, 3, 4}));

    const FixedSize empty(0, 0);
    EXPECT_FALSE(wxAgg2(&empty, *wxRED).isValid());
    EXPECT_FALSE(wxAgg2(static_cast<const wxAgg2SizeSourceIF*>(nullptr), *wxRED).isValid());
}
