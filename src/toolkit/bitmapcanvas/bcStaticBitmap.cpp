#include "toolkit/bitmapcanvas/bcStaticBitmap.h"

#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/colour.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(bcStaticBitmap, BitmapCanvasWidgetBase);

namespace
{
// Deep, so the caller's later changes do not reach the widget; wx refuses to copy an empty one.
wxImage copyOf(const wxImage& image)
{
    return image.IsOk() ? image.Copy() : wxImage();
}

// Every pixel opaque: drawn over the transparent backdrop it comes out as it is.
bool isOpaque(const wxImage& image)
{
    if (!image.HasAlpha())
        return true;
    const unsigned char* alpha = image.GetAlpha();
    return std::all_of(alpha, alpha + static_cast<size_t>(image.GetWidth()) * image.GetHeight(),
                       [](unsigned char a) { return a == wxIMAGE_ALPHA_OPAQUE; });
}
} // namespace

bcStaticBitmap::bcStaticBitmap() = default;

bcStaticBitmap::bcStaticBitmap(BitmapCanvasParentBase* parent, int id, const wxImage& image,
                               const wxPoint& position, const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style), m_image(copyOf(image))
{
    if (size == wxDefaultSize)
    {
        const wxSize own = m_image.IsOk() ? m_image.GetSize() : wxSize(0, 0);
        setPropertyRealSize(PROP_SIZE, wxRealSize(own.GetWidth(), own.GetHeight(), 0.001));
    }
    bcStaticBitmap::DrawWidget();
}

void bcStaticBitmap::DrawWidget()
{
    // An opaque picture that fills the widget needs no drawing (the start banner): its copy,
    // with the opaque alpha the drawing gives, is the same picture.
    if (m_image.IsOk() && m_image.GetSize() == getSize().GetCeil() && isOpaque(m_image))
    {
        auto picture = std::make_unique<wxImage>(m_image.Copy());
        if (!picture->HasAlpha())
        {
            // The drawing ignores a mask colour; InitAlpha would make it transparent.
            picture->SetMask(false);
            picture->InitAlpha();
        }
        cacheImage(std::move(picture));
        return;
    }
    wxAgg2 context(this, wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    if (m_image.IsOk())
        context.drawImage(m_image, wxPoint(0, 0));
    cacheImage(context);
}

void bcStaticBitmap::setImage(const wxImage& image)
{
    m_image = copyOf(image);
    refresh(true);
}
