#pragma once

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "common/ObserverBase.h"
#include "common/wxRealPointEx.h"
#include "common/wxRealRect.h"
#include "maps/MapServerDesc.h"
#include "widgets/QuorWidgetBase.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <vector>

class DoubleHash;
class LogHistoryBase;
class MapTileManager;
class TileDesc;
class wxImage;
class UpdateViewerEvent;
class bcLabel;
class bcRadioButton;
class bcSlider;
class wxBoxSizer;

// The GPS route over the log history (gauge type 12): map tiles of the chosen map service, the
// log's track and the live position. Tiles come only through the tile manager; all state lives
// on the GUI thread, a worker's refresh only queues the position.
class GPSRouteGauge : public QuorWidgetBase, public ObserverBase, public BitmapCanvasParentBase
{
public:
    GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                  GaugeProperties& properties, LogHistoryBase* history);
    ~GPSRouteGauge() override;

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    // Loads the log's track, fits the view to it and starts the redraw timer.
    void InitGauge() override;
    // Asks for the two coordinates once in the gauge's life, not for the configured symbol.
    void registerSymbols() override;
    // Any thread: queues the position to the GUI thread.
    void refresh(DoubleHash* values) override;
    virtual void OnUpdateViewer(UpdateViewerEvent& event);
    // A tile the manager loaded: record "tile" and "image".
    using ObserverBase::notify;
    void notify(wxVariantHash& record) override;
    // The layer of ours, the tile and the image of a tile record; null (logged when a part is
    // missing) for a record to drop. Needs no window.
    static MapLayerDesc* arrivedTile(const wxVariantHash& record, MapServerDescArray& servers, TileDesc& tile,
                                     wxImage& image);

    // By the L1 distance in degrees; none with fewer than two points, ties go to the earlier.
    const DoubleHash* findNearestTrackPoint(double lon, double lat) const;
    // Takes the maps; the old track goes.
    void setTrackPoints(std::vector<std::unique_ptr<DoubleHash>> points);
    static bool hasTile(const TileDesc& tile, const TileBitmapsByZoom& cache);
    // -1 for the selected one; the first server when none has the id. Null without servers.
    MapServerDesc* findMapServer(int id = -1);
    // Takes another server: asks for its missing tiles of the view and redraws.
    void selectMapServer(int id);
    void updateMapView();
    void requestVisibleTiles();
    // One radio button per service on the canvas, over a translucent backdrop.
    void buildMapServerSelector();
    void OnMapServerSelected(wxCommandEvent& event);
    const std::vector<bcRadioButton*>& serverButtons() const { return m_serverButtons; }
    bcLabel* selectorBackdrop() const { return m_selectorBackdrop; }
    bcSlider* zoomSlider() const { return m_zoomSlider; }
    void requestRedraw() { m_redrawRequested = true; }

    // Drops tiles until the cache fits the budget: other zoom levels first (farthest first),
    // then tiles of the zoom farthest from the kept rectangle; none inside it. Returns the bytes left.
    static size_t trimTileCache(TileBitmapsByZoom& cache, size_t budget, int zoom, const wxRect& keep);
    static size_t tileCacheBytes(const TileBitmapsByZoom& cache);
    // Per layer cache and for the track-tile cache.
    static constexpr size_t TILE_CACHE_BUDGET = 64u * 1024u * 1024u;

    LogHistoryBase* getLogHistory() const { return m_history; }
    // The keys the gauge has until a hot-key profile of its own is loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();
    // The command the key event runs; "" for a key bound to none.
    wxString commandOf(const wxKeyEvent& event) const;

    MapServerDescArray& mapServers() { return m_mapServers; }
    MapTileManager* tileManager() const { return m_tileManager.get(); }
    size_t trackSize() const { return m_track.size(); }
    const wxRealRect& viewRect() const { return m_view; }
    const wxRealRect& routeRect() const { return m_route; }
    int zoom() const { return m_zoom; }
    int selectedServer() const { return m_selectedServer; }
    const wxRealPointEx& position() const { return m_position; }
    bool isInitialised() const { return m_initialised; }
    bool redrawRequested() const { return m_redrawRequested; }
    // Repaints the timer has asked for so far.
    int repaintCount() const { return m_repaints; }
    const wxRect& drawnTiles() const { return m_drawnTiles; }
    void setDrawnTiles(const wxRect& tiles) { m_drawnTiles = tiles; }
    TileBitmapsByZoom& trackTiles() { return m_trackTiles; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void readDefaults();
    void makeErrorTiles();
    void requestTiles(const wxRect& tiles, bool onlyMissing);

    LogHistoryBase* m_history;
    std::unique_ptr<wxHotKeyManager> m_hotKeys;
    MapServerDescArray m_mapServers;
    std::unique_ptr<MapTileManager> m_tileManager;
    std::vector<std::unique_ptr<DoubleHash>> m_track;
    // The track's coordinates, for the search on every live update.
    std::vector<wxRealPoint> m_trackLonLat;
    TileBitmapsByZoom m_trackTiles;
    wxRealRect m_view;
    wxRealRect m_route;
    int m_zoom = 0;
    wxRect m_drawnTiles = wxDefaultRect;
    int m_border = 10;
    int m_selectedServer = -1;
    wxRealPointEx m_defaultCentre{19.040505, 47.498358};
    int m_defaultZoom = 10;
    wxRealPointEx m_position = wxDefaultRealPoint;
    bool m_symbolsRequested = false;
    // Read by a worker's refresh.
    std::atomic<bool> m_initialised{false};
    bool m_redrawRequested = false;
    int m_repaints = 0;
    wxTimer m_redrawTimer;
    // The canvas owns the buttons and the backdrop; the sizer holds their wrappers.
    std::unique_ptr<wxBoxSizer> m_selectorSizer;
    std::vector<bcRadioButton*> m_serverButtons;
    bcLabel* m_selectorBackdrop = nullptr;
    bcSlider* m_zoomSlider = nullptr;
};
