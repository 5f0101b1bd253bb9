#include "drawing/wxAgg2.h"

#include "common/Logger.h"
#include "drawing/AggColour.h"

#include <agg_conv_stroke.h>
#include <agg_renderer_scanline.h>

#include <algorithm>
#include <memory>

wxAgg2::wxAgg2(int width, int height, const wxColour& colour)
{
    init(width, height, colour);
}

wxAgg2::wxAgg2(const wxSize& size, const wxColour& colour)
{
    init(size.GetWidth(), size.GetHeight(), colour);
}

wxAgg2::wxAgg2(const wxBitmap& bitmap)
{
    initFromBitmap(bitmap);
}

void wxAgg2::init(int width, int height, const wxColour& colour)
{
    m_valid = false;
    if (width <= 0 || height <= 0)
        return;
    try
    {
        m_width = width;
        m_height = height;
        const agg::rgba8 c = rgbaToRgba8(colourToRgba(colour));
        m_pixels.resize(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < m_pixels.size(); i += 4)
        {
            m_pixels[i] = c.r;
            m_pixels[i + 1] = c.g;
            m_pixels[i + 2] = c.b;
            m_pixels[i + 3] = c.a;
        }
        m_renderingBuffer.attach(m_pixels.data(), width, height, width * 4);
        m_pixfmt.attach(m_renderingBuffer);
        m_renderer.attach(m_pixfmt);
        m_renderer.clip_box(0, 0, width - 1, height - 1);
        // Shapes are outlined in white and not filled until a caller sets a brush.
        m_pen = wxAggPen(wxColour(255, 255, 255, 255), 1.0, wxAggPen::STYLE_SOLID);
        m_brush = wxAggBrush(wxColour(0, 0, 0, 0), wxAggBrush::STYLE_TRANSPARENT);
        m_valid = true;
    }
    catch (const std::bad_alloc&)
    {
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        m_width = 0;
        m_height = 0;
    }
}

void wxAgg2::initFromBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    init(bitmap.GetWidth(), bitmap.GetHeight(), wxColour(0, 0, 0, 0));
    if (!m_valid)
        return;
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < count; ++i)
    {
        m_pixels[i * 4] = rgb[i * 3];
        m_pixels[i * 4 + 1] = rgb[i * 3 + 1];
        m_pixels[i * 4 + 2] = rgb[i * 3 + 2];
        m_pixels[i * 4 + 3] = alpha ? alpha[i] : 255;
    }
}

void wxAgg2::setPenColour(const wxColour& colour)
{
    if (m_valid)
        m_pen.setColour(colour);
}

wxAggPen* wxAgg2::getPen()
{
    return m_valid ? &m_pen : nullptr;
}

void wxAgg2::setBrushColour(const wxColour& colour)
{
    if (m_valid)
        m_brush.setColour(colour);
}

wxAggBrush* wxAgg2::getBrush()
{
    return m_valid ? &m_brush : nullptr;
}

void wxAgg2::saveState()
{
    if (!m_valid)
        return;
    m_stack.push(new wxAggBrush(m_brush));
    m_stack.push(new wxAggPen(m_pen));
}

void wxAgg2::restoreState()
{
    if (!m_valid)
        return;
    try
    {
        std::unique_ptr<wxAggObject> pen(m_stack.pop());
        if (auto* p = dynamic_cast<wxAggPen*>(pen.get()))
            m_pen.copy(*p);
        std::unique_ptr<wxAggObject> brush(m_stack.pop());
        if (auto* b = dynamic_cast<wxAggBrush*>(brush.get()))
            m_brush.copy(*b);
    }
    catch (const wxAggObjectStackException& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "wxAgg::restoreState() exception - " + e.getMessage());
    }
}

void wxAgg2::applyClip()
{
    m_rasterizer.clip_box(0, 0, m_width, m_height);
}

void wxAgg2::strokePath(agg::path_storage& path)
{
    if (m_pen.getStyle() == wxAggPen::STYLE_TRANSPARENT)
        return;
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(m_pen.getWidth());
    stroke.line_cap(static_cast<agg::line_cap_e>(m_pen.getLineCap()));
    stroke.line_join(agg::miter_join);
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(stroke);
    agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer, rgbaToRgba8(m_pen.getColourRgba()));
}

void wxAgg2::drawRect(double x, double y, double width, double height)
{
    if (!m_valid)
        return;
    // Only plain fills are drawn so far; the patterned and gradient styles paint no fill yet.
    if (m_brush.getStyle() == wxAggBrush::STYLE_SOLID)
    {
        agg::path_storage shape;
        shape.move_to(x, y);
        shape.line_rel(width, 0);
        shape.line_rel(0, height);
        shape.line_rel(-width, 0);
        shape.close_polygon();
        m_rasterizer.reset();
        applyClip();
        m_rasterizer.add_path(shape);
        agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer,
                                       rgbaToRgba8(m_brush.getColourRgba()));
    }
    agg::path_storage outline;
    outline.move_to(x, y);
    outline.line_to(x + width, y);
    outline.line_to(x + width, y + height);
    outline.line_to(x, y + height);
    outline.close_polygon();
    strokePath(outline);
}

wxImage* wxAgg2::getImage(bool withAlpha) const
{
    if (!m_valid)
        return nullptr;
    auto* image = new wxImage(m_width, m_height, false);
    if (withAlpha)
        image->InitAlpha();
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = withAlpha ? image->GetAlpha() : nullptr;
    const size_t count = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < count; ++i)
    {
        rgb[i * 3] = m_pixels[i * 4];
        rgb[i * 3 + 1] = m_pixels[i * 4 + 1];
        rgb[i * 3 + 2] = m_pixels[i * 4 + 2];
        if (alpha)
            alpha[i] = m_pixels[i * 4 + 3];
    }
    return image;
}

wxBitmap* wxAgg2::getBitmap(const wxRect& rect) const
{
    if (!m_valid)
        return nullptr;
    const wxRect whole(0, 0, m_width, m_height);
    const wxRect area = (rect == wxRect(-1, -1, 0, 0)) ? whole : rect.Intersect(whole);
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
