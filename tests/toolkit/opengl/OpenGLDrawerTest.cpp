/*
 * Checks the drawer on a 2D canvas, where one unit is one pixel and y grows downwards. Most tests
 * draw a scene with a fresh drawer and probe single pixels of the image. For dashes, dashRow()
 * turns a drawn line into text that is compared with a repeated unit. The others check what the
 * drawer reports, such as vertex counts and converted colours, or the GL state it leaves behind.
 */
#include "toolkit/opengl/OpenGLDrawer.h"

#include "GLTestCanvas.h"

#include <gtest/gtest.h>
#include <wx/pen.h>

#include <cmath>
#include <string>

namespace
{
class OpenGLDrawer2DTest : public GLCanvasFixture<SceneCanvas2D>
{
protected:
    // The lit pixels of row 10 from a line along it, as a string of '#' and '.'.
    std::string dashRow(const std::function<void(OpenGLDrawer&)>& setup, int length = 64)
    {
        const wxImage image = draw([&](OpenGLDrawer& d) {
            d.setColour(*wxWHITE);
            // Runs after the white default, so a test may replace the colour along with the style,
            // as setting a pen does.
            setup(d);
            // y = 10.5 runs through the pixel centres of row 10, and the start at x = 0 puts the
            // first bit of the pattern in column 0.
            d.drawLine(0.0, 10.5, 128.0, 10.5);
        });
        std::string row;
        for (int x = 0; x < length; ++x)
            row += lit(image, x, 10) ? '#' : '.';
        return row;
    }
};

std::string repeat(const std::string& unit, int length)
{
    std::string s;
    // The unit must not be empty, or the string would never grow and the loop would not end.
    while (int(s.size()) < length)
        s += unit;
    // The cut allows lengths that are not a multiple of the unit.
    return s.substr(0, size_t(length));
}
} // namespace

TEST_F(OpenGLDrawer2DTest, DashPatternsStartWithTheLowBit)
{
    struct Case
    {
        int style;
        unsigned short pattern;
        int factor;
        std::string unit;
    };
    // Styles 100 to 104 leave lit pixels although the pattern passed is 0, so they bring their
    // own. Style 105 uses the caller's: the eight low bits of 0x00FF are set and factor 3
    // stretches each bit to three pixels, giving 24 lit and then 24 dark. The 96 pixels read cover
    // that unit twice.
    const Case cases[] = {
        {100, 0, 1, "#"},
        {101, 0, 1, ".#"},
        {102, 0, 1, "........########"},
        {103, 0, 1, "....####"},
        // 0xF2F2: bits 1, 4..7 of each byte.
        {104, 0, 1, ".#..####"},
        {105, 0x00FF, 3, std::string(24, '#') + std::string(24, '.')},
        {106, 0, 1, "."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(dashRow([&](OpenGLDrawer& d) { d.setLineStyle(c.style, c.pattern, c.factor); }, 96),
                  repeat(c.unit, 96));
    }
}

TEST_F(OpenGLDrawer2DTest, UserDashPenUsesItsDashes)
{
    wxPen pen(*wxWHITE, 1, wxPENSTYLE_USER_DASH);
    // The pen keeps a pointer to this array instead of a copy, so the array must live as long as
    // the pen uses it.
    wxDash dashes[] = {4, 4};
    pen.SetDashes(2, dashes);
    int style = 0;
    const std::string row = dashRow([&](OpenGLDrawer& d) {
        d.setPen(pen);
        style = d.getPenStyle();
    });
    // A pen with its own dashes becomes style 105, the one that takes a pattern from outside.
    // Dashes of 4 and 4 give four pixels on and four off.
    EXPECT_EQ(style, 105);
    EXPECT_EQ(row, repeat("####....", 64));
}

TEST_F(OpenGLDrawer2DTest, HatchStipplesFollowTheirRules)
{
    struct Case
    {
        int style;
        // Tells whether the bit at a row and column is set. For style 111, row 3 has columns 3 and
        // 19 set; for style 113 it has columns 12 and 28.
        std::function<bool(int, int)> rule;
    };
    const Case cases[] = {
        {111, [](int r, int c) { return c % 16 == r % 16; }},
        {112, [](int r, int c) { return c % 16 == r % 16 || c % 16 == 15 - r % 16; }},
        {113, [](int r, int c) { return c % 16 == 15 - r % 16; }},
        {114, [](int r, int c) { return r % 8 == 7 || c % 8 == 7; }},
        {115, [](int r, int) { return r % 8 == 7; }},
        {116, [](int, int c) { return c % 8 == 7; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        // Column 0 is the top bit of a row's first byte.
        const unsigned char* bytes = OpenGLDrawer::hatchPattern(c.style);
        ASSERT_NE(bytes, nullptr);
        // A pattern is 32 rows of four bytes. Column 10, for example, is in the row's second byte
        // under the mask 0x80 >> 2 = 0x20.
        for (int r = 0; r < 32; ++r)
            for (int col = 0; col < 32; ++col)
                ASSERT_EQ((bytes[r * 4 + col / 8] & (0x80 >> (col % 8))) != 0, c.rule(r, col)) << r << "," << col;

        // On screen the pattern is anchored at the window's bottom-left corner.
        const wxImage image = draw([&](OpenGLDrawer& d) {
            d.setBrushColour(*wxWHITE);
            d.setBrushStyle(c.style);
            d.drawRectangle(0, 0, 128, 128);
        });
        int wrong = 0;
        // Two pixels at each edge are left out, because the rectangle's outline runs there. Rows
        // are turned over with 127 - y since the pattern counts from the bottom: image row 120 is
        // pattern row 7.
        for (int y = 2; y < 126; ++y)
            for (int x = 2; x < 126; ++x)
                if (lit(image, x, y) != c.rule((127 - y) % 32, x % 32))
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
    // A style that is not a hatch has no pattern, so callers must be ready for null.
    EXPECT_EQ(OpenGLDrawer::hatchPattern(100), nullptr);
}

TEST_F(OpenGLDrawer2DTest, DefaultBrushOutlinesOnly)
{
    const wxImage image = draw([](OpenGLDrawer& d) {
        // A fresh drawer starts with style 106, which leaves the inside empty. Setting a brush
        // colour alone does not change that, as the probe at (40, 40) shows.
        EXPECT_EQ(d.getBrushStyle(), 106);
        d.setColour(*wxRED);
        d.setBrushColour(*wxGREEN);
        d.drawRectangle(20.5, 20.5, 40, 40);
    });
    EXPECT_FALSE(lit(image, 40, 40));
    // The left edge at x = 20.5 runs through the centres of column 20 and takes the pen colour,
    // not the brush colour.
    EXPECT_EQ(image.GetRed(20, 40), 255);
    EXPECT_EQ(image.GetGreen(20, 40), 0);

    const wxImage filled = draw([](OpenGLDrawer& d) {
        d.setColour(*wxRED);
        d.setBrushColour(*wxGREEN);
        // Only with the solid style does the brush colour reach the inside.
        d.setBrushStyle(100);
        d.drawRectangle(20.5, 20.5, 40, 40);
    });
    EXPECT_EQ(filled.GetGreen(40, 40), 255);
    EXPECT_EQ(filled.GetRed(40, 40), 0);
}

TEST_F(OpenGLDrawer2DTest, GradientDiscHasTheFirstColourOnTop)
{
    // The disc spans rows 14 to 114, so the probes at rows 17 and 111 sit three pixels inside its
    // top and bottom. The limits 230 and 25 leave room for the little of the other colour mixed in
    // there.
    const wxImage image = draw([](OpenGLDrawer& d) { d.drawGradientDisc(*wxRED, *wxBLUE, 0, 64, 64, 50); });
    EXPECT_GT(image.GetRed(64, 17), 230);
    EXPECT_LT(image.GetBlue(64, 17), 25);
    EXPECT_GT(image.GetBlue(64, 111), 230);
    EXPECT_LT(image.GetRed(64, 111), 25);
    EXPECT_FALSE(lit(image, 5, 5));
}

TEST_F(OpenGLDrawer2DTest, ImageAtDefaultPositionIsUprightAtTheOrigin)
{
    wxImage picture(8, 8);
    // Only the top row is red and the rest is green, so a picture drawn upside down would show red
    // in row 7 instead of row 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetRGB(x, y, y == 0 ? 255 : 0, y == 0 ? 0 : 255, 0);
    const wxImage image = draw([&](OpenGLDrawer& d) { d.drawImage(picture, wxDefaultPosition); });
    EXPECT_EQ(image.GetRed(3, 0), 255);
    EXPECT_EQ(image.GetGreen(3, 1), 255);
    EXPECT_EQ(image.GetGreen(7, 7), 255);
    EXPECT_FALSE(lit(image, 8, 8));

    // The given point is the top left pixel of the picture: its red row lands on row 30 and the
    // first green one on row 31.
    const wxImage moved = draw([&](OpenGLDrawer& d) { d.drawBitmap(wxBitmap(picture), wxPoint(20, 30)); });
    EXPECT_EQ(moved.GetRed(20, 30), 255);
    EXPECT_EQ(moved.GetGreen(20, 31), 255);
    EXPECT_FALSE(lit(moved, 3, 0));

    // An invalid image is accepted and draws nothing.
    const wxImage nothing = draw([](OpenGLDrawer& d) { d.drawImage(wxImage(), 0.0, 0.0); });
    EXPECT_FALSE(lit(nothing, 0, 0));
}

TEST_F(OpenGLDrawer2DTest, ClipRectKeepsDrawingInside)
{
    const wxImage image = draw([](OpenGLDrawer& d) {
        d.setColour(*wxWHITE);
        d.setBrushColour(*wxWHITE);
        d.setBrushStyle(100);
        // The rectangle is given from the top left and covers pixels 10 to 29 both ways. GL counts
        // scissor rows from the bottom, so without a conversion the clip would land near the lower
        // edge and (20, 20) would stay dark.
        d.setClipRect(wxRect(10, 10, 20, 20));
        d.drawRectangle(0, 0, 128, 128);
        // Without the reset the second rectangle, far outside the clip, would not show.
        d.resetClipRect();
        d.drawRectangle(100, 100, 10, 10);
    });
    EXPECT_TRUE(lit(image, 20, 20));
    EXPECT_FALSE(lit(image, 5, 5));
    EXPECT_FALSE(lit(image, 40, 40));
    EXPECT_TRUE(lit(image, 105, 105));
}

TEST_F(OpenGLDrawer2DTest, LinesNeedEnoughPoints)
{
    RealPointArray two;
    two.Add(wxRealPoint(10, 10.5));
    two.Add(wxRealPoint(100, 10.5));
    const wxImage closed = draw([&](OpenGLDrawer& d) {
        d.setColour(*wxWHITE);
        // Two points cannot enclose anything, so a closed line through them is not drawn, while
        // the open one below is.
        d.drawLines(two, true);
    });
    EXPECT_FALSE(lit(closed, 50, 10));
    const wxImage open = draw([&](OpenGLDrawer& d) {
        d.setColour(*wxWHITE);
        d.drawLines(two, false);
    });
    EXPECT_TRUE(lit(open, 50, 10));
}

TEST_F(OpenGLDrawer2DTest, PerVertexColoursAndPenRestored)
{
    ColourArray one;
    one.Add(*wxGREEN);
    ColourArray four;
    for (int i = 0; i < 4; ++i)
        four.Add(*wxBLUE);
    OpenGLVector after;
    const wxImage image = draw([&](OpenGLDrawer& d) {
        d.setColour(*wxRED);
        d.drawLine(0.0, 10.5, 128.0, 10.5, one);
        d.setBrushStyle(100);
        d.drawRadiusRectangle(20, 40, 60, 40, 8, four);
        GLfloat c[4];
        // Drawing with per-vertex colours changes GL's current colour. Reading it back shows that
        // the pen's red is in place again after the call.
        glGetFloatv(GL_CURRENT_COLOR, c);
        after = OpenGLVector(c[0], c[1], c[2], c[3]);
    });
    // A single colour is ignored.
    EXPECT_EQ(image.GetRed(50, 10), 255);
    EXPECT_EQ(image.GetGreen(50, 10), 0);
    // Four equal colours take both passes, outline included.
    EXPECT_EQ(image.GetBlue(50, 60), 255);
    // Row 40 is the top edge of the shape, where a pen-coloured outline would be red.
    EXPECT_EQ(image.GetBlue(50, 40), 255);
    EXPECT_EQ(image.GetRed(50, 40), 0);
    EXPECT_FLOAT_EQ(after.x, 1.0f);
    EXPECT_FLOAT_EQ(after.z, 0.0f);
}

TEST_F(OpenGLDrawer2DTest, GrabImageNeedsASize)
{
    m_canvas->makeCurrent();
    // Without a canvas there is no size to fall back on when the width and height are 0, so the
    // grab returns an invalid image.
    OpenGLDrawer drawer(nullptr);
    EXPECT_FALSE(drawer.grabImage(0, 0, 0, 0).IsOk());
    // A non-null start value proves that a failed read resets the pointer. It points at nothing
    // usable and must not be read or freed.
    unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
    EXPECT_FALSE(drawer.readPixels(buffer, 0, 0, -1, 5));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(drawer.getCanvasSize(), wxDefaultSize);
    // With an explicit size the grab needs no canvas, only the context made current above.
    EXPECT_EQ(drawer.grabImage(0, 0, 4, 3).GetSize(), wxSize(4, 3));
    EXPECT_FALSE(drawer.is3D());
}

TEST_F(OpenGLDrawer2DTest, RenderLeavesTheModelViewDepthAsFound)
{
    m_canvas->makeCurrent();
    // The scene leaves two matrices pushed on purpose. renderFrame() has to drop them, or the
    // stack would grow with each frame.
    m_canvas->scene = [] {
        glPushMatrix();
        glPushMatrix();
    };
    m_canvas->renderFrame();
    m_canvas->scene = nullptr;
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(OpenGLDrawer2DTest, VertexCountsOfCurvedShapes)
{
    int ellipse = 0, zero = 0, rounded = 0, pie = 0;
    draw([&](OpenGLDrawer& d) {
        ellipse = d.drawEllipticArc(false, 64, 64, 40, 20, 0, 2 * M_PI);
        // Radii of zero still produce the full set of vertices, so the count here does not depend
        // on the size.
        zero = d.drawEllipticArc(false, 64, 64, 0, 0, 0, 2 * M_PI);
        // The end angle lies before the start angle, so no vertices are produced, not even the
        // pie's centre.
        pie = d.drawEllipticArc(true, 64, 64, 20, 20, 1.0, 0.5);
        rounded = d.drawRadiusRectangle(10, 10, 100, 50, 10);
    });
    EXPECT_EQ(ellipse, 419);
    EXPECT_EQ(zero, 419);
    EXPECT_EQ(pie, 0);
    // Eight edge vertices and 16 for each corner.
    EXPECT_EQ(rounded, 8 + 4 * 16);
}

TEST(OpenGLDrawerColourTest, VectorToColourWrapsEachChannel)
{
    struct Case
    {
        OpenGLVector v;
        wxColour expected;
    };
    // Channels are cut to whole numbers and wrap at 256 instead of being clamped: 1.2 * 255 = 306
    // becomes 306 - 256 = 50, and 0.5 * 255 = 127.5 becomes 127.
    const Case cases[] = {
        {{1.2f, 0.5f, 0.0f, 1.0f}, wxColour(50, 127, 0, 255)},
        {{0.0f, 0.0f, 0.0f, 0.0f}, wxColour(0, 0, 0, 0)},
        {{1.0f, 1.0f, 1.0f, 1.0f}, wxColour(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        const wxColour got = OpenGLDrawer::vectorToColour(c.v);
        EXPECT_EQ(got.GetRGBA(), c.expected.GetRGBA());
    }
    // Each channel is divided by 255, with alpha going into w: 51 / 255 = 0.2 and 102 / 255 = 0.4.
    const OpenGLVector v = OpenGLDrawer::colourToVector(wxColour(255, 0, 51, 102));
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.2f);
    EXPECT_FLOAT_EQ(v.w, 0.4f);
}

TEST_F(OpenGLDrawer2DTest, StippleWithoutPatternKeepsTheLastOne)
{
    const wxImage image = draw([](OpenGLDrawer& d) {
        d.setBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_HORIZONTAL_HATCH));
        // Style 110 brings no pattern of its own, so the horizontal hatch loaded by the brush
        // before it stays in use.
        d.setBrushStyle(110);
        d.drawRectangle(0, 0, 128, 128);
    });
    // Window row 7 (image row 120) is a hatch line, row 8 is not.
    EXPECT_TRUE(lit(image, 64, 120));
    EXPECT_FALSE(lit(image, 64, 119));

    GLint mode[2] = {0, 0};
    draw([&](OpenGLDrawer& d) {
        // A transparent brush switches polygons to outlines. GL returns two values for this query,
        // front and back, hence the array of two.
        d.setBrush(*wxTRANSPARENT_BRUSH);
        glGetIntegerv(GL_POLYGON_MODE, mode);
        d.setBrush(*wxWHITE_BRUSH);
    });
    EXPECT_EQ(mode[0], GL_LINE);
}
