/*
 * Keeps the image that the widget shows and lends it out for reading.
 */
#pragma once

#include "bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/image.h>

// Shows an image.
class bcStaticBitmap : public BitmapCanvasWidgetBase
{
public:
    bcStaticBitmap(BitmapCanvasParentBase* parent, int id, const wxImage& image,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0);

    // The reference is valid only while the widget lives; copy the image to keep it longer.
    const wxImage& getImage() const { return m_image; }

private:
    wxImage m_image;
};
