/*
 * Draws a private copy of an image as a canvas widget. The constructor settles the size before the
 * first drawing, and DrawWidget renders into a context and caches the result.
 */
#include "bitmapcanvas/bcStaticBitmap.h"

#include "drawing/wxAgg2.h"
#include "geometry/wxRealSize.h"

#include <wx/colour.h>

wxIMPLEMENT_DYNAMIC_CLASS(bcStaticBitmap, BitmapCanvasWidgetBase);

namespace
{
// Deep, so the caller's later changes do not reach the widget; wx refuses to copy an empty one.
wxImage copyOf(const wxImage& image)
{
    return image.IsOk() ? image.Copy() : wxImage();
}
}

bcStaticBitmap::bcStaticBitmap() = default;

bcStaticBitmap::bcStaticBitmap(BitmapCanvasParentBase* parent, int id, const wxImage& image,
                               const wxPoint& position, const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style), m_image(copyOf(image))
{
    if (size == wxDefaultSize)
    {
        // Without a given size the widget takes the image's, or 0 by 0 for an empty image.
        const wxSize own = m_image.IsOk() ? m_image.GetSize() : wxSize(0, 0);
        setPropertyRealSize(PROP_SIZE, wxRealSize(own.GetWidth(), own.GetHeight(), 0.001));
    }
    bcStaticBitmap::DrawWidget();
}

void bcStaticBitmap::DrawWidget()
{
    wxAgg2 context(this, wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    if (m_image.IsOk())
        context.drawImage(m_image, wxPoint(0, 0));
    // Reached without an image too, so an emptied widget caches a blank drawing.
    cacheImage(context);
}

void bcStaticBitmap::setImage(const wxImage& image)
{
    m_image = copyOf(image);
    refresh(true);
}
