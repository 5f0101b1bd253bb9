// wxAgg2, split by concern: the buffer's pixels out as images, bitmaps and files, and images drawn in.
#include "toolkit/drawing/wxAgg2.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"

#include <wx/mstream.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Gate for saveFile, asked before any pixels are copied, so an unlisted type is turned down with
// the export arrays untouched.
bool isSavedType(int type)
{
    switch (type)
    {
    case wxBITMAP_TYPE_BMP:
    case wxBITMAP_TYPE_ICO:
    case wxBITMAP_TYPE_CUR:
    case wxBITMAP_TYPE_XPM:
    case wxBITMAP_TYPE_PNG:
    case wxBITMAP_TYPE_JPEG:
    case wxBITMAP_TYPE_PNM:
    case wxBITMAP_TYPE_PCX:
        return true;
    default:
        return false;
    }
}
}

// The wxImage is created without clearing its memory because copyPixels then writes the colours,
// and the alpha too once InitAlpha has made room for it.
wxImage* wxAgg2::getImage(bool withAlpha) const
{
    if (!m_valid)
        return nullptr;
    auto* image = new wxImage(m_width, m_height, false);
    if (withAlpha)
        image->InitAlpha();
    copyPixels(image->GetData(), withAlpha ? image->GetAlpha() : nullptr);
    return image;
}

// Packs the clipped rectangle into the export arrays, colour and alpha apart as wxImage wants
// them. Each call rewrites the memory that earlier getSharedImage results point to, and a changed
// size may move it. Without withAlpha, m_alphaExport keeps its former content.
void wxAgg2::fillExportArrays(const wxRect& rect, bool withAlpha)
{
    if (!m_valid)
        return;
    const wxRect area = rect.Intersect(wxRect(0, 0, m_width, m_height));
    const size_t count = static_cast<size_t>(std::max(0, area.width)) * std::max(0, area.height);
    if (withAlpha)
        m_alphaExport.assign(count, 0);
    m_rgbExport.assign(count * 3, 0);
    size_t i = 0;
    for (int row = 0; row < area.height; ++row)
    {
        // Four bytes a pixel, rows without padding: in a buffer 10 pixels wide, row 3, column 2
        // starts at byte (3 * 10 + 2) * 4 = 128.
        const unsigned char* src = &m_pixels[(static_cast<size_t>(area.y + row) * m_width + area.x) * 4];
        for (int col = 0; col < area.width; ++col, ++i, src += 4)
        {
            m_rgbExport[i * 3] = src[0];
            m_rgbExport[i * 3 + 1] = src[1];
            m_rgbExport[i * 3 + 2] = src[2];
            if (withAlpha)
                m_alphaExport[i] = src[3];
        }
    }
}

wxImage* wxAgg2::getSharedImage(bool withAlpha)
{
    if (!m_valid)
        return nullptr;
    fillExportArrays(wxRect(0, 0, m_width, m_height), withAlpha);
    // The last argument marks the data as static, so wxImage uses the array in place and never
    // frees it; the vector stays the owner.
    auto* image = new wxImage(m_width, m_height, m_rgbExport.data(), true);
    if (withAlpha)
        image->SetAlpha(m_alphaExport.data(), true);
    return image;
}

void wxAgg2::copyPixels(unsigned char* rgb, unsigned char* alpha) const
{
    if (!m_valid || m_pixels.empty() || !rgb)
        return;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    const unsigned char* src = m_pixels.data();
    // Two plain loops: the test for alpha and the vector's indexing kept the pixel loop slow.
    for (size_t i = 0; i < count; ++i, src += 4, rgb += 3)
    {
        rgb[0] = src[0];
        rgb[1] = src[1];
        rgb[2] = src[2];
    }
    if (!alpha)
        return;
    // Restarts at the fourth byte of the first pixel, its alpha, and then steps from alpha to
    // alpha.
    src = m_pixels.data() + 3;
    for (size_t i = 0; i < count; ++i, src += 4)
        alpha[i] = *src;
}

// Goes through the export arrays, so a save also refills what images from getSharedImage show. A
// failed encoding returns false without a log entry here; a failed write is logged with its
// reason.
bool wxAgg2::saveFile(const wxString& name, int type)
{
    if (!m_valid || name.empty() || !isSavedType(type))
        return false;
    fillExportArrays(wxRect(0, 0, m_width, m_height), true);
    wxImage image(m_width, m_height, m_rgbExport.data(), true);
    image.SetAlpha(m_alphaExport.data(), true);
    // Encoded in memory first so that a failed save never leaves half a file behind.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, static_cast<wxBitmapType>(type)))
        return false;
    std::vector<char> bytes(encoded.GetSize());
    if (!bytes.empty())
        encoded.CopyTo(bytes.data(), bytes.size());
    wxString reason;
    if (FileHelper::writeAtomically(name, bytes.data(), bytes.size(), &reason))
        return true;
    Logger::log(Logger::LEVEL_ERROR, "wxAgg2::saveFile() cannot write " + name + ": " + reason);
    return false;
}

void wxAgg2::drawImage(const wxImage& image, const wxPoint& position)
{
    if (!m_valid || !image.IsOk())
        return;
    const int imageWidth = image.GetWidth();
    const int imageHeight = image.GetHeight();
    // Quick way out for images well outside the buffer. One that only touches an edge gets past
    // this, and the row and column tests below then draw none of it.
    if (position.x > m_width || position.y > m_height || position.x + imageWidth < 0 ||
        position.y + imageHeight < 0)
        return;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    for (int r = 0; r < imageHeight; ++r)
    {
        const int y = position.y + r;
        if (y < 0)
            continue;
        if (y >= m_height)
            break;
        for (int c = 0; c < imageWidth; ++c)
        {
            const int x = position.x + c;
            if (x < 0)
                continue;
            if (x >= m_width)
                break;
            const size_t from = static_cast<size_t>(r) * imageWidth + c;
            unsigned char* to = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
            if (!alpha)
            {
                to[0] = rgb[from * 3];
                to[1] = rgb[from * 3 + 1];
                to[2] = rgb[from * 3 + 2];
                to[3] = 255;
                continue;
            }
            // Besides saving work, this keeps resultAlpha above 0: a transparent source over a
            // transparent pixel would otherwise divide by zero below.
            if (alpha[from] == 0)
                continue;
            const double f = alpha[from] / 255.0;
            const double g = to[3] / 255.0;
            const double resultAlpha = f + (1.0 - f) * g;
            // Colours are stored unmultiplied, so the weighted sum is divided by the resulting
            // alpha. Source 203 with alpha 51 (f = 0.2) over an opaque 101 gives 40.6 + 80.8 =
            // 121.4, cut to 121. Over a fully transparent pixel g is 0, so its old colour has no
            // weight.
            for (int k = 0; k < 3; ++k)
                to[k] = static_cast<unsigned char>((f * rgb[from * 3 + k] + (1.0 - f) * g * to[k]) / resultAlpha);
            to[3] = static_cast<unsigned char>(resultAlpha * 255.0);
        }
    }
}

void wxAgg2::drawBitmap(const wxBitmap& bitmap, const wxPoint& position)
{
    if (m_valid && bitmap.IsOk())
        drawImage(bitmap.ConvertToImage(), position);
}

// The caller owns the result; null also comes back when rect misses the buffer. The bitmap starts
// at the clipped corner: (-5, 0, 20, 10) on a buffer of 100 by 100 gives 15 by 10 pixels from
// column 0.
wxBitmap* wxAgg2::getBitmap(const wxRect& rect) const
{
    if (!m_valid)
        return nullptr;
    const wxRect whole(0, 0, m_width, m_height);
    // wxDefaultRect has to be recognised before the intersection, since it covers no area and
    // would come out empty.
    const wxRect area = (rect == wxDefaultRect) ? whole : rect.Intersect(whole);
    if (area.IsEmpty())
        return nullptr;
    // Built through a wxImage: GTK's bitmaps take straight (not premultiplied) alpha that way.
    wxImage image(area.width, area.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int row = 0; row < area.height; ++row)
    {
        const unsigned char* src = &m_pixels[(static_cast<size_t>(area.y + row) * m_width + area.x) * 4];
        for (int col = 0; col < area.width; ++col, src += 4)
        {
            const size_t i = static_cast<size_t>(row) * area.width + col;
            rgb[i * 3] = src[0];
            rgb[i * 3 + 1] = src[1];
            rgb[i * 3 + 2] = src[2];
            alpha[i] = src[3];
        }
    }
    auto* bitmap = new wxBitmap(image, 32);
    if (!bitmap->IsOk())
    {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

void wxAgg2::blitTo(wxDC& dc, int x, int y) const
{
    if (!m_valid)
        return;
    const wxSize size = dc.GetSize();
    // Only what fits is copied: a dc 100 wide with x = 30 takes at most 70 columns. With x or y at
    // or past the dc's far edge the rectangle is empty, getBitmap returns null and nothing is
    // drawn.
    std::unique_ptr<wxBitmap> bitmap(getBitmap(wxRect(0, 0, size.GetWidth() - x, size.GetHeight() - y)));
    if (bitmap)
        dc.DrawBitmap(*bitmap, x, y, true);
}
