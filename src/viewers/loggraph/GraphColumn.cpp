/*
 * Keeps the pixels drawn for one record of the log graph and blends them onto a picture. The
 * setStrip overloads go through placeStrip, which files a strip under its symbol name and appends
 * its pixels to the shared buffer; getStrip copies them back out, and both compositeInto overloads
 * hand them to blend. Values are kept apart from the pixels: findValue asks the map when there is
 * one, else the values from keepValues, which getRecord can turn into a map.
 */
#include "viewers/loggraph/GraphColumn.h"

#include <cstring>
#include <memory>

GraphColumn::GraphColumn(DoubleHash* record_, int recordIndex_, int width_, int x_)
    : x(x_), recordIndex(recordIndex_), width(width_), record(record_)
{
}

GraphColumn::~GraphColumn()
{
    // The column owns the map, whether it was handed to the constructor or made by getRecord.
    delete record;
}

// Values pair with names by index: values[2] belongs to the third name. Once the column has a map,
// lookups go to that map and no longer to these values.
void GraphColumn::keepValues(const KeptNames& names, std::vector<KeptValue> values)
{
    m_keptNames = names;
    m_kept = std::move(values);
}

bool GraphColumn::findValue(const wxString& name, double& value) const
{
    if (record != nullptr)
    {
        const auto found = record->find(name);
        if (found == record->end())
            return false;
        value = found->second;
        return true;
    }
    if (m_keptNames == nullptr)
        return false;
    const std::vector<wxString>& names = *m_keptNames;
    for (size_t i = 0; i < names.size() && i < m_kept.size(); ++i)
    {
        // The present flag tells a real 0.0 from a name the record has no value for.
        if (m_kept[i].present && names[i] == name)
        {
            value = m_kept[i].value;
            return true;
        }
    }
    return false;
}

DoubleHash* GraphColumn::getRecord()
{
    if (record != nullptr || m_keptNames == nullptr)
        return record;
    const std::vector<wxString>& names = *m_keptNames;
    record = new DoubleHash(names.size() + 10);
    for (size_t i = 0; i < names.size() && i < m_kept.size(); ++i)
    {
        if (m_kept[i].present)
            (*record)[names[i]] = m_kept[i].value;
    }
    return record;
}

void GraphColumn::reserve(size_t strips, size_t pixels)
{
    m_strips.reserve(strips);
    // The pixel count is the sum over all strips: three strips of 5 x 40 need 600 pixels, so 2400
    // bytes.
    m_pixels.reserve(pixels * 4);
}

// The returned pointer holds only until the next strip is placed, since growing m_pixels can move
// the buffer; strips store offsets for that reason. A known name keeps its entry, and so its turn
// in the blending order, while its new pixels go to the end of the buffer.
unsigned char* GraphColumn::placeStrip(const wxString& name, int y, int stripWidth, int stripHeight, size_t& count)
{
    Strip* strip = nullptr;
    for (Strip& held : m_strips)
    {
        if (held.name == name)
            strip = &held;
    }
    if (strip == nullptr)
    {
        m_strips.emplace_back();
        strip = &m_strips.back();
        strip->name = name;
    }
    // A replaced strip's pixels stay unused in the buffer: columns are short-lived.
    count = stripWidth > 0 && stripHeight > 0 ? static_cast<size_t>(stripWidth) * stripHeight : 0;
    strip->y = y;
    // An empty size is stored as 0 x 0: name and y stay known, but blend and getStrip find no
    // pixels.
    strip->width = count > 0 ? stripWidth : 0;
    strip->height = count > 0 ? stripHeight : 0;
    strip->offset = m_pixels.size();
    m_pixels.resize(m_pixels.size() + count * 4);
    return m_pixels.data() + strip->offset;
}

void GraphColumn::setStrip(const wxString& name, int y, int stripWidth, int stripHeight, const unsigned char* rgb,
                           const unsigned char* alpha)
{
    size_t count = 0;
    unsigned char* out = placeStrip(name, y, stripWidth, stripHeight, count);
    packPixels(rgb, alpha, count, out);
}

void GraphColumn::packPixels(const unsigned char* rgb, const unsigned char* alpha, size_t count, unsigned char* rgba)
{
    for (size_t i = 0; i < count; ++i)
    {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = alpha != nullptr ? alpha[i] : 255;
    }
}

void GraphColumn::setStrip(const wxString& name, int y, int stripWidth, int stripHeight, const unsigned char* rgba)
{
    size_t count = 0;
    unsigned char* out = placeStrip(name, y, stripWidth, stripHeight, count);
    // An empty strip may come with a null source, which memcpy does not allow even for zero bytes.
    if (count > 0)
        std::memcpy(out, rgba, count * 4);
}

void GraphColumn::setStrip(const wxString& name, wxImage* image, int y)
{
    // Taking ownership first frees the image on both ways out. A null or invalid image still
    // replaces the symbol's earlier strip with an empty one.
    const std::unique_ptr<wxImage> owned(image);
    if (owned == nullptr || !owned->IsOk())
    {
        setStrip(name, y, 0, 0, nullptr, nullptr);
        return;
    }
    setStrip(name, y, owned->GetWidth(), owned->GetHeight(), owned->GetData(),
             owned->HasAlpha() ? owned->GetAlpha() : nullptr);
}

const GraphColumn::Strip* GraphColumn::findStrip(const wxString& name) const
{
    for (const Strip& strip : m_strips)
    {
        if (strip.name == name)
            return &strip;
    }
    return nullptr;
}

wxImage GraphColumn::getStrip(const wxString& name) const
{
    const Strip* strip = findStrip(name);
    if (strip == nullptr || strip->width <= 0 || strip->height <= 0)
        return wxImage();
    // The image is not cleared because the loop writes each pixel. Without SetAlpha there would be
    // no alpha plane to write to.
    wxImage image(strip->width, strip->height, false);
    image.SetAlpha();
    const unsigned char* in = m_pixels.data() + strip->offset;
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(strip->width) * strip->height;
    for (size_t i = 0; i < count; ++i)
    {
        rgb[i * 3] = in[i * 4];
        rgb[i * 3 + 1] = in[i * 4 + 1];
        rgb[i * 3 + 2] = in[i * 4 + 2];
        alpha[i] = in[i * 4 + 3];
    }
    return image;
}

int GraphColumn::getStripY(const wxString& name) const
{
    const Strip* strip = findStrip(name);
    return strip != nullptr ? strip->y : 0;
}

// Where a blend writes: rgb and alpha bytes of a pixel at (x, y), in separate planes (an
// image) or interleaved (a bitmap's raw data).
struct GraphColumn::BlendTarget
{
    unsigned char* rgb;
    unsigned char* alpha;
    int width;
    int height;
    // Byte distances between rows and between pixels. In an image 10 wide, pixel (2, 1) has its
    // red at 1 * 30 + 2 * 3 = 36 and its alpha at 1 * 10 + 2 = 12.
    size_t rgbRow;
    size_t alphaRow;
    size_t rgbStep;
    size_t alphaStep;
};

bool GraphColumn::compositeInto(wxImage& image) const
{
    if (!image.IsOk() || !image.HasAlpha())
        return false;
    const auto width = static_cast<size_t>(image.GetWidth());
    return blend(BlendTarget{image.GetData(), image.GetAlpha(), image.GetWidth(), image.GetHeight(), width * 3, width,
                             3, 1});
}

bool GraphColumn::compositeInto(unsigned char* rgba, int imageWidth, int imageHeight, size_t rowBytes) const
{
    if (rgba == nullptr)
        return false;
    return blend(BlendTarget{rgba, rgba + 3, imageWidth, imageHeight, rowBytes, rowBytes, 4, 4});
}

// Strips go down in the order their names were first set, later ones on top. After a false result,
// what was blended so far stays in the target.
bool GraphColumn::blend(const BlendTarget& target) const
{
    const double inv255 = 0.00392156862745098;
    const unsigned long pixelCount =
        static_cast<unsigned long>(target.width) * static_cast<unsigned long>(target.height);
    for (const Strip& strip : m_strips)
    {
        const int top = strip.y;
        const unsigned char* pixels = m_pixels.data() + strip.offset;
        for (int j = 0; j < strip.height; ++j)
        {
            const int row = top + j;
            // The hidden part of a column cut by the left edge is passed over.
            for (int k = x < 0 ? -x : 0; k < strip.width; ++k)
            {
                const unsigned char* source = pixels + (static_cast<size_t>(j) * strip.width + k) * 4;
                const unsigned sourceAlpha = source[3];
                // This comes before the range check, so transparent pixels may lie off the picture
                // without ending the blend.
                if (sourceAlpha == 0)
                    continue;
                const int column = x + k;
                // A pixel that would land off the picture, even wrapped onto another row of it,
                // ends the blend.
                const long position = static_cast<long>(column) + static_cast<long>(target.width) * row;
                if (static_cast<unsigned long>(position) >= pixelCount)
                    return false;
                // A column past the right edge carries on in the next row: on a picture 100 wide,
                // column 102 of row 3 has position 402 and lands in row 4, column 2. Negative
                // positions were refused above, where the cast makes them huge.
                const bool inRow = column >= 0 && column < target.width;
                const auto y = static_cast<size_t>(inRow ? row : position / target.width);
                const auto xAt = static_cast<size_t>(inRow ? column : position % target.width);
                unsigned char* rgb = target.rgb + y * target.rgbRow + xAt * target.rgbStep;
                unsigned char* alpha = target.alpha + y * target.alphaRow + xAt * target.alphaStep;
                if (sourceAlpha == 255)
                {
                    // sa is exactly 1 here, so the blend below gives the strip pixel unchanged.
                    rgb[0] = source[0];
                    rgb[1] = source[1];
                    rgb[2] = source[2];
                    *alpha = 255;
                    continue;
                }
                const double sa = sourceAlpha * inv255;
                const double da = *alpha * inv255;
                const double outAlpha = sa + da * (1.0 - sa);
                for (int c = 0; c < 3; ++c)
                {
                    // Colours are stored without alpha multiplied in, hence the division; outAlpha
                    // is above zero because sa is. Red 200 at alpha 128 over opaque red 100 gives
                    // about 0.502 * 200 + 0.498 * 100 = 150.2, cut to 150.
                    const double blended = (sa * source[c] + (1.0 - sa) * da * rgb[c]) / outAlpha;
                    rgb[c] = static_cast<unsigned char>(blended);
                }
                *alpha = static_cast<unsigned char>(outAlpha * 255.0);
            }
        }
    }
    return true;
}
