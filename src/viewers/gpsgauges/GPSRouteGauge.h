#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/ThreadProcess.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealRect.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/maps/MapServerDesc.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/cursor.h>
#include <wx/timer.h>

#include <atomic>
#include <cstdint>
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
class wxScrollEvent;

// The GPS route over the log history (gauge type 12): map tiles of the chosen map service, the
// log's track and the live position. Tiles come only through the tile manager; all state lives
// on the GUI thread, a worker's refresh only queues the position.
class GPSRouteGauge : public QuorWidgetBase, public ObserverBase, public BitmapCanvasParentBase
{
public:
    // Members only, for the run-time type system: no children, settings or tile manager.
    GPSRouteGauge();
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
    // The zoom of a live map is left for the gauge of the same row that the page builds
    // next, which shows it rather than the fit of the route grown meanwhile.
    void unregisterViewer() override;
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
    bcLabel* helpPanel() const { return m_helpPanel; }
    bcLabel* infoLabel() const { return m_infoLabel; }
    void requestRedraw() { m_redrawRequested = true; }

    // Drops tiles until the cache fits the budget: other zoom levels first (farthest first),
    // then tiles of the zoom farthest from the kept rectangle; none inside it. Returns the bytes left.
    // Kept for good, every tile seen would grow the memory without bound over hours of driving
    // and zooming; the budget bounds it while what is on screen stays.
    static size_t trimTileCache(TileBitmapsByZoom& cache, size_t budget, int zoom, const wxRect& keep);
    static size_t tileCacheBytes(const TileBitmapsByZoom& cache);
    // Per layer cache and for the track-tile cache.
    static constexpr size_t TILE_CACHE_BUDGET = 64u * 1024u * 1024u;

    // The drawing properties by name; a missing entry gives wxNullColour, 0.0 and 0.
    wxColour getColourProperty(const wxString& name) const;
    double getDoubleProperty(const wxString& name) const;
    long getLongProperty(const wxString& name) const;
    wxVariantHash& drawProperties() { return m_properties; }

    // The frame over the map and the pointer picture, again for the current size and properties.
    void buildFrameOverlay();
    void buildPointerBitmap();
    const wxBitmap* frameOverlay() const { return m_frameOverlay.get(); }
    const wxBitmap* pointerBitmap() const { return m_pointerBitmap.get(); }
    // Everything a paint shows, from the caches only, onto the DC.
    void render(wxDC& dc);
    // The track's overlay of one tile into the track-tile cache; false when the tile has none.
    bool renderTrackTile(const TileDesc& tile);
    void setTrackTileMargin(int margin) { m_trackTileMargin = margin; }
    // Bitmaps of the track overlays made so far, empty marks not counted.
    int overlayRenders() const { return m_overlayRenders; }

    // The command a hot key names; false for a symbol of no command.
    bool runCommand(const wxString& symbol);
    // Clamped to 0..18, anchored at a client pixel (wxDefaultPosition: the centre). Nothing
    // before the map was painted once.
    void setZoom(int level, const wxPoint& anchor = wxDefaultPosition);
    // 0 west, 1 east, 2 north, 3 south, by a tenth of a tile.
    void moveView(int direction);
    void buildHelpPanel();
    void toggleHelp();
    void toggleCacheInfo();
    void setInfoText(const wxString& text);
    // Bytes of the bitmaps: width x height x depth / 8 + 8 each, 8 for one without data.
    static int estimateCacheMemory(const TileBitmapsByZoom& cache);
    // The cache report's size pass on the worker thread.
    bool threadProcess();
    bool isCacheWorkerRunning() const { return m_worker && m_worker->isRunning(); }
    // The lines the cache report's pass shows, the report itself once finished.
    const wxString& infoText() const { return m_infoText; }
    // The deepest folder that holds every layer's tile cache, shown in the cache report.
    wxString cacheRoot() const;
    // "%f,%f" of longitude and latitude under the client pixel.
    wxString positionText(const wxPoint& pixel) const;
    // Puts the text of the context menu's point on the clipboard; an unopenable one drops it.
    void copyPositionToClipboard();
    int debugFlags() const { return m_debugFlags; }
    bool isDraggingMap() const { return (m_mouseFlags & MOUSE_DRAGGING) != 0; }

    LogHistoryBase* getLogHistory() const { return m_history; }
    // The keys the gauge has until a hot-key profile of its own is loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();
    // The command the key event runs; "" for a key bound to none.
    wxString commandOf(const wxKeyEvent& event) const;

    MapServerDescArray& mapServers() { return m_mapServers; }
    MapTileManager* tileManager() const { return m_tileManager.get(); }
    size_t trackSize() const { return m_track.size(); }
    const wxRealRect& viewRect() const { return m_view; }
    // The view and its zoom as a fitted or navigated view leaves them.
    void setView(const wxRealRect& view, int zoom)
    {
        m_view = view;
        m_zoom = zoom;
    }
    const wxRealRect& routeRect() const { return m_route; }
    int zoom() const { return m_zoom; }
    int selectedServer() const { return m_selectedServer; }
    const wxRealPointEx& position() const { return m_position; }
    void setPosition(const wxRealPointEx& position) { m_position = position; }
    bool isInitialised() const { return m_initialised; }
    // Why the last paint showed no map tile, in the words written over the map; empty when
    // tiles were painted.
    const wxString& noMapReason() const { return m_noMapReason; }
    // The reason as the last paint drew it, in its lines, and the box it was drawn in.
    const wxString& noMapText() const { return m_noMapText; }
    const wxRect& noMapBox() const { return m_noMapBox; }
    bool redrawRequested() const { return m_redrawRequested; }
    // Repaints the timer has asked for so far.
    int repaintCount() const { return m_repaints; }
    const wxRect& drawnTiles() const { return m_drawnTiles; }
    void setDrawnTiles(const wxRect& tiles) { m_drawnTiles = tiles; }
    TileBitmapsByZoom& trackTiles() { return m_trackTiles; }
    int border() const { return m_border; }

    // Ids of the context menu's entry and of the cache report's events.
    enum
    {
        ID_COPY_POSITION = 1,
        ID_CACHE_RESULT = 2,
        ID_CACHE_PROGRESS = 3
    };

private:
    enum
    {
        MOUSE_DRAGGING = 2
    };
    // What the cache report's pass needs, shared with the worker so that a pass the gauge has
    // given up on (or outlived) posts nothing.
    struct CacheSizeJob;

    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnZoomSlider(wxScrollEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnCacheInfo(wxCommandEvent& event);
    void readDefaults();
    void fillProperties();
    // The history is the live one, not a log's.
    bool showsLiveHistory() const;
    void makeErrorTiles();
    void requestTiles(const wxRect& tiles, bool onlyMissing);
    void drawLayer(wxDC& dc, MapLayerDesc& layer);
    void drawTileDebug(wxDC& dc, int px, int py, int x, int y);
    void drawPointer(wxDC& dc);
    void drawMouseOverlay(wxDC& dc);
    // The no-map words laid out again where the widgets of the map's top left corner do not
    // cover them.
    void placeNoMapClearOf(wxDC& dc, const wxRect& ladder, const wxRect& selector, int inset);
    bool editMode() const;
    void endCacheWorker();

    LogHistoryBase* m_history = nullptr;
    std::unique_ptr<wxHotKeyManager> m_hotKeys;
    MapServerDescArray m_mapServers;
    std::unique_ptr<MapTileManager> m_tileManager;
    std::vector<std::unique_ptr<DoubleHash>> m_track;
    // The track's coordinates, for the search on every live update and the overlays.
    std::vector<wxRealPoint> m_trackLonLat;
    std::vector<bool> m_trackHasPosition;
    // All points with coordinates, (0, 0) included, which the lines join.
    wxRealRect m_trackExtent;
    TileBitmapsByZoom m_trackTiles;
    wxVariantHash m_properties;
    wxRealRect m_view;
    wxRealRect m_route;
    wxRealRect m_dragStartView;
    int m_zoom = 0;
    // The zoom a fitted view keeps: the one of the gauge this one replaced, then the user's;
    // -1 fits the zoom to the route.
    int m_heldZoom = -1;
    wxRect m_drawnTiles = wxDefaultRect;
    int m_paintedTiles = 0;
    wxString m_noMapReason;
    wxString m_noMapText;
    wxRect m_noMapBox;
    int m_border = 10;
    int m_trackTileMargin = 0;
    int m_selectedServer = -1;
    wxRealPointEx m_defaultCentre{19.040505, 47.498358};
    int m_defaultZoom = 10;
    wxRealPointEx m_position = wxDefaultRealPoint;
    int m_mouseFlags = 0;
    wxPoint m_dragStart = wxDefaultPosition;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_menuX = 0;
    int m_menuY = 0;
    wxCursor m_dragCursor;
    wxCursor m_dragDownCursor;
    int m_debugFlags = 0;
    bool m_symbolsRequested = false;
    // Read by a worker's refresh.
    std::atomic<bool> m_initialised{false};
    bool m_redrawRequested = false;
    int m_repaints = 0;
    int m_overlayRenders = 0;
    wxTimer m_redrawTimer;
    std::unique_ptr<wxBitmap> m_frameOverlay;
    std::unique_ptr<wxBitmap> m_pointerBitmap;
    // The canvas owns the buttons, labels and the backdrop; the sizer holds their wrappers.
    std::unique_ptr<wxBoxSizer> m_selectorSizer;
    std::vector<bcRadioButton*> m_serverButtons;
    bcLabel* m_selectorBackdrop = nullptr;
    bcSlider* m_zoomSlider = nullptr;
    bcLabel* m_helpPanel = nullptr;
    bcLabel* m_infoLabel = nullptr;
    wxString m_infoText;
    bool m_infoShown = false;
    std::shared_ptr<CacheSizeJob> m_cacheJob;
    // Counts the passes started; a report of any other pass is dropped.
    uint32_t m_cachePass = 0;
    std::unique_ptr<ThreadProcess<GPSRouteGauge>> m_worker;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(GPSRouteGauge);
    wxDECLARE_EVENT_TABLE();
};
