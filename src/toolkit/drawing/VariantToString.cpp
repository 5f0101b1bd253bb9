/*
 * Moves colours and bitmaps in and out of wxVariant and turns a variant into text. The readers and
 * writers share one pair of templates built on the stream operators wx declares for these types.
 * VariantToString picks a form by the variant's type name, reads the value through the matching
 * reader and formats it, and leaves other types to the variant's own conversion.
 */
#include "toolkit/drawing/VariantToString.h"

#include "foundation/geometry/GeometryVariants.h"

namespace
{
// "#RRGGBB" for an opaque colour, the CSS form with its alpha otherwise.
wxString colourText(const wxColour& colour)
{
    // An invalid colour becomes empty text, since its channels can't be read.
    if (!colour.IsOk())
        return wxString();
    if (colour.Alpha() == wxALPHA_OPAQUE)
        return colour.GetAsString(wxC2S_HTML_SYNTAX);
    // The alpha is written as a whole number from 0 to 255: half-transparent red reads
    // "rgba(255,0,0,128)".
    return wxString::Format("rgba(%i,%i,%i,%i)", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

// Colours and bitmaps use the toolkit's own variant operators.
template <class T>
T toolkitValueFromVariant(const wxVariant& variant, const char* typeName, const T& fallback)
{
    // Checked before the extraction, so that a variant of another type gives the fallback.
    if (variant.GetType() != typeName)
        return fallback;
    T value;
    value << variant;
    return value;
}

template <class T>
wxVariant toolkitValueToVariant(const T& value)
{
    wxVariant variant;
    variant << value;
    return variant;
}
}

wxColour wxColourFromVariant(const wxVariant& variant)
{
    return toolkitValueFromVariant(variant, "wxColour", wxNullColour);
}

wxVariant wxColourToVariant(const wxColour& colour)
{
    return toolkitValueToVariant(colour);
}

wxBitmap wxBitmapFromVariant(const wxVariant& variant)
{
    return toolkitValueFromVariant(variant, "wxBitmap", wxNullBitmap);
}

wxVariant wxBitmapToVariant(const wxBitmap& bitmap)
{
    return toolkitValueToVariant(bitmap);
}

wxString VariantToString(const wxVariant& variant)
{
    const wxString type = variant.GetType();
    if (type == "wxColour")
        return colourText(wxColourFromVariant(variant));
    if (type == "wxPointEx")
    {
        const wxPointEx point = wxPointExFromVariant(variant);
        return wxString::Format("x=%i,y=%i", point.x, point.y);
    }
    if (type == "wxRealRect")
        return wxRealRectFromVariant(variant).ToString(2);
    if (type == "wxRealSize")
    {
        const wxRealSize size = wxRealSizeFromVariant(variant);
        // FromCDouble writes a point in any locale: 1.5 by 2 gives "w=1.50,h=2.00".
        return "w=" + wxString::FromCDouble(size.width, 2) + ",h=" + wxString::FromCDouble(size.height, 2);
    }
    if (type == "wxSizeEx")
    {
        const wxSizeEx size = wxSizeExFromVariant(variant);
        return wxString::Format("w=%i,h=%i", size.GetWidth(), size.GetHeight());
    }
    return variant.MakeString();
}
