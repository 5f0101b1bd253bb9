#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/image.h>

// Shows its own copy of a picture, unscaled at its top-left corner, over a transparent
// backdrop. It takes no input and never the focus.
class bcStaticBitmap : public BitmapCanvasWidgetBase
{
public:
    bcStaticBitmap();
    // wxDefaultSize takes the picture's size.
    bcStaticBitmap(BitmapCanvasParentBase* parent, int id, const wxImage& image,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0);

    void DrawWidget() override;
    bool AcceptsFocus() const override { return false; }
    void createFromProperties(BitmapCanvasParentBase*, const PropertyMap&) override {}

    // The size stays: a larger picture is cut, a smaller one leaves a transparent margin.
    void setImage(const wxImage& image);
    const wxImage& getImage() const { return m_image; }

private:
    wxImage m_image;

    wxDECLARE_DYNAMIC_CLASS(bcStaticBitmap);
};
