/*
 * Holds one log record with its strip images and blends those strips into a larger image. The
 * column owns both the record and the strips and deletes them with itself. setStrip fills the map
 * that compositeInto later walks in name order, so where strips overlap, the later name lies on
 * top.
 */
#include "widgets/GraphColumn.h"

GraphColumn::GraphColumn(DoubleHash* record_, int recordIndex_, int width_, int x_)
    : x(x_), recordIndex(recordIndex_), width(width_), record(record_)
{
}

GraphColumn::~GraphColumn()
{
    delete record;
}

void GraphColumn::setStrip(const wxString& name, wxImage* image, int y)
{
    // The index operator creates the entry on first use; reset then frees the image held before,
    // so pointers from an earlier getStrip for this name become invalid.
    Strip& strip = m_strips[name];
    strip.image.reset(image);
    strip.y = y;
}

const wxImage* GraphColumn::getStrip(const wxString& name) const
{
    const auto found = m_strips.find(name);
    return found != m_strips.end() ? found->second.image.get() : nullptr;
}

int GraphColumn::getStripY(const wxString& name) const
{
    const auto found = m_strips.find(name);
    // An unknown name gives 0, the same as a strip at the very top; only getStrip tells the two
    // apart.
    return found != m_strips.end() ? found->second.y : 0;
}

bool GraphColumn::compositeInto(wxImage& image) const
{
    // An alpha channel is required because the blend reads and writes it for the target pixels.
    if (!image.IsOk() || !image.HasAlpha())
        return false;
    const int imageWidth = image.GetWidth();
    const unsigned long pixelCount = static_cast<unsigned long>(imageWidth) * static_cast<unsigned long>(image.GetHeight());
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const double inv255 = 0.00392156862745098;
    for (const auto& entry : m_strips)
    {
        const wxImage* strip = entry.second.image.get();
        if (strip == nullptr || !strip->IsOk())
            continue;
        const int top = entry.second.y;
        const int stripWidth = strip->GetWidth();
        const int stripHeight = strip->GetHeight();
        const unsigned char* srgb = strip->GetData();
        const unsigned char* salpha = strip->GetAlpha();
        for (int j = 0; j < stripHeight; ++j)
        {
            // The hidden part of a column cut by the left edge is passed over.
            for (int k = x < 0 ? -x : 0; k < stripWidth; ++k)
            {
                const size_t source = static_cast<size_t>(j) * stripWidth + k;
                const unsigned sourceAlpha = salpha != nullptr ? salpha[source] : 255;
                // Besides saving work, this keeps outAlpha above zero for the division below.
                if (sourceAlpha == 0)
                    continue;
                // Row-by-row pixel index: with imageWidth 100, x + k = 98 and top + j = 12 it is
                // 98 + 1200 = 1298. On a false return, pixels blended up to then stay changed.
                const long position = static_cast<long>(x + k) + static_cast<long>(imageWidth) * (top + j);
                // Unsigned, so a position before the start fails like one past the end.
                if (static_cast<unsigned long>(position) >= pixelCount)
                    return false;
                if (sourceAlpha == 255)
                {
                    // sa is exactly 1 here, so the blend below gives the strip pixel unchanged.
                    rgb[position * 3] = srgb[source * 3];
                    rgb[position * 3 + 1] = srgb[source * 3 + 1];
                    rgb[position * 3 + 2] = srgb[source * 3 + 2];
                    alpha[position] = 255;
                    continue;
                }
                const double sa = sourceAlpha * inv255;
                const double da = alpha[position] * inv255;
                const double outAlpha = sa + da * (1.0 - sa);
                for (int c = 0; c < 3; ++c)
                {
                    // With source alpha 128 over an opaque pixel, sa is about 0.502 and outAlpha
                    // about 1; a value of 200 over 100 gives about 150.2, stored as 150. The
                    // target's alpha is overwritten only after all three colours have used it.
                    const double blended = (sa * srgb[source * 3 + c] + (1.0 - sa) * da * rgb[position * 3 + c]) / outAlpha;
                    rgb[position * 3 + c] = static_cast<unsigned char>(blended);
                }
                alpha[position] = static_cast<unsigned char>(outAlpha * 255.0);
            }
        }
    }
    return true;
}
