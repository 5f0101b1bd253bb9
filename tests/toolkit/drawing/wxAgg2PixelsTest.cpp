/*
 * Checks wxAgg2 where pixels cross its border: in from wxImage and wxBitmap, out to a device
 * context, a file, a shared wxImage and plain byte arrays. The tests start from a small context
 * with a known background, make the transfer and compare single pixels, mostly read with pixelAt()
 * from the picture that imageOf() returns. Expected colours are straight, not premultiplied, so a
 * half transparent pixel keeps its full colour bytes. Saving PNG needs ensurePngHandler() first.
 * Contexts with zero sides stand for the invalid state, where exports fail or return null.
 */
#include "toolkit/drawing/wxAgg2.h"

#include "PixelHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include <memory>

namespace
{
// wxImage keeps its handlers in a global list and owns what is added, so the raw new needs no
// delete here. The lookup keeps a second test in the same process from registering PNG again.
void ensurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}
}

TEST(wxAgg2PixelsTest, DrawImageCompositesSourceOverAndSkipsClearPixels)
{
    wxAgg2 context(3, 2, wxColour(0, 0, 0, 0));
    wxAgg2 opaque(3, 2, wxColour(0, 0, 255, 255));
    wxImage image(3, 1);
    image.InitAlpha();
    image.SetRGB(0, 0, 50, 60, 70);
    image.SetAlpha(0, 0, 0);
    image.SetRGB(1, 0, 200, 100, 50);
    image.SetAlpha(1, 0, 128);
    image.SetRGB(2, 0, 10, 20, 30);
    image.SetAlpha(2, 0, 255);

    context.drawImage(image, wxPoint(0, 0));
    // Placed one row down, so row 0 of the opaque context shows that nothing outside the image's
    // own row is painted.
    opaque.drawImage(image, wxPoint(0, 1));
    const wxImage clear = imageOf(context);
    EXPECT_EQ(pixelAt(clear, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(near(pixelAt(clear, 1, 0), Rgba{200, 100, 50, 128})) << pixelAt(clear, 1, 0);
    EXPECT_EQ(pixelAt(clear, 2, 0), (Rgba{10, 20, 30, 255}));

    const wxImage over = imageOf(opaque);
    EXPECT_EQ(pixelAt(over, 0, 1), (Rgba{0, 0, 255, 255}));
    // f = 128/255 of the source over the opaque blue; the result stays opaque.
    EXPECT_TRUE(near(pixelAt(over, 1, 1), Rgba{100, 50, 152, 255})) << pixelAt(over, 1, 1);
    EXPECT_EQ(pixelAt(over, 1, 0), (Rgba{0, 0, 255, 255}));
}

TEST(wxAgg2PixelsTest, ImageWithoutAlphaIsCopiedOpaqueFromOutsideTheTopLeft)
{
    wxAgg2 context(4, 4, wxColour(0, 0, 0, 0));
    wxImage image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 10), 7);
    // Two rows and columns fall off the top left: context (0, 0) takes image (2, 2), colour (20,
    // 20, 7), and (1, 1) takes image (3, 3). Context (2, 2) would need image (4, 4), which does
    // not exist, so it stays clear.
    context.drawImage(image, wxPoint(-2, -2));
    const wxImage result = imageOf(context);
    EXPECT_EQ(pixelAt(result, 0, 0), (Rgba{20, 20, 7, 255}));
    EXPECT_EQ(pixelAt(result, 1, 1), (Rgba{30, 30, 7, 255}));
    EXPECT_EQ(pixelAt(result, 2, 2), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(result, 0, 2), (Rgba{0, 0, 0, 0}));

    // Wholly outside: nothing happens.
    context.drawImage(image, wxPoint(5, 0));
    // An image 4 wide at x = -4 covers columns -4 to -1 and ends just short of column 0.
    context.drawImage(image, wxPoint(-4, 0));
    context.drawImage(wxImage(), wxPoint(0, 0));
    EXPECT_EQ(pixelAt(imageOf(context), 3, 3), (Rgba{0, 0, 0, 0}));
}

TEST(wxAgg2PixelsTest, DrawBitmapGoesThroughItsImage)
{
    wxAgg2 context(6, 6, wxColour(0, 0, 0, 0));
    context.drawBitmap(filledBitmap(2, 2, wxColour(9, 99, 199)), wxPoint(4, 4));
    const wxImage image = imageOf(context);
    EXPECT_EQ(pixelAt(image, 5, 5), (Rgba{9, 99, 199, 255}));
    EXPECT_EQ(pixelAt(image, 3, 3), (Rgba{0, 0, 0, 0}));
}

TEST(wxAgg2PixelsTest, BlitDrawsTheTopLeftPartThatFitsTheDc)
{
    wxAgg2 context(120, 80, wxColour(0, 0, 255, 255));
    context.setBrush(wxAggBrush(*wxRED, wxAggBrush::STYLE_SOLID));
    context.setTransparentPen();
    // Only 90 x 40 pixels of the context fit a 100 x 50 target at (10, 10). This square fills the
    // last corner of that part: 88 + 10 = 98 and 38 + 10 = 48, so it must land on (98, 48) to (99,
    // 49).
    context.drawRect(88, 38, 2, 2);
    wxBitmap target = filledBitmap(100, 50, *wxWHITE);
    {
        // The inner scope ends the DC before ConvertToImage(), because a bitmap should not be read
        // while it is still selected into a wxMemoryDC.
        wxMemoryDC dc(target);
        context.blitTo(dc, 10, 10);
    }
    const wxImage image = target.ConvertToImage();
    auto rgb = [&image](int x, int y) {
        return Rgba{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255};
    };
    EXPECT_EQ(rgb(5, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(rgb(9, 30), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(rgb(10, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(rgb(98, 48), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(rgb(99, 49), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(rgb(97, 47), (Rgba{0, 0, 255, 255}));
}

TEST(wxAgg2PixelsTest, SaveFileWritesReadableImagesOfTheListedTypesOnly)
{
    ensurePngHandler();
    TempDir dir;
    wxAgg2 context(5, 4, wxColour(200, 100, 50, 128));
    const wxString png = dir.file("picture.png");
    ASSERT_TRUE(context.saveFile(png, wxBITMAP_TYPE_PNG));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(png, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetSize(), wxSize(5, 4));
    EXPECT_EQ(pixelAt(back, 4, 3), (Rgba{200, 100, 50, 128}));

    // A refused type must also leave no empty file behind, hence the second check in the loop.
    for (int type : {int(wxBITMAP_TYPE_GIF), int(wxBITMAP_TYPE_TIFF), 0, 99})
    {
        const wxString other = dir.file(wxString::Format("picture%d", type));
        EXPECT_FALSE(context.saveFile(other, type)) << type;
        EXPECT_FALSE(wxFileExists(other)) << type;
    }
    EXPECT_FALSE(context.saveFile("", wxBITMAP_TYPE_PNG));
    wxAgg2 invalid(0, 0, *wxRED);
    EXPECT_FALSE(invalid.saveFile(dir.file("none.png"), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(wxFileExists(dir.file("none.png")));
}

TEST(wxAgg2PixelsTest, SaveFileIntoAMissingDirectoryFailsWithoutAFile)
{
    ensurePngHandler();
    TempDir dir;
    wxAgg2 context(2, 2, *wxRED);
    EXPECT_FALSE(context.saveFile(dir.file("missing/picture.png"), wxBITMAP_TYPE_PNG));
}

TEST(wxAgg2PixelsTest, SharedImageLendsTheExportArraysAndKeepsAnEarlierAlpha)
{
    wxAgg2 context(3, 2, wxColour(1, 2, 3, 4));
    // The caller owns the returned wxImage. Both images are declared after the context and are
    // therefore destroyed before it.
    std::unique_ptr<wxImage> withAlpha(context.getSharedImage(true));
    ASSERT_TRUE(withAlpha);
    ASSERT_TRUE(withAlpha->HasAlpha());
    EXPECT_EQ(pixelAt(*withAlpha, 2, 1), (Rgba{1, 2, 3, 4}));
    context.setBackground(wxColour(9, 9, 9, 9));
    std::unique_ptr<wxImage> plain(context.getSharedImage(false));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->HasAlpha());
    EXPECT_EQ(plain->GetRed(0, 0), 9);
    // The alpha array of the first image was not refilled.
    EXPECT_EQ(withAlpha->GetAlpha(0, 0), 4);

    wxAgg2 invalid(0, 0, *wxRED);
    EXPECT_EQ(invalid.getSharedImage(true), nullptr);
}

TEST(wxAgg2PixelsTest, CopyPixelsSplitsColourAndAlpha)
{
    wxAgg2 context(2, 1, wxColour(10, 20, 30, 40));
    unsigned char rgb[6] = {};
    unsigned char alpha[2] = {};
    context.copyPixels(rgb, alpha);
    // Index 3 is the red byte of the second pixel and index 5 its blue; the alpha array has one
    // byte per pixel.
    EXPECT_EQ(rgb[3], 10);
    EXPECT_EQ(rgb[5], 30);
    EXPECT_EQ(alpha[1], 40);
    unsigned char onlyRgb[6] = {};
    // A null alpha pointer asks for the colours alone.
    context.copyPixels(onlyRgb, nullptr);
    EXPECT_EQ(onlyRgb[4], 20);
}
