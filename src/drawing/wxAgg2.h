#pragma once

#include "drawing/wxAggBrush.h"
#include "drawing/wxAggObjectStack.h"
#include "drawing/wxAggPen.h"

#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <vector>

// An anti-aliased off-screen drawing context: 32-bit RGBA pixels (alpha not premultiplied,
// rows from the top) with a current pen and brush that can be saved and restored. A context
// whose source gave no size is not valid and ignores every operation.
class wxAgg2
{
public:
    wxAgg2(int width, int height, const wxColour& colour);
    wxAgg2(const wxSize& size, const wxColour& colour);
    // Starts from the bitmap's pixels; a bitmap without an image gives an invalid context.
    explicit wxAgg2(const wxBitmap& bitmap);
    virtual ~wxAgg2() = default;
    wxAgg2(const wxAgg2&) = delete;
    wxAgg2& operator=(const wxAgg2&) = delete;

    void setPenColour(const wxColour& colour);
    // The current pen or brush, changeable in place; null when not valid.
    wxAggPen* getPen();
    void setBrushColour(const wxColour& colour);
    wxAggBrush* getBrush();

    // Pushes copies of the brush and pen; restoreState pops them back in reverse.
    void saveState();
    void restoreState();

    // Fills with the brush, then outlines with the pen.
    void drawRect(double x, double y, double width, double height);

    // New objects the caller owns; null when not valid.
    wxImage* getImage(bool withAlpha) const;
    // The part of the buffer inside rect (the whole buffer for wxRect(-1, -1, 0, 0)).
    wxBitmap* getBitmap(const wxRect& rect) const;

private:
    using PixelFormat = agg::pixfmt_rgba32_plain;
    using Renderer = agg::renderer_base<PixelFormat>;

    void init(int width, int height, const wxColour& colour);
    void initFromBitmap(const wxBitmap& bitmap);
    void applyClip();
    void strokePath(agg::path_storage& path);

    bool m_valid = false;
    wxAggObjectStack m_stack;
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_pixels;
    agg::rasterizer_scanline_aa<> m_rasterizer;
    agg::scanline_p8 m_scanline;
    agg::rendering_buffer m_renderingBuffer;
    PixelFormat m_pixfmt;
    Renderer m_renderer;
    wxAggPen m_pen;
    wxAggBrush m_brush;
};
