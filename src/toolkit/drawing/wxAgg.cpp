// GCC cannot see that AGG's vertex sources set the vertex they return before the rasterizer
// reads it, and warns inside AGG's header wherever a path is added here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "toolkit/drawing/wxAgg.h"

#include "toolkit/drawing/renderLinearGradient.h"

#include "toolkit/drawing/AggVectorText.h"
#include "toolkit/drawing/Pi.h"
#include "toolkit/drawing/addDashPattern.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggFont.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"

#include <agg_array.h>
#include <agg_bezier_arc.h>
#include <agg_conv_contour.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_smooth_poly1.h>
#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_font_cache_manager.h>
#include <agg_gamma_functions.h>
#include <agg_gsv_text.h>
#include <agg_path_storage.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <wx/buffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Rectangles and the gradient disc of this context turn with pi cut to seven decimals.
const double kPi7 = 3.1415926;

using Int32FontManager = agg::font_cache_manager<agg::font_engine_freetype_int32>;
using GlyphCurves = agg::conv_curve<Int32FontManager::path_adaptor_type>;

// Draws three sides and lets the close add the fourth, so that a stroke gets a proper join at the
// starting corner instead of two loose ends.
void rectPath(agg::path_storage& path, double x, double y, double width, double height)
{
    path.move_to(x, y);
    path.line_rel(width, 0);
    path.line_rel(0, height);
    path.line_rel(-width, 0);
    path.close_polygon();
}

void polygonPath(agg::path_storage& path, const RealPointArray& points)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        if (i == 0)
            path.move_to(points[i].x, points[i].y);
        else
            path.line_to(points[i].x, points[i].y);
    }
    // An empty list leaves the path without a vertex, and then there is nothing to close.
    // Otherwise the closing edge back to the first point is part of the path, so a stroke draws it
    // too.
    double lastX = 0, lastY = 0;
    if (agg::is_vertex(path.last_vertex(&lastX, &lastY)))
        path.close_polygon();
}

// Angles are in radians and, as y grows downwards, a positive sweep runs clockwise on the picture.
// concat_path keeps the arc's own move_to, so an arc added to a path starts a new sub-path. The
// points are Bezier control points: the path has to pass through conv_curve before it is filled or
// stroked.
void addArcPath(agg::path_storage& path, double x, double y, double rx, double ry, double start, double sweep)
{
    agg::bezier_arc arc(x, y, rx, ry, start, sweep);
    path.concat_path(arc);
}

// The cap is the number of an AGG line cap: 0 is butt, 1 square, 2 round. It is cast without a
// check.
template <class Source>
void setStroke(agg::conv_stroke<Source>& stroke, double width, int cap)
{
    stroke.width(width);
    stroke.line_cap(static_cast<agg::line_cap_e>(cap));
    stroke.line_join(agg::miter_join);
}
}

wxAgg::wxAgg(int width, int height)
{
    init(width, height);
}

wxAgg::wxAgg(const wxSize& size)
{
    init(size.GetWidth(), size.GetHeight());
}

// A null window gives an empty context of 0 by 0.
wxAgg::wxAgg(wxWindow* window)
{
    init(window ? window->GetSize().GetWidth() : 0, window ? window->GetSize().GetHeight() : 0);
}

// A null widget gives an empty context, as a null window does.
wxAgg::wxAgg(const wxAgg2SizeSourceIF* widget)
{
    const wxSize size = widget ? widget->getSize().GetCeil() : wxSize(0, 0);
    init(size.GetWidth(), size.GetHeight());
}

// Shared by the constructors. Colour and alpha are kept in two arrays, three bytes and one byte
// per pixel, because wxImage wants them apart and can then borrow them without conversion. Both
// start at zero, which is black and fully transparent.
void wxAgg::init(int width, int height)
{
    m_rasterizer.gamma(agg::gamma_none());
    // With the non-zero rule, overlapping sub-paths that run the same way fill as one shape.
    // Even-odd filling would cut holes where they overlap.
    m_rasterizer.filling_rule(agg::fill_non_zero);
    // Open sub-paths are closed with a straight line when they are filled; the segment and pie
    // shapes count on it.
    m_rasterizer.auto_close(true);
    m_textWeight = 0.0;
    // A negative extent is taken as none: the buffers stay empty and nothing is drawn.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Widened before the multiplication, so that a large extent doesn't overflow int.
    const size_t count = static_cast<size_t>(m_width) * m_height;
    m_rgbPixels.assign(count * 3, 0);
    // The row accessor keeps the array's address, so the array must have its final size before
    // this line. Resizing it later would need a new attach. The last argument is the row stride in
    // bytes.
    m_rgbRows.attach(m_rgbPixels.data(), static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                     m_width * 3);
    m_rgbFormat.attach(m_rgbRows);
    m_rgbBase.attach(m_rgbFormat);
    // The renderer's clip box includes its last column and row, hence the -1: a width of 100 gives
    // columns 0 to 99.
    m_rgbBase.clip_box(0, 0, m_width - 1, m_height - 1);
    m_alphaPixels.assign(count, 0);
    m_alphaRows.attach(m_alphaPixels.data(), static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                       m_width);
    m_alphaFormat.attach(m_alphaRows);
    m_alphaBase.attach(m_alphaFormat);
    m_alphaBase.clip_box(0, 0, m_width - 1, m_height - 1);
    m_penColour = agg::rgba(1, 1, 1, 1);
    m_brushColour = agg::rgba(1, 1, 1, 1);
    // wxDefaultRect stands for no clip; applyClip then uses the whole picture.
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

// Overwrites colour and alpha instead of blending, and pays no heed to m_clip.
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

void wxAgg::clear(const wxColour& colour, const wxRect& rect)
{
    // The cut to the picture comes first, because the loops below write straight into the arrays
    // without a bounds check. A rectangle wholly outside leaves nothing to do.
    wxRect area = rect;
    area.Intersect(wxRect(0, 0, m_width, m_height));
    if (area.width <= 0 || area.height <= 0)
        return;
    const agg::rgba8 c = rgbaToRgba8(colourToRgba(colour));
    for (int row = area.y; row < area.y + area.height; ++row)
    {
        // Index of the row's first pixel: in a picture 100 wide, x = 5 in row 2 is pixel 205, at
        // byte 615 of the colour array and byte 205 of the alpha array.
        const size_t first = static_cast<size_t>(row) * m_width + area.x;
        unsigned char* rgb = m_rgbPixels.data() + first * 3;
        for (int k = 0; k < area.width; ++k)
        {
            rgb[k * 3] = c.r;
            rgb[k * 3 + 1] = c.g;
            rgb[k * 3 + 2] = c.b;
        }
        std::fill_n(m_alphaPixels.begin() + static_cast<std::ptrdiff_t>(first), area.width, c.a);
    }
}

// The result is valid just as long as this context and its arrays, so the callers here use it up
// at once. The const_cast is needed because wxImage takes writable pointers.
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
    // The bitmap is 32 bits deep so that it keeps the alpha, and the last argument of DrawBitmap
    // makes the DC use it.
    const wxBitmap bitmap(image, 32);
    dc.DrawBitmap(bitmap, 0, 0, true);
}

// The bitmap is a copy of the pixels, so later drawing doesn't change it. The caller owns it, also
// when it is the invalid one of an empty context.
wxBitmap* wxAgg::getBitmap() const
{
    const wxImage image = wrapBuffers();
    // wx refuses to make a bitmap of an empty image.
    if (!image.IsOk())
        return new wxBitmap();
    return new wxBitmap(image, -1);
}

// The caller owns the image object but not its pixels: later drawing shows in the image, and the
// image must not be used after this context is gone. getImage gives an independent copy.
wxImage* wxAgg::getSharedImage()
{
    if (m_width <= 0 || m_height <= 0)
        return new wxImage();
    return new wxImage(m_width, m_height, m_rgbPixels.data(), m_alphaPixels.data(), true);
}

// Returns a copy owned by the caller; wxDefaultRect asks for the whole picture. The rectangle is
// cut to the picture, so the image can be smaller than asked for, and it is invalid, though not
// null, when nothing is left.
wxImage* wxAgg::getImage(const wxRect& rect) const
{
    wxRect area = rect == wxDefaultRect ? wxRect(0, 0, m_width, m_height) : rect;
    area.Intersect(wxRect(0, 0, m_width, m_height));
    if (area.width <= 0 || area.height <= 0)
        return new wxImage();
    // The pixels aren't cleared, since the rows copied below fill the image completely.
    auto* image = new wxImage(area.width, area.height, false);
    // Allocates the alpha channel; without it GetAlpha would return null.
    image->SetAlpha();
    unsigned char* rgb = image->GetData();
    unsigned char* alpha = image->GetAlpha();
    for (int row = 0; row < area.height; ++row)
    {
        // The source is indexed with the context's width and the target with the area's, so rows
        // are copied one at a time.
        const size_t from = static_cast<size_t>(area.y + row) * m_width + area.x;
        const size_t to = static_cast<size_t>(row) * area.width;
        std::memcpy(rgb + to * 3, m_rgbPixels.data() + from * 3, static_cast<size_t>(area.width) * 3);
        std::memcpy(alpha + to, m_alphaPixels.data() + from, static_cast<size_t>(area.width));
    }
    return image;
}

// Must run before a path is added: the rasterizer clips while it takes in a path, and clip_box
// also resets it, so a later call would throw the shape away. Here the far edges are coordinates,
// not pixel numbers, so they carry no -1.
void wxAgg::applyClip()
{
    if (m_clip == wxDefaultRect)
        m_rasterizer.clip_box(0, 0, m_width, m_height);
    else
        m_rasterizer.clip_box(m_clip.x, m_clip.y, m_clip.x + m_clip.width, m_clip.y + m_clip.height);
}

// Sweeps the shape still held by the rasterizer into the alpha buffer. The alpha value is written
// as a gray at full opacity, so a fully covered pixel takes it over whatever it held before, and
// an edge pixel moves towards it by its coverage.
void wxAgg::renderAlpha(double alpha)
{
    // Cut, not rounded: alpha 0.5 writes 127.
    const auto gray = static_cast<agg::int8u>(static_cast<long long>(255.0 * alpha) & 0xFF);
    m_alphaSolid.color(agg::gray8(gray, 255));
    agg::render_scanlines(m_rasterizer, m_scanline, m_alphaSolid);
}

// The helper builds the strokes of the letters and hands them to the lambda, which renders them in
// the pen's colour.
void wxAgg::drawVectorText(const wxString& text, double x, double y, double /*reserved*/, double height,
                           double lineWidth)
{
    AggVectorText::stroke(text, x, y, height, lineWidth,
                          [this](agg::conv_stroke<agg::gsv_text>& strokes) { renderShape(strokes, m_penColour); });
}

// Mixes the four channels, alpha included, in a straight line: k = 0 gives c1, k = 1 gives c2, and
// 0.25 from red 0 to red 1 gives 0.25. k isn't limited to that range here.
wxColour wxAgg::blendColour(const wxColour& c1, const wxColour& c2, double k)
{
    const agg::rgba a = colourToRgba(c1);
    const agg::rgba b = colourToRgba(c2);
    return rgbaToColour(agg::rgba(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                                  a.a + (b.a - a.a) * k));
}

// The leading :: reaches the free function; without it this member would call itself. The ramp is
// used with a table of 256 entries.
void wxAgg::fillColourRamp(agg::rgba8* table, const agg::rgba8& c1, const agg::rgba8& c2)
{
    ::fillColourRamp(table, c1, c2);
}

// Expects the rasterizer to be reset, clipped and filled with paths already. The colour is blended
// over the picture with its alpha, while the alpha buffer takes the colour's alpha as a value, as
// in renderAlpha.
void wxAgg::renderRasterized(const agg::rgba& colour)
{
    // One sweep serves both buffers: the sweep costs as much as the two spans together.
    const agg::rgba8 rgb = rgbaToRgba8(colour);
    // Cut, not rounded, as renderAlpha.
    const auto gray = static_cast<agg::int8u>(static_cast<long long>(255.0 * colour.a) & 0xFF);
    const agg::gray8 alpha(gray, 255);
    // False when the rasterizer holds no cells, as with an empty path or a shape wholly clipped
    // away. The scanline can't be sized from its bounds then.
    if (!m_rasterizer.rewind_scanlines())
        return;
    // The scanline must be sized to the shape's columns before the first sweep, because the sweep
    // writes its coverage into that buffer.
    m_scanline.reset(m_rasterizer.min_x(), m_rasterizer.max_x());
    while (m_rasterizer.sweep_scanline(m_scanline))
    {
        agg::render_scanline_aa_solid(m_scanline, m_rgbBase, rgb);
        agg::render_scanline_aa_solid(m_scanline, m_alphaBase, alpha);
    }
}

double wxAgg::getVectorTextWidth(const wxString& text, double height)
{
    // Both contexts measure the vector font alike.
    return wxAgg2::getVectorTextWidth(text, height);
}

void wxAgg::fillPolygon(const RealPointArray& points)
{
    agg::path_storage path;
    polygonPath(path, points);
    renderShape(path, m_brushColour);
}

// The path is read twice, once for the fill and once through the stroke. The fill goes first, so
// that the outline's inner half lies over it.
void wxAgg::drawPolygon(const RealPointArray& points, double lineWidth)
{
    agg::path_storage path;
    polygonPath(path, points);
    renderShape(path, m_brushColour);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

void wxAgg::fillCircle(double x, double y, double radius)
{
    agg::ellipse disc(x, y, radius, radius);
    renderShape(disc, m_brushColour);
}

void wxAgg::outlineCircle(double x, double y, double radius, double lineWidth)
{
    outlineEllipse(x, y, radius, radius, lineWidth);
}

// The stroke is centred on the outline: a radius of 10 with a line width of 2 covers 9 to 11.
void wxAgg::outlineEllipse(double x, double y, double rx, double ry, double lineWidth)
{
    agg::ellipse shape(x, y, rx, ry);
    agg::conv_stroke<agg::ellipse> stroke(shape);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

// The ramp runs across the disc's full diameter. At angle 180 r is 0, so colour1 is at the left
// edge and colour2 at the right; at 0 it runs from right to left, and at 90 from top to bottom.
void wxAgg::fillCircleGradient(const wxColour& colour1, const wxColour& colour2, double angle, double x, double y,
                               double radius)
{
    const double r = (180.0 - angle) * kPi7 / 180.0;
    agg::trans_affine matrix;
    // The ramp's 0 to 100 is stretched to the diameter, turned, and then moved so that its start
    // lies on the circle's edge. The order matters: a move made before the turn would be turned as
    // well.
    matrix *= agg::trans_affine_scaling(2.0 * radius / 100.0);
    matrix *= agg::trans_affine_rotation(r);
    matrix *= agg::trans_affine_translation(x - radius * std::cos(r), y - radius * std::sin(r));
    // The matrix so far maps the ramp into the picture, but the renderer needs the way back from
    // device pixels.
    matrix.invert();
    agg::ellipse disc(x, y, radius, radius);
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(disc);
    renderLinearGradient(m_rgbBase, m_rasterizer, m_scanline, rgbaToRgba8(colourToRgba(colour1)),
                         rgbaToRgba8(colourToRgba(colour2)), matrix);
    // The rasterizer still holds the disc, so it is swept once more for the alpha. That alpha is
    // the brush's, not that of the two gradient colours.
    renderAlpha(m_brushColour.a);
}

// Start and sweep are in radians. The arc is stroked as an open line, without a chord or spokes.
void wxAgg::drawArc(double x, double y, double radius, double startAngle, double sweepAngle, double lineWidth)
{
    agg::path_storage path;
    addArcPath(path, x, y, radius, radius, startAngle, sweepAngle);
    agg::conv_curve<agg::path_storage> curve(path);
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> stroke(curve);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

// Start and sweep are in radians, as in drawArc.
void wxAgg::fillSegment(double x, double y, double radius, double startAngle, double sweepAngle)
{
    agg::path_storage path;
    addArcPath(path, x, y, radius, radius, startAngle, sweepAngle);
    // The rasterizer closes the arc along its chord.
    agg::conv_curve<agg::path_storage> curve(path);
    renderShape(curve, m_brushColour);
}

void wxAgg::fillPie(double x, double y, double radius, double startAngle, double sweepAngle)
{
    fillEllipsePie(x, y, radius, radius, startAngle, sweepAngle);
}

void wxAgg::fillEllipsePie(double x, double y, double rx, double ry, double startAngle, double sweepAngle)
{
    agg::path_storage path;
    addArcPath(path, x, y, rx, ry, startAngle, sweepAngle);
    // Adding the centre makes a pie of what would be a segment: the arc's end runs to the centre,
    // and the rasterizer closes from there to the arc's start.
    path.line_to(x, y);
    agg::conv_curve<agg::path_storage> curve(path);
    renderShape(curve, m_brushColour);
}

void wxAgg::fillRect(double x, double y, double width, double height)
{
    agg::path_storage path;
    rectPath(path, x, y, width, height);
    renderShape(path, m_brushColour);
}

void wxAgg::outlineRect(double x, double y, double width, double height, double lineWidth)
{
    agg::path_storage path;
    rectPath(path, x, y, width, height);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

// The outline is centred on the edge: a rectangle from 0 to 10 with a line width of 2 is painted
// from -1 to 11, with the outline covering the fill from 0 to 1 and from 9 to 10.
void wxAgg::drawRect(double x, double y, double width, double height, double lineWidth)
{
    agg::path_storage path;
    rectPath(path, x, y, width, height);
    renderShape(path, m_brushColour);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

// The angle is in degrees, and a positive one turns clockwise on the picture.
void wxAgg::outlineRotatedRect(double x, double y, double width, double height, double lineWidth, double angle)
{
    agg::path_storage path;
    rectPath(path, x, y, width, height);
    const double cx = x + width * 0.5;
    const double cy = y + height * 0.5;
    agg::trans_affine turn;
    // Moves the centre to the origin, turns, and moves back. Without the two moves the rectangle
    // would swing around the picture's top left corner.
    turn *= agg::trans_affine_translation(-cx, -cy);
    turn *= agg::trans_affine_rotation(angle * kPi7 / 180.0);
    turn *= agg::trans_affine_translation(cx, cy);
    path.transform_all_paths(turn);
    agg::conv_stroke<agg::path_storage> stroke(path);
    stroke.width(lineWidth);
    renderShape(stroke, m_penColour);
}

namespace
{
// Four quarter circles, each a sub-path of its own.
void cornerArcs(agg::path_storage& path, double x, double y, double w, double h, double r)
{
    // From the top left corner clockwise. An angle of kPi is the leftmost point and 3 * kPi / 2
    // the topmost, because y grows downwards.
    addArcPath(path, x + r, y + r, r, r, kPi, kPi / 2);
    addArcPath(path, x + w - r, y + r, r, r, 3 * kPi / 2, kPi / 2);
    addArcPath(path, x + w - r, y + h - r, r, r, 0, kPi / 2);
    addArcPath(path, x + r, y + h - r, r, r, kPi / 2, kPi / 2);
}
}

// Expects r to be at most half the width and height; beyond that the octagon's straight sides turn
// negative.
void wxAgg::fillRoundedShape(double x, double y, double w, double h, double r)
{
    agg::path_storage arcs;
    cornerArcs(arcs, x, y, w, h, r);
    agg::conv_curve<agg::path_storage> curves(arcs);
    agg::path_storage octagon;
    octagon.move_to(x + r, y);
    octagon.line_rel(w - 2 * r, 0);
    octagon.line_rel(r, r);
    octagon.line_rel(0, h - 2 * r);
    octagon.line_rel(-r, r);
    octagon.line_rel(-(w - 2 * r), 0);
    octagon.line_rel(-r, -r);
    octagon.line_rel(0, -(h - 2 * r));
    octagon.close_polygon();
    m_rasterizer.reset();
    applyClip();
    // Each arc closes along its chord; the octagon covers the rest.
    m_rasterizer.add_path(curves);
    // Arcs and octagon go into one sweep. Both run clockwise, so a chord they share is passed in
    // opposite directions and cancels out. Filled one after the other, the two antialiased edges
    // would leave a faint seam.
    m_rasterizer.add_path(octagon);
    renderRasterized(m_brushColour);
}

void wxAgg::strokeRoundedShape(double x, double y, double w, double h, double r, double lineWidth)
{
    agg::path_storage sides;
    sides.move_to(x + r, y);
    sides.line_rel(w - 2 * r, 0);
    sides.move_to(x + w, y + r);
    sides.line_rel(0, h - 2 * r);
    sides.move_to(x + r, y + h);
    sides.line_rel(w - 2 * r, 0);
    sides.move_to(x, y + r);
    sides.line_rel(0, h - 2 * r);
    sides.close_polygon();
    agg::path_storage arcs;
    cornerArcs(arcs, x, y, w, h, r);
    agg::conv_curve<agg::path_storage> curves(arcs);
    agg::conv_stroke<agg::path_storage> sideStroke(sides);
    sideStroke.width(lineWidth);
    agg::conv_stroke<agg::conv_curve<agg::path_storage>> arcStroke(curves);
    arcStroke.width(lineWidth);
    // Both strokes share one sweep, so that a translucent pen doesn't darken where they overlap.
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(sideStroke);
    m_rasterizer.add_path(arcStroke);
    renderRasterized(m_penColour);
}

// Fill first, then outline, so the brush can't cover the outline's inner half.
void wxAgg::drawRoundedRect(double x, double y, double width, double height, double radius, double lineWidth)
{
    fillRoundedShape(x, y, width, height, radius);
    strokeRoundedShape(x, y, width, height, radius, lineWidth);
}

void wxAgg::outlineRoundedRect(double x, double y, double width, double height, double radius, double lineWidth)
{
    strokeRoundedShape(x, y, width, height, radius, lineWidth);
}

void wxAgg::drawLines(const RealPointArray& points, double width, int cap)
{
    // A line needs two points, and points[0] below needs at least one.
    if (points.GetCount() < 2)
        return;
    agg::path_storage path;
    path.move_to(points[0].x, points[0].y);
    for (size_t i = 1; i < points.GetCount(); ++i)
        path.line_to(points[i].x, points[i].y);
    agg::conv_stroke<agg::path_storage> stroke(path);
    setStroke(stroke, width, cap);
    renderShape(stroke, m_penColour);
}

void wxAgg::drawLine(double x1, double y1, double x2, double y2, double width, int cap)
{
    // The path and its stroke are members used again for each line. The path has to be emptied
    // first, or the lines of earlier calls would be drawn again.
    m_linePath.remove_all();
    m_linePath.move_to(x1, y1);
    m_linePath.line_to(x2, y2);
    setStroke(m_lineStroke, width, cap);
    renderShape(m_lineStroke, m_penColour);
}

// Draws with the pen's colour, width and style, and puts the context's own pen colour back at the
// end. An invalid pen draws a solid line of width 1, and a pen width of zero or less also counts
// as 1.
void wxAgg::drawLine(double x1, double y1, double x2, double y2, const wxPen& pen)
{
    const agg::rgba kept = m_penColour;
    m_penColour = colourToRgba(pen.IsOk() ? pen.GetColour() : wxNullColour);
    const double w = pen.IsOk() && pen.GetWidth() > 0 ? pen.GetWidth() : 1.0;
    std::vector<double> list;
    switch (pen.IsOk() ? pen.GetStyle() : wxPENSTYLE_SOLID)
    {
    case wxPENSTYLE_DOT:
        // Dash and gap lengths in pixels. The dot grows with the pen: width 1 gives 1 on and 3
        // off, width 3 gives 3 on and 5 off.
        list = {w, w + 2};
        break;
    case wxPENSTYLE_LONG_DASH:
        list = {19, 9};
        break;
    case wxPENSTYLE_SHORT_DASH:
        list = {9, 6};
        break;
    case wxPENSTYLE_DOT_DASH:
        list = {9, 6, 3, 3};
        break;
    case wxPENSTYLE_USER_DASH:
    {
        wxDash* dashes = nullptr;
        const int count = pen.GetDashes(&dashes);
        // Whole pairs only: an odd last length has no gap to go with it.
        for (int i = 0; dashes && i + 1 < count; i += 2)
        {
            // wxDash lengths count in pen widths. A dash is at least one width long and a gap at
            // least two pixels more: width 2 with lengths 3 and 1 gives a dash of 6 and a gap of
            // 4.
            list.push_back(std::max(static_cast<signed char>(dashes[i]) * w, w));
            list.push_back(std::max(static_cast<signed char>(dashes[i + 1]) * w, w + 2));
        }
        break;
    }
    default:
        // A dash of 1 with no gap runs on as a solid line.
        list = {1, 0};
        break;
    }
    const int pairs = static_cast<int>(list.size() / 2);
    // User dashes without a whole pair leave the list empty; the null then gives the even default
    // dashes.
    drawDashedLine(x1, y1, x2, y2, w, pairs, list.empty() ? nullptr : list.data(), 0);
    m_penColour = kept;
}

// dashes holds two numbers for each pair, the dash and then its gap, so it needs at least 2 *
// pairs entries.
void wxAgg::drawDashedLine(double x1, double y1, double x2, double y2, double width, int pairs, const double* dashes,
                           int cap)
{
    agg::path_storage path;
    path.move_to(x1, y1);
    path.line_to(x2, y2);
    agg::conv_smooth_poly1<agg::path_storage> smooth(path);
    smooth.smooth_value(2.5);
    agg::conv_curve<agg::conv_smooth_poly1<agg::path_storage>> curve(smooth);
    agg::conv_dash<agg::conv_curve<agg::conv_smooth_poly1<agg::path_storage>>> dash(curve);
    // A list without a whole pair is taken as none: its dash start would read past it.
    addDashPattern(dash, dashes, pairs);
    agg::conv_stroke<decltype(dash)> stroke(dash);
    setStroke(stroke, width, cap);
    renderShape(stroke, m_penColour);
}

// Draws lines along the left and top sides, moving inwards and fading as they go. The pen colour
// isn't put back: afterwards it is that of the last line.
void wxAgg::drawInsetShadow(int count, int alphaStart, const wxRealRect& rect, const wxColour& colour)
{
    // The fade step divides by the count; no line is asked for anyway.
    if (count < 1)
        return;
    // Whole-number division: 100 over 3 lines gives a step of 33 and alphas of 100, 67 and 34.
    // With more lines than alphaStart the step is 0 and the lines don't fade.
    const int step = alphaStart / count;
    for (int i = 0; i < count; ++i)
    {
        setPenColour(wxColour(colour.Red(), colour.Green(), colour.Blue(),
                              static_cast<unsigned char>((alphaStart - step * i) & 0xFF)));
        drawLine(rect.x + i, rect.y + i, rect.x + i, rect.y + rect.height, 1, 0);
    }
    for (int j = 0; j < count; ++j)
    {
        setPenColour(wxColour(colour.Red(), colour.Green(), colour.Blue(),
                              static_cast<unsigned char>((alphaStart - step * j) & 0xFF)));
        drawLine(rect.x + j - 1, rect.y + j, rect.x + rect.width, rect.y + j, 1, 0);
    }
}

void wxAgg::drawInsetShadow(int count, int alphaStart, const wxRect& rect, const wxColour& colour)
{
    // Half a pixel moves the lines onto pixel centres, so that a line of width 1 fills one row or
    // column instead of half of two. A width of 10 at x = 0 spans 0.5 to 9.5.
    drawInsetShadow(count, alphaStart, wxRealRect(rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1),
                    colour);
}

bool wxAgg::loadFont(const wxString& file, double height, double weight, double width)
{
    // A width of zero means as wide as high.
    if (width == 0.0)
        width = height;
    if (!wxAggFont::openFace(m_fontEngine, file, height, width))
        return false;
    // Kept for later drawText calls. When the face can't be opened, the earlier weight stays.
    m_textWeight = weight;
    return true;
}

void wxAgg::setFontSize(double size)
{
    // The engine keeps sizes as unsigned 26.6 numbers: a negative one has no value there.
    if (!(size > 0.0))
        return;
    m_fontEngine.height(size);
    m_fontEngine.width(size);
}

double wxAgg::getFontHeight() const
{
    return m_fontEngine.height();
}

// Measures and, when drawing is set, also adds the glyph outlines to the rasterizer. Resetting it
// beforehand and rendering afterwards are the caller's part. One loop for both keeps the measured
// advances and the drawn ones alike.
wxRealRect wxAgg::runGlyphs(const wxString& text, double angle, double x, double y, double fontHeight, bool drawing,
                            bool contoured, double contourWidth)
{
    Int32FontManager manager(m_fontEngine, 32);
    m_fontEngine.gamma(agg::gamma_power(1.0));
    const double a = angle * kPi / 180.0;
    // Set on the engine before a glyph is fetched: outlines and advances then come back already
    // turned, and the pen position follows the slanted baseline.
    m_fontEngine.transform(agg::trans_affine() * agg::trans_affine_rotation(a));
    GlyphCurves curves(manager.path_adaptor());
    curves.approximation_scale(2.0);
    agg::conv_contour<GlyphCurves> contour(curves);
    // The outline's own direction decides which way it moves. The holes of a letter run against
    // its outer edge, so they shrink while the edge grows, and the strokes thicken on both sides.
    // With detection on, holes would grow as well.
    contour.auto_detect_orientation(false);
    contour.width(contourWidth);

    double px = x;
    double py = y;
    double tallest = 0.0;
    // Before the first face the engine's font signature is uninitialised memory, which the
    // glyph cache would read as a string: without a face no character has a glyph anyway.
    const bool hasFace = m_fontEngine.name() != nullptr;
    for (wxString::const_iterator it = text.begin(); hasFace && it != text.end(); ++it)
    {
        // Code points, not UTF-16 units.
        const agg::glyph_cache* glyph = manager.glyph(static_cast<unsigned>((*it).GetValue()));
        if (!glyph)
            continue;
        // Kerning depends on the previous and the current glyph, so it comes after the fetch and
        // before the glyph is placed.
        manager.add_kerning(&px, &py);
        // Points the manager's path adaptor at this glyph and position. curves and contour read
        // through that adaptor, which is why they can be built once before the loop.
        manager.init_embedded_adaptors(glyph, px, py);
        if (drawing)
        {
            if (contoured)
                m_rasterizer.add_path(contour);
            else
                m_rasterizer.add_path(curves);
        }
        px += glyph->advance_x;
        py += glyph->advance_y;
        tallest = std::max(tallest, static_cast<double>(std::abs(glyph->bounds.y2 - glyph->bounds.y1)));
        // Once the pen is past the right or bottom edge the rest is left out, so a drawn text's
        // rectangle can be shorter than its measured one. Measuring goes through the whole text.
        if (drawing && (px > m_width - 0.5 || py > m_height - 0.5))
            break;
    }
    // At angle 0 the sine drops out: advances of 40 and a font height of 12 give 40 by 12, plus
    // the text weight on both. When turned, the tallest glyph widens the box.
    return wxRealRect(x, y, std::sin(a) * tallest + (px - x) + m_textWeight,
                      std::cos(a) * fontHeight + (py - y) + m_textWeight);
}

// Leaves the rasterizer and the picture alone, so it can be called between drawings.
wxRealRect wxAgg::getTextExtent(const wxString& text, double angle, double x, double y)
{
    return runGlyphs(text, angle, x, y, getFontHeight(), false, false, 0.0);
}

wxRealRect wxAgg::drawText(double x, double y, const wxString& text, double angle)
{
    m_rasterizer.reset();
    applyClip();
    // A weight within 0.01 of zero draws the plain outlines. Otherwise the contour width grows
    // with the font: height 20 and weight 0.5 give 0.5.
    const wxRealRect rect = runGlyphs(text, angle, x, y, getFontHeight(), true, std::fabs(m_textWeight) > 0.01,
                                      getFontHeight() * m_textWeight * 0.05);
    renderRasterized(m_penColour);
    return rect;
}

// Opens the face in the engine that drawText shares, so the font and size stay in use for later
// calls. The given weight applies to this text alone.
wxRealRect wxAgg::drawTextWithFont(double x, double y, const wxString& text, double height, double weight,
                                   const wxString& file, double angle, double width)
{
    // A width of about -1 means as wide as high.
    if (std::fabs(width + 1.0) < 0.05)
        width = height;
    if (!wxAggFont::openFace(m_fontEngine, file, height, width))
        return wxRealRect(x, y, 0, 0);
    m_rasterizer.reset();
    applyClip();
    const wxRealRect rect =
        runGlyphs(text, angle, x, y, height, true, std::fabs(weight) > 0.01, height * weight * 0.05);
    renderRasterized(m_penColour);
    return rect;
}
