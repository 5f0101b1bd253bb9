#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/bitmap.h>
#include <wx/string.h>

#include <unordered_map>

// The route gauge's tiles of one layer by zoom, column and row.
using TileBitmapsByRow = std::unordered_map<int, wxBitmap>;
using TileBitmapsByColumn = std::unordered_map<int, TileBitmapsByRow>;
using TileBitmapsByZoom = std::unordered_map<int, TileBitmapsByColumn>;

// One tile layer of a map service: where its tiles come from (a URL template with "%x", "%y"
// and "%zoom"), where they are cached and in which image format they come.
class MapLayerDesc
{
public:
    MapLayerDesc(const wxString& title, const wxString& server, const wxString& cacheDir, int imageType);
    virtual ~MapLayerDesc() = default;

    // A template and a cache folder of at least 2 characters and an image type.
    bool isValid() const;

    wxString m_title;
    wxString m_server;
    wxString m_cacheDir;
    // A wxBitmapType value; 0 for none.
    int m_imageType;
    // Running number across the whole maps file, from 1.
    int m_index = 0;
    bool m_show = true;
    TileBitmapsByZoom m_tileBitmaps;
};

QUOR_DECLARE_OBJARRAY(MapLayerDesc, MapLayerDescArray);
