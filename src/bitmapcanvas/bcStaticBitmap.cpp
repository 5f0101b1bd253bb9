#include "bitmapcanvas/bcStaticBitmap.h"

#include <wx/bitmap.h>
#include <wx/statbmp.h>

bcStaticBitmap::bcStaticBitmap(BitmapCanvasParentBase* parent, int id, const wxImage& image,
                               const wxPoint& position, const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, style), m_image(image)
{
    if (wxWindow* host = hostWindow())
        setWindow(new wxStaticBitmap(host, id, image.IsOk() ? wxBitmap(image) : wxNullBitmap, position, size));
}
