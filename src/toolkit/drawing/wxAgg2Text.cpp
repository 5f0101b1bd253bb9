// wxAgg2, split by concern: text in the loaded font, its extents, and the vector text.
// GCC cannot see that AGG's vertex sources set the vertex they return before the rasterizer
// reads it, and warns inside AGG's header wherever a path is added here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "toolkit/drawing/wxAgg2.h"

#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/AggVectorText.h"
#include "toolkit/drawing/Pi.h"

#include <agg_conv_contour.h>
#include <agg_conv_stroke.h>
#include <agg_font_cache_manager.h>
#include <agg_gamma_functions.h>
#include <agg_gsv_text.h>

#include <algorithm>
#include <cmath>

namespace
{
using FontManager = wxAggFont::GlyphCache;

// The pen walk shared by drawing and measuring. glyphStep(glyph, x, y) runs for each glyph
// at its pen position, after kerning, with the cache's adaptors set to it; it returns false
// to stop after that glyph's advance. penX and penY end where the pen stopped.
template <class GlyphStep>
void layOutText(FontManager& manager, double lineHeight, double tabWidth, const wxString& text, double angle,
                double x, double y, bool crBreaksLine, double& penX, double& penY, GlyphStep glyphStep)
{
    const double a = angle * kPi / 180.0;
    const double dirX = std::cos(a);
    const double dirY = std::sin(a);
    const double downX = std::cos(a + kPi / 2.0);
    const double downY = std::sin(a + kPi / 2.0);
    double originX = x;
    double originY = y;
    penX = x;
    penY = y;
    int line = 1;
    bool hadGlyph = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 code = static_cast<wxUint32>((*it).GetValue());
        if (code == 0)
            continue;
        if (code == 10 || (crBreaksLine && code == 13))
        {
            originX = penX = x + downX * lineHeight * line;
            originY = penY = y + downY * lineHeight * line;
            ++line;
            continue;
        }
        if (code == 9)
        {
            // The distance along the baseline is a dot product, so a vertical text needs no
            // division by cos a.
            const double d = (penX - originX) * dirX + (penY - originY) * dirY;
            const double stop = tabWidth > 0.0 ? (std::floor(d / tabWidth) + 1.0) * tabWidth : d;
            penX = originX + dirX * stop;
            penY = originY + dirY * stop;
            continue;
        }
        const agg::glyph_cache* glyph = manager.glyph(code);
        if (!glyph)
            continue;
        if (hadGlyph)
            manager.add_kerning(&penX, &penY);
        hadGlyph = true;
        manager.init_embedded_adaptors(glyph, penX, penY);
        const bool goOn = glyphStep(*glyph, penX, penY);
        penX += glyph->advance_x;
        penY += glyph->advance_y;
        if (!goOn)
            break;
    }
}
}

wxRealRect wxAgg2::drawText(double x, double y, const wxString& text, double angle)
{
    if (!m_valid || m_pen.getStyle() == wxAggPen::STYLE_TRANSPARENT)
        return wxZeroRealRect;
    wxAggFont* font = getFont();
    if (!font || !font->isLoaded())
        return wxZeroRealRect;
    m_rasterizer.reset();
    applyClip();
    wxAggFont::Engine& engine = font->getEngine();
    engine.transform(agg::trans_affine() * agg::trans_affine_rotation(angle * kPi / 180.0));
    FontManager& manager = font->getGlyphCache();
    using Curves = agg::conv_curve<FontManager::path_adaptor_type>;
    Curves curves(manager.path_adaptor());
    curves.approximation_scale(2.0);
    agg::conv_contour<Curves> contour(curves);
    contour.auto_detect_orientation(false);
    m_rasterizer.gamma(agg::gamma_none());

    const double height = engine.height();
    const double weight = font->getWeight();
    const bool contoured = std::fabs(weight) > 0.01;
    contour.width(height * weight * 0.05);
    const double right = m_width - 0.5;
    const double bottom = m_height - 0.5;
    double penX = x;
    double penY = y;
    layOutText(manager, font->getLineSpacing() * height, font->getTabFactor() * height, text, angle, x, y, true,
               penX, penY, [&](const agg::glyph_cache& glyph, double gx, double gy) {
                   if (contoured)
                       m_rasterizer.add_path(contour);
                   else
                       m_rasterizer.add_path(curves);
                   // Once the pen leaves the buffer nothing further can show.
                   return !(gx + glyph.advance_x > right || gy + glyph.advance_y > bottom);
               });
    agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer, rgbaToRgba8(m_pen.getColourRgba()));
    // In reals: the empty bounds would overflow an int.
    const double minX = m_rasterizer.min_x();
    const double minY = m_rasterizer.min_y();
    return wxRealRect(minX, minY, m_rasterizer.max_x() - minX, m_rasterizer.max_y() - minY);
}

wxRealRect wxAgg2::getPartialTextExtents(const wxString& text, RealRectArray& rects, double angle, double x,
                                         double y)
{
    if (!m_valid)
        return wxZeroRealRect;
    wxAggFont* font = getFont();
    if (!font || !font->isLoaded())
        return wxZeroRealRect;
    wxAggFont::Engine& engine = font->getEngine();
    engine.transform(agg::trans_affine() * agg::trans_affine_rotation(angle * kPi / 180.0));
    FontManager& manager = font->getGlyphCache();
    const double height = engine.height();
    double tallest = 0.0;
    double penX = x;
    double penY = y;
    layOutText(manager, font->getLineSpacing() * height, font->getTabFactor() * height, text, angle, x, y, false,
               penX, penY, [&](const agg::glyph_cache& glyph, double gx, double gy) {
                   const double glyphHeight = std::abs(glyph.bounds.y2 - glyph.bounds.y1);
                   rects.Add(wxRealRect(gx, gy, glyph.advance_x, glyphHeight));
                   tallest = std::max(tallest, glyphHeight);
                   return true;
               });
    const double a = angle * kPi / 180.0;
    const double weight = font->getWeight();
    return wxRealRect(x, y, (penX - x) + std::sin(a) * tallest + weight, (penY - y) + std::cos(a) * height + weight);
}

wxRealRect wxAgg2::getTextExtent(const wxString& text, double angle, double x, double y)
{
    RealRectArray scratch;
    return getPartialTextExtents(text, scratch, angle, x, y);
}

double wxAgg2::getVectorTextWidth(const wxString& text, double height)
{
    agg::gsv_text vector;
    vector.size(height, 0.0);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    vector.text(utf8.data() ? utf8.data() : "");
    vector.start_point(0.0, 0.0);
    vector.flip(true);
    // AGG 2.6 moves to the start of every glyph, spaces included, so its bounding rectangle
    // of all vertices would measure blank text. Only the ends of drawn segments count here:
    // a text without strokes keeps the empty bounds (1, 0) and measures -1.
    double x1 = 1.0, x2 = 0.0;
    bool any = false;
    auto include = [&](double x) {
        x1 = any ? std::min(x1, x) : x;
        x2 = any ? std::max(x2, x) : x;
        any = true;
    };
    double fromX = 0.0;
    bool moved = false;
    double x = 0.0, y = 0.0;
    unsigned cmd = 0;
    vector.rewind(0);
    while (!agg::is_stop(cmd = vector.vertex(&x, &y)))
    {
        if (agg::is_move_to(cmd))
        {
            fromX = x;
            moved = true;
        }
        else if (agg::is_vertex(cmd))
        {
            if (moved)
                include(fromX);
            moved = false;
            include(x);
        }
    }
    return x2 - x1;
}

wxRealRect wxAgg2::drawTextGetRect(const wxString& text, double x, double y, double angle)
{
    if (!m_valid)
        return wxZeroRealRect;
    return drawText(x, y, text, angle);
}

void wxAgg2::drawVectorText(const wxString& text, double x, double y, double /*reserved*/, double height,
                            double lineWidth)
{
    if (!m_valid || m_pen.getStyle() == wxAggPen::STYLE_TRANSPARENT)
        return;
    AggVectorText::stroke(text, x, y, height, lineWidth, [this](agg::conv_stroke<agg::gsv_text>& strokes) {
        m_rasterizer.reset();
        applyClip();
        m_rasterizer.add_path(strokes);
        agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer, rgbaToRgba8(m_pen.getColourRgba()));
    });
}
