/*
 * Shows the map tiles under a recorded GPS route and keeps them in a cache per layer. InitGauge()
 * loads the track, updateMapView() derives view and zoom from it and requests tiles, and notify()
 * stores each tile that arrives. Changes do not paint directly: they ask for a redraw, which the
 * timer turns into a Refresh() and OnPaint() into drawn tiles. Live positions come through
 * refresh(), which queues an event for the window to handle. Tile requests carry pointers into
 * m_mapServers, so that list must stay put while the tile manager lives.
 */
#include "widgets/GPSRouteGauge.h"

#include "bitmapcanvas/bcLabel.h"
#include "bitmapcanvas/bcRadioButton.h"
#include "bitmapcanvas/bcSlider.h"
#include "bitmapcanvas/bcWrapper.h"
#include "common/DirHelper.h"
#include "common/DoubleHash.h"
#include "common/Logger.h"
#include "common/UpdateViewerEvent.h"
#include "common/wxVariantHash.h"
#include "config/ConfigFile.h"
#include "drawing/wxAgg2.h"
#include "maps/MapTileManager.h"
#include "maps/MapsConfig.h"
#include "maps/TileDesc.h"
#include "maps/TileMath.h"
#include "platform/wxKeyBind.h"
#include "realtime/LogHistoryBase.h"
#include "realtime/RTDataMgrBase.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int REDRAW_TIMER_ID = 1;
// One tick every 20 ms limits the timer to about 50 repaints a second.
constexpr int REDRAW_INTERVAL_MS = 20;

// Estimates the memory of a bitmap for the cache budget: 256 x 256 pixels at 32 bits give 262144 +
// 8 = 262152 bytes. Depths below 8 count as 8, and an invalid bitmap counts as 0.
size_t bitmapBytes(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return 0;
    return static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * std::max(bitmap.GetDepth(), 8) / 8 + 8;
}

// How far a tile lies outside the kept rectangle, in tiles.
int distanceFrom(const wxRect& keep, int x, int y)
{
    // With keep.x = 10 and a width of 3 the columns 10 to 12 are inside: x = 8 gives 10 - 8 = 2
    // and x = 14 gives 14 - 12 = 2. The larger of the two axes is the result, so a diagonal step
    // counts as one.
    const int dx = x < keep.x ? keep.x - x : (x >= keep.x + keep.width ? x - (keep.x + keep.width - 1) : 0);
    const int dy = y < keep.y ? keep.y - y : (y >= keep.y + keep.height ? y - (keep.y + keep.height - 1) : 0);
    return std::max(dx, dy);
}
} // namespace

GPSRouteGauge::GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* history)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_history(history),
      m_redrawTimer(this, REDRAW_TIMER_ID)
{
    Logger::logMessage(0, "%s in line:%d m_dataMgr=%p", __PRETTY_FUNCTION__, __LINE__,
                       static_cast<void*>(m_history));
    wxHotKeyManager::setDefaultProfile(wxS("GPSRouteGauge"), defaultHotKeys());
    m_hotKeys = std::make_unique<wxHotKeyManager>(wxS("GPSRouteGauge"));

    const wxString mapsFile = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "maps.xml";
    if (wxFileName::FileExists(mapsFile))
    {
        wxFileInputStream stream(mapsFile);
        if (stream.IsOk())
            readMapsConfig(stream);
    }
    // Must be filled before buildMapServerSelector(), which makes one button per server and holds
    // on to the first one's id as the selection.
    m_mapServers = getMapServers();
    // OnPaint() clears the whole area itself, so the system need not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BitmapCanvasParentBase::init(this);

    // Made before makeErrorTiles(), which hands its images to the manager.
    m_tileManager = std::make_unique<MapTileManager>();
    m_tileManager->addObserver(this);
    makeErrorTiles();
    readDefaults();
    m_zoomSlider = new bcSlider(this, 0, 1, TileMath::MAX_ZOOM, 1, 0, wxPoint(m_border + 5, m_border + 5),
                                wxSize(35, 120));
    m_zoomSlider->setPropertyVariant(2000, wxColour(255, 255, 255, 190), false);
    m_zoomSlider->setPropertyLong(3, 2, false);
    buildMapServerSelector();

    Bind(wxEVT_KEY_DOWN, &GPSRouteGauge::OnKeyDown, this);
    Bind(wxEVT_TIMER, &GPSRouteGauge::OnTimer, this, REDRAW_TIMER_ID);
    Bind(wxEVT_SIZE, &GPSRouteGauge::OnSize, this);
    Bind(wxEVT_PAINT, &GPSRouteGauge::OnPaint, this);
    Bind(wxEVT_UPDATE_VIEWER, &GPSRouteGauge::OnUpdateViewer, this);
}

GPSRouteGauge::~GPSRouteGauge()
{
    // No tick may ask for a repaint while the parts below are taken down.
    m_redrawTimer.Stop();
    // The wrappers go with the sizer; the buttons stay the canvas's.
    m_selectorSizer.reset();
    if (m_tileManager)
        m_tileManager->removeObserver(this);
    // Queued loads die with the manager, before the layers their tiles point at.
    m_tileManager.reset();
}

void GPSRouteGauge::readDefaults()
{
    ConfigFile* settings = getConfigFile(0);
    if (settings == nullptr)
        return;
    wxString text;
    settings->read("/webservice/maps_default_lon", text, "19.040505");
    m_defaultCentre.x = std::atof(text.utf8_str());
    settings->read("/webservice/maps_default_lat", text, "47.498358");
    m_defaultCentre.y = std::atof(text.utf8_str());
    settings->read("/webservice/maps_default_level", text, "10");
    // Text that is not a number yields level 0, and so does a negative one such as "-3"; a level
    // that is too high ends at MAX_ZOOM.
    const long level = std::strtol(text.utf8_str(), nullptr, 10);
    // A level the tile scheme does not have would ask for no tile at all.
    m_defaultZoom = static_cast<int>(std::clamp(level, 0L, static_cast<long>(TileMath::MAX_ZOOM)));
}

// Draws a replacement tile for each of two HTTP error codes and registers it with the tile
// manager. If the font cannot be loaded, the tile is still registered, just without text.
void GPSRouteGauge::makeErrorTiles()
{
    const struct
    {
        int code;
        const char* text;
    } tiles[] = {{404, "Error 404\nFile not found"}, {403, "Error 403\nPermission denied"}};
    const wxString face = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "HFutura2.ttf";
    for (const auto& tile : tiles)
    {
        wxAgg2 canvas(TileMath::TILE_SIZE, TileMath::TILE_SIZE, wxColour(255, 255, 255, 200));
        canvas.setPenColour(wxColour(180, 0, 0, 255));
        if (canvas.setFont(face, 20.0, 0.0, 0.0))
        {
            const wxRealRect extent = canvas.getTextExtent(tile.text, 0, 0, 0);
            // The extent's own offset is taken off to centre the visible text: on a 256 pixel
            // tile, a text 100 wide with an offset of 2 starts at (256 - 100) / 2 - 2 = 76.
            canvas.drawText((TileMath::TILE_SIZE - extent.width) / 2 - extent.x,
                            (TileMath::TILE_SIZE - extent.height) / 2 - extent.y, tile.text, 0);
        }
        // getImage() hands over an image that this function has to delete, hence the unique_ptr.
        std::unique_ptr<wxImage> image(canvas.getImage(true));
        if (image)
            m_tileManager->setErrorImage(tile.code, *image);
    }
}

std::vector<wxHotKeyManager::Binding> GPSRouteGauge::defaultHotKeys()
{
    const wxString ctrl = wxKeyBind::KeyModifierToString(wxKeyBind::MOD_CONTROL);
    return {
        {wxKeyBind::KeyCodeToString('+'), wxS("ZOOM_PLUS"), wxS("Zoom in")},
        {wxKeyBind::KeyCodeToString('-'), wxS("ZOOM_MINUS"), wxS("Zoom out")},
        {wxKeyBind::KeyCodeToString(WXK_LEFT), wxS("MOVE_LEFT"), wxS("Move map left")},
        {wxKeyBind::KeyCodeToString(WXK_RIGHT), wxS("MOVE_RIGHT"), wxS("Move map right")},
        {wxKeyBind::KeyCodeToString(WXK_UP), wxS("MOVE_UP"), wxS("Move map up")},
        {wxKeyBind::KeyCodeToString(WXK_DOWN), wxS("MOVE_DOWN"), wxS("Move map down")},
        {wxKeyBind::KeyCodeToString(WXK_F1), wxS("HELP"), wxS("Show or hide the key help")},
        {wxKeyBind::KeyCodeToString('I'), wxS("INFO"), wxS("Show or hide the map cache information")},
        {ctrl + wxKeyBind::KeyCodeToString('D'), wxS("DRAW_ALL_DEBUG_INFO"), wxS("Show or hide debug drawing")},
    };
}

wxString GPSRouteGauge::commandOf(const wxKeyEvent& event) const
{
    return m_hotKeys ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
}

void GPSRouteGauge::OnKeyDown(wxKeyEvent& event)
{
    // The map the commands move is not drawn yet: a bound key only repaints, any other goes on.
    if (commandOf(event).empty())
        event.Skip();
    else
        requestRedraw();
}

void GPSRouteGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    requestRedraw();
}

void GPSRouteGauge::updateWidget()
{
    // Size events can arrive before InitGauge() has loaded the track; there is nothing to lay out
    // until then.
    if (!m_initialised)
        return;
    updateMapView();
    requestRedraw();
}

wxRegion GPSRouteGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

// The order matters: the track must be set before updateMapView() computes the route's bounds from
// it. The flag comes last, so refresh() and updateWidget() do nothing until the view exists.
void GPSRouteGauge::InitGauge()
{
    if (m_manager != nullptr)
        m_manager->purgeViewers();
    LogRecordMaps points;
    if (m_history != nullptr)
        m_history->getGPSPoints(points);
    Logger::logMessage(0, "gpsdata c=%i", static_cast<int>(points.size()));
    setTrackPoints(std::move(points));
    updateMapView();
    m_redrawTimer.Start(REDRAW_INTERVAL_MS);
    m_initialised = true;
}

// Requests the two position symbols once. Without a manager the flag stays down, so a later call
// can still do it.
void GPSRouteGauge::registerSymbols()
{
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    m_manager->requestSymbol(wxS("latitudeDec"));
    m_manager->requestSymbol(wxS("longitudeDec"));
    m_symbolsRequested = true;
}

void GPSRouteGauge::refresh(DoubleHash* values)
{
    // May run on a worker: read the map, queue the event, touch nothing of the window.
    if (values == nullptr || !m_initialised)
        return;
    const auto lat = values->find(wxS("latitudeDec"));
    const auto lon = values->find(wxS("longitudeDec"));
    // A position needs both halves; a record with only one of them is logged and dropped.
    if (lat == values->end() || lon == values->end())
    {
        Logger::logMessage(0, "%s in line:%d ", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    auto* event = new UpdateViewerEvent(0);
    event->getValues()["latitudeDec"] = lat->second;
    event->getValues()["longitudeDec"] = lon->second;
    event->SetEventObject(this);
    // QueueEvent() takes over the event, so it must not be deleted or used after this.
    // OnUpdateViewer() reads the two values back on the window's thread.
    QueueEvent(event);
}

void GPSRouteGauge::OnUpdateViewer(UpdateViewerEvent& event)
{
    wxVariantHash& values = event.getValues();
    const double lat = values["latitudeDec"].GetDouble();
    const double lon = values["longitudeDec"].GetDouble();
    m_position = wxRealPointEx(lon, lat);
    // The position is kept only when the track has a point to match it; otherwise it goes back to
    // the default point, which stands for no position, and no redraw is asked for.
    if (findNearestTrackPoint(lon, lat) != nullptr)
        requestRedraw();
    else
        m_position = wxDefaultRealPoint;
}

// Unpacks a tile manager record into tile and image and returns the layer it belongs to. Null
// means that the record is to be ignored, and then tile and image may be only partly filled.
MapLayerDesc* GPSRouteGauge::arrivedTile(const wxVariantHash& record, MapServerDescArray& servers, TileDesc& tile,
                                         wxImage& image)
{
    const auto tileIt = record.find("tile");
    if (tileIt == record.end())
    {
        Logger::logMessage(0, "%s in line:%d no tile, hash size=%i", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<int>(record.size()));
        return nullptr;
    }
    const auto imageIt = record.find("image");
    if (imageIt == record.end())
    {
        Logger::logMessage(0, "%s in line:%d no image, hash size=%i", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<int>(record.size()));
        return nullptr;
    }
    tile = TileDesc();
    tile << tileIt->second;
    // wx reads an image out of any variant by a blind cast: check the kind first.
    if (tile.m_layer == nullptr || imageIt->second.GetType() != "wxImage")
        return nullptr;
    // Only a layer of our own list may be written: the record's pointer could name any memory.
    MapLayerDesc* layer = nullptr;
    // The pointers are only compared, so tile.m_layer is not followed before it has matched an
    // element of the list.
    for (size_t s = 0; s < servers.GetCount() && layer == nullptr; ++s)
        for (size_t l = 0; l < servers[s].m_layers.GetCount(); ++l)
            if (&servers[s].m_layers[l] == tile.m_layer)
                layer = tile.m_layer;
    if (layer == nullptr)
        return nullptr;
    image = wxImage();
    image << imageIt->second;
    return image.IsOk() ? layer : nullptr;
}

void GPSRouteGauge::notify(wxVariantHash& record)
{
    TileDesc tile;
    wxImage image;
    MapLayerDesc* layer = arrivedTile(record, m_mapServers, tile, image);
    if (layer == nullptr)
        return;
    // The index operators create the zoom level and column when missing, and a tile that arrives a
    // second time replaces the first.
    layer->m_tileBitmaps[tile.m_zoom][tile.m_x][tile.m_y] = wxBitmap(image);
    // Before the first paint there is no drawn rectangle, so the new tile itself is what is kept;
    // for the current zoom this stops the trim from throwing it straight out again.
    const wxRect keep = m_drawnTiles == wxDefaultRect ? wxRect(tile.m_x, tile.m_y, 1, 1) : m_drawnTiles;
    // The budget holds for each layer separately, since each has its own cache.
    trimTileCache(layer->m_tileBitmaps, TILE_CACHE_BUDGET, m_zoom, keep);
    requestRedraw();
}

// Relies on m_trackLonLat and m_track having the same order, as the index found in one is used in
// the other. The track still owns the result, which lasts until the next setTrackPoints().
const DoubleHash* GPSRouteGauge::findNearestTrackPoint(double lon, double lat) const
{
    const int index = TileMath::nearestPoint(m_trackLonLat, lon, lat);
    return index < 0 ? nullptr : m_track[static_cast<size_t>(index)].get();
}

void GPSRouteGauge::setTrackPoints(std::vector<std::unique_ptr<DoubleHash>> points)
{
    m_track = std::move(points);
    m_trackLonLat = TileMath::trackCoordinates(m_track);
    // Overlays of the old track are wrong for the new one.
    m_trackTiles.clear();
}

// Looks up with find() at each level, because the index operator would add empty entries to the
// cache. The tile's layer plays no part, so OnPaint() can pass a null one.
bool GPSRouteGauge::hasTile(const TileDesc& tile, const TileBitmapsByZoom& cache)
{
    const auto zoom = cache.find(tile.m_zoom);
    if (zoom == cache.end())
        return false;
    const auto column = zoom->second.find(tile.m_x);
    if (column == zoom->second.end())
        return false;
    return column->second.count(tile.m_y) > 0;
}

// An id of -1 means the selected server. An id that is not in the list falls back to the first
// server, so null comes back only for an empty list.
MapServerDesc* GPSRouteGauge::findMapServer(int id)
{
    if (m_mapServers.IsEmpty())
        return nullptr;
    const int wanted = id == -1 ? m_selectedServer : id;
    for (size_t i = 0; i < m_mapServers.GetCount(); ++i)
        if (m_mapServers[i].m_id == wanted)
            return &m_mapServers[i];
    return &m_mapServers[0];
}

void GPSRouteGauge::selectMapServer(int id)
{
    if (id == m_selectedServer)
        return;
    m_selectedServer = id;
    // The new server's layers may lack tiles for the area on show; those already cached are not
    // asked for again.
    requestVisibleTiles();
    requestRedraw();
}

void GPSRouteGauge::buildMapServerSelector()
{
    m_selectorSizer = std::make_unique<wxBoxSizer>(wxVERTICAL);
    wxRect block;
    for (size_t i = 0; i < m_mapServers.GetCount(); ++i)
    {
        const MapServerDesc& server = m_mapServers[i];
        if (m_selectedServer == -1)
            m_selectedServer = server.m_id;
        auto* button = new bcRadioButton(this, server.m_id, server.m_title, 1, wxDefaultPosition, wxDefaultSize, 8);
        m_selectorSizer->Add(new bcWrapper(button), 0, 0, 0);
        Bind(wxEVT_COMMAND_RADIOBUTTON_SELECTED, &GPSRouteGauge::OnMapServerSelected, this, server.m_id);
        if (server.m_id == m_selectedServer)
            button->setChecked(true);
        // Laid out at its natural size from the selector's corner, so each button has its place.
        m_selectorSizer->SetDimension(wxPoint(55, 20), m_selectorSizer->CalcMin());
        // The block grows to enclose every button: (55, 20, 100, 16) and (55, 36, 120, 16) give
        // (55, 20, 120, 32). The first is taken as it is, since a union with the empty rectangle
        // is not wanted.
        block = block.IsEmpty() ? button->getRect() : block.Union(button->getRect());
        m_serverButtons.push_back(button);
    }
    if (m_serverButtons.empty())
        return;
    m_selectorSizer->SetDimension(55, 20, block.width, block.height);
    // Two pixels of margin on each side: a 120 x 32 block gives a backdrop of 124 x 36 at (53,
    // 18).
    const wxRect backdrop = wxRect(55, 20, block.width, block.height).Inflate(2);
    m_selectorBackdrop = new bcLabel(this, -1, wxString(), backdrop.GetPosition(), backdrop.GetSize(), 16, true);
    m_selectorBackdrop->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 130), false);
    m_selectorBackdrop->setPropertyVariant(bcLabel::PROP_BORDER_COLOUR, wxColour(0, 0, 0, 200), false);
    m_selectorBackdrop->refresh(true);
    m_selectorBackdrop->setZOrder(0, true);
}

void GPSRouteGauge::OnMapServerSelected(wxCommandEvent& event)
{
    if (event.GetId() == m_selectedServer)
        return;
    // Laid out again and measured afresh, so the backdrop fits the buttons shown now; hidden ones
    // are left out.
    m_selectorSizer->SetDimension(wxPoint(55, 20), m_selectorSizer->CalcMin());
    wxRect block;
    for (bcRadioButton* button : m_serverButtons)
        if (button->IsShown())
            block = block.IsEmpty() ? button->getRect() : block.Union(button->getRect());
    if (m_selectorBackdrop != nullptr)
        m_selectorBackdrop->setRect(wxRealRect(block.Inflate(2)));
    selectMapServer(event.GetId());
}

// Asks for every tile of the rectangle at the current zoom, for each shown layer of the selected
// server: 4 x 3 tiles and 2 layers make 24 requests. With onlyMissing, tiles already in the
// layer's cache are skipped.
void GPSRouteGauge::requestTiles(const wxRect& tiles, bool onlyMissing)
{
    MapServerDesc* server = findMapServer();
    if (server == nullptr)
        return;
    for (size_t l = 0; l < server->m_layers.GetCount(); ++l)
    {
        MapLayerDesc& layer = server->m_layers[l];
        if (!layer.m_show)
            continue;
        for (int x = tiles.x; x < tiles.x + tiles.width; ++x)
            for (int y = tiles.y; y < tiles.y + tiles.height; ++y)
            {
                // The address of the layer travels with the request and comes back in notify(),
                // where arrivedTile() checks it against the list.
                const TileDesc tile(x, y, m_zoom, &layer);
                if (!onlyMissing || !hasTile(tile, layer.m_tileBitmaps))
                    m_tileManager->requestTile(tile, true);
            }
    }
}

void GPSRouteGauge::updateMapView()
{
    std::vector<const DoubleHash*> points;
    points.reserve(m_track.size());
    for (const auto& point : m_track)
        points.push_back(point.get());
    const wxRealRect route = TileMath::computeRouteBounds(points);
    std::vector<wxString> log;
    const TileMath::MapView view =
        TileMath::computeMapView(route, GetClientSize(), m_border, m_defaultCentre, m_defaultZoom, &log);
    // Without a route the earlier bounds stay in m_route, while view and zoom are taken over
    // either way.
    if (view.hasRoute)
        m_route = route;
    m_view = view.view;
    m_zoom = view.zoom;
    log.push_back("gps: " + m_route.ToString(5));
    log.push_back("map: " + m_view.ToString(5));
    for (const wxString& line : log)
        Logger::logMessage(0, line);
    requestTiles(TileMath::viewTileRequestRect(m_view, m_zoom), false);
    // SetValue posts no change event, so the slider does not zoom back.
    if (m_zoomSlider != nullptr)
        m_zoomSlider->SetValue(m_zoom);
}

void GPSRouteGauge::requestVisibleTiles()
{
    // An unset rectangle means that nothing has been painted yet.
    if (m_drawnTiles == wxDefaultRect)
        return;
    requestTiles(TileMath::visibleTileRect(m_view, m_zoom), true);
}

void GPSRouteGauge::OnTimer(wxTimerEvent& /*event*/)
{
    if (!m_redrawRequested)
        return;
    // Lowered before Refresh(), so a request made from then on waits for the next tick. Ten tiles
    // arriving between two ticks cost one repaint.
    m_redrawRequested = false;
    ++m_repaints;
    Refresh(false);
}

void GPSRouteGauge::OnSize(wxSizeEvent& event)
{
    updateWidget();
    // Skipped so that other handlers of the size event still run.
    event.Skip();
}

void GPSRouteGauge::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255)));
    dc.Clear();
    MapServerDesc* server = findMapServer();
    // With no server or no view yet, only the canvas objects are drawn on the white ground.
    if (server == nullptr || m_view == wxDefaultRealRect)
    {
        paint(dc);
        return;
    }
    // The tiles the cache holds, where the view puts them; the track and pointer come on top later.
    const wxRealRect tiles = TileMath::degreesToTiles(m_view, m_zoom);
    const wxSize client = GetClientSize();
    // Pixels per tile inside the border: a client width of 520, a border of 4 and 2 tiles give
    // (520 - 8) / 2 = 256. With tiles.x = 4.5, tile 5 then starts at 4 + 0.5 * 256 = 132.
    const double scaleX = (client.x - 2.0 * m_border) / tiles.width;
    const double scaleY = (client.y - 2.0 * m_border) / tiles.height;
    const wxRect visible = TileMath::visibleTileRect(m_view, m_zoom);
    // Remembered for notify(), which protects these tiles from the trim, and for
    // requestVisibleTiles().
    m_drawnTiles = visible;
    for (size_t l = 0; l < server->m_layers.GetCount(); ++l)
    {
        const MapLayerDesc& layer = server->m_layers[l];
        if (!layer.m_show)
            continue;
        for (int x = visible.x; x < visible.x + visible.width; ++x)
            for (int y = visible.y; y < visible.y + visible.height; ++y)
            {
                // Tested first because at() below throws for a missing entry. A missing tile
                // leaves its place as it is; notify() asks for a redraw once it arrives.
                if (!hasTile(TileDesc(x, y, m_zoom, nullptr), layer.m_tileBitmaps))
                    continue;
                const wxBitmap& bitmap = layer.m_tileBitmaps.at(m_zoom).at(x).at(y);
                if (!bitmap.IsOk())
                    continue;
                dc.DrawBitmap(bitmap, static_cast<int>(std::lround(m_border + (x - tiles.x) * scaleX)),
                              static_cast<int>(std::lround(m_border + (y - tiles.y) * scaleY)), true);
            }
    }
    // Painted last, so the canvas objects lie over the tiles.
    paint(dc);
}

size_t GPSRouteGauge::tileCacheBytes(const TileBitmapsByZoom& cache)
{
    size_t bytes = 0;
    for (const auto& zoom : cache)
        for (const auto& column : zoom.second)
            for (const auto& row : column.second)
                bytes += bitmapBytes(row.second);
    return bytes;
}

// Drops tiles until the cache fits the budget and returns the bytes left. Tiles of the given zoom
// inside keep are not candidates, so the result can still exceed the budget.
size_t GPSRouteGauge::trimTileCache(TileBitmapsByZoom& cache, size_t budget, int zoom, const wxRect& keep)
{
    size_t bytes = tileCacheBytes(cache);
    if (bytes <= budget)
        return bytes;
    struct Victim
    {
        int rank; // other zoom levels first, the farthest of them first
        int distance;
        int z, x, y;
    };
    // Collected by key first, because erasing during the walk would invalidate the iterators in
    // use.
    std::vector<Victim> victims;
    for (const auto& level : cache)
        for (const auto& column : level.second)
            for (const auto& row : column.second)
            {
                const bool sameZoom = level.first == zoom;
                if (sameZoom && keep.Contains(column.first, row.first))
                    continue;
                // At zoom 10, tiles of level 10 get rank 0, those of 9 and 11 rank 2 and those of
                // 13 rank 4; the highest rank goes first.
                const int rank = sameZoom ? 0 : 1 + std::abs(level.first - zoom);
                victims.push_back({rank, distanceFrom(keep, column.first, row.first), level.first, column.first,
                                   row.first});
            }
    std::sort(victims.begin(), victims.end(), [](const Victim& a, const Victim& b) {
        return a.rank != b.rank ? a.rank > b.rank : a.distance > b.distance;
    });
    for (const Victim& v : victims)
    {
        if (bytes <= budget)
            break;
        auto& columns = cache[v.z];
        auto& rows = columns[v.x];
        const auto it = rows.find(v.y);
        // Counted before the erase, which destroys the bitmap.
        bytes -= bitmapBytes(it->second);
        rows.erase(it);
        // Emptied columns and levels are removed as well, so no empty maps pile up. After each
        // erase the reference into the removed part, rows or columns, must not be used again.
        if (rows.empty())
            columns.erase(v.x);
        if (columns.empty())
            cache.erase(v.z);
    }
    return bytes;
}
