#pragma once

#include "toolkit/drawing/wxAgg2SizeSourceIF.h"
#include "toolkit/drawing/wxAggBlur.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggFont.h"
#include "toolkit/drawing/wxAggObjectStack.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/RealRectArray.h"
#include "foundation/geometry/SectionArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <agg_bounding_rect.h>
#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_trans_affine.h>
// agg_blur.h uses renderer_base without including it.
#include <agg_blur.h>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/string.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

// An anti-aliased off-screen drawing context: 32-bit RGBA pixels (alpha not premultiplied,
// rows from the top) with a current pen, brush and drop shadow that can be saved and
// restored. A context whose source gave no size is not valid and ignores every operation.
class wxAgg2
{
public:
    wxAgg2(int width, int height, const wxColour& colour);
    wxAgg2(const wxSize& size, const wxColour& colour);
    // The window's full size; a null window gives an invalid context.
    wxAgg2(wxWindow* window, const wxColour& colour);
    // A bitmap-canvas widget's size, each extent raised to a whole pixel; null gives an
    // invalid context.
    wxAgg2(const wxAgg2SizeSourceIF* widget, const wxColour& colour);
    // Starts from the bitmap's pixels; a bitmap without an image gives an invalid context.
    explicit wxAgg2(const wxBitmap& bitmap);
    virtual ~wxAgg2() = default;
    wxAgg2(const wxAgg2&) = delete;
    wxAgg2& operator=(const wxAgg2&) = delete;

    bool isValid() const { return m_valid; }
    int getWidth() const { return m_valid ? m_width : -1; }
    int getHeight() const { return m_valid ? m_height : -1; }

    // Only an invalid context is set up; a valid one stays as it is.
    void create(const wxBitmap& bitmap);
    void create(const wxSize& size, const wxColour& colour);
    void create(int width, int height, const wxColour& colour);
    // A new buffer in the colour; pen, brush, shadow, clip and saved states stay.
    void resize(int width, int height, const wxColour& colour);
    void resize(const wxSize& size, const wxColour& colour);
    // Replaces every pixel, no blending.
    void setBackground(const wxColour& colour);
    // wxDefaultRect (-1, -1, 0, 0) removes the clipping.
    void setClip(const wxRect& rect) { m_clip = wxRealRect(rect); }
    void applyClip();

    // The path already added to the rasterizer, painted with the brush's gradient over the
    // box of centre (cx, cy) and half extents (rx, ry).
    void fillGradient(double cx, double cy, double rx, double ry);
    // Builds the brush's hatch or stipple tile.
    void preparePattern();

    void setPen(const wxPen& pen);
    void setPen(const wxAggPen& pen);
    void setPenColour(const wxColour& colour);
    // 0 and below are ignored.
    void setPenWidth(double width);
    void setTransparentPen();
    // The current pen or brush, changeable in place; null when not valid.
    wxAggPen* getPen();
    double getPenWidth() const;
    void setBrush(const wxBrush& brush);
    void setBrush(const wxAggBrush& brush);
    void setBrushColour(const wxColour& colour);
    void setTransparentBrush();
    wxAggBrush* getBrush();

    void setShadow(const wxAggBlur& shadow);
    // Offsets 2r, radius r, opaque mid grey.
    void setShadow(double radius);
    void resetShadow();
    // Null when not valid.
    const wxAggBlur* getShadow() const { return m_valid ? &m_shadow : nullptr; }

    // Loads the face into the context's own font; a width of 0 means the height.
    bool setFont(const wxString& file, double height, double weight, double width);
    // These four work on the own font, also while an external one is set.
    void setFontSize(double size);
    double getFontSize() const;
    void setFontWidth(double width);
    double getFontWidth() const;
    // Used for text instead of the own font; not owned, null removes it.
    void setExternalFont(wxAggFont* font) { m_externalFont = font; }
    wxAggFont* getExternalFont() const { return m_valid ? m_externalFont : nullptr; }
    // The font text is drawn with; null when not valid.
    wxAggFont* getFont();

    // The text in the pen colour with the active font, its baseline starting at (x, y) and
    // turned by angle degrees (clockwise on screen). The result is the pixel cells covered,
    // as the rasterizer counts them; (0, 0, 0, 0) when not valid, with a transparent pen or
    // without a face.
    wxRealRect drawText(double x, double y, const wxString& text, double angle);
    // Lays the text out without drawing: one rectangle per glyph (pen position, advance,
    // glyph height) goes to rects. Several lines measure as wide as the last one.
    wxRealRect getPartialTextExtents(const wxString& text, RealRectArray& rects, double angle, double x,
                                     double y);
    wxRealRect getTextExtent(const wxString& text, double angle, double x, double y);
    // Width of the text's centre lines in AGG's stroked vector font; -1 when there are none
    // (also for blanks only).
    static double getVectorTextWidth(const wxString& text, double height);
    // drawText's rectangle; (0, 0, 0, 0) when not valid.
    wxRealRect drawTextGetRect(const wxString& text, double x, double y, double angle);
    // In AGG's stroked vector font in the pen colour, the first line's baseline starting at
    // (x, y); only the pen's colour and style count. reserved has no effect.
    void drawVectorText(const wxString& text, double x, double y, double reserved, double height,
                        double lineWidth);

    // Pushes copies of brush, pen, font and shadow; restoreState pops them back in reverse.
    void saveState();
    void restoreState();

    // c1 + (c2 - c1) * k on the colours' reals.
    static wxColour blendColour(const wxColour& c1, const wxColour& c2, double k);

    // New objects the caller owns; null when not valid.
    wxImage* getImage(bool withAlpha) const;
    // An image over the context's export arrays, valid until they are filled again, the
    // context is resized or destroyed.
    wxImage* getSharedImage(bool withAlpha);
    // rgb takes 3 bytes a pixel, alpha (when not null) 1.
    void copyPixels(unsigned char* rgb, unsigned char* alpha) const;
    // BMP, ICO, CUR, XPM, PNG, JPEG, PNM and PCX only; replaces the file as a whole.
    bool saveFile(const wxString& name, int type);
    // Source-over with the image's top-left pixel at position.
    void drawImage(const wxImage& image, const wxPoint& position);
    void drawBitmap(const wxBitmap& bitmap, const wxPoint& position);
    // The part of the buffer inside rect (the whole buffer for wxDefaultRect).
    wxBitmap* getBitmap(const wxRect& rect) const;
    // As much of the buffer as fits onto dc from (x, y).
    void blitTo(wxDC& dc, int x, int y) const;

    // The shape's drop shadow: moved by the offsets, painted, then the pixels around it blurred.
    template <class VertexSource>
    void drawShadow(VertexSource& shape);

    void strokePath(const RealPointArray& points, bool closed);
    void drawRect(double x, double y, double width, double height);
    // Turned about its centre by angle degrees.
    void drawRotatedRect(double x, double y, double width, double height, double angle);
    // At least three points; alignPattern starts a hatch or stipple at the points' corner.
    void drawPoints(const RealPointArray& points, bool alignPattern);
    void drawRoundedRect(double x, double y, double width, double height, double radius);
    void drawRoundedRect(const wxRealRect& rect, double radius);

    // Angles of arcs are radians as AGG's bezier_arc counts them (positive sweeps clockwise
    // on screen); sweep is the signed angle covered.
    void drawEllipse(double cx, double cy, double rx, double ry);
    void drawCircle(double cx, double cy, double r);
    void drawCircle(const wxRealPoint& centre, double r);
    // start at the edge in the direction of angle (degrees, counter-clockwise on screen), end
    // opposite; no outline, pen and brush play no part.
    void fillCircleGradient(const wxColour& start, const wxColour& end, double angle, double cx, double cy,
                            double r);
    // A disc lit from angle (degrees, counter-clockwise on screen): light at a spot halfway
    // toward that edge, fading to dark at the rim; no outline, pen and brush play no part.
    void drawShadedCircle(const wxColour& light, const wxColour& dark, double angle, double cx, double cy, double r);
    // The open arc, with the pen only.
    void drawEllipseArc(double cx, double cy, double rx, double ry, double start, double sweep);
    void drawEllipsePie(double cx, double cy, double rx, double ry, double start, double sweep);
    // Between the arc and its chord, with the brush only.
    void fillSegment(double cx, double cy, double r, double start, double sweep);
    // The sector with a visible brush, the bare arc with a transparent one.
    void drawArc(double cx, double cy, double r, double start, double sweep);
    void drawArc(const wxRealPoint& centre, double r, double start, double sweep);
    void drawArc(int cx, int cy, double r, double start, double sweep);
    // The arc of the circle through the points from the first through the second to the
    // third; nothing when they lie on one line.
    void drawArcThroughPoints(const wxRealPoint& p1, const wxRealPoint& p2, const wxRealPoint& p3);

    void drawLine(double x1, double y1, double x2, double y2);
    void drawLine(const wxRealPoint& start, const wxRealPoint& end);
    void drawLine(const wxSection& section);
    // Each section on its own, so dashes start afresh at every start point.
    void drawSections(const SectionArray& sections);
    // count lines along the top and left edges, alpha falling from alpha by alpha / count.
    void drawInsetShadow(int count, int alpha, const wxRealRect& rect, const wxColour& colour);
    // On pixel centres: (x + 0.5, y + 0.5, width - 1, height - 1).
    void drawInsetShadow(int count, int alpha, const wxRect& rect, const wxColour& colour);

private:
    using PixelFormat = agg::pixfmt_rgba32_plain;
    using Renderer = agg::renderer_base<PixelFormat>;

    void init(int width, int height, const wxColour& colour);
    void initFromBitmap(const wxBitmap& bitmap);
    void attachBuffer(int width, int height, const wxColour& colour);
    void fillExportArrays(const wxRect& rect, bool withAlpha);

    // Shadow, then the brush's fill over the gradient box; the pattern starts at the anchor
    // unless alignPattern is false.
    template <class VertexSource>
    void fillShape(VertexSource& shape, double cx, double cy, double rx, double ry, double anchorX,
                   double anchorY, bool alignPattern);
    template <class VertexSource>
    void strokeShape(VertexSource& shape);

    bool m_valid = false;
    wxAggObjectStack m_stack;
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_pixels;
    std::vector<unsigned char> m_rgbExport;
    std::vector<unsigned char> m_alphaExport;
    agg::rasterizer_scanline_aa<> m_rasterizer;
    agg::scanline_p8 m_scanline;
    agg::rendering_buffer m_renderingBuffer;
    PixelFormat m_pixfmt;
    Renderer m_renderer;
    wxAggPen m_pen;
    wxAggBrush m_brush;
    wxAggFont m_font;
    wxAggBlur m_shadow;
    wxAggFont* m_externalFont = nullptr;
    wxRealRect m_clip{wxDefaultRect};
    std::vector<unsigned char> m_patternPixels;
    agg::rendering_buffer m_patternBuffer;
    int m_patternWidth = 0;
    int m_patternHeight = 0;
};

template <class VertexSource>
void wxAgg2::drawShadow(VertexSource& shape)
{
    if (!m_valid || !m_shadow.isShadow())
        return;
    m_rasterizer.reset();
    agg::trans_affine moveBy = agg::trans_affine_translation(m_shadow.getOffsetX(), m_shadow.getOffsetY());
    agg::conv_curve<VertexSource> flat(shape);
    agg::conv_transform<agg::conv_curve<VertexSource>> moved(flat, moveBy);
    m_rasterizer.add_path(moved);
    const agg::rgba& c = m_shadow.getColour();
    agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer,
                                   agg::rgba8(static_cast<agg::int8u>(c.r * 255.0 + 0.5),
                                              static_cast<agg::int8u>(c.g * 255.0 + 0.5),
                                              static_cast<agg::int8u>(c.b * 255.0 + 0.5),
                                              static_cast<agg::int8u>(c.a * 255.0 + 0.5)));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!agg::bounding_rect_single(moved, 0, &x1, &y1, &x2, &y2))
        return;
    const double grow = 1.5 * m_shadow.getRadius();
    // Cut toward zero, then kept inside the buffer.
    const int left = std::max(0, static_cast<int>(std::max(x1 - grow, -1e9)));
    const int top = std::max(0, static_cast<int>(std::max(y1 - grow, -1e9)));
    const int right = std::min(m_width - 1, static_cast<int>(std::min(x2 + grow, 1e9)));
    const int bottom = std::min(m_height - 1, static_cast<int>(std::min(y2 + grow, 1e9)));
    if (right >= left && bottom >= top)
    {
        agg::rendering_buffer box(&m_pixels[(static_cast<size_t>(top) * m_width + left) * 4],
                                  static_cast<unsigned>(right - left + 1),
                                  static_cast<unsigned>(bottom - top + 1), m_width * 4);
        PixelFormat boxPixels(box);
        agg::recursive_blur<agg::rgba8, agg::recursive_blur_calc_rgba<double>> blur;
        blur.blur(boxPixels, m_shadow.getRadius());
    }
    // The caller adds its own shape next.
    m_rasterizer.reset();
    applyClip();
}
