#pragma once

#include "foundation/maps/MapLayerDesc.h"

#include <wx/string.h>

// One map service with its valid tile layers in file order. Copies are deep.
class MapServerDesc
{
public:
    explicit MapServerDesc(const wxString& title);
    virtual ~MapServerDesc() = default;

    wxString m_title;
    wxString m_url;
    // The id of the service's selector; unique within one read of the maps file.
    int m_id = 0;
    MapLayerDescArray m_layers;
};

QUOR_DECLARE_OBJARRAY(MapServerDesc, MapServerDescArray);
