/*
 * Checks the hot key help box as drawn into an OpenGL scene and as rendered into a wxBitmap. Both
 * renderers leave their measurements for lastHotKeyHelpGeometry, and the next drawing replaces
 * them, so each test takes a copy right after the drawing it means. The layout test fixes the text
 * widths and compares numbers, while the others use the real font, or a missing one, and look at
 * pixels. Bindings sit in named profiles, set before a manager is made for the name and cleared
 * again at tear-down.
 */
#include "viewers/gauges/HotKeyHelpDrawing.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "toolkit/opengl/GLTestCanvas.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <memory>

namespace
{
const wxString kHelpFont = TestPaths::program("/fonts/arial.ttf");

// Pictures to look at by eye, when a directory is given for them.
void keepPicture(const wxImage& image, const char* name)
{
    const char* dir = std::getenv("TB_HOTKEY_HELP_PICTURES");
    if (dir == nullptr)
        return;
    // Looks first so that repeated calls do not register the handler twice; wxImage owns the one
    // it is given.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // On a blue ground, so the translucent parts show.
    wxImage shown(image.GetWidth(), image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            // A picture without an alpha channel counts as fully opaque.
            const int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
            // Plain blending over the ground: white at alpha 200 over the red ground of 60 gives
            // (255 * 200 + 60 * 55) / 255 = 212.
            const auto mix = [a](int over, int ground) { return static_cast<unsigned char>((over * a + ground * (255 - a)) / 255); };
            shown.SetRGB(x, y, mix(image.GetRed(x, y), 60), mix(image.GetGreen(x, y), 120), mix(image.GetBlue(x, y), 200));
        }
    // Nearest-neighbour scaling keeps each source pixel as a sharp block of three by three.
    shown.Rescale(shown.GetWidth() * 3, shown.GetHeight() * 3, wxIMAGE_QUALITY_NEAREST)
        .SaveFile(wxString(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// Widths as the test says, whatever the font.
class FixedWidths
{
public:
    // Texts other than the two named measure 0, so the command name CMD would add nothing to a
    // width.
    FixedWidths()
    {
        setHotKeyHelpTextMeasurer([](const wxString& text) {
            if (text == "Title")
                return 100.0;
            if (text == "Keys")
                return 40.0;
            return 0.0;
        });
    }
    // The measurer is set for the whole program, so it is put back here, which also happens when a
    // failed ASSERT leaves the test early.
    ~FixedWidths() { setHotKeyHelpTextMeasurer(nullptr); }
};

class HotKeyHelpDrawingTest : public GLCanvasFixture<SceneCanvas2D>
{
protected:
    void TearDown() override
    {
        // Profiles are static and would otherwise carry over into the next test.
        wxHotKeyManager::clearProfiles();
        GLCanvasFixture<SceneCanvas2D>::TearDown();
    }
};
} // namespace

TEST_F(HotKeyHelpDrawingTest, BothRenderersLayTheBoxOutFromTheWidestTextsAndTheRowUnit)
{
    wxHotKeyManager::setProfile("NoKeys", {});
    wxHotKeyManager::setProfile("OneKey", {{"Keys", "CMD", "Title"}});
    // With no rows the width is the margins alone, 20 + 12 = 32. One row adds the title's 100 and
    // the keys' 40, which makes 172.
    const struct
    {
        const char* target;
        double width;
        double heightBeyondRows;
        size_t rows;
    } cases[] = {
        {"NoKeys", 10 * 2 + 6 * 2, 24, 0},
        {"OneKey", 172, 24, 1},
    };
    FixedWidths widths;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        wxHotKeyManager manager{wxString(c.target)};
        wxVariantHash style;
        style["fontFile"] = kHelpFont;

        // The context must be current before a drawer is made on the canvas.
        m_canvas->makeCurrent();
        OpenGLDrawer drawer(m_canvas);
        drawHotKeyHelpPanel(drawer, 64.0, 50.0, manager, style);
        // A copy, since the bitmap rendering further down replaces the stored geometry.
        const HotKeyHelpGeometry gl = lastHotKeyHelpGeometry();
        EXPECT_EQ(gl.unit, 13.0) << "text 10 high";
        EXPECT_DOUBLE_EQ(gl.label.width, c.width);
        // The rows stand 1.15 units apart, every one inside the box.
        EXPECT_DOUBLE_EQ(gl.label.height, c.rows * gl.unit * 1.15 + c.heightBeyondRows);
        // The box is centred on the given point and not pushed back into view: at 172 wide its
        // left edge lies at 64 - 86 = -22.
        EXPECT_DOUBLE_EQ(gl.label.x, 64.0 - c.width / 2);
        // One row is 13 * 1.15 + 24 = 38.95 high, so the top lies at 50 - 19.475 = 30.525.
        EXPECT_DOUBLE_EQ(gl.label.y, 50.0 - gl.label.height / 2);
        ASSERT_EQ(gl.titles.size(), c.rows);
        if (c.rows == 1)
        {
            EXPECT_DOUBLE_EQ(gl.label.x, 64.0 - 86);
            EXPECT_DOUBLE_EQ(gl.titles[0].x, gl.label.x + 4);
            // The key column begins after the widest title: -22 + 2 + 6 + 100 = 86.
            EXPECT_DOUBLE_EQ(gl.keys[0].x, gl.label.x + 2 + 6 + 100);
            EXPECT_DOUBLE_EQ(gl.titles[0].y, gl.label.y + 4 + 13 * 1.15);
        }

        // The renderer returns a new bitmap that the caller must delete.
        std::unique_ptr<wxBitmap> picture(renderHotKeyHelpPanel(manager, style));
        const HotKeyHelpGeometry bitmap = lastHotKeyHelpGeometry();
        EXPECT_EQ(bitmap.unit, 12.0) << "text 12 high";
        EXPECT_DOUBLE_EQ(bitmap.label.width, c.width);
        EXPECT_DOUBLE_EQ(bitmap.label.height, c.rows * 12.0 * 1.15 + c.heightBeyondRows);
        EXPECT_DOUBLE_EQ(bitmap.label.x, 0.0);
        EXPECT_DOUBLE_EQ(bitmap.label.y, 0.0);
        ASSERT_TRUE(picture && picture->IsOk());
        // A bitmap needs whole pixels, so the height 12 * 1.15 + 24 = 37.8 is rounded up to the
        // enclosing rectangle.
        EXPECT_EQ(picture->GetSize(), bitmap.label.GetEnclosingRect().GetSize());
        // The frame lies half a border outside the covering rectangle.
        EXPECT_DOUBLE_EQ(bitmap.frame.x, -1.0);
        EXPECT_DOUBLE_EQ(bitmap.frame.width, bitmap.label.GetEnclosingRect().width + 2.0);
    }
}

TEST_F(HotKeyHelpDrawingTest, TheBitmapShowsTwoColumnsInAHalfClearBoxAndNeverExceedsItsCanvas)
{
    wxHotKeyManager::setProfile("Help", {{"F1", "HELP", "Show or hide this help"},
                                         {"Ctrl+Shift+PgDn", "NEXT", "Next marker"},
                                         {"NumPad Add", "ZOOM", "Zoom in"}});
    wxHotKeyManager manager{wxString("Help")};
    wxVariantHash style;
    style["fontFile"] = kHelpFont;
    std::unique_ptr<wxBitmap> picture(renderHotKeyHelpPanel(manager, style));
    ASSERT_TRUE(picture && picture->IsOk());
    const wxImage image = picture->ConvertToImage();
    keepPicture(image, "help-bitmap");
    // Reading alpha values below needs an alpha channel to be there.
    ASSERT_TRUE(image.HasAlpha());
    // Taken before the large profile is rendered, which overwrites the stored geometry.
    const HotKeyHelpGeometry panel = lastHotKeyHelpGeometry();
    // Inside the box is white at 200 up to the edges: the outline is centred half a border
    // outside the covered rectangle, beyond the bitmap.
    for (const wxPoint& at : {wxPoint(image.GetWidth() / 2, 0), wxPoint(image.GetWidth() / 2, 6),
                              wxPoint(0, image.GetHeight() / 2)})
    {
        EXPECT_EQ(image.GetAlpha(at.x, at.y), 200) << at.x << "," << at.y;
        EXPECT_EQ(image.GetRed(at.x, at.y), 255) << at.x << "," << at.y;
    }
    // Dark text in both columns.
    const auto darkIn = [&image](int fromX, int toX) {
        // The alpha condition keeps clear pixels, whose colour may well be black, from counting as
        // text.
        int dark = 0;
        for (int y = 8; y < image.GetHeight() - 8; ++y)
            for (int x = fromX; x < toX; ++x)
                dark += image.GetRed(x, y) < 100 && image.GetAlpha(x, y) > 150;
        return dark;
    };
    ASSERT_EQ(panel.keys.size(), 3u);
    // The x where the keys start. The title search stops 4 pixels before it, so no pixel counts
    // for both columns.
    const int split = static_cast<int>(panel.keys[0].x);
    EXPECT_GT(darkIn(8, split - 4), 50);
    EXPECT_GT(darkIn(split, image.GetWidth() - 8), 50);

    std::vector<wxHotKeyManager::Binding> many;
    // At 12 * 1.15 a row, 200 rows need 2760 pixels, far beyond the 1042 the bitmap may have.
    for (int i = 0; i < 200; ++i)
        many.push_back({wxString::Format("Ctrl+Alt+Shift+F%d with a long name", i), wxString::Format("C%d", i),
                        wxString::Format("A very long command title that goes on and on %d", i)});
    wxHotKeyManager::setProfile("Many", many);
    wxHotKeyManager large{wxString("Many")};
    std::unique_ptr<wxBitmap> cut(renderHotKeyHelpPanel(large, style));
    ASSERT_TRUE(cut && cut->IsOk());
    // The geometry still tells the full height, while the bitmap itself is cut off at 1042.
    EXPECT_GT(lastHotKeyHelpGeometry().label.height, 1042.0);
    EXPECT_LE(cut->GetWidth(), 1042);
    EXPECT_EQ(cut->GetHeight(), 1042);
}

TEST_F(HotKeyHelpDrawingTest, TheSceneGetsTheBoxCentredAndAMissingFontLeavesTheFrameWithoutText)
{
    wxHotKeyManager::setProfile("Help", {{"F1", "HELP", "Help"}});
    wxHotKeyManager manager{wxString("Help")};
    const struct
    {
        const char* name;
        std::string font;
        bool text;
    } cases[] = {
        {"help-gl", TestPaths::program("/fonts/arial.ttf"), true},
        {"help-gl-nofont", "/nonexistent/arial.ttf", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxVariantHash style;
        style["fontFile"] = wxString(c.font);
        const wxImage image = draw([&](OpenGLDrawer& drawer) { drawHotKeyHelpPanel(drawer, 64.0, 64.0, manager, style); });
        keepPicture(image, c.name);
        const HotKeyHelpGeometry panel = lastHotKeyHelpGeometry();
        EXPECT_NEAR(panel.label.x + panel.label.width / 2, 64.0, 1e-9);
        EXPECT_NEAR(panel.label.y + panel.label.height / 2, 64.0, 1e-9);
        // Lit box inside the frame, dark clear canvas well outside it.
        EXPECT_TRUE(lit(image, 64, static_cast<int>(panel.label.y) + 3));
        EXPECT_FALSE(lit(image, 2, 2));
        // The probe row is held at 127 at most, so that a tall box cannot push it off the picture.
        EXPECT_FALSE(lit(image, 64, std::min(127, static_cast<int>(panel.frame.y + panel.frame.height) + 3)));
        // Counts pixels at least 5 in from the box edges, which leaves the outline out of the
        // count.
        int dark = 0;
        for (int y = static_cast<int>(panel.label.y) + 5; y < static_cast<int>(panel.label.y + panel.label.height) - 5; ++y)
            for (int x = static_cast<int>(panel.label.x) + 5; x < static_cast<int>(panel.label.x + panel.label.width) - 5; ++x)
                dark += !lit(image, x, y, 300);
        // One check serves both cases: with the font more than ten dark pixels must be found,
        // without it ten at most.
        EXPECT_EQ(dark > 10, c.text) << dark;
    }
}
