/*
 * Checks how wxAgg2 lays out, measures and draws text with an Arial face. Most tests use the
 * fixture's context, which draws white on black so that the brightness of a pixel tells how much
 * ink it holds. Layout is tested through the rectangles of getPartialTextExtents() and the total
 * of getTextExtent(), drawing through pixel comparison with a second context. Positions refer to
 * the baseline, with y growing downwards. Measuring and drawing differ in some details, such as
 * carriage returns and the rectangles they return, and the tests pin those differences down.
 */
#include "toolkit/drawing/wxAgg2.h"

#include "ArialFace.h"
#include "PixelHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Font height used throughout. Line and tab distances are multiples of it, so the expected values
// are written in terms of it.
const double kHeight = 20.0;

class wxAgg2TextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() skips the test body, so a missing font file is reported by
        // its path and not through odd measurements.
        ASSERT_TRUE(wxFileExists(kArial)) << kArial;
        ASSERT_TRUE(context.setFont(kArial, kHeight, 0, 0));
        context.setPenColour(*wxWHITE);
    }

    // Returns one rectangle for each character that is laid out; line feeds and tabs move the pen
    // but add none. Indexes into the result therefore do not match indexes into the text.
    RealRectArray layOut(const wxString& text, double angle = 0.0, double x = 10.0, double y = 40.0)
    {
        RealRectArray rects;
        context.getPartialTextExtents(text, rects, angle, x, y);
        return rects;
    }

    wxAgg2 context{200, 120, *wxBLACK};
};

// The same text drawn on a fresh context of the same font and size.
wxImage drawn(const wxString& text, double weight, int width = 200, int height = 120, double x = 10,
              double y = 40)
{
    // A context of its own keeps earlier text, fonts and kept glyphs out of the picture.
    wxAgg2 context(width, height, *wxBLACK);
    context.setFont(kArial, kHeight, weight, 0);
    context.setPenColour(*wxWHITE);
    context.drawText(x, y, text, 0);
    return imageOf(context);
}

}

TEST_F(wxAgg2TextTest, LinesStartAtMultiplesOfSpacingTimesHeight)
{
    // A line advances by 1.5 * 20 = 30, so the three baselines lie at 40, 70 and 100.
    context.getFont()->setLineSpacing(1.5);
    const RealRectArray rects = layOut("A\nB\nC");
    ASSERT_EQ(rects.GetCount(), 3u);
    for (size_t n = 0; n < 3; ++n)
    {
        EXPECT_NEAR(rects[n].x, 10.0, 1e-9) << n;
        EXPECT_NEAR(rects[n].y, 40.0 + 1.5 * kHeight * n, 1e-9) << n;
    }
    // At right angles to the baseline: a text turned by 90 degrees stacks its lines leftwards.
    const RealRectArray turned = layOut("A\nB", 90.0);
    ASSERT_EQ(turned.GetCount(), 2u);
    // The line step of 30 now runs against x: 10 - 30 = -20, while y stays at 40.
    EXPECT_NEAR(turned[1].x, 10.0 - 1.5 * kHeight, 1e-9);
    EXPECT_NEAR(turned[1].y, 40.0, 1e-9);
}

TEST_F(wxAgg2TextTest, DrawingBreaksLinesAlsoAtCarriageReturnsMeasuringDoesNot)
{
    EXPECT_TRUE(samePixels(drawn("A\rB", 0), drawn("A\nB", 0)));
    // Measuring treats the carriage return as a character with a rectangle of its own, so B is the
    // third one and still sits on the first baseline.
    EXPECT_EQ(layOut("A\rB").GetCount(), 3u);
    EXPECT_NEAR(layOut("A\rB")[2].y, 40.0, 1e-9);
}

TEST_F(wxAgg2TextTest, TabsAdvanceToTheNextMultipleOfTheTabWidth)
{
    // A tab stop comes every 3 * 20 = 60 units, counted from the start of the text and not from x
    // = 0. B therefore lands at 10 + 60 = 70.
    const double tab = 3 * kHeight;
    const RealRectArray rects = layOut("A\tB");
    ASSERT_EQ(rects.GetCount(), 2u);
    // Precondition for the next check: a wider A would pass the first stop and push B to the
    // second.
    ASSERT_LT(rects[0].width, tab);
    EXPECT_NEAR(rects[1].x, 10.0 + tab, 0.5);
    EXPECT_NEAR(rects[1].y, 40.0, 1e-9);

    // A tab at the line start still moves on; two tabs reach the second stop.
    EXPECT_NEAR(layOut("\tB")[0].x, 10.0 + tab, 1e-9);
    EXPECT_NEAR(layOut("\t\tB")[0].x, 10.0 + 2 * tab, 1e-9);
    // After a line feed the stops count from the new line's start.
    EXPECT_NEAR(layOut("AAAA\n\tB")[4].x, 10.0 + tab, 1e-9);
}

TEST_F(wxAgg2TextTest, TabsOnAVerticalBaselineStepAlongIt)
{
    const double tab = 3 * kHeight;
    for (double angle : {90.0, 270.0})
    {
        // The baseline runs down the screen at 90 degrees and up at 270, so two tabs put B at 60 +
        // 120 = 180 or at 60 - 120 = -60.
        const double direction = angle == 90.0 ? 1.0 : -1.0;
        const RealRectArray rects = layOut("\t\tB", angle, 100, 60);
        ASSERT_EQ(rects.GetCount(), 1u) << angle;
        EXPECT_NEAR(rects[0].x, 100.0, 1e-6) << angle;
        EXPECT_NEAR(rects[0].y, 60.0 + direction * 2 * tab, 1e-6) << angle;
        // The cosine is practically zero at these angles. A tab step worked out from x alone would
        // divide by it and give an infinite or meaningless width.
        EXPECT_TRUE(std::isfinite(context.getTextExtent("A\tB", angle, 100, 60).width)) << angle;
    }
}

TEST_F(wxAgg2TextTest, GlyphRectanglesSitOnTheBaselineOneAdvanceApart)
{
    const RealRectArray rects = layOut("ab");
    ASSERT_EQ(rects.GetCount(), 2u);
    EXPECT_DOUBLE_EQ(rects[0].x, 10.0);
    EXPECT_NEAR(rects[1].x, 10.0 + rects[0].width, 0.5);
    EXPECT_DOUBLE_EQ(rects[0].y, 40.0);
    EXPECT_DOUBLE_EQ(rects[1].y, 40.0);
    EXPECT_GT(rects[0].height, 5.0);

    const wxRealRect extent = context.getTextExtent("ab", 0, 10, 40);
    // The total box starts at the baseline and has the font's height, whatever the ink of the
    // letters. Its width ends where the last glyph's rectangle ends.
    EXPECT_DOUBLE_EQ(extent.x, 10.0);
    EXPECT_DOUBLE_EQ(extent.y, 40.0);
    EXPECT_NEAR(extent.width, rects[1].x + rects[1].width - 10.0, 1e-9);
    EXPECT_NEAR(extent.height, kHeight, 1e-9);

    // The weight is added once for the whole text and not per glyph: two letters at weight 0.5
    // grow by 0.5, not by 1.
    ASSERT_TRUE(context.setFont(kArial, kHeight, 0.5, 0));
    const wxRealRect heavier = context.getTextExtent("ab", 0, 10, 40);
    EXPECT_NEAR(heavier.width, extent.width + 0.5, 1e-9);
    EXPECT_NEAR(heavier.height, kHeight + 0.5, 1e-9);
}

TEST_F(wxAgg2TextTest, SeveralLinesMeasureAsWideAsTheLastOne)
{
    const wxRealRect shortLine = context.getTextExtent("ab", 0, 10, 40);
    // The height adds up over the lines, 2 * 20 = 40, but the width is that of the last line even
    // though the first is longer.
    const wxRealRect both = context.getTextExtent("a much longer first line\nab", 0, 10, 40);
    EXPECT_NEAR(both.width, shortLine.width, 1e-9);
    EXPECT_NEAR(both.height, 2 * kHeight, 1e-9);
}

TEST_F(wxAgg2TextTest, GlyphsAreLookedUpByCodePoint)
{
    // The euro sign is three bytes in UTF-8 but one glyph of the face.
    const RealRectArray rects = layOut(wxString::FromUTF8("\xE2\x82\xAC"));
    ASSERT_EQ(rects.GetCount(), 1u);
    // The engine reports the advance of the glyph it prepared last, so prepare_glyph() has to come
    // before advance_x().
    ASSERT_TRUE(context.getFont()->getEngine().prepare_glyph(0x20AC));
    EXPECT_NEAR(rects[0].width, context.getFont()->getEngine().advance_x(), 1e-9);
}

TEST_F(wxAgg2TextTest, DrawTextReturnsTheCoveredCells)
{
    const wxRealRect covered = context.drawText(10, 40, "A", 0);
    // The box follows the ink, with a margin of one pixel for smoothed edges. It ends near the
    // baseline at 40 and is lower than the font height.
    EXPECT_GE(covered.x, 9.0);
    EXPECT_LE(covered.y + covered.height, 41.0);
    EXPECT_GT(covered.height, 10.0);
    EXPECT_LT(covered.height, kHeight);
    const wxImage image = imageOf(context);
    long inside = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // Both ends are inclusive because the box is given in cells: x + width is the last
            // column touched, not the one after it. Leaving that column out would report its ink
            // as stray.
            const bool in = x >= covered.x && x <= covered.x + covered.width && y >= covered.y &&
                            y <= covered.y + covered.height;
            if (!in)
                ASSERT_EQ(image.GetRed(x, y), 0) << x << "," << y;
            else
                inside += image.GetRed(x, y);
        }
    EXPECT_GT(inside, 0);
}

TEST_F(wxAgg2TextTest, TextWithoutInkGivesTheRasterizersEmptyBounds)
{
    // AGG's cell store starts at the int limits.
    const double maxInt = std::numeric_limits<int>::max();
    const double minInt = std::numeric_limits<int>::min();
    for (const char* text : {"", "   "})
    {
        const wxRealRect empty = context.drawText(10, 40, text, 0);
        EXPECT_DOUBLE_EQ(empty.x, maxInt) << text;
        EXPECT_DOUBLE_EQ(empty.y, maxInt) << text;
        EXPECT_DOUBLE_EQ(empty.width, minInt - maxInt) << text;
        EXPECT_DOUBLE_EQ(empty.height, minInt - maxInt) << text;
    }
    EXPECT_EQ(inkOf(imageOf(context)), 0);
}

TEST_F(wxAgg2TextTest, ClearPenMissingFaceOrInvalidContextDrawNothing)
{
    const wxRealRect zero(0, 0, 0, 0);
    // Text takes the pen's colour, so a clear pen draws nothing. The result is a zero rectangle
    // here, unlike the extreme bounds that blank text gives.
    context.setTransparentPen();
    EXPECT_EQ(context.drawText(10, 40, "A", 0), zero);
    EXPECT_EQ(inkOf(imageOf(context)), 0);

    wxAgg2 faceless(50, 50, *wxBLACK);
    faceless.setPenColour(*wxWHITE);
    EXPECT_EQ(faceless.drawText(10, 40, "A", 0), zero);
    EXPECT_EQ(faceless.getTextExtent("A", 0, 10, 40), zero);
    EXPECT_EQ(inkOf(imageOf(faceless)), 0);

    wxAgg2 invalid(0, 0, *wxBLACK);
    EXPECT_EQ(invalid.drawText(10, 40, "A", 0), zero);
    EXPECT_EQ(invalid.getTextExtent("A", 0, 10, 40), zero);
}

TEST_F(wxAgg2TextTest, WeightsAboveOneHundredthWidenTheGlyphs)
{
    const wxImage plain = drawn("Ag", 0.0);
    EXPECT_TRUE(samePixels(drawn("Ag", 0.005), plain));
    // The limit itself still counts as no weight; widening begins above 0.01.
    EXPECT_TRUE(samePixels(drawn("Ag", 0.01), plain));
    EXPECT_FALSE(samePixels(drawn("Ag", 0.02), plain));
    EXPECT_GT(inkOf(drawn("Ag", 0.5)), inkOf(plain));
}

TEST_F(wxAgg2TextTest, DrawingStopsAfterTheGlyphThatLeavesTheBuffer)
{
    const int width = 60;
    const wxString text = "WWWWWWWW";
    const RealRectArray rects = layOut(text, 0, 0, 40);
    // Counts the glyphs that drawing should show, including the one that crosses the edge at 60 -
    // 0.5 = 59.5. With advances of 18, for example, the pen moves to 18, 36, 54 and 72, which
    // makes four.
    size_t shown = 0;
    double pen = 0;
    while (shown < rects.GetCount() && pen <= width - 0.5)
    {
        pen = rects[shown].x + rects[shown].width;
        ++shown;
    }
    // At least one glyph must be left over, or the test would say nothing about stopping early.
    ASSERT_LT(shown, text.length());
    // The glyph that crosses the edge is drawn up to the edge: the narrow buffer shows what
    // the text up to that glyph shows on a wide one.
    wxAgg2 wide(200, 60, *wxBLACK);
    wide.setFont(kArial, kHeight, 0, 0);
    wide.setPenColour(*wxWHITE);
    wxAgg2 narrow(width, 60, *wxBLACK);
    narrow.setFont(kArial, kHeight, 0, 0);
    narrow.setPenColour(*wxWHITE);
    const wxRealRect cut = narrow.drawText(0, 40, text, 0);
    const wxRealRect prefix = wide.drawText(0, 40, text.Left(shown), 0);
    // The left edges agree, but the widths may not: the narrow buffer cuts the last glyph, while
    // the wide one shows it whole.
    EXPECT_DOUBLE_EQ(cut.x, prefix.x);
    EXPECT_LE(cut.x + cut.width, width);
    const wxImage a = imageOf(narrow);
    const wxImage b = imageOf(wide).GetSubImage(wxRect(0, 0, width, 60));
    EXPECT_TRUE(samePixels(a, b));
}

TEST_F(wxAgg2TextTest, VectorTextWidthGrowsWithTheHeight)
{
    // Empty text gives -1 and not 0, so a caller that adds up widths has to handle it.
    EXPECT_DOUBLE_EQ(wxAgg2::getVectorTextWidth("", 10), -1.0);
    const double small = wxAgg2::getVectorTextWidth("Hello", 10);
    EXPECT_GT(small, 10.0);
    EXPECT_NEAR(wxAgg2::getVectorTextWidth("Hello", 20), 2 * small, 1e-6);
}

TEST(wxAgg2FontPathTest, FacesLoadFromUtf8PathsWhateverTheLocale)
{
    TempDir dir;
    wxString copy;
    // A fatal assertion inside a helper leaves only the helper. The macro ends the test as well,
    // so it does not go on with an empty path.
    ASSERT_NO_FATAL_FAILURE(copyArialToUtf8Folder(dir, copy));
    wxAgg2 context(50, 50, *wxBLACK);
    // Only loading the face runs under the C locale, where a path with non-ASCII characters cannot
    // be converted through the locale.
    ASSERT_TRUE(inCLocale([&] { return context.setFont(copy, kHeight, 0, 0); }));
    context.setPenColour(*wxWHITE);
    context.drawText(5, 30, "A", 0);
    EXPECT_GT(inkOf(imageOf(context)), 0);
}

// The glyphs a font keeps between texts must not carry one angle or size into another.
TEST_F(wxAgg2TextTest, KeptGlyphsDrawAsFreshOnesAcrossAnglesAndSizes)
{
    struct Step
    {
        double angle;
        double size;
    };
    // The list returns to earlier combinations, such as angle 0 after 90 and size 20 after 14,
    // because a glyph kept under the wrong key would show up then.
    const Step steps[] = {{0, 20}, {90, 20}, {0, 20}, {0, 14}, {-30, 14}, {0, 20}};
    for (const Step& step : steps)
    {
        // The context is reused in every step, so the previous text has to be wiped before images
        // are compared.
        context.setBackground(*wxBLACK);
        context.setFontSize(step.size);
        context.drawText(60, 60, "Ag7", step.angle);
        wxAgg2 fresh(200, 120, *wxBLACK);
        ASSERT_TRUE(fresh.setFont(kArial, step.size, 0, 0));
        fresh.setPenColour(*wxWHITE);
        fresh.drawText(60, 60, "Ag7", step.angle);
        EXPECT_TRUE(samePixels(imageOf(context), imageOf(fresh))) << step.angle << " " << step.size;
        const wxRealRect kept = context.getTextExtent("Ag7", step.angle, 0, 0);
        const wxRealRect measured = fresh.getTextExtent("Ag7", step.angle, 0, 0);
        EXPECT_DOUBLE_EQ(kept.width, measured.width) << step.angle;
        EXPECT_DOUBLE_EQ(kept.height, measured.height) << step.angle;
    }
}
