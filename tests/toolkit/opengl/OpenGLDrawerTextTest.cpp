/*
 * Checks how the drawer loads fonts, keeps its text layout settings and places text on a 2D
 * canvas. Tests about pixels draw a string and reduce the image with litBox() to the rectangle
 * around its lit pixels. The others question a drawer directly, which still needs the canvas
 * context to be current. The font belongs to the drawer's state, so each new drawer starts without
 * one and reports a line height of -1.
 */
#include "toolkit/opengl/OpenGLDrawer.h"

#include "GLTestCanvas.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
const wxString kFont = TestPaths::program("/fonts/arial.ttf");

struct LitBox
{
    // The start values lie beyond any pixel on the opposite side, so the first lit pixel sets all
    // four edges. If none is lit, right stays -1 and marks the box as empty.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

LitBox litBox(const wxImage& image)
{
    // The threshold of 60 used below is lower than the default of 100, so that fainter glyph
    // pixels count too.
    LitBox box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (lit(image, x, y, 60))
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class OpenGLDrawerTextTest : public GLCanvasFixture<SceneCanvas2D>
{
};
} // namespace

TEST_F(OpenGLDrawerTextTest, FaceSizeIsPointsTimesHundredOverSeventyTwo)
{
    // The result is cut, not rounded: 10 * 100 / 72 = 13.9 gives 13 and 12 * 100 / 72 = 16.7 gives
    // 16.
    const std::pair<unsigned, double> cases[] = {{10, 13}, {12, 16}, {72, 100}};
    m_canvas->makeCurrent();
    OpenGLDrawer drawer(m_canvas);
    EXPECT_EQ(drawer.getFontLineHeight(), -1);
    for (const auto& [size, face] : cases)
    {
        drawer.loadTTFFont(kFont, size, OpenGLDrawer::FONT_POLYGON);
        EXPECT_EQ(drawer.getFontLineHeight(), face) << size;
    }
    // Resizes the font already loaded, with no second load.
    drawer.setFontSize(12);
    EXPECT_EQ(drawer.getFontLineHeight(), 16);
}

TEST_F(OpenGLDrawerTextTest, LayoutSettings)
{
    m_canvas->makeCurrent();
    OpenGLDrawer drawer(m_canvas);
    struct Case
    {
        bool wrap;
        double length;
        double stored;
    };
    // Without wrapping the length is stored as -1. With it, 300 is kept even though it is wider
    // than the canvas, while 0.5 is replaced by 120 and 100000 by -1, the value that also stands
    // for no wrapping.
    const Case cases[] = {{false, 50, -1}, {true, 0.5, 120}, {true, 100000, -1}, {true, 300, 300}};
    for (const Case& c : cases)
    {
        drawer.setLineLength(c.wrap, c.length);
        EXPECT_EQ(drawer.getLineLength(), c.stored) << c.length;
    }
    drawer.resetLineLength();
    EXPECT_EQ(drawer.getLineLength(), -1);
    // A negative spacing falls back to 1, but zero is accepted as it is.
    const std::pair<double, double> spacing[] = {{-2, 1}, {0, 0}, {1.5, 1.5}};
    for (const auto& [in, out] : spacing)
    {
        drawer.setLineSpacing(in);
        EXPECT_EQ(drawer.getLineSpacing(), out);
    }
    // The alignment is stored unchanged, and resetState() brings it back to 0 together with the
    // spacing of 1.
    drawer.setTextAlignment(7);
    EXPECT_EQ(drawer.getTextAlignment(), 7);
    drawer.resetState();
    EXPECT_EQ(drawer.getTextAlignment(), 0);
    EXPECT_EQ(drawer.getLineSpacing(), 1);
}

TEST_F(OpenGLDrawerTextTest, TextLandsWhereTheExtentSays)
{
    wxRealSize extent;
    const wxImage image = draw([&](OpenGLDrawer& d) {
        d.loadTTFFont(kFont, 20, OpenGLDrawer::FONT_POLYGON);
        d.setColour(*wxWHITE);
        // Measured inside the scene, because the drawer and its font exist only while the scene
        // runs.
        extent = d.getTextExtent("HH");
        d.drawText("HH", 20, 60);
    });
    ASSERT_GT(extent.width, 5);
    ASSERT_GT(extent.height, 5);
    const LitBox box = litBox(image);
    ASSERT_FALSE(box.empty());
    // The tolerance allows for the blank margin a glyph has at its sides.
    EXPECT_NEAR(box.left, 20, 3);
    EXPECT_NEAR(box.right - box.left + 1, extent.width, 4);
    // Capitals stand on the baseline, going up the screen.
    EXPECT_NEAR(box.bottom, 59, 2);
    // With the baseline at 60, this demands letters more than ten pixels high.
    EXPECT_LT(box.top, 50);
}

// Letters beyond ASCII are one glyph each, as wide as their plain letters: read byte by byte,
// each would show as two.
TEST_F(OpenGLDrawerTextTest, LettersBeyondAsciiMeasureAsOneGlyph)
{
    const std::pair<wxString, wxString> cases[] = {{wxString::FromUTF8("\xc3\x84\xc3\x84"), "AA"},
                                                   {wxString::FromUTF8("\xc3\x96\xc3\x96\xc3\x96"), "OOO"}};
    m_canvas->makeCurrent();
    OpenGLDrawer drawer(m_canvas);
    drawer.loadTTFFont(kFont, 20, OpenGLDrawer::FONT_POLYGON);
    for (const auto& [accented, plain] : cases)
        EXPECT_NEAR(drawer.getTextExtent(accented).width, drawer.getTextExtent(plain).width, 1.0) << plain;
}

TEST_F(OpenGLDrawerTextTest, SecondLineIsOneLineHeightLower)
{
    // Returns the first lit row for a text drawn at a fixed position, so two calls can be compared
    // directly.
    auto topOf = [&](const wxString& text) {
        return litBox(draw([&](OpenGLDrawer& d) {
                   d.loadTTFFont(kFont, 10, OpenGLDrawer::FONT_POLYGON);
                   d.setColour(*wxWHITE);
                   d.drawText(text, 20, 40);
               }))
            .top;
    };
    const int first = topOf("H");
    // The leading newline leaves the first line empty, so the letter measured stands on the
    // second.
    const int second = topOf("\nH");
    // Size 10 has a line height of 13. The range allows some extra leading but rules out both an
    // unmoved line and a double step.
    EXPECT_GE(second - first, 11);
    EXPECT_LE(second - first, 20);
}

TEST_F(OpenGLDrawerTextTest, RasterKindsTruncateThePosition)
{
    for (OpenGLDrawer::FONT_TYPE kind : {OpenGLDrawer::FONT_PIXMAP, OpenGLDrawer::FONT_BITMAP})
    {
        auto at = [&](double x, double y, double angle) {
            return draw([&](OpenGLDrawer& d) {
                d.loadTTFFont(kFont, 14, kind);
                d.setColour(*wxWHITE);
                EXPECT_EQ(d.getFontType(), kind);
                // Raster text must ignore this shift: the left edge is expected near 10 further
                // down, not near 40.
                glTranslated(30, 30, 0);
                d.drawText("Hg", x, y, angle);
            });
        };
        const wxImage whole = at(10, 40, 0);
        // The fractions are dropped, giving 10 and 40 again, and the angle of 45 has no effect, so
        // both images must match byte for byte.
        const wxImage fraction = at(10.9, 40.9, 45);
        ASSERT_FALSE(litBox(whole).empty()) << kind;
        EXPECT_EQ(memcmp(whole.GetData(), fraction.GetData(), size_t(128 * 128 * 3)), 0) << kind;
        EXPECT_NEAR(litBox(whole).left, 10, 3);
    }
}

TEST_F(OpenGLDrawerTextTest, PushAndPopRestoreFontAndLayout)
{
    m_canvas->makeCurrent();
    OpenGLDrawer drawer(m_canvas);
    // With no font loaded there is nothing to save, so the pop that follows reports failure.
    drawer.pushFont();
    EXPECT_FALSE(drawer.popFont());

    drawer.loadTTFFont(kFont, 10, OpenGLDrawer::FONT_POLYGON);
    drawer.setTextAlignment(2);
    drawer.setLineSpacing(1.5);
    drawer.setLineLength(true, 200);
    drawer.pushFont();
    // Pushing leaves the drawer without a font until another is loaded or the old one is popped.
    EXPECT_EQ(drawer.getFontLineHeight(), -1);
    drawer.loadTTFFont(kFont, 30, OpenGLDrawer::FONT_PIXMAP);
    drawer.setTextAlignment(1);
    drawer.setLineSpacing(3);
    // 30 * 100 / 72 = 41.7, cut to 41.
    EXPECT_EQ(drawer.getFontLineHeight(), 41);
    EXPECT_TRUE(drawer.popFont());
    EXPECT_EQ(drawer.getFontLineHeight(), 13);
    EXPECT_EQ(drawer.getTextAlignment(), 2);
    EXPECT_EQ(drawer.getLineSpacing(), 1.5);
    EXPECT_EQ(drawer.getLineLength(), 200);
    EXPECT_EQ(drawer.getFontType(), OpenGLDrawer::FONT_POLYGON);
    // Popping with nothing saved returns false and also drops the font in use, as the line height
    // of -1 shows.
    EXPECT_FALSE(drawer.popFont());
    EXPECT_EQ(drawer.getFontLineHeight(), -1);
}

TEST_F(OpenGLDrawerTextTest, MissingFontIsLoggedAndDrawsNothing)
{
    // The percent signs would be taken as format fields if the path were used as a format string.
    // The log must show them unchanged.
    const wxString path = "/nonexistent/%s%d.ttf";
    LogCapture log;
    wxRealSize extent;
    double height = 0;
    const wxImage image = draw([&](OpenGLDrawer& d) {
        // A working font is loaded first to show what a failed load does to it: the font is gone,
        // but the font type keeps its earlier value.
        d.loadTTFFont(kFont, 10, OpenGLDrawer::FONT_BITMAP);
        d.loadTTFFont(path, 10, OpenGLDrawer::FONT_POLYGON);
        d.setColour(*wxWHITE);
        d.drawText("HH", 20, 60);
        extent = d.getTextExtent("HH");
        height = d.getFontLineHeight();
        EXPECT_EQ(d.getFontType(), OpenGLDrawer::FONT_BITMAP);
    });
    // Drawing and measuring without a font must not log the failure again, so exactly one message
    // is expected.
    EXPECT_EQ(log.countContaining("Could not load font: " + path), 1u);
    EXPECT_EQ(extent.width, -1);
    EXPECT_EQ(extent.height, -1);
    EXPECT_EQ(height, -1);
    EXPECT_TRUE(litBox(image).empty());
}
