/*
 * Exercises DrawHelper's static functions on real files and in-memory bitmaps: picture lookup,
 * colour texts and arithmetic, the pixel font, text along an arc, multi-line text and image edits.
 * The lookup tests share a fixture that points DirHelper at a program directory, and some switch
 * it to a temporary one. Drawing tests paint on a plain bitmap, convert it to a wxImage and read
 * the pixels back with glyphAt or inkBox. LogCapture, where used, is created before the calls
 * under test, so that the lines it counts are theirs.
 */
#include "toolkit/drawing/DrawHelper.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxHSLColor.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/font.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
// gtest builds a new fixture for each test, so the init in SetUp puts the program directory back
// after a test that pointed DirHelper at a temporary one.
class DrawHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler list is global to the process, so the PNG handler is added only if no
        // earlier test has done it; wxImage takes ownership of it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
        DirHelper::init(TestPaths::programDir());
    }
    // The member rw is destroyed after TearDown has run, so the variable is gone before the
    // directory it names.
    void TearDown() override { unsetenv("QUORDIR_RW"); }

    TempDir rw;
};

wxBitmap filledBitmapWhite(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The bitmap is taken out of the DC before it is returned, since a bitmap still selected into
    // a memory DC must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
}

TEST_F(DrawHelperTest, PicturesComeFromTheIconsDirectory)
{
    LogCapture log;
    const wxImage banner = DrawHelper::GetImage("quortune-banner-black-starting.png");
    ASSERT_TRUE(banner.IsOk());
    EXPECT_EQ(banner.GetSize(), wxSize(480, 140));
    EXPECT_TRUE(log.lines().empty());
}

// Both failures look the same to the caller: a valid 16x16 image and a single log line with the
// full path. A file that exists but does not decode is also reported as not found, and no further
// line of the image loader may reach the log.
TEST_F(DrawHelperTest, AMissingOrBrokenPictureIsTheSmallStockPictureAndIsLogged)
{
    TempDir program;
    setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
    DirHelper::init(program.path());
    TempDir::writeText(program.file("graphics/icons/broken.png"), "not a picture");
    for (const char* name : {"missing.png", "broken.png"})
    {
        LogCapture log;
        const wxImage image = DrawHelper::GetImage(name);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << name;
        EXPECT_TRUE(log.contains("DrawHelper::GetImage() not found: " + program.file("graphics/icons/") + name));
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}

TEST_F(DrawHelperTest, PicturesComeFromTheDirectoryOfTheGivenIdAndAMissIsLogged)
{
    TempDir program;
    setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
    DirHelper::init(program.path());
    // A 3x2 picture cannot be mistaken for the 16x16 stock one, and PNG is lossless, so the red
    // value 200 must come back exactly.
    wxImage red(3, 2);
    red.SetRGB(wxRect(0, 0, 3, 2), 200, 0, 0);
    if (!wxDirExists(program.file("graphics")))
        wxMkdir(program.file("graphics"));
    ASSERT_TRUE(red.SaveFile(program.file("graphics/head.png"), wxBITMAP_TYPE_PNG));
    {
        LogCapture log;
        const wxImage image = DrawHelper::GetImage("head.png", DirHelper::DIR_GRAPHICS);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(3, 2));
        EXPECT_EQ(image.GetRed(1, 1), 200);
        EXPECT_TRUE(log.lines().empty());
    }
    // The same name is not looked for in the icons directory, nor a name outside the directory.
    for (const auto& [name, dirId] : {std::pair<const char*, int>{"head.png", DirHelper::DIR_ICONS},
                                      {"../graphics/head.png", DirHelper::DIR_ICONS},
                                      {"head.png", 9999},
                                      {"head.png", -1}})
    {
        LogCapture log;
        // An id that names no directory, such as 9999 or -1, is handled like a missing file: the
        // stock picture and one log line.
        const wxImage image = DrawHelper::GetImage(name, dirId);
        ASSERT_TRUE(image.IsOk()) << name << " " << dirId;
        EXPECT_EQ(image.GetSize(), wxSize(16, 16)) << name << " " << dirId;
        EXPECT_EQ(log.lines().size(), 1u) << name << " " << dirId;
    }
}

namespace
{
// Dots of a pixel-font glyph drawn at (x, 0), row by row, '#' for a set pixel.
std::string glyphAt(const wxImage& image, int x, int width)
{
    // Rows are joined with '|' after each, so a failed comparison prints the whole glyph. Only red
    // is read, which is enough for white on black. The caller keeps x + width inside the image,
    // which needs at least five rows.
    std::string rows;
    for (int j = 0; j < 5; ++j)
    {
        for (int k = 0; k < width; ++k)
            rows += image.GetRed(x + k, j) > 128 ? '#' : '.';
        rows += '|';
    }
    return rows;
}

wxBitmap blackBitmap(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The box around every pixel darker than the white background.
wxRect inkBox(const wxImage& image)
{
    // The box starts inside out, so the first dark pixel sets all four sides. If there is none,
    // right stays -1 and an empty rectangle is returned.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Both edges belong to the box, hence the + 1: ink in columns 3 to 7 is 5 wide. Pixels count
    // from red below 128, so paler antialiased edges stay outside.
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}
}

// The rgba form is found inside longer text and with blanks around its numbers, and its alpha runs
// from 0 to 255. Larger numbers keep their low eight bits: 300 - 256 = 44. Other texts are read as
// wx colour names or hex forms.
TEST(DrawHelperColourTest, RgbaTextsParseWithTheirLowEightBits)
{
    const struct
    {
        const char* text;
        wxColour expected;
    } rows[] = {
        {"rgba(10, 20 ,30,40)", wxColour(10, 20, 30, 40)},
        {"colour: rgba(1,2,3,4) and more", wxColour(1, 2, 3, 4)},
        {"rgba(300,0,0,255)", wxColour(44, 0, 0, 255)},
        {"red", wxColour(255, 0, 0, 255)},
        {"#0A141E", wxColour(10, 20, 30, 255)},
    };
    for (const auto& row : rows)
    {
        const wxColour colour = DrawHelper::parseRgba(row.text);
        ASSERT_TRUE(colour.IsOk()) << row.text;
        EXPECT_EQ(colour, row.expected) << row.text;
        // Alpha is compared on its own too, so that a lost alpha shows up by itself in the failure
        // message.
        EXPECT_EQ(colour.Alpha(), row.expected.Alpha()) << row.text;
    }
    // Three numbers are not the rgba form: whatever wx makes of the text stands.
    wxColour byWx;
    // The expectation is taken from wx at run time, so the test holds whether or not wx accepts
    // three numbers in this form.
    const bool wxTakesIt = byWx.Set("rgba(10,20,30)");
    const wxColour three = DrawHelper::parseRgba("rgba(10,20,30)");
    EXPECT_EQ(three.IsOk(), wxTakesIt);
    if (wxTakesIt)
    {
        EXPECT_EQ(three, byWx);
    }
    for (const char* bad : {"", "no colour"})
        EXPECT_FALSE(DrawHelper::parseRgba(bad).IsOk()) << bad;
    // Characters no encoding has are no colour either (the matcher would log an error).
    wxString beyond = "red";
    // The value lies above 0x10FFFF, the last Unicode code point.
    beyond += wxUniChar(0x119358);
    EXPECT_FALSE(DrawHelper::parseRgba(beyond).IsOk());
    // The toolkit's own form, a fraction as alpha in any case; one it cannot round is no
    // colour (it would assert).
    EXPECT_EQ(DrawHelper::parseRgba("RGBA(255, 0, 0, 0.5)").Alpha(), wxColour("rgba(255,0,0,0.5)").Alpha());
    // The alphas here are a huge exponent, a negative number, a letter and digit runs far too long
    // for an integer; the last text also has a line feed and no closing bracket.
    for (const char* bad : {"rgbA(255, 0, 0, 1e8)", "rgba(1,2,3,-1)", "rgba(1,2,3,x)", "rgba(60,50,20,25333333333333)1,2,3,4)",
                            "rgba(0,20,30,\n1666666666666666666665"})
        EXPECT_FALSE(DrawHelper::parseRgba(bad).IsOk()) << bad;
}

// The wx format flag counts only for opaque colours: at alpha 254 the rgba form is written even
// though HTML syntax was asked for. An invalid colour gives an empty text.
TEST(DrawHelperColourTest, OpaqueColoursWriteInWxFormTheOthersAsRgba)
{
    EXPECT_EQ(DrawHelper::toRgbaString(wxColour(1, 2, 3, 255), wxC2S_HTML_SYNTAX), "#010203");
    EXPECT_EQ(DrawHelper::toRgbaString(*wxRED, wxC2S_NAME), "red");
    EXPECT_EQ(DrawHelper::toRgbaString(wxColour(1, 2, 3, 254), wxC2S_HTML_SYNTAX), "rgba(1,2,3,254)");
    EXPECT_EQ(DrawHelper::toRgbaString(wxColour(), wxC2S_HTML_SYNTAX), "");
    // The two colours take different ways back through parseRgba: alpha 0 travels as rgba text,
    // the opaque one as #C86432.
    for (const wxColour& colour : {wxColour(9, 8, 7, 0), wxColour(200, 100, 50, 255)})
    {
        const wxColour back = DrawHelper::parseRgba(DrawHelper::toRgbaString(colour, wxC2S_HTML_SYNTAX));
        EXPECT_EQ(back, colour);
        EXPECT_EQ(back.Alpha(), colour.Alpha());
    }
}

TEST(DrawHelperColourTest, AlphaInversionAndLightness)
{
    wxColour colour(10, 20, 30, 255);
    DrawHelper::setAlpha(colour, 7);
    EXPECT_EQ(colour, wxColour(10, 20, 30, 7));
    EXPECT_EQ(colour.Alpha(), 7);

    // Each colour channel becomes 255 minus itself, so 10 gives 245. With 0 as second argument
    // alpha 255 turns into 0 as well; with 2 | 1 it stays 255.
    const wxColour inverted = DrawHelper::invertColour(wxColour(10, 20, 30, 255), 0);
    EXPECT_EQ(inverted, wxColour(245, 235, 225, 0));
    EXPECT_EQ(inverted.Alpha(), 0);
    const wxColour kept = DrawHelper::invertColour(wxColour(10, 20, 30, 255), 2 | 1);
    EXPECT_EQ(kept, wxColour(245, 235, 225, 255));
    EXPECT_EQ(kept.Alpha(), 255);

    // The amount is added to the HSL lightness and the sum held within 0 to 1: 0.9 + 0.3 ends at
    // 1, which is white, and 0.1 - 0.3 at 0, which is black.
    const wxColour light = wxHSLColor(0.0, 0.5, 0.9).ToColour();
    EXPECT_NEAR(wxHSLColor(DrawHelper::adjustLightness(light, 0.3)).m_l, 1.0, 1e-9);
    EXPECT_EQ(DrawHelper::adjustLightness(light, 0.3), *wxWHITE);
    const wxColour dark = wxHSLColor(0.0, 0.5, 0.1).ToColour();
    EXPECT_EQ(DrawHelper::adjustLightness(dark, -0.3), *wxBLACK);
    const wxColour mid = DrawHelper::adjustLightness(wxHSLColor(0.0, 0.0, 0.5).ToColour(), 0.25);
    // 0.75 * 255 is 191.25; the tolerance of 1 allows for rounding to 8 bits on the way in and
    // out.
    EXPECT_NEAR(mid.Red(), 191, 1);
}

TEST(DrawHelperPixelFontTest, LettersAreCapitalsAndUnknownCharactersAreBlocks)
{
    wxBitmap bitmap = blackBitmap(30, 8);
    DrawHelper::drawPixelTextOnBitmap(bitmap, "ab", wxPoint(0, 0), *wxWHITE, false);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(glyphAt(image, 0, 5), "#####|#...#|#####|#...#|#...#|");
    // The second glyph starts at 6: five pixels for the first and one empty column, which the next
    // check reads at x = 5.
    EXPECT_EQ(glyphAt(image, 6, 5), "####.|#...#|####.|#...#|####.|");
    EXPECT_EQ(glyphAt(image, 5, 1), ".|.|.|.|.|");

    // A fresh black bitmap is needed for each text, or dots of the one before would remain in the
    // glyphs read back.
    bitmap = blackBitmap(30, 8);
    DrawHelper::drawPixelTextOnBitmap(bitmap, "A1", wxPoint(0, 0), *wxWHITE, false);
    image = bitmap.ConvertToImage();
    EXPECT_EQ(glyphAt(image, 0, 5), "#####|#...#|#####|#...#|#...#|");
    // The font has no digit here: '1' comes out as a full 5x5 block.
    EXPECT_EQ(glyphAt(image, 6, 5), "#####|#####|#####|#####|#####|");

    // A line feed is a block too, and the slash is three pixels wide.
    bitmap = blackBitmap(30, 8);
    DrawHelper::drawPixelTextOnBitmap(bitmap, "E/\nE", wxPoint(0, 0), *wxWHITE, true);
    image = bitmap.ConvertToImage();
    // Start columns follow from the widths: E at 0, the slash at 5 + 1 = 6, the block at 6 + 3 + 1
    // = 10 and the last E at 10 + 5 + 1 = 16.
    EXPECT_EQ(glyphAt(image, 0, 5), "#####|#....|####.|#....|#####|");
    EXPECT_EQ(glyphAt(image, 6, 3), "..#|.#.|.#.|.#.|#..|");
    EXPECT_EQ(glyphAt(image, 10, 5), "#####|#####|#####|#####|#####|");
    EXPECT_EQ(glyphAt(image, 16, 5), "#####|#....|####.|#....|#####|");

    // Drawing on an invalid bitmap must return without effect and leave it invalid.
    wxBitmap invalid;
    DrawHelper::drawPixelTextOnBitmap(invalid, "A", wxPoint(0, 0), *wxWHITE, false);
    EXPECT_FALSE(invalid.IsOk());
}

// The gap is counted between glyphs and not after the last: "AB" is 5 + 1 + 5 = 11 and "A/" is 5 +
// 1 + 3 = 9. An empty text is 0 wide but still 5 high.
TEST(DrawHelperPixelFontTest, ExtentsAddGlyphWidthsAndOneBetween)
{
    const struct
    {
        const char* text;
        int width;
    } rows[] = {{"AB", 11}, {"", 0}, {"a", 5}, {"A/", 9}, {"I I", 12}, {"A1", 11}};
    for (const auto& row : rows)
        EXPECT_EQ(DrawHelper::getPixelTextExtent(row.text), wxSize(row.width, 5)) << row.text;
}

TEST(DrawHelperArcTextTest, At270TheTextIsCentredAtTheBottom)
{
    wxBitmap bitmap = filledBitmapWhite(200, 200);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(12)));
    dc.SetTextForeground(*wxBLACK);
    LogCapture log;
    // The -1 values mean no expand angle and no height limit, so the font must keep its 12 points.
    DrawHelper::DrawArcText(dc, "ABCDE", wxPoint(100, 100), 80, 270, -1, -1);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 12);
    dc.SelectObject(wxNullBitmap);
    const wxRect ink = inkBox(bitmap.ConvertToImage());
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR(ink.x + ink.width / 2.0, 100.0, 8.0);
    // The circle's lowest point is at y = 100 + 80 = 180, and its top at 20, so ink that starts
    // below 150 can only be text at the bottom.
    EXPECT_GT(ink.y, 150);
    EXPECT_EQ(log.countContaining("DrawHelper::DrawArcText str=ABCDE, center.x=100, center.y=100, radius=80.0, "
                                  "angle=270.0, textExpandAngle=-1.0, maxTextHeight=-1"),
              1u);
}

TEST(DrawHelperArcTextTest, AnExpandAngleEnlargesTheFontUpToTheLimit)
{
    wxBitmap bitmap = filledBitmapWhite(200, 200);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(8)));
    DrawHelper::DrawArcText(dc, "AB", wxPoint(100, 100), 80, 270, 60, -1);
    EXPECT_GT(dc.GetFont().GetPointSize(), 8);
    // The first call leaves its enlarged font in the DC, so the size is set back to 8 before the
    // limited call.
    dc.SetFont(wxFont(wxFontInfo(8)));
    DrawHelper::DrawArcText(dc, "AB", wxPoint(100, 100), 80, 270, 60, 10);
    // The limit of 10 is reached exactly, as the same angle without a limit would enlarge further
    // or stop elsewhere.
    EXPECT_EQ(dc.GetFont().GetPointSize(), 10);
    dc.SelectObject(wxNullBitmap);
}

TEST(DrawHelperArcTextTest, EmptyTextOrZeroRadiusDrawNothing)
{
    for (const auto& [text, radius] : {std::pair<const char*, double>{"", 80.0}, {"ABC", 0.0}})
    {
        wxBitmap bitmap = filledBitmapWhite(100, 100);
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(9)));
        LogCapture log;
        // The expand angle of 90 would enlarge the font, so an unchanged size of 9 shows that the
        // call returns before it touches the DC; it also returns before it logs.
        DrawHelper::DrawArcText(dc, text, wxPoint(50, 50), radius, 270, 90, -1);
        EXPECT_EQ(dc.GetFont().GetPointSize(), 9) << text;
        dc.SelectObject(wxNullBitmap);
        EXPECT_TRUE(inkBox(bitmap.ConvertToImage()).IsEmpty()) << text;
        EXPECT_TRUE(log.lines().empty()) << text;
    }
}

// The wide first line sets the width of the block, which leaves the short "ii" room to move. The
// empty line between them must not stop the drawing.
TEST(DrawHelperTextTest, LinesAlignWithinTheirBlock)
{
    auto inkOfSecondLine = [](long alignment) {
        wxBitmap bitmap = filledBitmapWhite(200, 100);
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(12)));
        dc.SetTextForeground(*wxBLACK);
        DrawHelper::drawMultiLineText(dc, "WWWWWW\n\nii", wxPoint(10, 10), alignment);
        // The height is measured while the bitmap is still selected, because a memory DC without
        // one cannot be used for measuring.
        const int lineHeight = dc.GetTextExtent("W").GetHeight();
        dc.SelectObject(wxNullBitmap);
        // Everything down to the end of the first line is cut off, so only "ii" can leave ink. The
        // rectangle ends exactly at the bitmap's lower edge, as GetSubImage needs it inside the
        // image.
        return inkBox(bitmap.ConvertToImage().GetSubImage(wxRect(0, 10 + lineHeight, 200, 100 - 10 - lineHeight)));
    };
    const wxRect left = inkOfSecondLine(wxALIGN_LEFT);
    const wxRect centred = inkOfSecondLine(wxALIGN_CENTER_HORIZONTAL);
    const wxRect right = inkOfSecondLine(wxALIGN_RIGHT);
    ASSERT_FALSE(left.IsEmpty());
    // An empty box has x = 0, so missing ink in the centred or right-aligned drawing fails these
    // comparisons as well.
    EXPECT_LT(left.x, centred.x);
    EXPECT_LT(centred.x, right.x);
}

TEST(DrawHelperTextTest, ExtentsMeasureOneLineOrTheBlock)
{
    const wxFont font(wxFontInfo(12));
    // With false the text is measured as one line in spite of its line feed; with true the block
    // must be higher than a single line.
    const wxSize one = DrawHelper::getTextExtent("ab\ncd", font, false);
    const wxSize block = DrawHelper::getTextExtent("ab\ncd", font, true);
    EXPECT_GT(block.GetHeight(), DrawHelper::getTextExtent("ab", font, false).GetHeight());
    EXPECT_GT(one.GetWidth(), 0);
}

TEST_F(DrawHelperTest, IconsOutsideTheIconsDirectoryAreRefused)
{
    TempDir program;
    setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
    DirHelper::init(program.path());
    // The file outside is a real 480x140 picture, so a 16x16 result there means that the name was
    // refused and not that loading failed. wxCopyFile makes no directories, so the target folders
    // must exist by now.
    wxCopyFile(TestPaths::program("/graphics/icons/quortune-banner-black-starting.png"),
               program.file("graphics/outside.png"));
    wxCopyFile(TestPaths::program("/graphics/icons/quortune-banner-black-starting.png"),
               program.file("graphics/icons/inside.png"));
    EXPECT_EQ(DrawHelper::loadIcon("inside.png").GetSize(), wxSize(480, 140));
    EXPECT_EQ(DrawHelper::loadIcon("missing.png").GetSize(), wxSize(16, 16));
    // Three ways out of the directory: a step up, an absolute path, and a path that leaves only
    // once its ".." parts are resolved.
    for (const wxString& name : {wxString("../outside.png"), program.file("graphics/outside.png"),
                                 wxString("sub/../../outside.png")})
    {
        LogCapture log;
        EXPECT_EQ(DrawHelper::loadIcon(name).GetSize(), wxSize(16, 16)) << name;
        EXPECT_EQ(DrawHelper::GetImage(name).GetSize(), wxSize(16, 16)) << name;
        // Two lines are expected because loadIcon and GetImage each log their own refusal.
        EXPECT_EQ(log.countContaining("refused: " + name), 2u) << name;
    }
}

TEST(DrawHelperImageTest, BrightnessScalesAndClampsTheChannelsOnly)
{
    wxImage image(2, 1);
    image.InitAlpha();
    image.SetRGB(0, 0, 100, 200, 50);
    image.SetRGB(1, 0, 1, 2, 3);
    image.SetAlpha(0, 0, 77);
    // 200 * 1.5 = 300 is held at 255, and 3 * 1.5 = 4.5 is cut to 4.
    DrawHelper::scaleBrightness(image, 1.5);
    EXPECT_EQ(image.GetRed(0, 0), 150);
    EXPECT_EQ(image.GetGreen(0, 0), 255);
    EXPECT_EQ(image.GetBlue(0, 0), 75);
    EXPECT_EQ(image.GetBlue(1, 0), 4);
    EXPECT_EQ(image.GetAlpha(0, 0), 77);
    // A negative factor gives channels below zero, which are held at 0 and do not wrap around.
    DrawHelper::scaleBrightness(image, -1.0);
    EXPECT_EQ(image.GetRed(0, 0), 0);
    EXPECT_EQ(image.GetAlpha(0, 0), 77);
}

TEST(DrawHelperImageTest, PointsMoveByTheOffset)
{
    RealPointArray points;
    points.Add(wxRealPoint(1, 2));
    points.Add(wxRealPoint(-3, 0.5));
    // The array is changed in place: (-3, 0.5) plus (10, -1) gives (7, -0.5).
    DrawHelper::offsetPoints(points, wxRealPoint(10, -1));
    EXPECT_DOUBLE_EQ(points[0].x, 11);
    EXPECT_DOUBLE_EQ(points[0].y, 1);
    EXPECT_DOUBLE_EQ(points[1].x, 7);
    EXPECT_DOUBLE_EQ(points[1].y, -0.5);
}
