/*
 * Checks text drawing and measuring on a wxAgg canvas with a real Arial file. Widths are mostly
 * compared between two calls or two canvases rather than with fixed figures, so the tests don't
 * hang on exact glyph advances. Painted results are read back through copyOf and judged by their
 * ink or pixel by pixel. A face has to be loaded before text can be drawn, and the tests also
 * cover a load that fails or never took place.
 */
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAggFont.h"

#include "ArialFace.h"
#include "PixelHelpers.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>

namespace
{
class wxAggTextTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing face is reported
    // once, with its path.
    void SetUp() override { ASSERT_TRUE(wxFileExists(kArial)) << kArial; }

    // Uses a new canvas for each call, so two results differ only through the arguments. The load
    // is checked with EXPECT_TRUE because the ASSERT macros return without a value and can't be
    // used in a function that returns an image.
    wxImage drawn(const wxString& text, double weight, int width = 200, int height = 60)
    {
        wxAgg context(width, height);
        EXPECT_TRUE(context.loadFont(kArial, 20, weight, 0));
        context.drawText(5, 40, text, 0);
        return copyOf(context);
    }
};
}

// The refused loads ask for height 30 and weight 3, so anything they changed would show against
// the 16 and 0.5 of the first load.
TEST_F(wxAggTextTest, MissingFileLeavesFaceSizeAndWeightAlone)
{
    wxAgg context(100, 40);
    ASSERT_TRUE(context.loadFont(kArial, 16, 0.5, 0));
    const wxRealRect before = context.getTextExtent("Ab", 0, 0, 0);
    EXPECT_FALSE(context.loadFont(TestPaths::program("/fonts/no-such-face.ttf"), 30, 3, 0));
    EXPECT_FALSE(context.loadFont("", 30, 3, 0));
    EXPECT_DOUBLE_EQ(context.getFontHeight(), 16);
    const wxRealRect after = context.getTextExtent("Ab", 0, 0, 0);
    EXPECT_DOUBLE_EQ(after.width, before.width);
    EXPECT_DOUBLE_EQ(after.height, before.height);
    // The empty text measures the weight alone.
    EXPECT_DOUBLE_EQ(context.getTextExtent("", 0, 0, 0).width, 0.5);
    context.drawText(5, 30, "Ab", 0);
    EXPECT_GT(inkOf(copyOf(context), Ink::Alpha), 0);
}

TEST_F(wxAggTextTest, WidthZeroMeansTheHeightAndSizesAreKeptIn64ths)
{
    wxAgg square(200, 40);
    ASSERT_TRUE(square.loadFont(kArial, 20, 0, 0));
    EXPECT_DOUBLE_EQ(square.getFontHeight(), 20);
    wxAgg explicitWidth(200, 40);
    ASSERT_TRUE(explicitWidth.loadFont(kArial, 20, 0, 20));
    wxAgg wide(200, 40);
    ASSERT_TRUE(wide.loadFont(kArial, 20, 0, 40));
    const double w = square.getTextExtent("Hello", 0, 0, 0).width;
    EXPECT_DOUBLE_EQ(w, explicitWidth.getTextExtent("Hello", 0, 0, 0).width);
    EXPECT_GT(wide.getTextExtent("Hello", 0, 0, 0).width, 1.5 * w);

    // 12.5 is exactly 800/64, so the kept size can be compared without a tolerance.
    square.setFontSize(12.5);
    EXPECT_DOUBLE_EQ(square.getFontHeight(), 12.5);
    EXPECT_LT(square.getTextExtent("Hello", 0, 0, 0).width, w);
    // The engine's sizes are unsigned: nothing below 0 is taken.
    square.setFontSize(-4);
    // Zero is refused too, unlike a width of 0 in loadFont; the one check below covers both calls.
    square.setFontSize(0);
    EXPECT_DOUBLE_EQ(square.getFontHeight(), 12.5);
}

TEST_F(wxAggTextTest, ExtentsAddTheWeightAndFollowTheAngle)
{
    wxAgg context(200, 200);
    ASSERT_TRUE(context.loadFont(kArial, 20, 0.25, 0));
    const wxRealRect empty = context.getTextExtent("", 0, 7, 9);
    EXPECT_DOUBLE_EQ(empty.x, 7);
    EXPECT_DOUBLE_EQ(empty.y, 9);
    EXPECT_DOUBLE_EQ(empty.width, 0.25);
    EXPECT_DOUBLE_EQ(empty.height, 20.25);

    const wxRealRect flat = context.getTextExtent("Hello", 0, 0, 0);
    EXPECT_GT(flat.width, 30);
    EXPECT_DOUBLE_EQ(flat.height, 20.25);
    // A quarter turn runs the advances down the y axis; the width becomes the tallest glyph.
    const wxRealRect down = context.getTextExtent("Hello", 90, 0, 0);
    // The weight cancels out, which leaves the sums of the advances; 2 pixels over five glyphs
    // allow for rounding once the text is turned.
    EXPECT_NEAR(down.height - 0.25, flat.width - 0.25, 2.0);
    EXPECT_GT(down.width, 10);
    EXPECT_LT(down.width, 22);

    // Drawing what fits measures as getTextExtent does, and paints in the pen colour.
    context.setPenColour(*wxRED);
    const wxRealRect painted = context.drawText(20, 60, "Hello", 0);
    const wxRealRect measured = context.getTextExtent("Hello", 0, 20, 60);
    EXPECT_DOUBLE_EQ(painted.width, measured.width);
    EXPECT_DOUBLE_EQ(painted.height, measured.height);
    const wxImage image = copyOf(context);
    EXPECT_GT(inkOf(image, Ink::Alpha), 0);
    // Red has no green part, so any green would be a foreign colour. One pixel of slack is left
    // before x 20 and below y 60, as Hello has no descenders. ASSERT stops at the first bad pixel
    // instead of reporting thousands.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.GetAlpha(x, y))
            {
                ASSERT_EQ(image.GetGreen(x, y), 0);
                ASSERT_GE(x, 19);
                ASSERT_LE(x, 20 + painted.width);
                ASSERT_LE(y, 61);
            }
}

TEST_F(wxAggTextTest, LongTextStopsAtTheRightEdge)
{
    const int width = 60;
    const wxString text = "WWWWWWWW";
    wxAgg narrow(width, 60);
    ASSERT_TRUE(narrow.loadFont(kArial, 20, 0, 0));
    // The glyphs laid out are those up to the first whose advance passes the edge.
    size_t shown = 1;
    // The prefix starts at one glyph and ends with the one that crosses the edge. With glyphs 19
    // wide, say, 19, 38 and 57 stay within 59.5 and 76 does not, so shown ends at 4.
    while (shown < text.length() && narrow.getTextExtent(text.Left(shown), 0, 0, 40).width <= width - 0.5)
        ++shown;
    // Unless some glyphs are left over, the cut text and the full text would be the same and the
    // comparisons below would prove nothing.
    ASSERT_LT(shown, text.length());
    const wxRealRect cut = narrow.drawText(0, 40, text, 0);
    EXPECT_DOUBLE_EQ(cut.width, narrow.getTextExtent(text.Left(shown), 0, 0, 40).width);
    EXPECT_LT(cut.width, narrow.getTextExtent(text, 0, 0, 40).width);

    wxAgg wide(200, 60);
    ASSERT_TRUE(wide.loadFont(kArial, 20, 0, 0));
    wide.drawText(0, 40, text.Left(shown), 0);
    // The wider canvas has room for the whole prefix; cropping it to 60 columns cuts the last
    // glyph where the narrow canvas did.
    std::unique_ptr<wxImage> left(wide.getImage(wxRect(0, 0, width, 60)));
    EXPECT_TRUE(samePixels(copyOf(narrow), *left, true));
}

// 0.01 itself still gives the plain pixels and 0.02 does not, so the limit belongs to the plain
// side.
TEST_F(wxAggTextTest, WeightsAboveOneHundredthDrawThroughTheContour)
{
    const wxImage plain = drawn("Ag", 0.0);
    EXPECT_TRUE(samePixels(drawn("Ag", 0.01), plain, true));
    EXPECT_FALSE(samePixels(drawn("Ag", 0.02), plain, true));
    EXPECT_GT(inkOf(drawn("Ag", 0.5), Ink::Alpha), inkOf(plain, Ink::Alpha));
}

TEST_F(wxAggTextTest, WithoutAFaceNothingIsDrawn)
{
    wxAgg context(100, 40);
    const wxRealRect rect = context.drawText(5, 30, "Abc", 0);
    EXPECT_DOUBLE_EQ(rect.x, 5);
    EXPECT_DOUBLE_EQ(rect.width, 0);
    EXPECT_DOUBLE_EQ(rect.height, 0);
    EXPECT_EQ(inkOf(copyOf(context), Ink::Alpha), 0);
}

TEST_F(wxAggTextTest, DrawingWithAFileLoadsItFirst)
{
    wxAgg withFont(200, 60);
    const wxRealRect rect = withFont.drawTextWithFont(5, 40, "Hello", 20, 0, kArial, 0, -1);
    // The height argument, not the weight, goes into the rectangle.
    EXPECT_DOUBLE_EQ(rect.height, 20);
    EXPECT_DOUBLE_EQ(withFont.getFontHeight(), 20);
    const wxImage byFile = copyOf(withFont);

    wxAgg loaded(200, 60);
    ASSERT_TRUE(loaded.loadFont(kArial, 20, 0, 20));
    const wxRealRect same = loaded.drawText(5, 40, "Hello", 0);
    EXPECT_DOUBLE_EQ(rect.width, same.width);
    EXPECT_TRUE(samePixels(byFile, copyOf(loaded), true));

    // The weight argument widens the glyphs but the rectangle adds only the loaded weight.
    wxAgg bold(200, 60);
    ASSERT_TRUE(bold.loadFont(kArial, 20, 0.75, 0));
    const wxRealRect boldRect = bold.drawTextWithFont(5, 40, "Hello", 20, 0.5, kArial, 0, -1);
    // The loaded 0.75 counts and the argument 0.5 does not: 20 + 0.75 = 20.75.
    EXPECT_DOUBLE_EQ(boldRect.height, 20.75);
    EXPECT_GT(inkOf(copyOf(bold), Ink::Alpha), inkOf(byFile, Ink::Alpha));

    wxAgg missing(200, 60);
    const wxRealRect none = missing.drawTextWithFont(5, 40, "Hello", 20, 0, "/no/such/face.ttf", 0, -1);
    EXPECT_DOUBLE_EQ(none.x, 5);
    EXPECT_DOUBLE_EQ(none.y, 40);
    EXPECT_DOUBLE_EQ(none.width, 0);
    EXPECT_DOUBLE_EQ(none.height, 0);
    EXPECT_EQ(inkOf(copyOf(missing), Ink::Alpha), 0);
}

TEST_F(wxAggTextTest, GlyphsAreLookedUpByCodePoint)
{
    wxAgg context(100, 40);
    ASSERT_TRUE(context.loadFont(kArial, 20, 0, 0));
    wxAggFont font;
    ASSERT_TRUE(font.load(kArial, 20, 0, 0));
    // advance_x reports the glyph prepared last, so this call has to come first.
    ASSERT_TRUE(font.getEngine().prepare_glyph(0x20AC));
    // Three bytes in UTF-8, one glyph of the face.
    const wxRealRect euro = context.getTextExtent(wxString::FromUTF8("\xE2\x82\xAC"), 0, 0, 0);
    EXPECT_NEAR(euro.width, font.getEngine().advance_x(), 1e-9);
}

TEST_F(wxAggTextTest, VectorTextWidthIsMinusOneWithoutStrokes)
{
    EXPECT_DOUBLE_EQ(wxAgg::getVectorTextWidth("", 10), -1.0);
    EXPECT_DOUBLE_EQ(wxAgg::getVectorTextWidth("   ", 10), -1.0);
    const double small = wxAgg::getVectorTextWidth("Hello", 10);
    EXPECT_GT(small, 10.0);
    EXPECT_NEAR(wxAgg::getVectorTextWidth("Hello", 20), 2 * small, 1e-6);
    // Only drawn strokes count: blanks around a letter add nothing.
    EXPECT_DOUBLE_EQ(wxAgg::getVectorTextWidth("  A ", 10), wxAgg::getVectorTextWidth("A", 10));
}

TEST(wxAggFontPathTest, FacesLoadFromUtf8PathsWhateverTheLocale)
{
    TempDir dir;
    wxString copy;
    // A fatal assertion inside a helper only leaves the helper; without this wrapper the test
    // would go on with an unset path.
    ASSERT_NO_FATAL_FAILURE(copyArialToUtf8Folder(dir, copy));
    wxAgg context(50, 50);
    ASSERT_TRUE(inCLocale([&] { return context.loadFont(copy, 20, 0, 0); }));
    context.drawText(5, 30, "A", 0);
    EXPECT_GT(inkOf(copyOf(context), Ink::Alpha), 0);
}
