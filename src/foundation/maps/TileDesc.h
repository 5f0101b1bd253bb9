#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

class MapLayerDesc;

// One map tile: column, row and zoom level of a layer. The layer is not owned; it lies in the
// caller's copy of the service list, which outlives the tile.
class TileDesc : public wxObject
{
public:
    TileDesc() = default;
    TileDesc(int x, int y, int zoom, MapLayerDesc* layer);
    TileDesc(const wxPoint& point, int zoom, MapLayerDesc* layer);

    // A layer whose template is longer than 10 characters, column and row from 0, zoom 0 to 18.
    bool isValid() const;
    // Same numbers and layers with the same template and image type; a tile without a layer
    // equals none.
    bool operator==(const TileDesc& other) const;
    bool operator!=(const TileDesc& other) const { return !(*this == other); }

    // "zoom/x/y"
    wxString getRelativePath() const;
    // The template with the first "%x", "%y" and "%zoom" filled in; empty without a layer.
    wxString getURL() const;
    // "gif", "png", "jpg", else "unkown_image"; empty without a layer.
    wxString getExtension() const;
    // <cache folder>/<zoom>/<x>/<y>.<extension>; empty without a layer.
    wxString getCachePath() const;

    MapLayerDesc* m_layer = nullptr;
    int m_x = -1;
    int m_y = -1;
    int m_zoom = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(TileDesc);
};

// Carries a copy of a tile inside a wxVariant.
class TileDescVariantData : public wxVariantData
{
public:
    explicit TileDescVariantData(const TileDesc& value = TileDesc()) : m_value(value) {}

    bool Eq(wxVariantData& data) const override;
    wxString GetType() const override { return "TileDesc"; }
    wxClassInfo* GetValueClassInfo() override;
    wxVariantData* Clone() const override { return new TileDescVariantData(m_value); }

    TileDesc m_value;
};

wxVariant& operator<<(wxVariant& variant, const TileDesc& value);
// A variant that holds no tile leaves the target unchanged.
TileDesc& operator<<(TileDesc& value, const wxVariant& variant);

QUOR_DECLARE_OBJARRAY(TileDesc, TileDescArray);
