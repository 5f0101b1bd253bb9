/*
 * Checks that a picture widget shows its image unscaled from the top left corner, with
 * transparency wherever the widget is larger. The tests build a picture whose pixel colours encode
 * their position, give it to the widget and read back the image that the canvas would paint. One
 * test compares that image byte for byte with the same picture drawn through wxAgg2, so a shortcut
 * in the widget may not change the result. The rest covers ownership of the picture, replacement,
 * an empty picture and focus.
 */
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"

#include "LabelTestSupport.h"

#include "toolkit/drawing/wxAgg2.h"

#include <algorithm>
#include <memory>

using CanvasProbes::ProbeWidget;

namespace
{
// Each pixel tells its place: red x * 5, green y * 5, opaque.
wxImage pattern(int size)
{
    // The colours stay unique only up to size 52, where the last pixel has 51 * 5 = 255; beyond
    // that the cast to a byte wraps around. The largest size used here is 48, giving 47 * 5 = 235.
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 5), static_cast<unsigned char>(y * 5), 77);
            image.SetAlpha(x, y, 255);
        }
    return image;
}

bool showsSource(const wxImage& shown, int x, int y)
{
    return shown.GetAlpha(x, y) == 255 && shown.GetRed(x, y) == x * 5 && shown.GetGreen(x, y) == y * 5 &&
           shown.GetBlue(x, y) == 77;
}

// What the canvas paints, not the widget's own copy of the picture.
const wxImage* cached(const bcStaticBitmap* widget)
{
    // The qualified call picks the base class version even though the widget has a getImage() of
    // its own. The result is null for an empty picture, so callers that dereference it need a
    // picture with a size.
    return widget->BitmapCanvasWidgetBase::getImage();
}

using bcStaticBitmapTest = LabelHostTest;
}

TEST_F(bcStaticBitmapTest, ThePictureShowsUnscaledAtTheTopLeftCorner)
{
    const wxImage picture = pattern(48);
    const struct
    {
        wxSize asked;
        wxSize size;
    } cases[] = {
        {wxDefaultSize, {48, 48}},
        {{32, 32}, {32, 32}},
        {{64, 64}, {64, 64}},
    };
    for (const auto& c : cases)
    {
        auto* widget = new bcStaticBitmap(host, -1, picture, wxPoint(0, 0), c.asked);
        EXPECT_EQ(widget->getSize().GetCeil(), c.size);
        const wxImage& shown = *cached(widget);
        ASSERT_EQ(shown.GetSize(), c.size);
        // The last pixel that both picture and widget have: 31 for the 32 pixel widget, which cuts
        // the picture off, and 47 for the other two.
        const int edge = std::min(48, c.size.x) - 1;
        EXPECT_TRUE(showsSource(shown, 0, 0));
        EXPECT_TRUE(showsSource(shown, edge, edge));
        if (c.size.x > 48)
        {
            EXPECT_EQ(shown.GetAlpha(48, 10), 0);
            EXPECT_EQ(shown.GetAlpha(63, 63), 0);
        }
    }
}

TEST_F(bcStaticBitmapTest, WhatTheCanvasPaintsIsThePictureDrawnOverTheTransparentBackdrop)
{
    // Opaque pictures that fill the widget are taken without drawing: they must come out as
    // the drawing gives them, alpha and mask included.
    const auto plain = [] {
        wxImage image = pattern(24);
        image.ClearAlpha();
        return image;
    };
    const auto masked = [&] {
        wxImage image = plain();
        // Only pixel (0, 0) has this colour, as all others have some red or green, so exactly one
        // pixel is masked out.
        image.SetMaskColour(0, 0, 77);
        return image;
    };
    const auto seeThrough = [] {
        // One pixel is fully transparent and one half transparent, so neither copying the picture
        // nor treating alpha as on or off gives the right result by luck.
        wxImage image = pattern(24);
        image.SetAlpha(3, 4, 0);
        image.SetAlpha(5, 6, 128);
        return image;
    };
    const struct
    {
        const char* what;
        wxImage picture;
        wxSize asked;
    } cases[] = {
        {"no alpha channel, its own size", plain(), wxDefaultSize},
        {"no alpha channel, a mask colour", masked(), wxDefaultSize},
        {"an opaque alpha channel", pattern(24), wxDefaultSize},
        {"partly transparent", seeThrough(), wxDefaultSize},
        {"no alpha channel, a larger widget", plain(), {30, 20}},
        {"no alpha channel, a smaller widget", plain(), {16, 16}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* widget = new bcStaticBitmap(host, -1, c.picture, wxPoint(0, 0), c.asked);
        wxAgg2 drawn(widget, wxColour(0, 0, 0, 0));
        drawn.drawImage(c.picture, wxPoint(0, 0));
        // The caller owns the image that getImage(true) returns, hence the unique_ptr.
        const std::unique_ptr<wxImage> expected(drawn.getImage(true));
        const wxImage& shown = *cached(widget);
        ASSERT_EQ(shown.GetSize(), expected->GetSize());
        ASSERT_TRUE(shown.HasAlpha());
        EXPECT_FALSE(shown.HasMask());
        // The colour data has three bytes per pixel and the alpha data one. The size and alpha
        // checks above have to stop the test first, or the comparisons would read past the end of
        // a buffer or through null.
        const size_t count = static_cast<size_t>(shown.GetWidth()) * shown.GetHeight();
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + count * 3, expected->GetData()));
        EXPECT_TRUE(std::equal(shown.GetAlpha(), shown.GetAlpha() + count, expected->GetAlpha()));
        ASSERT_NE(widget->getBitmap(true), nullptr);
        EXPECT_EQ(widget->getBitmap(true)->GetSize(), shown.GetSize());
    }
}

TEST_F(bcStaticBitmapTest, TheWidgetKeepsItsOwnCopyAndItsSize)
{
    wxImage picture = pattern(48);
    auto* widget = new bcStaticBitmap(host, -1, picture, wxPoint(0, 0));
    // A change to the caller's image after the construction must reach neither the widget's own
    // copy nor the painted one; pixel (0, 0) keeps its red of 0.
    picture.SetRGB(0, 0, 1, 2, 3);
    EXPECT_EQ(widget->getImage().GetRed(0, 0), 0);
    EXPECT_TRUE(showsSource(*cached(widget), 0, 0));

    wxImage small = pattern(16);
    widget->setImage(small);
    small.SetRGB(0, 0, 9, 9, 9);
    // A new picture does not resize the widget: the 16 pixel picture sits in the corner of the old
    // 48 pixel area, and the pixels beyond it, such as (16, 16), become transparent instead of
    // keeping the old picture.
    EXPECT_EQ(widget->getSize().GetCeil(), wxSize(48, 48));
    const wxImage& shown = *cached(widget);
    EXPECT_TRUE(showsSource(shown, 0, 0));
    EXPECT_TRUE(showsSource(shown, 15, 15));
    EXPECT_EQ(shown.GetAlpha(16, 16), 0);

    // An empty picture is taken: nothing to draw, no size.
    auto* empty = new bcStaticBitmap(host, -1, wxImage(), wxPoint(0, 0));
    EXPECT_EQ(empty->getSize().GetCeil(), wxSize(0, 0));
    EXPECT_EQ(cached(empty), nullptr);
}

TEST_F(bcStaticBitmapTest, ThePictureNeverTakesTheFocus)
{
    // The picture stands between two widgets that take the focus, so moving on by one from the
    // first has to skip it and reach the last.
    auto* first = new ProbeWidget(host, 1, wxRect(0, 0, 10, 10), *wxRED);
    auto* picture = new bcStaticBitmap(host, 2, pattern(8), wxPoint(20, 0));
    auto* last = new ProbeWidget(host, 3, wxRect(40, 0, 10, 10), *wxRED);
    EXPECT_FALSE(picture->AcceptsFocus());
    picture->SetFocus();
    EXPECT_FALSE(picture->HasFocus());
    first->SetFocus();
    host->moveFocus(1);
    EXPECT_TRUE(last->HasFocus());
}
