// wxAgg2, split by concern: the buffer, pens and brushes, fills and strokes, lines, rectangles and the curves.
// GCC cannot see that AGG's vertex sources set the vertex they return before the rasterizer
// reads it, and warns inside AGG's header wherever a path is added here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "toolkit/drawing/wxAgg2.h"

#include "toolkit/drawing/renderLinearGradient.h"

#include "foundation/common/Logger.h"
#include "toolkit/drawing/AggColour.h"
#include "toolkit/drawing/Pi.h"
#include "toolkit/drawing/addDashPattern.h"
#include "toolkit/drawing/minOf.h"

#include <agg_array.h>
#include <agg_bezier_arc.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_ellipse.h>
#include <agg_image_accessors.h>
#include <agg_rounded_rect.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_span_pattern_rgba.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace
{
// The rectangle's outline from its top left corner, clockwise on the screen, closed.
agg::path_storage rectanglePath(double x, double y, double width, double height)
{
    // close_polygon marks the outline as closed, so a stroke joins at the starting corner like at
    // the other three, where an open path would end there in two caps.
    agg::path_storage shape;
    shape.move_to(x, y);
    shape.line_rel(width, 0);
    shape.line_rel(0, height);
    shape.line_rel(-width, 0);
    shape.close_polygon();
    return shape;
}

void fillPixels(std::vector<unsigned char>& pixels, const wxColour& colour)
{
    const agg::rgba8 c = rgbaToRgba8(colourToRgba(colour));
    const unsigned char pixel[4] = {c.r, c.g, c.b, c.a};
    unsigned char* out = pixels.data();
    // The bound i + 3 < size keeps whole pixels only and lets an empty buffer pass without a
    // write.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::copy(pixel, pixel + 4, out + i);
}

// A buffer of count bytes in the colour. Every widget's picture starts here: a colour of one
// byte repeated (clear, opaque black or white) is written once, not cleared and filled.
void assignPixels(std::vector<unsigned char>& pixels, size_t count, const wxColour& colour)
{
    const agg::rgba8 c = rgbaToRgba8(colourToRgba(colour));
    // Transparent black (0, 0, 0, 0) takes the short way; a grey of 128 with alpha 255 does not,
    // since its alpha byte differs from its colour bytes.
    if (c.r == c.g && c.g == c.b && c.b == c.a)
    {
        pixels.assign(count, c.r);
        return;
    }
    pixels.assign(count, 0);
    fillPixels(pixels, colour);
}

// Copies an image's pixels into RGBA bytes, giving it an alpha channel first when it has none.
void copyImageRgba(wxImage image, std::vector<unsigned char>& out)
{
    // The image came by value and wxImage gives a shared image its own data before adding alpha,
    // so the caller's image stays as it was. InitAlpha makes pixels of a mask colour transparent
    // and the others opaque.
    if (!image.HasAlpha())
        image.InitAlpha();
    // Both pointers are taken after InitAlpha, which may have moved the pixel data.
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    out.resize(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        out[i * 4] = rgb[i * 3];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3 + 2];
        out[i * 4 + 3] = alpha ? alpha[i] : 255;
    }
}

// The tile's top-left pixel lands on the anchor.
unsigned patternOffset(double anchor, int tileSize)
{
    // A negative double may not be converted straight to an unsigned type, so the anchor goes
    // through a signed 64-bit integer, which also cuts off its fraction.
    const auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(anchor));
    const auto size = static_cast<std::uint32_t>(tileSize);
    // The offset is added to the pixel position before it wraps at the tile size. With an anchor
    // of 10 and a tile of 8 it is 8 - 2 = 6, and pixel 10 reads tile column (10 + 6) % 8 = 0. The
    // result lies in 1..size, so size must not be 0.
    return size - (u % size);
}
}

wxAgg2::wxAgg2(int width, int height, const wxColour& colour)
{
    init(width, height, colour);
}

wxAgg2::wxAgg2(const wxSize& size, const wxColour& colour)
{
    init(size.GetWidth(), size.GetHeight(), colour);
}

wxAgg2::wxAgg2(wxWindow* window, const wxColour& colour)
{
    // A null window leaves the context invalid, so the setters and drawing calls return without
    // effect until create() gives it a buffer.
    if (window)
        init(window->GetSize().GetWidth(), window->GetSize().GetHeight(), colour);
}

wxAgg2::wxAgg2(const wxAgg2SizeSourceIF* widget, const wxColour& colour)
{
    if (widget)
        init(widget->getSize().GetCeil().GetWidth(), widget->getSize().GetCeil().GetHeight(), colour);
}

wxAgg2::wxAgg2(const wxBitmap& bitmap)
{
    initFromBitmap(bitmap);
}

// Sets up the chain from pixel vector to rendering buffer, pixel format and renderer, for init()
// and resize(). Both sizes must be above 0. An allocation failure passes through to the caller,
// which has to drop the half-made state.
void wxAgg2::attachBuffer(int width, int height, const wxColour& colour)
{
    m_width = width;
    m_height = height;
    // The vector gets its final size before its address is attached: the rendering buffer keeps a
    // bare pointer, which any later reallocation of m_pixels would leave dangling.
    assignPixels(m_pixels, static_cast<size_t>(width) * height * 4, colour);
    m_renderingBuffer.attach(m_pixels.data(), static_cast<unsigned>(width), static_cast<unsigned>(height),
                             width * 4);
    m_pixfmt.attach(m_renderingBuffer);
    m_renderer.attach(m_pixfmt);
    // AGG's renderer clip box includes its far edges, hence the - 1.
    m_renderer.clip_box(0, 0, width - 1, height - 1);
}

// Gives the context a new buffer and puts clip, pattern, pen, brush, shadow and external font back
// to their defaults. The saved-state stack and the context's own font are left alone.
void wxAgg2::init(int width, int height, const wxColour& colour)
{
    // The context counts as valid only once the last step is done, so an empty size or a failed
    // allocation leaves it invalid.
    m_valid = false;
    if (width <= 0 || height <= 0)
        return;
    try
    {
        m_rgbExport.clear();
        m_alphaExport.clear();
        attachBuffer(width, height, colour);
        m_clip = wxRealRect(wxDefaultRect);
        m_patternPixels.clear();
        m_patternWidth = 0;
        m_patternHeight = 0;
        // Shapes are outlined in white and not filled until a caller sets a brush.
        m_pen.copy(wxAggWhitePen);
        m_brush.copy(wxAggTransparentBrush);
        m_shadow = wxAggNoShadow;
        m_externalFont = nullptr;
        m_valid = true;
    }
    catch (const std::bad_alloc&)
    {
        // clear() alone would keep the vector's capacity; shrink_to_fit asks for that memory back
        // too.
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
    // init() has to come first: it makes the buffer of the bitmap's size that the pixels are then
    // copied into.
    init(bitmap.GetWidth(), bitmap.GetHeight(), wxColour(0, 0, 0, 0));
    if (!m_valid)
        return;
    std::vector<unsigned char> rgba;
    copyImageRgba(bitmap.ConvertToImage(), rgba);
    // The sizes are compared because std::copy writes as many bytes as the source holds and does
    // not look at the end of m_pixels.
    if (rgba.size() == m_pixels.size())
        std::copy(rgba.begin(), rgba.end(), m_pixels.begin());
}

void wxAgg2::create(const wxBitmap& bitmap)
{
    // The create() methods only bring an invalid context to life; on a valid one they do nothing,
    // and resize() is the way to change its size.
    if (!m_valid)
        initFromBitmap(bitmap);
}

void wxAgg2::create(const wxSize& size, const wxColour& colour)
{
    if (!m_valid)
        init(size.GetWidth(), size.GetHeight(), colour);
}

void wxAgg2::create(int width, int height, const wxColour& colour)
{
    if (!m_valid)
        init(width, height, colour);
}

// Replaces the buffer with a fresh one in the colour; the old picture is not carried over. Pen,
// brush, font, shadow and clip stay, so a clip set for the old size still applies to the new one.
void wxAgg2::resize(int width, int height, const wxColour& colour)
{
    // An empty size would leave no buffer behind a valid context; keep the old one.
    if (!m_valid || width <= 0 || height <= 0)
        return;
    try
    {
        m_rgbExport.clear();
        m_alphaExport.clear();
        attachBuffer(width, height, colour);
    }
    catch (const std::bad_alloc&)
    {
        // The old picture is gone as well, since attachBuffer reuses the same vector. The context
        // becomes invalid, and create() can start it again.
        m_pixels.clear();
        m_width = 0;
        m_height = 0;
        m_valid = false;
    }
}

void wxAgg2::resize(const wxSize& size, const wxColour& colour)
{
    resize(size.GetWidth(), size.GetHeight(), colour);
}

// Overwrites every pixel, alpha included, without regard to the clip and without blending.
void wxAgg2::setBackground(const wxColour& colour)
{
    if (m_valid)
        fillPixels(m_pixels, colour);
}

// Sets the clip on the rasterizer, not on the renderer. AGG's clip_box also empties the
// rasterizer, so this has to run before a path is added; called afterwards it would throw the
// shape away.
void wxAgg2::applyClip()
{
    if (!m_valid)
        return;
    if (m_clip != wxRealRect(wxDefaultRect))
        m_rasterizer.clip_box(m_clip.x, m_clip.y, m_clip.x + m_clip.width, m_clip.y + m_clip.height);
    else
        m_rasterizer.clip_box(0, 0, m_width, m_height);
}

// Sweeps the shape already in the rasterizer with the brush's two colours. (cx, cy) is the centre
// of the shape's box, rx and ry are half its width and height.
void wxAgg2::fillGradient(double cx, double cy, double rx, double ry)
{
    if (!m_valid)
        return;
    const double a = m_brush.getGradientAngle() * kPi / 180.0;
    // The constant is cos 45°: a direction closer to the horizontal runs over the box's width, any
    // other over its height.
    const double length = std::fabs(std::cos(a)) >= 0.7071067811865476 ? rx : ry;
    agg::trans_affine matrix;
    // The matrix leads from gradient units to pixels, 100 units covering the chosen extent. With
    // rx = 50 and angle 0 the scale is 1 and the origin goes to cx - 50, so unit 100 falls on cx +
    // 50.
    matrix *= agg::trans_affine_scaling(length * 2.0 / 100.0);
    matrix *= agg::trans_affine_rotation(a);
    matrix *= agg::trans_affine_translation(cx - rx * std::cos(a), cy - ry * std::sin(a));
    // AGG asks for the gradient position of a given pixel, so the matrix is needed the other way
    // round.
    matrix.invert();
    renderLinearGradient(m_renderer, m_rasterizer, m_scanline, rgbaToRgba8(m_brush.getColourRgba()),
                         rgbaToRgba8(m_brush.getColour2Rgba()), matrix);
}

// Builds the tile that fillShape() repeats: the stipple's pixels or a hatch drawn on 8 by 8
// transparent pixels. It uses the shared rasterizer, so a shape must be added only after this
// call. Solid and transparent brushes return early and keep the earlier tile.
void wxAgg2::preparePattern()
{
    if (!m_valid)
        return;
    const int style = m_brush.getStyle();
    if (style == wxAggBrush::STYLE_SOLID || style == wxAggBrush::STYLE_TRANSPARENT)
        return;
    if (style == wxAggBrush::STYLE_STIPPLE)
    {
        const wxBitmap& stipple = m_brush.getStipple();
        if (!stipple.IsOk())
            return;
        std::vector<unsigned char> tile;
        copyImageRgba(stipple.ConvertToImage(), tile);
        if (tile.empty())
            return;
        // The tile is swapped in only once it is known to hold pixels, so the returns above leave
        // the previous tile, its size and its buffer consistent.
        m_patternPixels.swap(tile);
        m_patternWidth = stipple.GetWidth();
        m_patternHeight = stipple.GetHeight();
        // m_patternBuffer points into m_patternPixels and has to be attached again whenever that
        // vector changes.
        m_patternBuffer.attach(m_patternPixels.data(), static_cast<unsigned>(m_patternWidth),
                               static_cast<unsigned>(m_patternHeight), m_patternWidth * 4);
        return;
    }

    // All zero is transparent, so what lies under the shape shows between the hatch lines.
    m_patternPixels.assign(8 * 8 * 4, 0);
    m_patternWidth = 8;
    m_patternHeight = 8;
    m_patternBuffer.attach(m_patternPixels.data(), 8, 8, 8 * 4);
    agg::path_storage lines;
    // A crossed style matches two of these tests and collects both lines in one path, which is
    // rendered once, so their crossing is not blended twice.
    if (style == wxAggBrush::STYLE_BDIAGONAL_HATCH || style == wxAggBrush::STYLE_CROSSDIAG_HATCH)
    {
        lines.move_to(0, 0);
        lines.line_to(8, 8);
    }
    if (style == wxAggBrush::STYLE_FDIAGONAL_HATCH || style == wxAggBrush::STYLE_CROSSDIAG_HATCH)
    {
        lines.move_to(8, 0);
        lines.line_to(0, 8);
    }
    if (style == wxAggBrush::STYLE_HORIZONTAL_HATCH || style == wxAggBrush::STYLE_CROSS_HATCH)
    {
        // The line is one pixel wide and centred on the border between rows 3 and 4, so it covers
        // half of each. Its ends lie on the tile's edges and meet the next tile's line.
        lines.move_to(0, 4);
        lines.line_to(8, 4);
    }
    if (style == wxAggBrush::STYLE_VERTICAL_HATCH || style == wxAggBrush::STYLE_CROSS_HATCH)
    {
        lines.move_to(4, 0);
        lines.line_to(4, 8);
    }
    if (lines.total_vertices() == 0)
        return;
    agg::conv_stroke<agg::path_storage> stroke(lines);
    stroke.width(1.0);
    PixelFormat tilePixels(m_patternBuffer);
    Renderer tileRenderer(tilePixels);
    tileRenderer.clip_box(0, 0, 7, 7);
    m_rasterizer.reset();
    // The context's clip rectangle is about the buffer, not the tile: it must not cut the lines.
    m_rasterizer.reset_clipping();
    m_rasterizer.add_path(stroke);
    agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, tileRenderer, rgbaToRgba8(m_brush.getColourRgba()));
    m_rasterizer.reset();
    // The context's clip returns here, because reset_clipping() above switched it off for the
    // shared rasterizer.
    applyClip();
}

// The common way of filling: shadow first, then the shape in the brush's style over it. (cx, cy,
// rx, ry) is read only by a gradient, the anchor only by an aligned pattern. A transparent brush
// draws no shadow either.
template <class VertexSource>
void wxAgg2::fillShape(VertexSource& shape, double cx, double cy, double rx, double ry, double anchorX,
                       double anchorY, bool alignPattern)
{
    const int style = m_brush.getStyle();
    if (style == wxAggBrush::STYLE_TRANSPARENT)
        return;
    m_rasterizer.reset();
    applyClip();
    drawShadow(shape);
    if (style == wxAggBrush::STYLE_GRADIENT)
    {
        // No reset stands between drawShadow() and this add_path, so anything the shadow left in
        // the rasterizer would be filled with the shape. The same holds for the solid fill.
        m_rasterizer.add_path(shape);
        fillGradient(cx, cy, rx, ry);
        return;
    }
    if (style == wxAggBrush::STYLE_SOLID)
    {
        m_rasterizer.add_path(shape);
        agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer, rgbaToRgba8(m_brush.getColourRgba()));
        return;
    }
    preparePattern();
    // A stipple brush without an image and no earlier tile has nothing to tile.
    if (m_patternWidth <= 0 || m_patternHeight <= 0 || m_patternPixels.empty())
        return;
    // Preparing a hatch ran its lines through the same rasterizer, so the shape starts again from
    // an empty one with the clip in place.
    m_rasterizer.reset();
    applyClip();
    m_rasterizer.add_path(shape);
    using Accessor = agg::image_accessor_wrap<PixelFormat, agg::wrap_mode_repeat, agg::wrap_mode_repeat>;
    PixelFormat tilePixels(m_patternBuffer);
    Accessor accessor(tilePixels);
    // Without alignment the offset is 0 and the pattern is fixed to the buffer's origin, so
    // neighbouring shapes show one continuous pattern; with it each shape begins its own tile at
    // its anchor.
    const unsigned offsetX = alignPattern ? patternOffset(anchorX, m_patternWidth) : 0;
    const unsigned offsetY = alignPattern ? patternOffset(anchorY, m_patternHeight) : 0;
    agg::span_pattern_rgba<Accessor> span(accessor, offsetX, offsetY);
    agg::span_allocator<agg::rgba8> allocator;
    agg::render_scanlines_aa(m_rasterizer, m_scanline, m_renderer, allocator, span);
}

// The common way of outlining, in the pen's colour, width, cap and dashes. add_path rewinds its
// source, so a shape just filled can be stroked without being built again.
template <class VertexSource>
void wxAgg2::strokeShape(VertexSource& shape)
{
    const int style = m_pen.getStyle();
    if (style == wxAggPen::STYLE_TRANSPARENT)
        return;
    // Turns Bézier segments into short lines and passes straight ones through, so callers may hand
    // over raw arcs. It has to come before dash and stroke, which would take the control points
    // for corners.
    agg::conv_curve<VertexSource> curve(shape);
    m_rasterizer.reset();
    applyClip();
    if (style == wxAggPen::STYLE_SOLID)
    {
        agg::conv_stroke<agg::conv_curve<VertexSource>> stroke(curve);
        stroke.width(m_pen.getWidth());
        stroke.line_cap(static_cast<agg::line_cap_e>(m_pen.getLineCap()));
        stroke.line_join(agg::miter_join);
        m_rasterizer.add_path(stroke);
    }
    else
    {
        // The centre line is cut into dashes first and each dash is then widened, so the pen's cap
        // appears at both ends of every dash.
        agg::conv_dash<agg::conv_curve<VertexSource>> dash(curve);
        const double* pattern = nullptr;
        const int pairs = m_pen.getDashes(&pattern);
        addDashPattern(dash, pattern, pairs);
        agg::conv_stroke<agg::conv_dash<agg::conv_curve<VertexSource>>> stroke(dash);
        stroke.width(m_pen.getWidth());
        stroke.line_cap(static_cast<agg::line_cap_e>(m_pen.getLineCap()));
        stroke.line_join(agg::miter_join);
        m_rasterizer.add_path(stroke);
    }
    agg::render_scanlines_aa_solid(m_rasterizer, m_scanline, m_renderer, rgbaToRgba8(m_pen.getColourRgba()));
}

void wxAgg2::setPen(const wxPen& pen)
{
    if (m_valid)
        m_pen = pen;
}

void wxAgg2::setPen(const wxAggPen& pen)
{
    if (m_valid)
        m_pen.copy(pen);
}

void wxAgg2::setPenColour(const wxColour& colour)
{
    if (m_valid)
        m_pen.setColour(colour);
}

void wxAgg2::setPenWidth(double width)
{
    if (m_valid)
        m_pen.setWidth(width);
}

void wxAgg2::setTransparentPen()
{
    if (m_valid)
        m_pen.setStyle(wxAggPen::STYLE_TRANSPARENT);
}

// The pointer leads to the context's own pen, so changes through it affect the next stroke. The
// context keeps ownership; null means it is invalid.
wxAggPen* wxAgg2::getPen()
{
    return m_valid ? &m_pen : nullptr;
}

double wxAgg2::getPenWidth() const
{
    return m_valid ? m_pen.getWidth() : -1.0;
}

void wxAgg2::setBrush(const wxBrush& brush)
{
    if (m_valid)
        m_brush = brush;
}

void wxAgg2::setBrush(const wxAggBrush& brush)
{
    if (m_valid)
        m_brush.copy(brush);
}

void wxAgg2::setBrushColour(const wxColour& colour)
{
    if (m_valid)
        m_brush.setColour(colour);
}

void wxAgg2::setTransparentBrush()
{
    if (m_valid)
        m_brush.setStyle(wxAggBrush::STYLE_TRANSPARENT);
}

wxAggBrush* wxAgg2::getBrush()
{
    return m_valid ? &m_brush : nullptr;
}

void wxAgg2::setShadow(const wxAggBlur& shadow)
{
    // The address test skips assigning the shadow to itself.
    if (m_valid && &shadow != &m_shadow)
        m_shadow = shadow;
}

void wxAgg2::setShadow(double radius)
{
    // The sizes follow from the radius: 3 gives 6, 6 and 3, in opaque mid grey.
    if (m_valid)
        m_shadow = wxAggBlur(2.0 * radius, 2.0 * radius, radius, agg::rgba(128 / 255.0, 128 / 255.0, 128 / 255.0, 1.0));
}

void wxAgg2::resetShadow()
{
    if (m_valid)
        m_shadow = wxAggNoShadow;
}

bool wxAgg2::setFont(const wxString& file, double height, double weight, double width)
{
    return m_valid && m_font.load(file, height, weight, width);
}

void wxAgg2::setFontSize(double size)
{
    if (m_valid)
        m_font.setSize(size);
}

double wxAgg2::getFontSize() const
{
    return m_valid ? m_font.getHeight() : -1.0;
}

void wxAgg2::setFontWidth(double width)
{
    if (m_valid)
        m_font.setWidth(width);
}

double wxAgg2::getFontWidth() const
{
    return m_valid ? m_font.getWidth() : -1.0;
}

wxAggFont* wxAgg2::getFont()
{
    if (!m_valid)
        return nullptr;
    // An external font takes precedence here, while setFont(), setFontSize() and setFontWidth()
    // always work on the context's own font.
    return m_externalFont ? m_externalFont : &m_font;
}

// Pushes copies of brush, pen, own font and shadow, four objects a call. The clip and the external
// font are not saved. restoreState() relies on exactly this order.
void wxAgg2::saveState()
{
    if (!m_valid)
        return;
    m_stack.push(new wxAggBrush(m_brush));
    m_stack.push(new wxAggPen(m_pen));
    m_stack.push(new wxAggFont(m_font));
    m_stack.push(new wxAggBlur(m_shadow));
}

void wxAgg2::restoreState()
{
    if (!m_valid)
        return;
    try
    {
        // Popped in the reverse of the order in saveState(). Each unique_ptr takes over the popped
        // object and deletes it; an object of another type is dropped and leaves its attribute
        // unchanged.
        std::unique_ptr<wxAggObject> shadow(m_stack.pop());
        if (auto* s = dynamic_cast<wxAggBlur*>(shadow.get()))
            m_shadow = *s;
        std::unique_ptr<wxAggObject> font(m_stack.pop());
        if (auto* f = dynamic_cast<wxAggFont*>(font.get()))
            m_font.copy(*f);
        std::unique_ptr<wxAggObject> pen(m_stack.pop());
        if (auto* p = dynamic_cast<wxAggPen*>(pen.get()))
            m_pen.copy(*p);
        std::unique_ptr<wxAggObject> brush(m_stack.pop());
        if (auto* b = dynamic_cast<wxAggBrush*>(brush.get()))
            m_brush.copy(*b);
    }
    catch (const wxAggObjectStackException& e)
    {
        // A pop that throws ends the restore here; attributes restored before it keep their
        // restored values.
        Logger::logMessage(Logger::LEVEL_MESSAGE, "wxAgg::restoreState() exception - " + e.getWxMessage());
    }
}

wxColour wxAgg2::blendColour(const wxColour& c1, const wxColour& c2, double k)
{
    const agg::rgba a = colourToRgba(c1);
    const agg::rgba b = colourToRgba(c2);
    // Each channel, alpha included, is blended on its own: from 0.2 to 0.6 with k = 0.25 gives
    // 0.3. k is not limited, so values outside 0..1 go beyond the two colours.
    return rgbaToColour(agg::rgba(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                                  a.a + (b.a - a.a) * k));
}

// Joins the points by straight lines and strokes them, for lines and closed outlines alike. Fewer
// than two points draw nothing.
void wxAgg2::strokePath(const RealPointArray& points, bool closed)
{
    if (!m_valid || m_pen.getStyle() == wxAggPen::STYLE_TRANSPARENT || points.GetCount() < 2)
        return;
    agg::path_storage path;
    path.move_to(points[0].x, points[0].y);
    for (size_t i = 1; i < points.GetCount(); ++i)
        path.line_to(points[i].x, points[i].y);
    double lastX = 0, lastY = 0;
    if (closed && agg::is_vertex(path.last_vertex(&lastX, &lastY)))
        path.close_polygon();
    strokeShape(path);
}

void wxAgg2::drawRect(double x, double y, double width, double height)
{
    if (!m_valid)
        return;
    agg::path_storage shape = rectanglePath(x, y, width, height);
    // Fill before outline: the stroke lies half inside the edge, and the fill would cover that
    // half if it came second. A transparent brush or pen drops only its own part.
    fillShape(shape, x + width / 2, y + height / 2, width / 2, height / 2, x, y, true);

    RealPointArray corners;
    corners.Add(wxRealPoint(x, y));
    corners.Add(wxRealPoint(x + width, y));
    corners.Add(wxRealPoint(x + width, y + height));
    corners.Add(wxRealPoint(x, y + height));
    strokePath(corners, true);
}

void wxAgg2::drawRotatedRect(double x, double y, double width, double height, double angle)
{
    if (!m_valid)
        return;
    const double cx = x + width * 0.5;
    const double cy = y + height * 0.5;
    agg::path_storage shape = rectanglePath(x, y, width, height);
    // The centre is moved to the origin, turned about and moved back; without the two shifts the
    // rectangle would swing about the buffer's corner. With y pointing down, a positive angle
    // turns clockwise on screen.
    agg::trans_affine turn = agg::trans_affine_translation(-cx, -cy);
    turn *= agg::trans_affine_rotation(angle * kPi / 180.0);
    turn *= agg::trans_affine_translation(cx, cy);
    // The vertices are changed in place, so fill and outline below both use the turned shape.
    shape.transform_all_paths(turn);
    // The gradient runs over the unturned rectangle's box.
    fillShape(shape, cx, cy, width * 0.5, height * 0.5, x, y, true);
    strokeShape(shape);
}

// Fills and outlines a polygon, closing it from the last point to the first. Fewer than three
// points draw nothing, not even an outline.
void wxAgg2::drawPoints(const RealPointArray& points, bool alignPattern)
{
    if (!m_valid || points.GetCount() < 3)
        return;
    agg::path_storage shape;
    shape.move_to(points[0].x, points[0].y);
    for (size_t i = 1; i < points.GetCount(); ++i)
        shape.line_to(points[i].x, points[i].y);
    shape.close_polygon();

    const int style = m_brush.getStyle();
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The bounding box serves gradients and aligned patterns only. For the other styles the zeros
    // pass through, and fillShape() does not read them.
    if (style == wxAggBrush::STYLE_GRADIENT || (alignPattern && style >= 2))
    {
        minX = m_width;
        minY = m_height;
        for (size_t i = 0; i < points.GetCount(); ++i)
        {
            minX = std::min(minX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxX = std::max(maxX, points[i].x);
            maxY = std::max(maxY, points[i].y);
        }
    }
    fillShape(shape, minX + (maxX - minX) / 2, minY + (maxY - minY) / 2, (maxX - minX) / 2, (maxY - minY) / 2,
              minX, minY, alignPattern);
    strokePath(points, true);
}

void wxAgg2::drawRoundedRect(double x, double y, double width, double height, double radius)
{
    if (!m_valid)
        return;
    double r = radius;
    // The radius is cut to half the shorter side, where two corners meet: for 100 by 20 a radius
    // of 15 becomes min(50, 10) = 10.
    if (r > width / 2 || r > height / 2)
        r = minOf(width / 2, height / 2);
    agg::rounded_rect shape(x, y, x + width, y + height, r);
    shape.normalize_radius();
    fillShape(shape, x + width / 2, y + height / 2, width / 2, height / 2, x, y, true);
    strokeShape(shape);
}

void wxAgg2::drawRoundedRect(const wxRealRect& rect, double radius)
{
    drawRoundedRect(rect.x, rect.y, rect.width, rect.height, radius);
}

void wxAgg2::drawLine(double x1, double y1, double x2, double y2)
{
    if (!m_valid)
        return;
    RealPointArray points;
    points.Add(wxRealPoint(x1, y1));
    points.Add(wxRealPoint(x2, y2));
    strokePath(points, false);
}

void wxAgg2::drawLine(const wxRealPoint& start, const wxRealPoint& end)
{
    drawLine(start.x, start.y, end.x, end.y);
}

void wxAgg2::drawLine(const wxSection& section)
{
    drawLine(section.GetStart().x, section.GetStart().y, section.GetEnd().x, section.GetEnd().y);
}

void wxAgg2::drawSections(const SectionArray& sections)
{
    if (!m_valid)
        return;
    for (size_t i = 0; i < sections.GetCount(); ++i)
        drawLine(sections[i]);
}

void wxAgg2::drawInsetShadow(int count, int alpha, const wxRealRect& rect, const wxColour& colour)
{
    // The alpha step divides by the count, and no line is asked for anyway.
    if (!m_valid || count < 1)
        return;
    // Integer division: 3 lines from alpha 100 give a step of 33 and alphas of 100, 67 and 34.
    // With more lines than alpha the step is 0 and the lines do not fade.
    const int step = alpha / count;
    // drawLine() takes its colour and width from m_pen, so the caller's pen is copied before the
    // loops change it. Its style stays in force: a dashed pen gives dashed lines, a transparent
    // one none.
    const wxAggPen kept(m_pen);
    m_pen.setWidth(1.0);
    for (int i = 0; i < count; ++i)
    {
        m_pen.setColour(wxColour(colour.Red(), colour.Green(), colour.Blue(),
                                 static_cast<unsigned char>((alpha - step * i) & 0xFF)));
        drawLine(rect.x, rect.y + i, rect.x + rect.width, rect.y + i);
    }
    // The left lines start at the top edge too, so in the corner they are blended over the top
    // lines.
    for (int j = 0; j < count; ++j)
    {
        m_pen.setColour(wxColour(colour.Red(), colour.Green(), colour.Blue(),
                                 static_cast<unsigned char>((alpha - step * j) & 0xFF)));
        drawLine(rect.x + j, rect.y, rect.x + j, rect.y + rect.height);
    }
    // The whole pen comes back, so a width of 0 survives; the colour passes through a wxColour.
    m_pen.copy(kept);
    m_pen.setColour(kept.getColour());
}

void wxAgg2::drawInsetShadow(int count, int alpha, const wxRect& rect, const wxColour& colour)
{
    // A one-pixel line centred on a pixel's middle fills that row alone; on a whole coordinate it
    // would be spread over two rows at half coverage.
    drawInsetShadow(count, alpha, wxRealRect(rect.x + 0.5, rect.y + 0.5, rect.width - 1, rect.height - 1), colour);
}

namespace
{
// Appends the arc as Bézier segments, angles in radians. To be filled it must go through
// conv_curve first; strokeShape() does that itself.
void arcPath(agg::path_storage& path, double cx, double cy, double rx, double ry, double start, double sweep)
{
    agg::bezier_arc arc(cx, cy, rx, ry, start, sweep);
    path.concat_path(arc);
}

double degreesAround(const wxRealPoint& p, double cx, double cy)
{
    // atan2 gives -180..180; negative angles move up by a full turn, so a point straight above the
    // centre, at -90 on a y-down screen, becomes 270.
    const double a = std::atan2(p.y - cy, p.x - cx) * 180.0 / kPi;
    return a < 0.0 ? a + 360.0 : a;
}
}

void wxAgg2::drawEllipse(double cx, double cy, double rx, double ry)
{
    if (!m_valid)
        return;
    agg::ellipse shape(cx, cy, rx, ry);
    // The ellipse source already delivers straight segments and needs no conv_curve. The pattern
    // is anchored at the top left of its bounding box.
    fillShape(shape, cx, cy, rx, ry, cx - rx, cy - ry, true);
    strokeShape(shape);
}

void wxAgg2::drawCircle(double cx, double cy, double r)
{
    drawEllipse(cx, cy, r, r);
}

void wxAgg2::drawCircle(const wxRealPoint& centre, double r)
{
    drawEllipse(centre.x, centre.y, r, r);
}

// Fills a disc with its own two colours; the brush is not consulted, so a transparent one does not
// stop it. The shadow is drawn, an outline is not.
void wxAgg2::fillCircleGradient(const wxColour& start, const wxColour& end, double angle, double cx, double cy,
                                double r)
{
    if (!m_valid)
        return;
    // The start colour lies at the centre minus r along this direction. Angle 0 gives 180°, which
    // puts it at cx + r, the right edge; angle 90 gives 90°, which puts it at cy - r, the top.
    const double direction = (180.0 - angle) * kPi / 180.0;
    agg::trans_affine matrix;
    matrix *= agg::trans_affine_scaling(r * 2.0 / 100.0);
    matrix *= agg::trans_affine_rotation(direction);
    matrix *= agg::trans_affine_translation(cx - r * std::cos(direction), cy - r * std::sin(direction));
    matrix.invert();
    agg::ellipse disc(cx, cy, r, r);
    m_rasterizer.reset();
    applyClip();
    drawShadow(disc);
    m_rasterizer.add_path(disc);
    renderLinearGradient(m_renderer, m_rasterizer, m_scanline, rgbaToRgba8(colourToRgba(start)),
                         rgbaToRgba8(colourToRgba(end)), matrix);
}

void wxAgg2::drawShadedCircle(const wxColour& light, const wxColour& dark, double angle, double cx, double cy,
                              double r)
{
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones.
    if (!m_valid || !(r > 0.0))
        return;
    const double a = angle * kPi / 180.0;
    agg::pod_auto_array<agg::rgba8, 256> colours;
    fillColourRamp(&colours[0], rgbaToRgba8(colourToRgba(light)), rgbaToRgba8(colourToRgba(dark)));
    // The gradient function works around (0, 0), so pixels are shifted by the centre before it
    // sees them.
    agg::trans_affine toDisc = agg::trans_affine_translation(cx, cy);
    toDisc.invert();
    using Interpolator = agg::span_interpolator_linear<>;
    using Gradient = agg::span_gradient<agg::rgba8, Interpolator, agg::gradient_radial_focus,
                                        agg::pod_auto_array<agg::rgba8, 256>>;
    Interpolator interpolator(toDisc);
    // The focus lies halfway from the centre to the rim. Its y is negated because y points down:
    // at angle 90 it is above the centre. The table's first entry is read at the focus, its last
    // at the rim.
    agg::gradient_radial_focus function(r, 0.5 * r * std::cos(a), -0.5 * r * std::sin(a));
    Gradient span(interpolator, function, colours, 0, r);
    agg::span_allocator<agg::rgba8> allocator;
    agg::ellipse disc(cx, cy, r, r);
    m_rasterizer.reset();
    applyClip();
    drawShadow(disc);
    m_rasterizer.add_path(disc);
    agg::render_scanlines_aa(m_rasterizer, m_scanline, m_renderer, allocator, span);
}

// Strokes the bare curve and never fills, whatever the brush; drawArc() differs in that.
void wxAgg2::drawEllipseArc(double cx, double cy, double rx, double ry, double start, double sweep)
{
    if (!m_valid || m_pen.getStyle() == wxAggPen::STYLE_TRANSPARENT)
        return;
    agg::path_storage path;
    arcPath(path, cx, cy, rx, ry, start, sweep);
    strokeShape(path);
}

void wxAgg2::drawEllipsePie(double cx, double cy, double rx, double ry, double start, double sweep)
{
    if (!m_valid)
        return;
    agg::path_storage path;
    arcPath(path, cx, cy, rx, ry, start, sweep);
    // The line to the centre and the closing line add the two radii, which the outline below then
    // draws as well.
    path.line_to(cx, cy);
    path.close_polygon();
    // The fill adds its source to the rasterizer as it is, so the curves are flattened here; the
    // stroke gets the raw path.
    agg::conv_curve<agg::path_storage> flat(path);
    fillShape(flat, cx, cy, rx, ry, cx - rx, cy - ry, true);
    strokeShape(path);
}

void wxAgg2::fillSegment(double cx, double cy, double r, double start, double sweep)
{
    if (!m_valid || m_brush.getStyle() == wxAggBrush::STYLE_TRANSPARENT)
        return;
    agg::path_storage path;
    arcPath(path, cx, cy, r, r, start, sweep);
    // Left open: the rasterizer closes it along the chord.
    agg::conv_curve<agg::path_storage> flat(path);
    fillShape(flat, cx, cy, r, r, cx - r, cy - r, true);
}

// The brush decides the outline too: with a visible one the path is extended to a pie, so both
// radii are stroked; with a transparent one only the curve is drawn.
void wxAgg2::drawArc(double cx, double cy, double r, double start, double sweep)
{
    if (!m_valid)
        return;
    agg::path_storage path;
    arcPath(path, cx, cy, r, r, start, sweep);
    if (m_brush.getStyle() != wxAggBrush::STYLE_TRANSPARENT)
    {
        path.line_to(cx, cy);
        path.close_polygon();
        agg::conv_curve<agg::path_storage> flat(path);
        fillShape(flat, cx, cy, r, r, cx - r, cy - r, true);
    }
    strokeShape(path);
}

void wxAgg2::drawArc(const wxRealPoint& centre, double r, double start, double sweep)
{
    drawArc(centre.x, centre.y, r, start, sweep);
}

void wxAgg2::drawArc(int cx, int cy, double r, double start, double sweep)
{
    drawArc(static_cast<double>(cx), static_cast<double>(cy), r, start, sweep);
}

// Finds the circle through the three points, then the direction that leads from p1 through p2 to
// p3, and leaves the drawing to drawArc().
void wxAgg2::drawArcThroughPoints(const wxRealPoint& p1, const wxRealPoint& p2, const wxRealPoint& p3)
{
    if (!m_valid)
        return;
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // Twice the cross product of the two legs. It is 0 when the points lie on one line or two
    // coincide, where no single circle exists and nothing is drawn.
    const double d = 2.0 * (dx * (p3.y - p2.y) - dy * (p3.x - p2.x));
    if (d == 0.0)
        return;
    // a and b are the differences of the squared distances from the origin, p2 and p3 against p1.
    // For (1, 0), (0, 1), (-1, 0) both are 0 and d is 4, which gives the centre (0, 0) and radius
    // 1.
    const double a = dx * (p1.x + p2.x) + dy * (p1.y + p2.y);
    const double b = (p3.x - p1.x) * (p1.x + p3.x) + (p3.y - p1.y) * (p1.y + p3.y);
    const double cx = ((p3.y - p1.y) * a - dy * b) / d;
    const double cy = (dx * b - (p3.x - p1.x) * a) / d;
    const double radius = std::hypot(p1.x - cx, p1.y - cy);
    const double a1 = degreesAround(p1, cx, cy);
    const double a2 = degreesAround(p2, cx, cy);
    const double a3 = degreesAround(p3, cx, cy);
    // The angles lie in 0..360, so each loop turns at most twice.
    double down2 = a2;
    // Unwinds the angles so that they fall from a1 over a2 to a3; the second pair of loops does
    // the same rising. This keeps p2 between the ends in both cases.
    while (down2 > a1)
        down2 -= 360.0;
    double down3 = a3;
    while (down3 > down2)
        down3 -= 360.0;
    double up2 = a2;
    while (up2 < a1)
        up2 += 360.0;
    double up3 = a3;
    while (up3 < up2)
        up3 += 360.0;
    const double falling = down3 - a1;
    const double rising = up3 - a1;
    // The direction that fits takes less than a full turn, the other more. With angles 0, 90 and
    // 180, falling goes 0, -270, -540 and rising 0, 90, 180, so the sweep is 180.
    const double sweep = std::trunc(std::fabs(rising)) < std::trunc(std::fabs(falling)) ? rising : falling;
    drawArc(cx, cy, radius, a1 * kPi / 180.0, sweep * kPi / 180.0);
}
