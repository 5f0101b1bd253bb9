/*
 * Checks wxAgg2 by drawing into small contexts and reading single pixels back, along with its pen,
 * brush and state stack, and the colour conversions in AggColour.h. Most tests follow one path:
 * make a context, set brush and pen, draw, take a copy with imageOf() and compare with pixelAt().
 * Errors of the state stack show in the log rather than as exceptions, so those tests hold a
 * LogCapture while they restore.
 */
#include "drawing/AggColour.h"
#include "drawing/wxAgg2.h"

#include "PixelHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const Rgba kTransparent = {0, 0, 0, 0};
const char* const kRestoreError = "wxAgg::restoreState() exception - wxAggObjectStack: Stack is empty!";
}

TEST(wxAgg2Test, ContextWithoutSizeIgnoresEverything)
{
    // A single zero side is enough to make the context empty, as are negative sizes.
    for (const wxSize& size : {wxSize(0, 10), wxSize(10, 0), wxSize(-3, -3)})
    {
        wxAgg2 context(size, *wxRED);
        EXPECT_EQ(context.getBrush(), nullptr);
        EXPECT_EQ(context.getPen(), nullptr);
        EXPECT_EQ(context.getImage(true), nullptr);
        // This rectangle asks for the whole bitmap, as the round-trip test below shows; here even
        // that gives null.
        EXPECT_EQ(context.getBitmap(wxRect(-1, -1, 0, 0)), nullptr);
        context.setPenColour(*wxRED);
        context.saveState();
        context.drawRect(0, 0, 5, 5);
        // The saveState() above was ignored as well, yet restoring must not report an empty stack:
        // without a size the call does nothing.
        LogCapture log;
        context.restoreState();
        EXPECT_FALSE(log.contains(kRestoreError));
    }
}

TEST(wxAgg2Test, NewContextHoldsTheColourInEveryPixel)
{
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
    // Starting at 2.5, a line one pixel wide reaches from 2 to 3 and so fills pixel 2 exactly. At
    // a whole coordinate it would spread over two pixels, as in the next test.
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
    // A new context has a transparent brush, so a colour alone would leave the shape unfilled.
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setBrushColour(wxColour(255, 0, 0, 255));
    context.setPenColour(wxColour(0, 0, 255, 255));
    context.drawRect(2, 2, 10, 10);
    const wxImage image = imageOf(context);

    EXPECT_EQ(pixelAt(image, 7, 7), (Rgba{255, 0, 0, 255}));
    // The outline straddles the edge at x = 2: half of it lies on pixel 1, half on pixel 2.
    const Rgba outside = pixelAt(image, 1, 7);
    // The image holds straight alpha: half coverage lowers the alpha to about 128, while blue
    // itself stays at 255.
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0);
    EXPECT_GT(outside.a, 100);
    EXPECT_LT(outside.a, 160);
    const Rgba edge = pixelAt(image, 2, 7);
    // The fill already covers this pixel, so the half-covering outline blends with opaque red.
    // Alpha stays 255, and red and blue each end near the middle.
    EXPECT_EQ(edge.a, 255);
    EXPECT_GT(edge.r, 100);
    EXPECT_GT(edge.b, 100);
    EXPECT_EQ(pixelAt(image, 0, 7), kTransparent);
    EXPECT_EQ(pixelAt(image, 14, 14), kTransparent);
}

TEST(wxAgg2Test, StylesOutsideTheRangeFillSolid)
{
    wxAgg2 context(10, 10, wxColour(0, 0, 0, 0));
    // The unknown style is turned into STYLE_SOLID when it is set, so the getter never shows the
    // 12.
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
    // The corners lie far outside the 10 by 10 buffer; the fill must reach both end pixels without
    // writing beyond them.
    context.drawRect(-50, -50, 200, 200);
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(image, 9, 9), (Rgba{0, 255, 0, 255}));
}

TEST(wxAgg2Test, RestoreStateBringsBackWhatWasSaved)
{
    wxAgg2 context(4, 4, *wxBLACK);
    // Both colours are kept as values, so the changes that follow cannot alter what the restored
    // state is compared with.
    const wxColour pen = context.getPen()->getColour();
    const wxColour brush = context.getBrush()->getColour();
    context.saveState();
    context.setPenColour(*wxRED);
    // The style is changed too, because a saved state has to cover it as well as the colours.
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

    // One capture spans the three restores: the first two must log nothing, and the third, with
    // the stack used up, must log exactly once.
    LogCapture log;
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), wxColour(2, 2, 2));
    context.restoreState();
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 1, 1));
    EXPECT_FALSE(log.contains(kRestoreError));
    context.restoreState();
    EXPECT_EQ(log.count(kRestoreError), 1u);
    // The failed restore leaves the pen as the last good one set it.
    EXPECT_EQ(context.getPen()->getColour(), wxColour(1, 1, 1));
}

TEST(wxAgg2Test, RestoreOnAFreshContextOnlyLogs)
{
    wxAgg2 context(4, 4, *wxBLACK);
    LogCapture log;
    context.restoreState();
    EXPECT_TRUE(log.contains(kRestoreError));
    EXPECT_EQ(context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
}

TEST(wxAgg2Test, BitmapRoundTripKeepsColoursAndAlpha)
{
    wxAgg2 context(6, 4, wxColour(200, 100, 50, 128));
    // The caller owns the returned bitmap, hence the unique_ptr.
    std::unique_ptr<wxBitmap> whole(context.getBitmap(wxRect(-1, -1, 0, 0)));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetSize(), wxSize(6, 4));
    const wxImage image = whole->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // The tolerance is 2 here, wider than the default of near(), since colours can shift slightly
    // on the way through a bitmap with alpha.
    EXPECT_TRUE(near(pixelAt(image, 3, 2), Rgba{200, 100, 50, 128}, 2)) << pixelAt(image, 3, 2);

    // A rectangle larger than the context is cut down to it.
    std::unique_ptr<wxBitmap> larger(context.getBitmap(wxRect(0, 0, 100, 100)));
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->GetSize(), wxSize(6, 4));
    // From x = 4 two of six columns remain, and from y = 1 three of four rows, so 5 by 5 becomes 2
    // by 3.
    std::unique_ptr<wxBitmap> part(context.getBitmap(wxRect(4, 1, 5, 5)));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetSize(), wxSize(2, 3));
    // Nothing is left after cutting, so the result is null instead of an empty bitmap.
    EXPECT_EQ(context.getBitmap(wxRect(10, 10, 3, 3)), nullptr);
}

TEST(wxAgg2Test, BitmapWithoutAlphaStartsOpaque)
{
    // The source is a 24-bit bitmap with no alpha to take over, so every pixel has to get 255.
    wxAgg2 context(filledBitmap(8, 6, wxColour(10, 20, 30)));
    const wxImage image = imageOf(context);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(8, 6));
    EXPECT_EQ(pixelAt(image, 4, 3), (Rgba{10, 20, 30, 255}));
}

TEST(wxAgg2Test, InvalidBitmapGivesAnInvalidContext)
{
    // An invalid bitmap acts like a context without size: it has no brush.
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
    // A null colour converts to opaque black, not to a transparent one.
    const agg::rgba none = colourToRgba(wxNullColour);
    EXPECT_DOUBLE_EQ(none.a, 1.0);
    EXPECT_DOUBLE_EQ(none.r, 0.0);

    // This direction cuts off the fraction: 0.999 * 255 = 254.7 gives 254, and 0.5 * 255 = 127.5
    // gives 127.
    EXPECT_EQ(rgbaToColour(agg::rgba(0.999, 0.5, 0, 1)), wxColour(254, 127, 0, 255));
    // Values above 1 wrap around instead of being limited: 1.5 * 255 = 382.5 is cut to 382, and
    // 382 - 256 = 126.
    EXPECT_EQ(rgbaToColour(agg::rgba(1.5, 0, 0, 1)), wxColour(126, 0, 0, 255));

    // Here the value is rounded, so 127.5 becomes 128, where rgbaToColour() gives 127.
    const agg::rgba8 b = rgbaToRgba8(agg::rgba(0.5, 1, 0, 1));
    EXPECT_EQ(b.r, 128);
    EXPECT_EQ(b.g, 255);
    EXPECT_EQ(b.a, 255);
    // Going to doubles and back must return the same byte; rounding absorbs a product that falls
    // just short of a whole number.
    for (int v : {0, 1, 127, 128, 224, 255})
        EXPECT_EQ(rgbaToRgba8(colourToRgba(wxColour(v, v, v, v))).r, v);
}
