/*
 * Turns a wxVariant into readable text, choosing the format by the variant's type name, and
 * converts colours and bitmaps to and from variants. Types without a format of their own here end
 * in the variant's MakeString().
 */
#include "commongui/VariantToString.h"

#include "commongui/GeometryVariants.h"

namespace
{
// "#RRGGBB" for an opaque colour, the CSS form with its alpha otherwise.
wxString colourText(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    if (colour.Alpha() == wxALPHA_OPAQUE)
        return colour.GetAsString(wxC2S_HTML_SYNTAX);
    // Alpha is printed as an integer from 0 to 255, so half-transparent red gives
    // "rgba(255,0,0,128)".
    return wxString::Format("rgba(%i,%i,%i,%i)", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}
}

wxColour wxColourFromVariant(const wxVariant& variant)
{
    // The type is checked first because the extraction below takes the variant's data to be a
    // wxColour; another type gives wxNullColour.
    if (variant.GetType() != "wxColour")
        return wxNullColour;
    wxColour colour;
    colour << variant;
    return colour;
}

wxVariant wxColourToVariant(const wxColour& colour)
{
    wxVariant variant;
    variant << colour;
    return variant;
}

wxBitmap wxBitmapFromVariant(const wxVariant& variant)
{
    if (variant.GetType() != "wxBitmap")
        return wxNullBitmap;
    wxBitmap bitmap;
    bitmap << variant;
    return bitmap;
}

wxVariant wxBitmapToVariant(const wxBitmap& bitmap)
{
    wxVariant variant;
    variant << bitmap;
    return variant;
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
        // FromCDouble writes a decimal point whatever the locale: 1.5 by 2 becomes
        // "w=1.50,h=2.00".
        return "w=" + wxString::FromCDouble(size.width, 2) + ",h=" + wxString::FromCDouble(size.height, 2);
    }
    if (type == "wxSizeEx")
    {
        const wxSizeEx size = wxSizeExFromVariant(variant);
        return wxString::Format("w=%i,h=%i", size.GetWidth(), size.GetHeight());
    }
    return variant.MakeString();
}
