/*
 * Works on the raw arrays of wxImage, three colour bytes and one alpha byte per pixel, both
 * addressed by the same pixel index. Functions that alter their argument first give it a pixel
 * buffer of its own and fetch the array pointers after that; the others leave it alone and return
 * an image. createEtchedImage combines them: it recolours the icon, lightens a copy and lays both
 * on a transparent canvas through blendImages.
 */
#include "toolkit/drawing/ImageOperations.h"

#include "toolkit/drawing/wxHSLColor.h"

#include <cstddef>
#include <cstring>

namespace
{
constexpr double BYTE_TO_UNIT = 0.00392156862745098;

// Raw data access skips wx's copy-on-write, so an image that shares its pixels with other
// copies gets its own before it is changed.
void makeExclusive(wxImage& image)
{
    // Copy() puts a new buffer behind the caller's own object, so GetData() and GetAlpha()
    // pointers must be fetched after this call, not before it.
    if (image.GetRefData() != nullptr && image.GetRefData()->GetRefCount() > 1)
        image = image.Copy();
}
}

bool adjustImageLightness(wxImage& image, double delta)
{
    if (!image.IsOk() || image.GetData() == nullptr)
        return false;
    makeExclusive(image);
    unsigned char* data = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    wxHSLColor hsl;
    wxColour colour;
    for (size_t i = 0; i < pixels; ++i)
    {
        if (alpha != nullptr && alpha[i] == 0)
            continue;
        unsigned char* pixel = data + 3 * i;
        hsl.FromRGBA(pixel[0], pixel[1], pixel[2], 255);
        hsl.AddLightness(delta).ToColour(colour);
        pixel[0] = colour.Red();
        pixel[1] = colour.Green();
        pixel[2] = colour.Blue();
    }
    return true;
}

wxImage colouriseImage(const wxImage& image, const wxColour& colour, uint8_t threshold)
{
    if (!image.IsOk())
        return wxImage();
    if (!image.HasAlpha())
        return image;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The third argument clears the RGB data to black, which is what pixels below the threshold
    // keep.
    wxImage result(width, height, true);
    result.InitAlpha();
    const unsigned char* sourceAlpha = image.GetAlpha();
    unsigned char* data = result.GetData();
    unsigned char* alpha = result.GetAlpha();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i)
    {
        alpha[i] = sourceAlpha[i];
        // With a threshold of 128, an alpha of 128 takes the colour, while 127 stays black and
        // keeps its alpha of 127. A threshold of 0 colours every pixel.
        if (sourceAlpha[i] >= threshold)
        {
            data[3 * i] = colour.Red();
            data[3 * i + 1] = colour.Green();
            data[3 * i + 2] = colour.Blue();
        }
    }
    return result;
}

bool blendImages(wxImage& target, const wxImagePositionArray& layers)
{
    if (!target.IsOk())
        return false;
    // A layer may share its pixels with the target; after the copy, writing to the target leaves
    // that layer as it was.
    makeExclusive(target);
    if (!target.HasAlpha())
        target.InitAlpha();
    // 64-bit sums keep a layer position near the int limits from overflowing when rows and columns
    // are added to it.
    const long long targetWidth = target.GetWidth();
    const long long targetHeight = target.GetHeight();
    const long long targetPixels = targetWidth * targetHeight;
    unsigned char* targetData = target.GetData();
    unsigned char* targetAlpha = target.GetAlpha();
    for (size_t n = 0; n < layers.GetCount(); ++n)
    {
        const wxImage& layer = layers[n].m_image;
        if (!layer.IsOk())
            continue;
        const wxPoint& at = layers[n].m_position;
        const long long layerWidth = layer.GetWidth();
        const long long layerHeight = layer.GetHeight();
        const unsigned char* layerData = layer.GetData();
        const unsigned char* layerAlpha = layer.HasAlpha() ? layer.GetAlpha() : nullptr;
        for (long long j = 0; j < layerHeight; ++j)
        {
            const long long ty = j + at.y;
            if (ty < 0)
                continue;
            if (ty >= targetHeight)
                break;
            for (long long i = 0; i < layerWidth; ++i)
            {
                const long long tx = at.x + i;
                if (tx < 0)
                    continue;
                if (tx >= targetWidth)
                    break;
                const long long source = j * layerWidth + i;
                const unsigned a = layerAlpha != nullptr ? layerAlpha[source] : 255;
                if (a == 0)
                    continue;
                const long long offset = ty * targetWidth + tx;
                if (offset >= targetPixels)
                    return false;
                const double ea = a * BYTE_TO_UNIT;
                const double ed = targetAlpha[offset] * BYTE_TO_UNIT;
                // Source-over blending: the layer covers ea of the pixel and the old content shows
                // through the rest. An opaque 100 under a 200 with alpha 51 has ea 0.2, ed 1 and
                // out 1, giving about 100 * 0.8 + 200 * 0.2 = 120. As a is at least 1 here, out is
                // above zero and can divide.
                const double out = ed * (1.0 - ea) + ea;
                unsigned char* dst = targetData + 3 * offset;
                const unsigned char* src = layerData + 3 * source;
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<unsigned char>((dst[c] * ed * (1.0 - ea) + src[c] * ea) / out);
                targetAlpha[offset] = static_cast<unsigned char>(out * 255.0);
            }
        }
    }
    return true;
}

bool blendImageAt(wxImage& target, const wxImage& image, const wxPoint& position)
{
    wxImagePositionArray layers;
    layers.Add(wxImagePosition(image, position));
    return blendImages(target, layers);
}

wxImage createEtchedImage(const wxImage& image, const wxColour& colour, uint8_t threshold)
{
    if (!image.IsOk())
        return image;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    wxImage canvas(width + 1, height + 1, true);
    canvas.InitAlpha();
    // InitAlpha makes an unmasked image opaque, so the plane is zeroed to get a transparent
    // canvas.
    std::memset(canvas.GetAlpha(), 0, static_cast<size_t>(width + 1) * static_cast<size_t>(height + 1));

    const wxImage silhouette = colouriseImage(image, colour, threshold);
    // GetSubImage returns a separate image, so lightening it does not touch the silhouette.
    wxImage highlight = silhouette.GetSubImage(wxRect(0, 0, width, height));
    adjustImageLightness(highlight, 0.35);

    wxImagePositionArray layers;
    // Array order is drawing order: the highlight first, the silhouette over it. For an opaque 32
    // by 32 icon the highlight shows only in column 32 and row 32.
    layers.Add(wxImagePosition(highlight, wxPoint(1, 1)));
    layers.Add(wxImagePosition(silhouette, wxPoint(0, 0)));
    blendImages(canvas, layers);
    return canvas;
}
