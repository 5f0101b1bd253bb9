#include "drawing/wxAgg.h"

#include "common/wxRealRect.h"
#include "common/wxRealSize.h"

#include <agg_conv_stroke.h>
#include <agg_gamma_functions.h>
#include <agg_gsv_text.h>

#include <wx/buffer.h>

#include <algorithm>
#include <cstring>

wxAgg::wxAgg(int width, int height)
{
    init(width, height);
}

wxAgg::wxAgg(const wxSize& size)
{
    init(size.GetWidth(), size.GetHeight());
}

wxAgg::wxAgg(wxWindow* window)
{
    init(window ? window->GetSize().GetWidth() : 0, window ? window->GetSize().GetHeight() : 0);
}

wxAgg::wxAgg(const wxAgg2SizeSourceIF* widget)
{
    const wxSize size = widget ? widget->getSize().GetCeil() : wxSize(0, 0);
    init(size.GetWidth(), size.GetHeight());
}

void wxAgg::init(int width, int height)
{
    m_rasterizer.gamma(agg::gamma_none());
    m_rasterizer.filling_rule(agg::fill_non_zero);
    m_rasterizer.auto_close(true);
    m_textWeight = 0.0;
    // A negative extent is taken as none: the buffers stay empty and nothing is drawn.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    const size_t count = static_cast<size_t>(m_width) * m_height;
    m_rgbPixels.assign(count * 3, 0);
    m_rgbRows.attach(m_rgbPixels.data(), static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                     m_width * 3);
    m_rgbFormat.attach(m_rgbRows);
    m_rgbBase.attach(m_rgbFormat);
    m_rgbBase.clip_box(0, 0, m_width - 1, m_height - 1);
    m_alphaPixels.assign(count, 0);
    m_alphaRows.attach(m_alphaPixels.data(), static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                       m_width);
    m_alphaFormat.attach(m_alphaRows);
    m_alphaBase.attach(m_alphaFormat);
    m_alphaBase.clip_box(0, 0, m_width - 1, m_height - 1);
    m_penColour = agg::rgba(1, 1, 1, 1);
    m_brushColour = agg::rgba(1, 1, 1, 1);
    m_clip = wxDefaultRect;
}

void wxAgg::setPenColour(const wxColour& colour)
{
    m_penColour = colourToRgba(colour);
}

void wxAgg::setBrushColour(const wxColour& colour)
{
    m_brushColour = colourToRgba(colour);
}

void wxAgg::clear(const wxColour& colour)
{
    const agg::rgba8 c = rgbaToRgba8(colourToRgba(colour));
    for (size_t i = 0; i + 2 < m_rgbPixels.size(); i += 3)
    {
        m_rgbPixels[i] = c.r;
        m_rgbPixels[i + 1] = c.g;
        m_rgbPixels[i + 2] = c.b;
    }
    std::fill(m_alphaPixels.begin(), m_alphaPixels.end(), c.a);
}

wxImage wxAgg::wrapBuffers() const
{
    if (m_width <= 0 || m_height <= 0)
        return wxImage();
    // Static data: the image borrows the arrays and never frees them.
    return wxImage(m_width, m_height, const_cast<unsigned char*>(m_rgbPixels.data()),
                   const_cast<unsigned char*>(m_alphaPixels.data()), true);
}

void wxAgg::blitTo(wxDC& dc) const
{
    const wxImage image = wrapBuffers();
    if (!image.IsOk())
        return;
    const wxBitmap bitmap(image, 32);
    dc.DrawBitmap(bitmap, 0, 0, true);
}

wxBitmap* wxAgg::getBitmap() const
{
    const wxImage image = wrapBuffers();
    // wx refuses to make a bitmap of an empty image.
    if (!image.IsOk())
        return new wxBitmap();
    return new wxBitmap(image, -1);
}

wxImage* wxAgg::getSharedImage()
{
    if (m_width <= 0 || m_height <= 0)
        return new wxImage();
    return new wxImage(m_width, m_height, m_rgbPixels.data(), m_alphaPixels.data(), true);
}

wxImage* wxAgg::getImage(const wxRect& rect) const
{
    wxRect area = rect == wxDefaultRect ? wxRect(0, 0, m_width, m_height) : rect;
    area.Intersect(wxRect(0, 0, m_width, m_height));
    if (area.width <= 0 || area.height <= 0)
        return new wxImage();
    auto* image = new wxImage(area.width, area.height, false);
    image->SetAlpha();
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = image->GetAlpha();
    for (int row = 0; row < area.height; ++row)
    {
        const size_t from = static_cast<size_t>(area.y + row) * m_width + area.x;
        const size_t to = static_cast<size_t>(row) * area.width;
        std::memcpy(rgb + to * 3, m_rgbPixels.data() + from * 3, static_cast<size_t>(area.width) * 3);
        std::memcpy(alpha + to, m_alphaPixels.data() + from, static_cast<size_t>(area.width));
    }
    return image;
}

void wxAgg::applyClip()
{
    if (m_clip == wxDefaultRect)
        m_rasterizer.clip_box(0, 0, m_width, m_height);
    else
        m_rasterizer.clip_box(m_clip.x, m_clip.y, m_clip.x + m_clip.width, m_clip.y + m_clip.height);
}

void wxAgg::renderAlpha(double alpha)
{
    // Cut, not rounded: alpha 0.5 writes 127.
    const auto gray = static_cast<agg::int8u>(static_cast<long long>(255.0 * alpha) & 0xFF);
    m_alphaSolid.color(agg::gray8(gray, 255));
    agg::render_scanlines(m_rasterizer, m_scanline, m_alphaSolid);
}

void wxAgg::drawVectorText(const wxString& text, double x, double y, double /*reserved*/, double height,
                           double lineWidth)
{
    agg::gsv_text vector;
    vector.size(height, 0.0);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    vector.text(utf8.data() ? utf8.data() : "");
    vector.start_point(x, y);
    vector.flip(true);
    agg::conv_stroke<agg::gsv_text> stroke(vector);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

wxColour wxAgg::blendColour(const wxColour& c1, const wxColour& c2, double k)
{
    const agg::rgba a = colourToRgba(c1);
    const agg::rgba b = colourToRgba(c2);
    return rgbaToColour(agg::rgba(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                                  a.a + (b.a - a.a) * k));
}

void wxAgg::fillColourRamp(agg::rgba8* table, const agg::rgba8& c1, const agg::rgba8& c2)
{
    ::fillColourRamp(table, c1, c2);
}
