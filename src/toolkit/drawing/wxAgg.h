#pragma once

#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/wxAgg2SizeSourceIF.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_conv_stroke.h>
#include <agg_font_freetype.h>
#include <agg_path_storage.h>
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
#include <wx/pen.h>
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
    // The pixels row by row, getWidth() a row: three bytes a pixel, and one of alpha.
    const unsigned char* getRgbData() const { return m_rgbPixels.data(); }
    const unsigned char* getAlphaData() const { return m_alphaPixels.data(); }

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
    // Only the pixels of the rectangle (cut to the context).
    void clear(const wxColour& colour, const wxRect& rect);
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
    // Width of the text's centre lines in AGG's vector font; -1 when there are none.
    static double getVectorTextWidth(const wxString& text, double height);

    // Names that begin with fill paint in the brush colour, outline in the pen colour, draw
    // both (open shapes and text: the pen only). Angles of arcs are radians, of rectangles
    // and text degrees; both turn clockwise on screen.
    void fillPolygon(const RealPointArray& points);
    void drawPolygon(const RealPointArray& points, double lineWidth);

    void fillCircle(double x, double y, double radius);
    void outlineCircle(double x, double y, double radius, double lineWidth);
    void outlineEllipse(double x, double y, double rx, double ry, double lineWidth);
    // colour1 at the edge in the direction of angle (degrees, counter-clockwise on screen),
    // colour2 opposite; the alpha plane takes the brush alpha, not the colours'.
    void fillCircleGradient(const wxColour& colour1, const wxColour& colour2, double angle, double x, double y,
                            double radius);

    // sweepAngle is the signed angle covered, not the end angle.
    void drawArc(double x, double y, double radius, double startAngle, double sweepAngle, double lineWidth);
    void fillSegment(double x, double y, double radius, double startAngle, double sweepAngle);
    void fillPie(double x, double y, double radius, double startAngle, double sweepAngle);
    void fillEllipsePie(double x, double y, double rx, double ry, double startAngle, double sweepAngle);

    void fillRect(double x, double y, double width, double height);
    void outlineRect(double x, double y, double width, double height, double lineWidth);
    void drawRect(double x, double y, double width, double height, double lineWidth);
    // Turned about its centre.
    void outlineRotatedRect(double x, double y, double width, double height, double lineWidth, double angle);
    // Quarter-circle corners; the radius is not limited against the sides.
    void drawRoundedRect(double x, double y, double width, double height, double radius, double lineWidth);
    void outlineRoundedRect(double x, double y, double width, double height, double radius, double lineWidth);

    // cap is AGG's line_cap: 0 butt, 1 square, 2 round.
    void drawLines(const RealPointArray& points, double width, int cap);
    void drawLine(double x1, double y1, double x2, double y2, double width, int cap);
    // In the wx pen's colour, width and dash style; the pen colour is kept.
    void drawLine(double x1, double y1, double x2, double y2, const wxPen& pen);
    // dashes holds pairs (dash, gap) or is null for 10/10.
    void drawDashedLine(double x1, double y1, double x2, double y2, double width, int pairs, const double* dashes,
                        int cap);
    // count one-pixel lines inside the left and top edges, fading from alphaStart; the pen
    // colour stays at the last line's.
    void drawInsetShadow(int count, int alphaStart, const wxRealRect& rect, const wxColour& colour);
    // On pixel centres: (x + 0.5, y + 0.5, width - 1, height - 1).
    void drawInsetShadow(int count, int alphaStart, const wxRect& rect, const wxColour& colour);

    // FreeType text. A width of 0 means the height; on failure nothing changes.
    bool loadFont(const wxString& file, double height, double weight, double width);
    // Height and width; 0 and below are ignored.
    void setFontSize(double size);
    double getFontHeight() const;
    // Where the text would go from (x, y) at angle degrees; nothing is drawn.
    wxRealRect getTextExtent(const wxString& text, double angle, double x, double y);
    // In the pen colour; the layout stops once the pen passes the buffer's right or bottom edge.
    wxRealRect drawText(double x, double y, const wxString& text, double angle);
    // Loads the face first (weight only widens the glyphs); a width near -1 means the height.
    wxRealRect drawTextWithFont(double x, double y, const wxString& text, double height, double weight,
                                const wxString& file, double angle, double width);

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
    // The colour and alpha sweeps over what the rasterizer holds.
    void renderRasterized(const agg::rgba& colour);
    // The glyph run of text measuring and drawing; outlines go to the rasterizer when
    // drawing, with a contour of contourWidth when contoured.
    wxRealRect runGlyphs(const wxString& text, double angle, double x, double y, double fontHeight, bool drawing,
                         bool contoured, double contourWidth);
    void fillRoundedShape(double x, double y, double width, double height, double radius);
    void strokeRoundedShape(double x, double y, double width, double height, double radius, double lineWidth);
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
    // Kept for single lines so that their vertex blocks are allocated once, not per line.
    agg::path_storage m_linePath;
    agg::conv_stroke<agg::path_storage> m_lineStroke{m_linePath};
};

template <class VertexSource>
void wxAgg::renderShape(VertexSource& shape, const agg::rgba& colour)
{
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(shape);
    renderRasterized(colour);
}
