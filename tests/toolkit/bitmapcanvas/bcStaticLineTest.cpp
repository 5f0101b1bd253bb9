/*
 * Checks the pixels of a separator line made of a dark stroke and a light copy one pixel further
 * right and down, with an optional label that interrupts it. The tests read mostly from the
 * widget's own rendered image, and one also from the screen. Setting a label can grow the widget,
 * so tests that look for the line measure or read the size after the label is set. Vertical lines
 * and lines without a direction are covered too.
 */
#include "toolkit/bitmapcanvas/bcStaticLine.h"

#include "ControlsTestSupport.h"

using namespace ControlsTestSupport;

namespace
{
using StaticLineTest = ControlsTest;

// Screen colours are compared as opaque pixels, so the alpha is fixed at 255.
Pixel toPixel(const wxColour& c)
{
    return {c.Red(), c.Green(), c.Blue(), 255};
}

bool isDark(const Pixel& p)
{
    return isColour(p, 62, 62, 62);
}

bool isLight(const Pixel& p)
{
    return isColour(p, 255, 255, 255);
}

// The first x at or after from where the row has no dark line pixel.
int firstGapFrom(const bcStaticLine& line, int y, int from)
{
    for (int x = from; x < line.getSize().GetCeil().x; ++x)
        if (!isDark(pixelOf(line, x, y)))
            return x;
    // No column is -1, so a line without a gap fails the comparison with the expected start.
    return -1;
}
}

TEST_F(StaticLineTest, ThePlainLineIsDarkOnRowOneAndLightOnRowTwo)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(10, 10));
    ASSERT_EQ(line->getSize().GetCeil(), wxSize(100, 3));
    // The dark stroke covers x 0 to 98 and the light one x 1 to 99, so each leaves out one end
    // column of the 100.
    for (int x : {0, 1, 50, 98})
        EXPECT_TRUE(isDark(pixelOf(*line, x, 1))) << x;
    for (int x : {1, 2, 50, 99})
        EXPECT_TRUE(isLight(pixelOf(*line, x, 2))) << x;
    EXPECT_EQ(pixelOf(*line, 0, 2).a, 0) << "the light copy starts one pixel right";
    for (int x : {0, 50, 99})
        EXPECT_EQ(pixelOf(*line, x, 0).a, 0) << x;
    EXPECT_FALSE(line->AcceptsFocus());
    // And so it reaches the screen; made on a shown host, it waits for the next repaint.
    host()->Refresh();
    EventPump::until([this] { return isColour(toPixel(CanvasProbes::screenPixel(host(), wxPoint(60, 11))), 62, 62, 62); },
                     1000);
    // The line sits at (10, 10) on the host, so (60, 11) is its own pixel (50, 1) on the dark row
    // and (60, 12) the one below on the light row.
    const wxColour dark = CanvasProbes::screenPixel(host(), wxPoint(60, 11));
    const wxColour light = CanvasProbes::screenPixel(host(), wxPoint(60, 12));
    EXPECT_TRUE(isColour(toPixel(dark), 62, 62, 62)) << dark.GetAsString(wxC2S_CSS_SYNTAX);
    EXPECT_TRUE(isColour(toPixel(light), 255, 255, 255)) << light.GetAsString(wxC2S_CSS_SYNTAX);
}

TEST_F(StaticLineTest, TheLabelPositionIsAShareBelowOneAndPixelsOtherwise)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(0, 10), wxSize(200, 3));
    // Of a length of 200, 0.5 gives 100 and 0.25 gives 50, while 15 is taken as pixels. The value
    // 1 means one pixel and not the whole length. The tiny 0.0001 also comes back as it is, where
    // a share would give 0.02.
    const struct
    {
        double position;
        double start;
    } rows[] = {{0.5, 100}, {15, 15}, {1, 1}, {0.0001, 0.0001}, {0.25, 50}, {0, 0}};
    for (const auto& r : rows)
    {
        line->setLabelPosition(r.position);
        EXPECT_DOUBLE_EQ(line->labelStart(200), r.start) << r.position;
    }
}

TEST_F(StaticLineTest, TheLabelInterruptsTheLineAtItsPosition)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(0, 10), wxSize(200, 3));
    line->setLabel("Ab");
    const wxRect label = line->measureLabel();
    ASSERT_GT(label.height, 3);
    // The label has made the widget taller than 3 pixels, so the dark row is no longer row 1 and
    // is worked out from the present height.
    const int y = static_cast<int>(0.66 * line->getSize().height);
    for (const double position : {0.5, 15.0})
    {
        line->setLabelPosition(position);
        const int start = static_cast<int>(line->labelStart(200));
        EXPECT_TRUE(isDark(pixelOf(*line, start - 2, y))) << position;
        EXPECT_EQ(firstGapFrom(*line, y, 0), start) << position;
        // Back after the gap of label width plus twice the 3-pixel room.
        const int end = start + label.width + 6;
        EXPECT_TRUE(isDark(pixelOf(*line, end + 1, y))) << position;
        EXPECT_FALSE(isDark(pixelOf(*line, end - 2, y))) << position;
    }
}

TEST_F(StaticLineTest, ATallLabelGrowsTheLineForGood)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(0, 10), wxSize(200, 3));
    line->setLabel("Tall");
    const int grown = line->measureLabel().height;
    EXPECT_EQ(line->getSize().GetCeil(), wxSize(200, grown));
    // Taking the label away does not shrink the widget back to its height of 3.
    line->setLabel("");
    EXPECT_EQ(line->getSize().GetCeil(), wxSize(200, grown));
}

TEST_F(StaticLineTest, AVerticalLineShowsItsLabelAtTheTopLeft)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(10, 10), wxSize(60, 80), BCSL_VERTICAL);
    EXPECT_TRUE(isDark(pixelOf(*line, 30, 60)));
    EXPECT_TRUE(isLight(pixelOf(*line, 31, 60)));
    line->setLabel("L");
    // A position of 40 would move the label on a horizontal line; here it must have no effect, as
    // the bounds below show.
    line->setLabelPosition(40);
    // Finds the leftmost and lowest near-black pixel. Only columns left of the line at x 30 are
    // searched, so the stroke is not taken for text. If no text is found, left stays -1 and fails
    // the lower bound.
    int left = -1;
    int bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 29; ++x)
            if (isColour(pixelOf(*line, x, y), 0, 0, 0, 60))
            {
                left = left < 0 ? x : std::min(left, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 3);
    EXPECT_LE(left, 5);
    EXPECT_LT(bottom, 20) << "the label stays at the top";
}

TEST_F(StaticLineTest, WithoutADirectionOnlyTheLabelIsDrawn)
{
    auto* line = new bcStaticLine(host(), wxID_ANY, wxPoint(0, 10), wxSize(200, 20), 0);
    line->setLabel("x");
    bool anyDark = false;
    bool anyText = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
        {
            anyDark = anyDark || isDark(pixelOf(*line, x, y));
            const Pixel p = pixelOf(*line, x, y);
            // Text edges are blended, so a pixel counts as text when it is fairly opaque and dark
            // rather than of an exact colour.
            anyText = anyText || (p.a > 100 && p.r < 100);
        }
    EXPECT_FALSE(anyDark);
    EXPECT_TRUE(anyText);
}
