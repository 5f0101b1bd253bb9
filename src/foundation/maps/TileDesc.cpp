/*
 * Names a map tile for the web and for the disk cache and lets it travel inside a wxVariant. The
 * address comes from the layer's template, the cache path from the layer's folder and image type.
 * The << operators put a copy of the tile into a variant and take it out again; the layer pointer
 * is copied as it is, so the layer must outlive such variants too.
 */
#include "foundation/maps/TileDesc.h"

#include "foundation/common/DirHelper.h"
#include "foundation/maps/MapLayerDesc.h"

#include <wx/image.h>

wxIMPLEMENT_DYNAMIC_CLASS(TileDesc, wxObject);

namespace
{
const int kMaxZoom = 18;
const size_t kMinTemplateLength = 11;

void replaceFirst(wxString& text, const wxString& placeholder, int value)
{
    // The last argument limits Replace to the first occurrence.
    text.Replace(placeholder, wxString::Format("%d", value), false);
}
}

TileDesc::TileDesc(int x, int y, int zoom, MapLayerDesc* layer) : m_layer(layer), m_x(x), m_y(y), m_zoom(zoom)
{
}

TileDesc::TileDesc(const wxPoint& point, int zoom, MapLayerDesc* layer)
    : m_layer(layer), m_x(point.x), m_y(point.y), m_zoom(zoom)
{
}

bool TileDesc::isValid() const
{
    return m_layer && m_x >= 0 && m_y >= 0 && m_zoom >= 0 && m_zoom <= kMaxZoom &&
           m_layer->m_server.length() >= kMinTemplateLength;
}

bool TileDesc::operator==(const TileDesc& other) const
{
    // Layers are compared by their contents and not by pointer, so tiles made from two copies of
    // the service list can be equal.
    return m_layer && other.m_layer && m_x == other.m_x && m_y == other.m_y && m_zoom == other.m_zoom &&
           m_layer->m_server == other.m_layer->m_server && m_layer->m_imageType == other.m_layer->m_imageType;
}

wxString TileDesc::getRelativePath() const
{
    return wxString::Format("%i/%i/%i", m_zoom, m_x, m_y);
}

wxString TileDesc::getURL() const
{
    if (!m_layer)
        return wxString();
    // Works on a copy, so the template stays whole for the next tile. "/%zoom/%x/%y.png" with zoom
    // 3, x 4 and y 2 becomes "/3/4/2.png".
    wxString url = m_layer->m_server;
    // "%x" first: "%zoom" holds no "%x", so each fills only its own place.
    replaceFirst(url, "%x", m_x);
    replaceFirst(url, "%y", m_y);
    replaceFirst(url, "%zoom", m_zoom);
    return url;
}

wxString TileDesc::getExtension() const
{
    if (!m_layer)
        return wxString();
    switch (m_layer->m_imageType)
    {
    case wxBITMAP_TYPE_GIF: return "gif";
    case wxBITMAP_TYPE_PNG: return "png";
    case wxBITMAP_TYPE_JPEG: return "jpg";
    // Spelled so: existing caches hold files under this name.
    default: return "unkown_image";
    }
}

wxString TileDesc::getCachePath() const
{
    if (!m_layer)
        return wxString();
    return m_layer->m_cacheDir + DirHelper::getSeparator() + getRelativePath() + "." + getExtension();
}

bool TileDescVariantData::Eq(wxVariantData& data) const
{
    // The cast gives null for data of another type, which then counts as unequal. Tiles without a
    // layer are unequal even to their own copies.
    const auto* other = dynamic_cast<const TileDescVariantData*>(&data);
    return other != nullptr && other->m_value == m_value;
}

wxClassInfo* TileDescVariantData::GetValueClassInfo()
{
    return m_value.GetClassInfo();
}

wxVariant& operator<<(wxVariant& variant, const TileDesc& value)
{
    // The variant takes ownership of the new object, so nobody deletes it here.
    variant.SetData(new TileDescVariantData(value));
    return variant;
}

TileDesc& operator<<(TileDesc& value, const wxVariant& variant)
{
    if (auto* data = dynamic_cast<TileDescVariantData*>(variant.GetData()))
        value = data->m_value;
    return value;
}
