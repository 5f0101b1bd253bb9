#include "bitmapcanvas/bcStaticBitmap.h"

#include "LabelTestSupport.h"

#include <algorithm>

using CanvasProbes::ProbeWidget;

namespace
{
// Each pixel tells its place: red x * 5, green y * 5, opaque.
wxImage pattern(int size)
{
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

TEST_F(bcStaticBitmapTest, TheWidgetKeepsItsOwnCopyAndItsSize)
{
    wxImage picture = pattern(48);
    auto* widget = new bcStaticBitmap(host, -1, picture, wxPoint(0, 0));
    picture.SetRGB(0, 0, 1, 2, 3);
    EXPECT_EQ(widget->getImage().GetRed(0, 0), 0);
    EXPECT_TRUE(showsSource(*cached(widget), 0, 0));

    wxImage small = pattern(16);
    widget->setImage(small);
    small.SetRGB(0, 0, 9, 9, 9);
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
