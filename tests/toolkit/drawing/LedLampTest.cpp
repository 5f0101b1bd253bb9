/*
 * Draws lamps into small contexts and reads the pixels back to check the colour for each state,
 * the area covered, and the stored state and position. Most tests use a lamp already attached to
 * its own context; the others attach, detach or omit the context to show that drawing needs one
 * while storing state and position does not. On a clear background, alpha 0 marks a pixel that was
 * not drawn.
 */
#include "toolkit/drawing/LedLamp.h"
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// About 14.44, so a lamp placed at a whole coordinate ends inside a pixel and its right and bottom
// edges are anti-aliased.
const double kDisplayLampSize = 130.0 / 9.0;
const wxColour kClearColour(0, 0, 0, 0);

struct StateColour
{
    int state;
    Rgba colour;
};

// State -1 is opaque black, while 0 and the numbers without a colour of their own, such as 4 and
// -7, share the dark grey.
const StateColour kStateColours[] = {
    {1, {173, 252, 56, 224}},
    {2, {255, 0, 0, 224}},
    {3, {252, 167, 67, 224}},
    {-1, {0, 0, 0, 255}},
    {0, {20, 20, 20, 224}},
    {4, {20, 20, 20, 224}},
    {-7, {20, 20, 20, 224}},
};

// A lamp wired to a context of its own.
struct LampOnContext
{
    // Declared before the lamp, so it is built first and destroyed last, and the lamp's context
    // outlives the lamp.
    wxAgg2 context;
    LedLamp lamp;

    LampOnContext(int width, int height, const wxColour& background, double size = kDisplayLampSize)
        : context(width, height, background), lamp(size)
    {
        lamp.setContext(&context);
    }

    // Uses the lamp's current rectangle, so it finds the lamp drawn last: at (10, 12) with the
    // usual size it reads pixel (17, 19).
    Rgba centre() const
    {
        const wxRealRect& r = lamp.getRect();
        return pixelAt(imageOf(context), static_cast<int>(r.x + r.width / 2),
                       static_cast<int>(r.y + r.height / 2));
    }
};
}

TEST(LedLampTest, NewLampSitsAtTheOriginInStateZero)
{
    const LedLamp lamp(kDisplayLampSize);
    EXPECT_EQ(lamp.getState(), 0);
    EXPECT_EQ(lamp.getRect(), wxRealRect(0, 0, kDisplayLampSize, kDisplayLampSize));
}

TEST(LedLampTest, EachStateDrawsItsColour)
{
    for (const StateColour& row : kStateColours)
    {
        // A new context for each row, because the colours are translucent and would blend with a
        // lamp drawn earlier.
        LampOnContext drawn(40, 40, kClearColour);
        drawn.lamp.draw(row.state, 10, 12);
        EXPECT_TRUE(near(drawn.centre(), row.colour)) << "state " << row.state << ": " << drawn.centre();
        EXPECT_EQ(drawn.lamp.getState(), row.state);
    }
}

TEST(LedLampTest, DrawsOnlyInsideItsSquare)
{
    LampOnContext drawn(40, 40, kClearColour);
    drawn.lamp.draw(1, 10, 12);
    const wxImage image = imageOf(drawn.context);
    // The outline reaches half a pixel beyond the square.
    const double left = 10 - 0.5, top = 12 - 0.5;
    const double right = 10 + kDisplayLampSize + 0.5, bottom = 12 + kDisplayLampSize + 0.5;
    for (int y = 0; y < 40; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            // Pixel x spans x to x + 1. With left 9.5 and right 24.94, columns up to 8 and from 25
            // on must stay clear.
            const bool outside = x + 1 <= left || x >= right || y + 1 <= top || y >= bottom;
            if (outside)
            {
                ASSERT_EQ(pixelAt(image, x, y).a, 0) << x << "," << y;
            }
        }
    }
    // The outline ends at 24.94 and so only partly covers column 24: anti-aliased, not cut.
    const int partial = pixelAt(image, 24, 20).a;
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 255);
    // 224 is the alpha of a fully covered pixel, so a hard edge would show up here as 0 or 224.
    EXPECT_NE(partial, 224);
}

TEST(LedLampTest, SmallPanelLampsKeepTheirStateColour)
{
    LampOnContext drawn(20, 20, kClearColour, 3);
    // The square runs from 5 to 8 and its outline from 4.5 to 8.5, so pixel 6 lies inside while 3
    // and 9 are just out of reach.
    drawn.lamp.draw(2, 5, 5);
    const wxImage image = imageOf(drawn.context);
    const Rgba centre = pixelAt(image, 6, 6);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_GE(centre.a, 224);
    EXPECT_EQ(pixelAt(image, 3, 3).a, 0);
    EXPECT_EQ(pixelAt(image, 9, 9).a, 0);
}

TEST(LedLampTest, BlendsOverAnOpaqueBackground)
{
    LampOnContext drawn(30, 30, wxColour(255, 255, 255, 255));
    drawn.lamp.draw(2, 5, 5);
    // Red at alpha 224 over white: 31 parts in 255 of white remain.
    EXPECT_TRUE(near(drawn.centre(), Rgba{255, 31, 31, 255}, 2)) << drawn.centre();
}

TEST(LedLampTest, LeavesTheContextsDrawingStateAsItWas)
{
    LampOnContext drawn(30, 30, kClearColour);
    drawn.context.setPenColour(wxColour(1, 2, 3, 4));
    drawn.lamp.draw(3, 5, 5);
    EXPECT_EQ(drawn.context.getPen()->getColour(), wxColour(1, 2, 3, 4));
    // The test sets no brush, so these are the values a new context has and the lamp must put
    // back.
    EXPECT_EQ(drawn.context.getBrush()->getStyle(), wxAggBrush::STYLE_TRANSPARENT);
    EXPECT_EQ(drawn.context.getBrush()->getColour(), kClearColour);
}

TEST(LedLampTest, WithoutAContextStoresStateAndPositionAndDrawsNothing)
{
    LedLamp lamp(kDisplayLampSize);
    lamp.draw(2, 7.5, 3.25);
    EXPECT_EQ(lamp.getState(), 2);
    EXPECT_EQ(lamp.getRect(), wxRealRect(7.5, 3.25, kDisplayLampSize, kDisplayLampSize));

    // Attaching a context must not replay the earlier draw; pixel (14, 10) is the middle of where
    // that lamp would be.
    wxAgg2 context(30, 30, kClearColour);
    lamp.setContext(&context);
    EXPECT_EQ(pixelAt(imageOf(context), 14, 10).a, 0);

    lamp.setContext(nullptr);
    lamp.draw(1, 0, 0);
    EXPECT_EQ(pixelAt(imageOf(context), 5, 5).a, 0);
}

TEST(LedLampTest, MovingALampKeepsItsSize)
{
    LampOnContext drawn(60, 30, kClearColour);
    drawn.lamp.draw(1, 0, 0);
    drawn.lamp.draw(2, 30, 10);
    EXPECT_EQ(drawn.lamp.getRect(), wxRealRect(30, 10, kDisplayLampSize, kDisplayLampSize));
    // Both lamps must be visible, since moving the lamp does not erase what it drew before.
    const wxImage image = imageOf(drawn.context);
    EXPECT_TRUE(near(pixelAt(image, 7, 7), Rgba{173, 252, 56, 224}));
    EXPECT_TRUE(near(pixelAt(image, 37, 17), Rgba{255, 0, 0, 224}));
}

TEST(LedLampTest, DrawsIntoABitmapThatShowsTheLamp)
{
    wxAgg2 context(filledBitmap(40, 40, wxColour(0, 0, 255)));
    LedLamp lamp(kDisplayLampSize);
    lamp.setContext(&context);
    lamp.draw(1, 10, 10);
    // The caller owns the returned bitmap, hence the unique_ptr.
    std::unique_ptr<wxBitmap> result(context.getBitmap(wxRect(-1, -1, 0, 0)));
    ASSERT_TRUE(result);
    const wxImage image = result->ConvertToImage();
    // Green at alpha 224 over opaque blue.
    const Rgba expected = {173 * 224 / 255, 252 * 224 / 255, 56 * 224 / 255 + 255 * 31 / 255, 255};
    EXPECT_TRUE(near(pixelAt(image, 17, 17), expected, 2)) << pixelAt(image, 17, 17);
    EXPECT_EQ(pixelAt(image, 2, 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(image, 35, 35), (Rgba{0, 0, 255, 255}));
}
