/*
 * Checks the context itself: its starting state, clearing, filling, image and bitmap export,
 * sizes, blitting, colour arithmetic and vector text. Filled shapes are AGG vertex sources passed
 * to renderShape, mostly through fillBox, and the result is read back through copyOf. Images from
 * getSharedImage are different, as they work on the context's own memory in both directions.
 * Expected values treat the colour channels and the alpha plane separately, since colours blend
 * while a fully covered pixel takes the alpha of the brush or pen.
 */
#include "toolkit/drawing/wxAgg.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <agg_ellipse.h>
#include <agg_path_storage.h>

#include <wx/dcmemory.h>

#include <algorithm>
#include <memory>

namespace
{
// Fills the box between two corners with the current brush, so the brush has to be set before the
// call. Whole-number corners lie on pixel boundaries and give full coverage without a soft edge.
void fillBox(wxAgg& context, double x1, double y1, double x2, double y2)
{
    agg::path_storage box;
    box.move_to(x1, y1);
    box.line_to(x2, y1);
    box.line_to(x2, y2);
    box.line_to(x1, y2);
    box.close_polygon();
    context.renderShape(box, context.getBrushColour());
}

// Looks at the columns from fromX to the right edge. An empty range gives 0, the same as a fully
// transparent one.
int maxAlpha(const wxImage& image, int fromX = 0)
{
    int most = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = fromX; x < image.GetWidth(); ++x)
            most = std::max(most, static_cast<int>(image.GetAlpha(x, y)));
    return most;
}

// A minimal size source that reports the size it was given, fractions included.
class SizedWidget : public wxAgg2SizeSourceIF
{
public:
    explicit SizedWidget(wxRealSize size) : m_size(size) {}
    wxRealSize getSize() const override { return m_size; }

private:
    wxRealSize m_size;
};
}

TEST(wxAggTest, ANewContextIsBlackAndTransparent)
{
    wxAgg context(10, 10);
    const wxImage image = copyOf(context);
    ASSERT_EQ(image.GetSize(), wxSize(10, 10));
    // The loop below reads the alpha plane, which wxImage offers only if the image has one, so the
    // test must stop here otherwise.
    ASSERT_TRUE(image.HasAlpha());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(pixelAt(image, x, y), (Rgba{0, 0, 0, 0})) << x << "," << y;
    // Opaque white for pen and brush is what the tests depend on that draw without setting a
    // colour.
    EXPECT_EQ(rgbaToColour(context.getPenColour()), wxColour(255, 255, 255, 255));
    EXPECT_EQ(rgbaToColour(context.getBrushColour()), wxColour(255, 255, 255, 255));
    // wxDefaultRect stands for "no clip set".
    EXPECT_EQ(context.getClip(), wxDefaultRect);
}

TEST(wxAggTest, ClearSetsEveryPixelAndAlphaIgnoringTheClip)
{
    wxAgg context(8, 6);
    // A clear that respected this clip would change only 4 of the 48 pixels.
    context.setClip(wxRect(1, 1, 2, 2));
    context.clear(wxColour(10, 20, 30, 128));
    const wxImage image = copyOf(context);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(pixelAt(image, x, y), (Rgba{10, 20, 30, 128})) << x << "," << y;
}

TEST(wxAggTest, ClearingARectangleLeavesEverythingOutsideIt)
{
    struct Case
    {
        wxRect rect;
        wxRect cleared; // what of it lies on the 8x6 context
    };
    // The cases cover a rectangle fully inside, one over the top-left corner, one over the
    // bottom-right corner, one outside and one without width. For example (-3, -2, 5, 4) ends at x
    // = 2 and y = 2, so 2 by 2 pixels are left at the origin.
    const Case cases[] = {
        {wxRect(2, 1, 3, 2), wxRect(2, 1, 3, 2)},
        {wxRect(-3, -2, 5, 4), wxRect(0, 0, 2, 2)},
        {wxRect(6, 4, 10, 10), wxRect(6, 4, 2, 2)},
        {wxRect(20, 20, 3, 3), wxRect()},
        {wxRect(1, 1, 0, 4), wxRect()},
    };
    for (const Case& c : cases)
    {
        wxAgg context(8, 6);
        context.clear(wxColour(1, 2, 3, 4));
        context.clear(wxColour(10, 20, 30, 128), c.rect);
        const wxImage image = copyOf(context);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // An empty wxRect contains no point, so for the last two cases the whole context
                // must keep its first colour.
                const Rgba expected = c.cleared.Contains(x, y) ? Rgba{10, 20, 30, 128} : Rgba{1, 2, 3, 4};
                ASSERT_EQ(pixelAt(image, x, y), expected) << c.rect.x << "," << c.rect.y << " at " << x << "," << y;
            }
    }
}

TEST(wxAggTest, ALineDrawnAfterOthersLooksLikeOneOnAFreshContext)
{
    // Lines share their path and stroke inside the context: nothing of an earlier line's
    // width, cap or vertices may stay with the next one.
    struct Line
    {
        double x1, y1, x2, y2, width;
        int cap;
    };
    // Neighbours in this list differ in both width and cap, so a setting left over from the line
    // before would change the next one. The third line has no length at all and must not upset the
    // fourth.
    const Line lines[] = {{2, 2, 30, 20, 5.0, 2}, {5, 25, 25, 5, 1.0, 0}, {16, 16, 16, 16, 3.0, 2}, {0, 10, 31, 10, 2.5, 1}};
    wxAgg reused(32, 32);
    for (const Line& line : lines)
    {
        wxAgg fresh(32, 32);
        fresh.drawLine(line.x1, line.y1, line.x2, line.y2, line.width, line.cap);
        // Clearing brings the pixels back to those of a new context but leaves the shared path and
        // stroke as the last line left them, which is the state under test.
        reused.clear(wxColour(0, 0, 0, 0));
        reused.drawLine(line.x1, line.y1, line.x2, line.y2, line.width, line.cap);
        const wxImage a = copyOf(fresh);
        const wxImage b = copyOf(reused);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(pixelAt(b, x, y), pixelAt(a, x, y)) << "width " << line.width << " at " << x << "," << y;
    }
}

TEST(wxAggTest, AnOpaqueFillRaisesTheAlphaInsideOnly)
{
    wxAgg context(30, 30);
    context.setBrushColour(*wxRED);
    agg::ellipse disc(15, 15, 8, 8, 64);
    context.renderShape(disc, context.getBrushColour());
    const wxImage image = copyOf(context);
    EXPECT_EQ(pixelAt(image, 15, 15), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (Rgba{0, 0, 0, 0}));
    bool edge = false;
    for (int x = 0; x < 30; ++x)
        edge = edge || (image.GetAlpha(x, 15) > 0 && image.GetAlpha(x, 15) < 255);
    EXPECT_TRUE(edge);
}

TEST(wxAggTest, AFullyCoveredPixelTakesTheBrushAlpha)
{
    wxAgg context(20, 20);
    // Starting from alpha 255 tells replacing from accumulating: ordinary compositing would keep
    // 255 under a half-transparent fill, whereas here the alpha has to come down to 128.
    context.clear(wxColour(0, 0, 0, 255));
    context.setBrushColour(wxColour(255, 255, 255, 128));
    fillBox(context, 5, 5, 15, 15);
    const wxImage image = copyOf(context);
    EXPECT_EQ(image.GetAlpha(10, 10), 128);
    EXPECT_EQ(image.GetAlpha(2, 2), 255);
}

TEST(wxAggTest, EightBitChannelsSurviveTheWayThroughTheReals)
{
    // Each byte becomes a real between 0 and 1 and then a byte again. The values at both ends and
    // around the middle would expose a conversion that loses a step, such as 127 coming back as
    // 126.
    for (int grey : {0, 1, 127, 128, 254, 255})
    {
        wxAgg context(10, 10);
        context.setBrushColour(wxColour(grey, grey, grey));
        fillBox(context, 0, 0, 10, 10);
        EXPECT_EQ(pixelAt(copyOf(context), 5, 5), (Rgba{grey, grey, grey, 255})) << grey;
    }
}

TEST(wxAggTest, ImagesOfRectanglesAreCutToTheBuffer)
{
    wxAgg context(20, 20);
    // The caller owns the image object but not its pixels, which belong to the context. It is
    // declared after the context and so goes away first.
    std::unique_ptr<wxImage> shared(context.getSharedImage());
    // The shared image writes straight into the context.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // Each pixel stores its own position, x in red, y in green and their sum in alpha, so
            // a cut-out shows where it was taken from.
            shared->SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7);
            shared->SetAlpha(x, y, static_cast<unsigned char>(x + y));
        }
    // Only 0 to 4 of the range -5 to 4 lies on the buffer. The result shrinks to 5 by 5 and its
    // first pixel is the context's (0, 0).
    std::unique_ptr<wxImage> corner(context.getImage(wxRect(-5, -5, 10, 10)));
    ASSERT_EQ(corner->GetSize(), wxSize(5, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(pixelAt(*corner, x, y), (Rgba{x, y, 7, x + y})) << x << "," << y;

    std::unique_ptr<wxImage> inner(context.getImage(wxRect(3, 4, 2, 3)));
    ASSERT_EQ(inner->GetSize(), wxSize(2, 3));
    // Pixel (1, 2) of a cut that begins at (3, 4) is the context's (4, 6), with alpha 4 + 6 = 10.
    EXPECT_EQ(pixelAt(*inner, 1, 2), (Rgba{4, 6, 7, 10}));

    std::unique_ptr<wxImage> outside(context.getImage(wxRect(30, 30, 5, 5)));
    EXPECT_FALSE(outside->IsOk());
}

TEST(wxAggTest, ASharedImageShowsLaterDrawing)
{
    wxAgg context(10, 10);
    std::unique_ptr<wxImage> shared(context.getSharedImage());
    context.setBrushColour(*wxBLUE);
    fillBox(context, 0, 0, 10, 10);
    EXPECT_EQ(pixelAt(*shared, 4, 4), (Rgba{0, 0, 255, 255}));
}

TEST(wxAggTest, SizesComeFromWidgetsWindowsAndNothing)
{
    // Fractions are rounded up, so 10.2 needs 11 pixels, while an exact 3.0 stays 3.
    const SizedWidget widget(wxRealSize(10.2, 3.0));
    const wxAgg fromWidget(&widget);
    EXPECT_EQ(fromWidget.getWidth(), 11);
    EXPECT_EQ(fromWidget.getHeight(), 3);

    // The cast selects the constructor for size sources. A null source gives an empty context.
    const wxAgg fromNothing(static_cast<const wxAgg2SizeSourceIF*>(nullptr));
    EXPECT_EQ(fromNothing.getWidth(), 0);
    const wxAgg fromSize(wxSize(4, 5));
    EXPECT_EQ(fromSize.getHeight(), 5);

    // An empty context draws and exports nothing, without failing.
    wxAgg empty(0, 7);
    fillBox(empty, 0, 0, 5, 5);
    // The exports still return an object that can be asked for IsOk, not a null pointer.
    std::unique_ptr<wxBitmap> bitmap(empty.getBitmap());
    EXPECT_FALSE(bitmap->IsOk());
    std::unique_ptr<wxImage> image(empty.getImage(wxDefaultRect));
    EXPECT_FALSE(image->IsOk());
    std::unique_ptr<wxImage> shared(empty.getSharedImage());
    EXPECT_FALSE(shared->IsOk());
}

TEST(wxAggTest, BlitDrawsOnlyWhereTheContextIsOpaque)
{
    wxBitmap target = filledBitmap(10, 10, *wxBLUE);
    wxAgg context(10, 10);
    context.setBrushColour(*wxRED);
    fillBox(context, 0, 0, 5, 10);
    {
        wxMemoryDC dc(target);
        context.blitTo(dc);
        // The bitmap has to be released from the DC before it is converted to an image below.
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage result = target.ConvertToImage();
    EXPECT_EQ(result.GetRed(2, 5), 255);
    EXPECT_EQ(result.GetBlue(2, 5), 0);
    // The right half of the context is transparent black. A plain copy would have turned these
    // pixels black, so the remaining blue shows that the alpha is used as a mask.
    EXPECT_EQ(result.GetBlue(8, 5), 255);

    std::unique_ptr<wxBitmap> bitmap(context.getBitmap());
    ASSERT_TRUE(bitmap->IsOk());
    EXPECT_EQ(bitmap->GetSize(), wxSize(10, 10));
}

TEST(wxAggTest, ColoursBlendAndRampWithTheProgramsArithmetic)
{
    // Half of 255 is 127.5 and is cut to 127, not rounded up.
    EXPECT_EQ(wxAgg::blendColour(*wxBLACK, *wxWHITE, 0.5), wxColour(127, 127, 127, 255));
    EXPECT_EQ(wxAgg::blendColour(*wxBLACK, *wxWHITE, 0.0), *wxBLACK);
    agg::rgba8 ramp[256];
    wxAgg::fillColourRamp(ramp, agg::rgba8(0, 0, 0, 255), agg::rgba8(255, 255, 255, 255));
    // The values fit a ramp that moves by index / 256: entry 128 is 127.5 cut to 127, and entry
    // 255 is 254, so the second colour is never quite reached.
    EXPECT_EQ(ramp[128].r, 127);
    EXPECT_EQ(ramp[255].g, 254);
    EXPECT_EQ(ramp[0].b, 0);
}

TEST(wxAggTest, EmptyVectorTextPaintsNothing)
{
    wxAgg context(40, 40);
    context.drawVectorText("", 5, 30, -1, 20, 2);
    const wxImage image = copyOf(context);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pixelAt(image, x, y), (Rgba{0, 0, 0, 0}));
}

TEST(wxAggTest, VectorTextWithHalfAlphaWritesGrey127)
{
    wxAgg context(60, 40);
    context.setPenColour(agg::rgba(1, 1, 1, 0.5));
    context.drawVectorText("H", 5, 30, -1, 20, 4);
    const wxImage image = copyOf(context);
    // The plane takes 255 x alpha cut toward zero; the colours blend at half strength.
    EXPECT_EQ(maxAlpha(image), 127);
    int brightest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            brightest = std::max(brightest, static_cast<int>(image.GetRed(x, y)));
    // The colour is rounded by the blending and not cut like the alpha above, so it is compared
    // with a tolerance of 1.
    EXPECT_NEAR(brightest, 128, 1);

    // A wxColour alpha of 128 is a little above one half.
    wxAgg byte(60, 40);
    byte.setPenColour(wxColour(255, 255, 255, 128));
    byte.drawVectorText("H", 5, 30, -1, 20, 4);
    EXPECT_EQ(maxAlpha(copyOf(byte)), 128);
}

TEST(wxAggTest, VectorTextLinesAreOneHeightApartAboveTheirBaseline)
{
    auto drawn = [](const wxString& text, double y) {
        wxAgg context(60, 80);
        context.drawVectorText(text, 5, y, -1, 20, 2);
        return copyOf(context);
    };
    const wxImage both = drawn("I\nI", 30);
    const wxImage first = drawn("I", 30);
    // The second line's baseline is one text height of 20 below the first: 30 + 20 = 50.
    const wxImage second = drawn("I", 50);
    // Stays -1 until a painted row is found, which also ends the outer loop. If nothing was
    // painted, the check for at least 5 fails.
    int firstTop = -1;
    for (int y = 0; y < 80 && firstTop < 0; ++y)
        for (int x = 0; x < 60; ++x)
            if (first.GetAlpha(x, y))
            {
                firstTop = y;
                break;
            }
    ASSERT_GE(firstTop, 5);
    EXPECT_LE(firstTop, 12);
    for (int y = 0; y < 80; ++y)
    {
        // Both lines may partly cover the same pixels in these rows, and then painting them in
        // turn gives more than the larger of the two alphas.
        if (y >= 28 && y <= 32)
            continue; // where the two lines meet
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(both.GetAlpha(x, y), std::max(first.GetAlpha(x, y), second.GetAlpha(x, y)))
                << x << "," << y;
    }
}

TEST(wxAggTest, VectorTextIsCutAtTheClip)
{
    wxAgg free(80, 40);
    // The run without a clip proves that the text does pass column 20; otherwise the 0 expected
    // there further down would say nothing about the clip.
    free.drawVectorText("MMMM", 5, 30, -1, 20, 2);
    ASSERT_GT(maxAlpha(copyOf(free), 20), 0);

    wxAgg clipped(80, 40);
    clipped.setClip(wxRect(0, 0, 20, 40));
    clipped.drawVectorText("MMMM", 5, 30, -1, 20, 2);
    const wxImage image = copyOf(clipped);
    EXPECT_EQ(maxAlpha(image, 20), 0);
    EXPECT_GT(maxAlpha(image), 0);
}
