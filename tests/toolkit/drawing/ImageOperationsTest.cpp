/*
 * Checks lightening, colouring, blending and etching on tiny images whose expected pixels can be
 * worked out by hand. The helpers build an image of one colour, overwrite single pixels and read
 * them back as Px values, where alpha -1 stands for an image without an alpha plane. The etching
 * tests combine what the earlier ones cover one by one: a coloured shape, a lightened copy of it
 * and blending at an offset. Some tests also keep a second wxImage on the same pixel data to show
 * that the operations do not write through it.
 */
#include "toolkit/drawing/ImageOperations.h"
#include "toolkit/drawing/wxImagePosition.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/image.h>

#include <ostream>

namespace
{
// The channels are int so that alpha can hold -1 and a failure message prints numbers instead of
// characters.
struct Px
{
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Px& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

Px at(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
            image.HasAlpha() ? image.GetAlpha(x, y) : -1};
}

// A w x h image filled with one colour, with an alpha plane unless alpha is -1.
wxImage filled(int w, int h, const Px& p)
{
    // The constructor is told not to clear the pixels, so the SetRGB over the whole rectangle has
    // to come before anything reads them.
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), p.r, p.g, p.b);
    if (p.a >= 0)
    {
        // SetAlpha needs an existing alpha plane, so InitAlpha must run first.
        image.InitAlpha();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetAlpha(x, y, static_cast<unsigned char>(p.a));
    }
    return image;
}

// With p.a of 0 or more the image must already have an alpha plane; with -1 just the colour is
// written.
void put(wxImage& image, int x, int y, const Px& p)
{
    image.SetRGB(x, y, p.r, p.g, p.b);
    if (p.a >= 0)
        image.SetAlpha(x, y, static_cast<unsigned char>(p.a));
}
}

TEST(ImageOperationsTest, AdjustLightnessSkipsTransparentPixelsAndKeepsAlpha)
{
    wxImage image = filled(3, 1, {255, 0, 0, 10});
    put(image, 0, 0, {255, 0, 0, 0});
    put(image, 2, 0, {128, 128, 128, 255});
    // Copying a wxImage shares its pixel data, so this copy would change too if the adjustment did
    // not first make the data its own.
    const wxImage other = image;

    ASSERT_TRUE(adjustImageLightness(image, 0.35));
    EXPECT_EQ(at(image, 0, 0), (Px{255, 0, 0, 0}));
    // The amount is added to the HSL lightness: pure red goes from 0.5 to 0.85, which keeps red at
    // 255 and lifts green and blue to 0.7 * 255 = 178.5, here 179.
    EXPECT_EQ(at(image, 1, 0), (Px{255, 179, 179, 10}));
    EXPECT_EQ(at(image, 2, 0), (Px{217, 217, 217, 255}));
    // A copy made before keeps its pixels.
    EXPECT_EQ(at(other, 1, 0), (Px{255, 0, 0, 10}));

    wxImage opaque = filled(2, 2, {10, 200, 30, -1});
    ASSERT_TRUE(adjustImageLightness(opaque, -0.2));
    EXPECT_EQ(at(opaque, 1, 1), (Px{6, 103, 16, -1}));
    EXPECT_FALSE(opaque.HasAlpha());

    wxImage invalid;
    EXPECT_FALSE(adjustImageLightness(invalid, 0.1));
}

TEST(ImageOperationsTest, ColouriseTakesTheColourFromTheThresholdOn)
{
    // The alphas end up as 0, 127, 128 and 255. With threshold 128 the pixel at exactly 128 takes
    // the colour and the one at 127 turns black, while alpha itself stays as it was.
    wxImage source = filled(4, 1, {1, 2, 3, 0});
    put(source, 1, 0, {90, 80, 70, 127});
    put(source, 2, 0, {90, 80, 70, 128});
    put(source, 3, 0, {90, 80, 70, 255});

    const wxImage result = colouriseImage(source, wxColour(10, 20, 30), 128);
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result.GetSize(), wxSize(4, 1));
    EXPECT_EQ(at(result, 0, 0), (Px{0, 0, 0, 0}));
    EXPECT_EQ(at(result, 1, 0), (Px{0, 0, 0, 127}));
    EXPECT_EQ(at(result, 2, 0), (Px{10, 20, 30, 128}));
    EXPECT_EQ(at(result, 3, 0), (Px{10, 20, 30, 255}));
    EXPECT_EQ(at(source, 3, 0), (Px{90, 80, 70, 255}));

    // Threshold 0 colours every pixel, transparent ones too.
    EXPECT_EQ(at(colouriseImage(source, *wxRED, 0), 0, 0), (Px{255, 0, 0, 0}));

    const wxImage noAlpha = filled(2, 2, {5, 6, 7, -1});
    const wxImage same = colouriseImage(noAlpha, *wxRED, 0);
    // IsSameAs compares the shared data, not the pixels, so the input must come back as itself and
    // not as an equal copy.
    EXPECT_TRUE(same.IsSameAs(noAlpha));
    EXPECT_FALSE(colouriseImage(wxImage(), *wxRED, 0).IsOk());
}

TEST(ImageOperationsTest, BlendClipsLayersToTheTarget)
{
    const struct
    {
        // Layer and target are both 4 x 4, so (-3, -3) leaves the layer's last pixel over (0, 0),
        // while an offset of 4 or -4 misses the target by a single pixel.
        wxPoint position;
        int changedX, changedY;  // -1: nothing changes
    } cases[] = {
        {{-3, -3}, 0, 0},
        {{3, 3}, 3, 3},
        {{-3, 2}, 0, 2},
        {{4, 0}, -1, -1},
        {{0, 4}, -1, -1},
        {{-4, 0}, -1, -1},
        {{100, -100}, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y);
        wxImage target = filled(4, 4, {255, 255, 255, -1});
        ASSERT_TRUE(blendImageAt(target, filled(4, 4, {200, 0, 0, 255}), c.position));
        // The target starts without alpha and must gain an opaque plane even when the layer misses
        // it.
        ASSERT_TRUE(target.HasAlpha());
        int changed = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const bool inside = x >= c.position.x && y >= c.position.y && x < c.position.x + 4 &&
                                    y < c.position.y + 4;
                EXPECT_EQ(at(target, x, y), inside ? (Px{200, 0, 0, 255}) : (Px{255, 255, 255, 255}));
                // The count checks the table itself: a row marked -1 must cover no pixel at all.
                changed += inside ? 1 : 0;
            }
        if (c.changedX >= 0)
            EXPECT_EQ(at(target, c.changedX, c.changedY), (Px{200, 0, 0, 255}));
        else
            EXPECT_EQ(changed, 0);
    }
}

TEST(ImageOperationsTest, BlendComposesEachPixelOverTheTarget)
{
    const struct
    {
        Px target;
        Px layer;
        // Half over half: alpha is 128 + 128 * 127 / 255 = 191.75, red 255 * 63.75 / 191.75 = 84.8
        // and blue 255 * 128 / 191.75 = 170.2, cut to 191, 84 and 170.
        Px expected;
    } cases[] = {
        {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {{10, 20, 30, 0}, {0, 0, 255, 255}, {0, 0, 255, 255}},
        {{255, 0, 0, 0}, {17, 100, 200, 128}, {17, 100, 200, 128}},
        {{255, 0, 0, 255}, {0, 0, 255, 128}, {127, 0, 128, 255}},
        {{255, 0, 0, 128}, {0, 0, 255, 128}, {84, 0, 170, 191}},
        {{255, 0, 0, 255}, {0, 0, 255, 0}, {255, 0, 0, 255}},
        // A layer without alpha is drawn opaque.
        {{255, 0, 0, 40}, {1, 2, 3, -1}, {1, 2, 3, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.target << " under " << c.layer);
        wxImage target = filled(2, 1, c.target);
        wxImagePositionArray layers;
        // The layer covers x = 1 and leaves x = 0 to show that uncovered pixels keep their value.
        layers.Add(wxImagePosition(filled(1, 1, c.layer), wxPoint(1, 0)));
        ASSERT_TRUE(blendImages(target, layers));
        EXPECT_EQ(at(target, 0, 0), c.target);
        EXPECT_EQ(at(target, 1, 0), c.expected);
    }
}

TEST(ImageOperationsTest, BlendDrawsLayersInArrayOrder)
{
    wxImage target = filled(3, 1, {0, 0, 0, 0});
    const wxImage shared = target;
    wxImagePositionArray layers;
    layers.Add(wxImagePosition(filled(2, 1, {255, 0, 0, 255}), wxPoint(0, 0)));
    // The layers overlap at x = 1, where the later, green one must win.
    layers.Add(wxImagePosition(filled(2, 1, {0, 255, 0, 255}), wxPoint(1, 0)));
    ASSERT_TRUE(blendImages(target, layers));
    EXPECT_EQ(at(target, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(target, 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(target, 2, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(at(shared, 1, 0), (Px{0, 0, 0, 0}));

    wxImage invalid;
    EXPECT_FALSE(blendImages(invalid, layers));
}

TEST(ImageOperationsTest, ImagePositionArrayKeepsItsOwnCopies)
{
    wxImagePosition element(filled(2, 3, {1, 1, 1, -1}), wxPoint(-1, 5));
    wxImagePositionArray layers;
    layers.Add(element);
    element.m_position = wxPoint(9, 9);
    ASSERT_EQ(layers.GetCount(), 1u);
    EXPECT_EQ(layers[0].m_position, wxPoint(-1, 5));
    EXPECT_EQ(layers[0].m_image.GetSize(), wxSize(2, 3));
}

TEST(ImageOperationsTest, EtchedIconIsTheShapeOverALighterCopyShiftedByOne)
{
    wxImage icon = filled(16, 16, {30, 60, 90, 255});
    put(icon, 7, 7, {30, 60, 90, 0});
    // Threshold 0 colours the hole as well, but its alpha stays 0, so whatever lies beneath still
    // shows through.
    const wxImage etched = createEtchedImage(icon, wxColour(128, 128, 128), 0);
    ASSERT_TRUE(etched.IsOk());
    ASSERT_EQ(etched.GetSize(), wxSize(17, 17));

    const Px grey{128, 128, 128, 255};
    const Px light{217, 217, 217, 255};
    const Px clear{0, 0, 0, 0};
    EXPECT_EQ(at(etched, 0, 0), grey);
    EXPECT_EQ(at(etched, 15, 15), grey);
    // The highlight covers 1 to 16 both ways and the shape 0 to 15, so the highlight shows along
    // the last column and row, and the corners (16, 0) and (0, 16) belong to neither.
    for (int i = 1; i <= 16; ++i)
    {
        EXPECT_EQ(at(etched, 16, i), light) << i;
        EXPECT_EQ(at(etched, i, 16), light) << i;
    }
    EXPECT_EQ(at(etched, 16, 0), clear);
    EXPECT_EQ(at(etched, 0, 16), clear);
    // The hole shows the highlight; the highlight's own hole is covered by the shape.
    EXPECT_EQ(at(etched, 7, 7), light);
    EXPECT_EQ(at(etched, 8, 8), grey);
}

TEST(ImageOperationsTest, EtchedImageOfEdgeCases)
{
    EXPECT_FALSE(createEtchedImage(wxImage(), *wxBLACK, 0).IsOk());

    // Without alpha the icon itself is the shape, drawn opaque.
    const wxImage etched = createEtchedImage(filled(2, 2, {255, 0, 0, -1}), wxColour(128, 128, 128), 0);
    ASSERT_EQ(etched.GetSize(), wxSize(3, 3));
    EXPECT_EQ(at(etched, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(etched, 2, 2), (Px{255, 179, 179, 255}));
    EXPECT_EQ(at(etched, 2, 0), (Px{0, 0, 0, 0}));

    // Only what reaches the threshold is etched.
    wxImage faint = filled(1, 1, {9, 9, 9, 100});
    // Alpha 100 is below 101, so the pixel turns black and keeps its alpha. The highlight starts
    // at (1, 1) and does not reach it.
    const wxImage dim = createEtchedImage(faint, wxColour(128, 128, 128), 101);
    EXPECT_EQ(at(dim, 0, 0), (Px{0, 0, 0, 100}));
}
