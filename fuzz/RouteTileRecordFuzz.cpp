// Any tile record as the route gauge's tile-arrival handler gets it
// (`GPSRouteGauge::arrivedTile`): "tile" and "image" present or not, each holding a tile, an
// image, a text or a number; the tile's layer one of the gauge's, a stranger's or none; any
// column, row, zoom and image size. A record is taken only with a tile of the gauge's own
// layers and a good image, and then exactly that tile and image come out.
#include "foundation/maps/MapServerDesc.h"
#include "foundation/maps/TileDesc.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "FuzzSupport.h"

#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
int32_t routeRecordNumber(const uint8_t*& data, size_t& size)
{
    int32_t value = 0;
    const size_t n = size < sizeof(value) ? size : sizeof(value);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static MapServerDescArray servers;
    static MapLayerDesc stranger("stranger", "http://127.0.0.1:9/%zoom/%x/%y.png", "/tmp/s", wxBITMAP_TYPE_PNG);
    if (servers.IsEmpty())
    {
        MapServerDesc server("fuzz");
        server.m_layers.Add(MapLayerDesc("a", "http://127.0.0.1:9/%zoom/%x/%y.png", "/tmp/a", wxBITMAP_TYPE_PNG));
        server.m_layers.Add(MapLayerDesc("b", "http://127.0.0.1:9/%zoom/%x/%y.png", "/tmp/b", wxBITMAP_TYPE_PNG));
        servers.Add(server);
    }
    const int32_t shape = routeRecordNumber(data, size);
    const int32_t x = routeRecordNumber(data, size);
    const int32_t y = routeRecordNumber(data, size);
    const int32_t zoom = routeRecordNumber(data, size);
    const int edge = static_cast<uint8_t>(shape >> 8) % 33;

    MapLayerDesc* layers[] = {&servers[0].m_layers[0], &servers[0].m_layers[1], &stranger, nullptr};
    MapLayerDesc* layer = layers[(shape >> 4) & 3];
    wxVariantHash record;
    const int tileKind = shape & 3;
    const int imageKind = (shape >> 2) & 3;
    wxVariant tileValue;
    tileValue << TileDesc(x, y, zoom, layer);
    wxVariant imageValue;
    imageValue << (edge > 0 ? wxImage(edge, edge) : wxImage());
    const wxVariant others[] = {wxVariant(wxString::FromUTF8(reinterpret_cast<const char*>(data), size)),
                                wxVariant(static_cast<long>(x))};
    if (tileKind == 1)
        record["tile"] = tileValue;
    else if (tileKind >= 2)
        record["tile"] = others[tileKind - 2];
    if (imageKind == 1)
        record["image"] = imageValue;
    else if (imageKind >= 2)
        record["image"] = others[imageKind - 2];
    if ((shape >> 16) & 1)
        record["extra"] = others[1];

    TileDesc tile;
    wxImage image;
    MapLayerDesc* taken = GPSRouteGauge::arrivedTile(record, servers, tile, image);
    const bool good = tileKind == 1 && imageKind == 1 && edge > 0 && layer != nullptr && layer != &stranger;
    fuzzCheck((taken != nullptr) == good);
    if (taken != nullptr)
    {
        fuzzCheck(taken == layer);
        fuzzCheck(tile.m_x == x && tile.m_y == y && tile.m_zoom == zoom);
        fuzzCheck(image.GetWidth() == edge && image.GetHeight() == edge);
    }
    return 0;
}
