/*
 * Draws a bitmap or a cairo image through a cached surface similar to the target, made on first
 * use and repainted from there. One object caches one source at a time, for one device and surface
 * type; a change of source drops everything, a change of target only the copy. Where no copy fits
 * or can be made, the source is drawn directly.
 */
#include "toolkit/drawing/DisplayCopy.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>
#include <utility>

namespace
{
cairo_t* cairoOf(wxDC& dc)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context == nullptr || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    // The graphics context keeps ownership of this pointer; it must not be destroyed here.
    return static_cast<cairo_t*>(context->GetNativeContext());
}

// A surface of the display, and a context that moves by whole pixels only: there a copy
// lands on the very pixels the picture would, whatever the sampling.
bool copyFits(cairo_t* cr)
{
    const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
    if (type != CAIRO_SURFACE_TYPE_XLIB && type != CAIRO_SURFACE_TYPE_XCB)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // An offset of 12.0 passes, 12.5 does not, as it would need resampling.
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0);
}
} // namespace

DisplayCopy::~DisplayCopy()
{
    reset();
}

DisplayCopy::DisplayCopy(DisplayCopy&& other) noexcept
{
    *this = std::move(other);
}

DisplayCopy& DisplayCopy::operator=(DisplayCopy&& other) noexcept
{
    if (this == &other)
        return *this;
    // Frees what this object holds first, so the swaps below leave null pointers in the other one
    // and its reset cannot release the surfaces just handed over.
    reset();
    m_bitmap = other.m_bitmap;
    m_useMask = other.m_useMask;
    std::swap(m_image, other.m_image);
    std::swap(m_copy, other.m_copy);
    std::swap(m_device, other.m_device);
    m_targetType = other.m_targetType;
    m_copies = other.m_copies;
    m_copyDraws = other.m_copyDraws;
    other.reset();
    return *this;
}

// Drops the copy and its target's identity but keeps the source, so that copyFor can build a new
// copy for another target.
void DisplayCopy::release()
{
    if (m_copy != nullptr)
        cairo_surface_destroy(m_copy);
    m_copy = nullptr;
    if (m_device != nullptr)
        cairo_device_destroy(m_device);
    m_device = nullptr;
    m_targetType = -1;
}

void DisplayCopy::reset()
{
    release();
    if (m_image != nullptr)
        cairo_surface_destroy(m_image);
    m_image = nullptr;
    m_bitmap = wxBitmap();
}

// The surface returned stays owned by this object. The size counts only when a copy is made, so
// callers must reset on a new source before calling. When made is set, the surface is still clear
// and the caller has to paint the source into it.
cairo_surface_t* DisplayCopy::copyFor(cairo_surface_t* target, int width, int height, bool& made)
{
    made = false;
    cairo_device_t* device = cairo_surface_get_device(target);
    const int type = static_cast<int>(cairo_surface_get_type(target));
    if (m_copy != nullptr && device == m_device && type == m_targetType)
        return m_copy;
    release();
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* copy = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status decides.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    m_copy = copy;
    // The reference keeps the device's address from being reused while it serves as the key for
    // comparison.
    m_device = device != nullptr ? cairo_device_reference(device) : nullptr;
    m_targetType = type;
    made = true;
    ++m_copies;
    return m_copy;
}

void DisplayCopy::draw(wxDC& dc, const wxBitmap& bitmap, int x, int y, bool useMask)
{
    cairo_t* cr = bitmap.IsOk() ? cairoOf(dc) : nullptr;
    if (cr == nullptr || bitmap.GetDepth() == 1 || bitmap.GetScaleFactor() != 1.0 || !copyFits(cr))
    {
        dc.DrawBitmap(bitmap, x, y, useMask);
        return;
    }
    // A held image means the present copy came from fill, so it cannot serve a bitmap.
    if (m_image != nullptr || !m_bitmap.IsSameAs(bitmap) || m_useMask != useMask)
    {
        reset();
        m_bitmap = bitmap;
        m_useMask = useMask;
    }
    bool made = false;
    cairo_surface_t* copy = copyFor(cairo_get_target(cr), bitmap.GetWidth(), bitmap.GetHeight(), made);
    if (copy == nullptr)
    {
        dc.DrawBitmap(bitmap, x, y, useMask);
        return;
    }
    if (made)
    {
        // Onto clear pixels the picture leaves its own colours and, through its mask, alpha.
        cairo_t* onto = cairo_create(copy);
        bitmap.Draw(onto, 0, 0, useMask);
        cairo_destroy(onto);
    }
    // Saving and restoring gives the caller back its own source.
    cairo_save(cr);
    cairo_set_source_surface(cr, copy, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    ++m_copyDraws;
}

void DisplayCopy::fill(cairo_t* cr, cairo_surface_t* image, int x, int y)
{
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    cairo_surface_t* copy = nullptr;
    if (copyFits(cr))
    {
        // Comparing addresses is enough because the held reference keeps the old image alive, so a
        // new one cannot take its address.
        if (m_image != image)
        {
            reset();
            m_image = cairo_surface_reference(image);
        }
        bool made = false;
        copy = copyFor(cairo_get_target(cr), width, height, made);
        if (made)
        {
            cairo_t* onto = cairo_create(copy);
            // Replaces the pixels, alpha included, instead of blending them.
            cairo_set_operator(onto, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(onto, image, 0, 0);
            cairo_paint(onto);
            cairo_destroy(onto);
        }
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, copy != nullptr ? copy : image, x, y);
    // The path is not part of what cairo_save keeps: one left open on cr would be filled along
    // with this box.
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    if (copy != nullptr)
        ++m_copyDraws;
}
