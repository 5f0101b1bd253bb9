/*
 * Drives a bar of named tags through its public fields, without a window. A tag takes its height
 * from the bar's height and margin when it is added, so both are set before addTag(); a later
 * change reaches the tags through relayout(). Setting a text or style renders the tag into a
 * bitmap of its own, and draw() places these bitmaps from the left and right edges. Some tests
 * plant plain coloured bitmaps to check the packing alone, others read the pixels of really
 * rendered tags.
 */
#include "toolkit/bitmapcanvas/AggTag.h"
#include "toolkit/bitmapcanvas/AggTagBar.h"
#include "toolkit/bitmapcanvas/AggTagStyle.h"
#include "toolkit/drawing/wxAgg.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>

namespace
{
// The grey fill of "disabled" against the transparent one of the default style lets a single pixel
// tell the two apart.
AggTagStyleMap logGraphStyles()
{
    AggTagStyleMap styles;
    styles.emplace("disabled", AggTagStyle(wxColour(255, 255, 255, 255), wxColour(128, 128, 128, 255),
                                           wxColour(128, 128, 128, 255), 1, 2));
    styles.emplace("enabled", AggTagStyle::defaultStyle());
    return styles;
}

// A tag whose width is set as if it had been rendered that wide.
void fakeRender(AggTag* tag, int width, int height, const wxColour& colour)
{
    // Bitmap and m_width are set together so that they agree, whichever of the two the layout
    // reads. The previous bitmap is deleted before its pointer is overwritten, and the new one
    // stays with the tag.
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    delete tag->m_bitmap;
    tag->m_bitmap = new wxBitmap(image);
    tag->m_width = width;
}

// The x of the first column of each colour in the row.
int firstColumnOf(const wxImage& image, int y, const wxColour& colour)
{
    // All three channels must match exactly, which suits flat colours but not smoothed edges. A
    // colour that is not in the row gives -1.
    for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
            image.GetBlue(x, y) == colour.Blue())
            return x;
    return -1;
}
}

TEST(AggTagBarTest, LeftAndRightTagsArePackedFromTheirEdges)
{
    AggTagBar bar;
    bar.m_width = 300;
    bar.m_height = 24;
    bar.m_margin = 2;
    const wxColour red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(9, 9, 9);
    fakeRender(bar.addTag("a", 0, {}), 40, 20, red);
    fakeRender(bar.addTag("b", 0, {}), 30, 20, green);
    fakeRender(bar.addTag("m", wxALIGN_RIGHT, {}), 50, 20, blue);
    AggTag* never = bar.addTag("never", 0, {});
    // The height is known at once, 24 - 2 * 2 = 20, but there is no bitmap until a text or style
    // is set.
    EXPECT_EQ(never->m_height, 20);
    EXPECT_EQ(never->m_bitmap, nullptr);

    wxBitmap target(300, 24, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(grey));
        dc.Clear();
        bar.draw(dc);
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(firstColumnOf(image, 10, red), 2);
    // Red covers columns 2 to 41, then a gap of one margin follows: 2 + 40 + 2 = 44.
    EXPECT_EQ(firstColumnOf(image, 10, green), 44);
    // The blue tag covers 247 to 296. Column 297 stays free before the two margin columns 298 and
    // 299.
    EXPECT_EQ(firstColumnOf(image, 10, blue), 247);
    EXPECT_EQ(image.GetRed(10, 1), 9) << "tags start at y + margin";
    EXPECT_EQ(image.GetRed(10, 2), 255);
    // The unrendered tag left nothing after the green one.
    EXPECT_EQ(image.GetRed(80, 10), 9);
}

TEST(AggTagBarTest, TextHeightAndDefaultStyleOfANewTag)
{
    AggTagBar bar;
    bar.m_height = 24;
    bar.m_margin = 2;
    AggTag* tag = bar.addTag("magnify", wxALIGN_RIGHT, {});
    // The tag was added with an empty style table, so it is rendered in the default style.
    ASSERT_TRUE(bar.setTagText("magnify", "x2.5", false));
    ASSERT_NE(tag->m_bitmap, nullptr);
    // Height 20 and border 1: the text is 10 high, with 3 px on each side of it.
    const int expected = tag->m_bitmap->GetWidth();
    EXPECT_EQ(tag->m_width, expected);
    EXPECT_EQ(tag->m_bitmap->GetHeight(), 20);

    // Default style: black outline, transparent inside, black text.
    const wxImage image = tag->m_bitmap->ConvertToImage();
    // The width is the drawn text's: its first and last inked columns lie 3 px inside the ends.
    int firstInk = -1;
    int lastInk = -1;
    int topInk = -1;
    int bottomInk = -1;
    // Measures the box round the text's ink. The outer two pixels are left out so that the outline
    // does not count as text, and a pixel has to be both visible and dark, since a transparent one
    // can hold a dark colour too. The four results stay at -1 when no ink is found.
    for (int x = 2; x < expected - 2; ++x)
        for (int y = 2; y < 18; ++y)
            if (image.GetAlpha(x, y) > 60 && image.GetRed(x, y) < 120)
            {
                firstInk = firstInk < 0 ? x : firstInk;
                lastInk = x;
                topInk = topInk < 0 ? y : std::min(topInk, y);
                bottomInk = std::max(bottomInk, y);
            }
    // Stops here without ink, because the distances below would otherwise be worked out from -1.
    ASSERT_GE(firstInk, 0);
    EXPECT_NEAR(firstInk, 3, 1);
    EXPECT_NEAR(expected - 1 - lastInk, 3, 1.5);
    // Text 10 high, a row of smoothing above and below it at most.
    EXPECT_GE(bottomInk - topInk + 1, 9);
    EXPECT_LE(bottomInk - topInk + 1, 12);
    EXPECT_GT(lastInk - firstInk + 1, 18);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_GT(image.GetAlpha(expected / 2, 0), 100);
    EXPECT_LT(image.GetRed(expected / 2, 0), 60);
    // Just inside the outline and left of the text, where the transparent fill must show.
    EXPECT_EQ(image.GetAlpha(2, 3), 0);
    int textPixels = 0;
    // The limits are stricter than in the scan above, so a text that is only a faint smear fails
    // here.
    for (int y = 3; y < 16; ++y)
        for (int x = 3; x < expected - 3; ++x)
            textPixels += image.GetAlpha(x, y) > 100 && image.GetRed(x, y) < 60 ? 1 : 0;
    EXPECT_GT(textPixels, 5);
}

TEST(AggTagBarTest, StylesByExactNameAndUnknownStyle)
{
    AggTagBar bar;
    bar.m_height = 24;
    bar.m_margin = 2;
    AggTag* tag = bar.addTag("time_selected", 0, logGraphStyles());
    EXPECT_TRUE(bar.setTagStyleAndText("time_selected", "disabled", "12.5 s", false));
    EXPECT_EQ(tag->m_styleName, "disabled");
    wxImage image = tag->m_bitmap->ConvertToImage();
    EXPECT_EQ(image.GetRed(3, 10), 128) << "grey fill";
    const int width = tag->m_width;

    // A style the tag lacks: the bar found the tag, the tag refuses and keeps its look.
    EXPECT_TRUE(bar.setTagStyleAndText("time_selected", "Disabled", "other", false));
    EXPECT_FALSE(tag->setStyleAndText("nope", "other", false));
    EXPECT_FALSE(tag->setStyle("nope", false));
    EXPECT_EQ(tag->m_text, "12.5 s");
    EXPECT_EQ(tag->m_styleName, "disabled");
    // An unchanged width shows that "other" was not rendered either.
    EXPECT_EQ(tag->m_width, width);
    EXPECT_TRUE(bar.setTagStyle("time_selected", "enabled", false));
    image = tag->m_bitmap->ConvertToImage();
    EXPECT_EQ(image.GetAlpha(3, 10), 0) << "transparent fill";

    const AggTagStyle& fallback = tag->getStyle("unknown");
    // Addresses are compared, so a copy of the default style would not pass: unknown names lead to
    // the one shared object.
    EXPECT_EQ(&fallback, &AggTagStyle::defaultStyle());
    EXPECT_EQ(fallback.m_textColour, wxColour(0, 0, 0, 255));
    EXPECT_EQ(fallback.m_fillColour, wxColour(0, 0, 0, 0));
    EXPECT_EQ(fallback.m_borderWidth, 1);
    EXPECT_EQ(fallback.m_cornerRadius, 2);
}

TEST(AggTagBarTest, NamesAreExactAndTheFirstOfTwinsIsUsed)
{
    AggTagBar bar;
    bar.m_height = 20;
    // Two tags may carry the same name. Lookup by name stops at the first, so the second can be
    // reached by name only once the first is gone.
    AggTag* first = bar.addTag("magnify", 0, {});
    AggTag* second = bar.addTag("magnify", 0, {});
    EXPECT_FALSE(bar.setTagText("Magnify", "x", false));
    EXPECT_FALSE(bar.setTagStyle("Magnify", "enabled", false));
    EXPECT_FALSE(bar.setTagStyleAndText("Magnify", "enabled", "x", false));
    EXPECT_FALSE(bar.removeTag("Magnify"));
    EXPECT_TRUE(bar.setTagText("magnify", "one", false));
    EXPECT_EQ(first->m_text, "one");
    EXPECT_TRUE(second->m_text.empty());
    EXPECT_TRUE(bar.removeTag("magnify"));
    ASSERT_EQ(bar.m_tags.size(), 1u);
    EXPECT_EQ(bar.m_tags[0], second);
    // One tag is left, so index 1 is past the end and is refused. After the insertion at 0 the
    // remaining twin stands at index 1, and the same call succeeds.
    EXPECT_FALSE(bar.removeTagAt(1));
    AggTag* front = bar.insertTag(0, "front", 0, {});
    EXPECT_EQ(bar.m_tags[0], front);
    EXPECT_TRUE(bar.removeTagAt(1));
    EXPECT_EQ(bar.m_tags.size(), 1u);
}

TEST(AggTagBarTest, RelayoutTakesTheNewHeight)
{
    AggTagBar bar;
    bar.m_height = 20;
    bar.m_margin = 2;
    AggTag* tag = bar.addTag("t", 0, {});
    // Writing the field directly renders nothing, so the bitmap checked below can only come from
    // relayout().
    tag->m_text = "abc";
    EXPECT_EQ(tag->m_height, 16);
    // The new height does not reach the tag by itself. It has 20 - 4 = 16 until relayout() makes
    // it 30 - 4 = 26.
    bar.m_height = 30;
    bar.relayout();
    EXPECT_EQ(tag->m_height, 26);
    ASSERT_NE(tag->m_bitmap, nullptr);
    EXPECT_EQ(tag->m_bitmap->GetHeight(), 26);
}
