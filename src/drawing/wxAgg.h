#pragma once

#include "drawing/AggColour.h"
#include "drawing/wxAgg2SizeSourceIF.h"

#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_font_freetype.h>
#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

#include <vector>

// The first-generation off-screen drawing context: an RGB buffer with an alpha plane beside
// it, painted in a pen and a brush colour. Every shape is rasterized once and swept twice,
// into the colours and into the alpha plane, so exports are transparent where nothing was
// drawn. Pixels start black and transparent.
class wxAgg
{
public:
    wxAgg(int width, int height);
    explicit wxAgg(const wxSize& size);
    // The window's full size, not its client size; a null window gives an empty context.
    explicit wxAgg(wxWindow* window);
    // The widget's size, each extent raised to a whole pixel; null gives an empty context.
    explicit wxAgg(const wxAgg2SizeSourceIF* widget);
    virtual ~wxAgg() = default;
    wxAgg(const wxAgg&) = delete;
    wxAgg& operator=(const wxAgg&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    void setPenColour(const wxColour& colour);
    void setBrushColour(const wxColour& colour);
    // For callers that work in AGG's reals already.
    void setPenColour(const agg::rgba& colour) { m_penColour = colour; }
    const agg::rgba& getPenColour() const { return m_penColour; }
    const agg::rgba& getBrushColour() const { return m_brushColour; }
    // wxDefaultRect (-1, -1, 0, 0) stands for the whole buffer.
    void setClip(const wxRect& rect) { m_clip = rect; }
    const wxRect& getClip() const { return m_clip; }

    // Every pixel and alpha byte, whatever the clip.
    void clear(const wxColour& colour);
    // The buffer with its alpha, at (0, 0).
    void blitTo(wxDC& dc) const;
    // New objects the caller owns.
    wxBitmap* getBitmap() const;
    // Over the context's own arrays: it shows later drawing and dies with the context.
    wxImage* getSharedImage();
    // A copy of the part of the buffer inside rect (wxDefaultRect for all of it).
    wxImage* getImage(const wxRect& rect) const;

    void applyClip();
    // The alpha sweep over what the rasterizer holds.
    void renderAlpha(double alpha);
    // Both sweeps of a shape in a colour: the render every drawing operation uses.
    template <class VertexSource>
    void renderShape(VertexSource& shape, const agg::rgba& colour);

    // The text in AGG's stroked vector font in the pen colour, the first line's baseline
    // starting at (x, y); each UTF-8 byte is one glyph. reserved has no effect.
    void drawVectorText(const wxString& text, double x, double y, double reserved, double height,
                        double lineWidth);

    // c1 + (c2 - c1) * k on the colours' reals.
    static wxColour blendColour(const wxColour& c1, const wxColour& c2, double k);
    static void fillColourRamp(agg::rgba8* table, const agg::rgba8& c1, const agg::rgba8& c2);

private:
    using RgbFormat = agg::pixfmt_rgb24;
    using RgbBase = agg::renderer_base<RgbFormat>;
    using RgbSolid = agg::renderer_scanline_aa_solid<RgbBase>;
    using AlphaFormat = agg::pixfmt_gray8;
    using AlphaBase = agg::renderer_base<AlphaFormat>;
    using AlphaSolid = agg::renderer_scanline_aa_solid<AlphaBase>;

    void init(int width, int height);
    // A wxImage over the buffers, not copied; invalid for an empty context.
    wxImage wrapBuffers() const;

    wxRect m_clip;
    agg::font_engine_freetype_int32 m_fontEngine{32};
    double m_textWeight = 0.0;
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rgbPixels;
    agg::rendering_buffer m_rgbRows;
    RgbFormat m_rgbFormat{m_rgbRows};
    RgbBase m_rgbBase{m_rgbFormat};
    RgbSolid m_rgbSolid{m_rgbBase};
    agg::scanline_u8 m_scanline;
    agg::rasterizer_scanline_aa<> m_rasterizer;
    std::vector<unsigned char> m_alphaPixels;
    agg::rendering_buffer m_alphaRows;
    AlphaFormat m_alphaFormat{m_alphaRows};
    AlphaBase m_alphaBase{m_alphaFormat};
    AlphaSolid m_alphaSolid{m_alphaBase};
    agg::rgba m_penColour{1, 1, 1, 1};
    agg::rgba m_brushColour{1, 1, 1, 1};
};

template <class VertexSource>
void wxAgg::renderShape(VertexSource& shape, const agg::rgba& colour)
{
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(shape);
    m_rgbSolid.color(rgbaToRgba8(colour));
    agg::render_scanlines(m_rasterizer, m_scanline, m_rgbSolid);
    renderAlpha(colour.a);
}
