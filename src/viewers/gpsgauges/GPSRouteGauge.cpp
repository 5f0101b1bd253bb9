// GPSRouteGauge, split by concern: construction, values, tiles and cache, commands, help, cache report and menu.
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcRadioButton.h"
#include "toolkit/bitmapcanvas/bcSlider.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/DoubleHash.h"
#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigFile.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/MapTileManager.h"
#include "foundation/maps/MapsConfig.h"
#include "foundation/maps/TileDesc.h"
#include "foundation/maps/TileMath.h"
#include "foundation/platform/AddressText.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

namespace
{
constexpr int REDRAW_TIMER_ID = 1;
// At 20 ms a tick the gauge repaints at most about 50 times a second. OnTimer paints when a redraw
// was requested since the last tick, so a burst of requests ends in one repaint.
constexpr int REDRAW_INTERVAL_MS = 20;
constexpr int ZOOM_SLIDER_ID = 0;
const wxString kLabelFont = wxS("arial.ttf");
constexpr double kRoutePi = 3.141592653589793;

// A total of zero bytes comes out as the "Not available" text, so an empty cache reads that way in
// the report.
wxString humanSize(const wxULongLong& bytes)
{
    return wxFileName::GetHumanReadableSize(bytes, _("Not available"), 1);
}

// The shift operator stores the colour under the type name "wxColour", which getColourProperty
// checks before it reads the value back.
wxVariant colourVariant(const wxColour& colour)
{
    wxVariant value;
    value << colour;
    return value;
}

TextItem labelText(const wxString& text, double height)
{
    return TextItem(text, 0, 0, height, wxRealPoint(0, 0), wxColour(0, 0, 0, 255), 0.0, 0.0, kLabelFont, 0);
}

// Estimates what a bitmap costs in the tile cache: a 256 by 256 bitmap of 32 bits counts 256 * 256
// * 32 / 8 + 8 = 262152 bytes. Depths under 8 count as 8, and an invalid bitmap counts nothing.
// trimTileCache adds and subtracts with this same figure, so its running total stays consistent.
size_t bitmapBytes(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return 0;
    return static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * std::max(bitmap.GetDepth(), 8) / 8 + 8;
}

// How far a tile lies outside the kept rectangle, in tiles.
int distanceFrom(const wxRect& keep, int x, int y)
{
    // The last column inside is x + width - 1. With keep covering columns 10 to 13, column 15
    // gives 2, column 8 gives 2 and column 12 gives 0.
    const int dx = x < keep.x ? keep.x - x : (x >= keep.x + keep.width ? x - (keep.x + keep.width - 1) : 0);
    const int dy = y < keep.y ? keep.y - y : (y >= keep.y + keep.height ? y - (keep.y + keep.height - 1) : 0);
    // The larger of the two offsets counts, so a tile 2 columns and 5 rows away is 5 tiles off.
    return std::max(dx, dy);
}

// The zoom each gauge row's live map showed when its gauge left, for the gauge built for the
// row next; the program's run long.
std::map<int, int>& leftZooms()
{
    // Built on the first call and shared by all gauges of this class. The key is the id from the
    // group properties, which unregisterViewer writes under and InitGauge looks up.
    static std::map<int, int> zooms;
    return zooms;
}
} // namespace

// What the cache report's pass reads and where it reports; the gauge lets go of it when the
// pass is ended or the gauge goes, so a pass still counting posts nothing to a gone window.
struct GPSRouteGauge::CacheSizeJob
{
    // Copies of the texts the pass needs, so the worker does not walk the gauge's server list
    // while the gauge may be changing or going away.
    struct Layer
    {
        wxString server;
        wxString title;
        wxString cacheDir;
    };
    std::vector<Layer> layers;
    // The value of m_cachePass when the pass began. It travels in the int of each posted event,
    // and OnCacheInfo drops events whose number is no longer current.
    uint32_t pass = 0;
    std::mutex lock;
    // Read and cleared under the lock once the worker runs; null means nobody is listening any
    // more.
    wxEvtHandler* target = nullptr;

    // False once the gauge has given up on this pass.
    bool post(int id, const wxString& text)
    {
        // The lock is held until the event is queued, so release() cannot return in the middle of
        // a post. Once it has returned, this job queues nothing more to the gauge.
        std::lock_guard<std::mutex> guard(lock);
        if (target == nullptr)
            return false;
        // QueueEvent takes ownership of the event, so it is not deleted here.
        auto* event = new wxCommandEvent(wxEVT_COMMAND_ENTER, id);
        event->SetString(text);
        event->SetInt(static_cast<int>(pass));
        target->QueueEvent(event);
        return true;
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        target = nullptr;
    }
};

wxIMPLEMENT_DYNAMIC_CLASS(GPSRouteGauge, QuorWidgetBase);

// The two cache report entries share one event type and are told apart by id. The radio buttons of
// the map servers and UpdateViewerEvent are not in this table: they are bound at run time, the
// buttons because their ids come from the server list.
wxBEGIN_EVENT_TABLE(GPSRouteGauge, QuorWidgetBase)
    EVT_PAINT(GPSRouteGauge::OnPaint)
    EVT_SIZE(GPSRouteGauge::OnSize)
    EVT_LEFT_DOWN(GPSRouteGauge::OnLeftDown)
    EVT_MOTION(GPSRouteGauge::OnMotion)
    EVT_LEFT_UP(GPSRouteGauge::OnLeftUp)
    EVT_MENU_RANGE(0, 2, GPSRouteGauge::OnMenu)
    EVT_KEY_DOWN(GPSRouteGauge::OnKeyDown)
    EVT_ENTER_WINDOW(GPSRouteGauge::OnEnterWindow)
    EVT_LEAVE_WINDOW(GPSRouteGauge::OnLeaveWindow)
    EVT_MOUSEWHEEL(GPSRouteGauge::OnMouseWheel)
    EVT_COMMAND_SCROLL_CHANGED(ZOOM_SLIDER_ID, GPSRouteGauge::OnZoomSlider)
    EVT_TIMER(REDRAW_TIMER_ID, GPSRouteGauge::OnTimer)
    EVT_COMMAND(GPSRouteGauge::ID_CACHE_RESULT, wxEVT_COMMAND_ENTER, GPSRouteGauge::OnCacheInfo)
    EVT_COMMAND(GPSRouteGauge::ID_CACHE_PROGRESS, wxEVT_COMMAND_ENTER, GPSRouteGauge::OnCacheInfo)
    EVT_RIGHT_DOWN(GPSRouteGauge::OnRightDown)
wxEND_EVENT_TABLE()

GPSRouteGauge::GPSRouteGauge() : m_redrawTimer(this, REDRAW_TIMER_ID) {}

// The order of the steps matters: the server list must exist before the selector is built from it,
// and the tile manager before makeErrorTiles hands it images. The track is not loaded here;
// InitGauge does that and sets m_initialised at its end.
GPSRouteGauge::GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* history)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_history(history),
      m_redrawTimer(this, REDRAW_TIMER_ID)
{
    Logger::logMessage(0, "%s in line:%d m_dataMgr=%p", __PRETTY_FUNCTION__, __LINE__,
                       static_cast<void*>(m_history));
    fillProperties();
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    for (auto cursor : {std::make_pair(&m_dragCursor, "drag.png"), std::make_pair(&m_dragDownCursor, "drag-down.png")})
    {
        // A missing or unreadable picture leaves that cursor member as it was, and the gauge
        // carries on without it.
        const wxString path = icons + cursor.second;
        if (wxFileName::FileExists(path))
        {
            const wxImage image(path, wxBITMAP_TYPE_PNG);
            if (image.IsOk())
                *cursor.first = wxCursor(image);
        }
    }
    m_hotKeys = std::make_unique<wxHotKeyManager>(this);

    const wxString mapsFile = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "maps.xml";
    if (wxFileName::FileExists(mapsFile))
    {
        wxFileInputStream stream(mapsFile);
        if (stream.IsOk())
            readMapsConfig(stream, mapsFile);
    }
    // Tile requests carry the address of a layer inside this list, and arrivedTile matches on that
    // address. The elements must therefore stay where they are while loads can still come in.
    m_mapServers = getMapServers();
    // Tells wx not to erase the background before a paint event, which would flicker at this
    // repaint rate.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BitmapCanvasParentBase::init(this);

    m_tileManager = std::make_unique<MapTileManager>();
    // Finished loads come back through notify(). The destructor has to undo this before the gauge
    // is gone.
    m_tileManager->addObserver(this);
    makeErrorTiles();
    readDefaults();
    m_zoomSlider = new bcSlider(this, ZOOM_SLIDER_ID, 1, TileMath::MAX_ZOOM, 1, 0,
                                wxPoint(m_border + 5, m_border + 5), wxSize(35, 120));
    m_zoomSlider->setPropertyVariant(BC_THEME_FACE_COLOUR, wxColour(255, 255, 255, 190), false);
    m_zoomSlider->setPropertyLong(bcSlider::PROP_GAP, 2, false);

    // Waits below the visible area until the first "HELP".
    m_helpPanel = new bcLabel(this, -1, wxString(), wxPoint(20, properties.height + 20), wxSize(10, 10), 17, true);
    m_helpPanel->setFadeLevel(0, false);
    m_helpPanel->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 200), false);
    m_infoLabel = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, 17, true);
    m_infoLabel->setFadeLevel(0, false);
    buildMapServerSelector();
    m_worker = std::make_unique<ThreadProcess<GPSRouteGauge>>(this);

    Bind(wxEVT_UPDATE_VIEWER, &GPSRouteGauge::OnUpdateViewer, this);
}

GPSRouteGauge::~GPSRouteGauge()
{
    m_redrawTimer.Stop();
    // Cuts a running pass off from this window first, while m_worker still exists to be told to
    // stop.
    endCacheWorker();
    m_worker.reset();
    m_frameOverlay.reset();
    m_pointerBitmap.reset();
    // The wrappers go with the sizer; the buttons stay the canvas's.
    m_selectorSizer.reset();
    if (m_tileManager)
        m_tileManager->removeObserver(this);
    // Queued loads die with the manager, before the layers their tiles point at.
    m_tileManager.reset();
}

// Sets the defaults by name. The kind of each value matters to the readers below:
// getColourProperty accepts a wxColour and nothing else, while the two number readers convert
// between numeric kinds.
void GPSRouteGauge::fillProperties()
{
    m_properties["pathlinewidth"] = 2.0;
    m_properties["pathlinehlwidth"] = 6.0;
    m_properties["pointersize"] = 14L;
    m_properties["pathlinecolor"] = colourVariant(wxColour(0, 0, 255, 200));
    m_properties["pathlinehlcolor"] = colourVariant(wxColour(0, 255, 0, 200));
    m_properties["pointercolor"] = colourVariant(wxColour(0, 255, 0, 200));
    m_properties["pointercolor2"] = colourVariant(wxColour(255, 0, 0, 255));
    m_properties["bordercolor"] = colourVariant(wxColour(0, 0, 0, 255));
}

// Returns wxNullColour for a missing name or a value of another kind. The type is compared first
// because taking a colour out of a variant that holds something else would misread its data.
wxColour GPSRouteGauge::getColourProperty(const wxString& name) const
{
    const auto found = m_properties.find(name);
    if (found == m_properties.end() || found->second.GetType() != "wxColour")
        return wxNullColour;
    wxColour colour;
    colour << found->second;
    return colour;
}

// Convert also accepts other numeric kinds, so the long 14 stored for "pointersize" reads as 14.0.
// A missing or unconvertible value gives 0.0, which a caller cannot tell from a stored zero.
double GPSRouteGauge::getDoubleProperty(const wxString& name) const
{
    const auto found = m_properties.find(name);
    double value = 0.0;
    if (found == m_properties.end() || !found->second.Convert(&value))
        return 0.0;
    return value;
}

// A stored double loses its fraction here: 2.5 would read as 2. Missing and unconvertible values
// give 0.
long GPSRouteGauge::getLongProperty(const wxString& name) const
{
    const auto found = m_properties.find(name);
    long value = 0;
    if (found == m_properties.end() || !found->second.Convert(&value))
        return 0;
    return value;
}

// Takes the map centre and zoom that updateMapView passes on to computeMapView as defaults.
// Longitude goes into x and latitude into y, the order used for points in this class.
void GPSRouteGauge::readDefaults()
{
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    if (settings == nullptr)
        return;
    wxString text;
    settings->read("/webservice/maps_default_lon", text, "19.040505");
    m_defaultCentre.x = std::atof(text.utf8_str());
    settings->read("/webservice/maps_default_lat", text, "47.498358");
    m_defaultCentre.y = std::atof(text.utf8_str());
    settings->read("/webservice/maps_default_level", text, "10");
    // Text without a leading number parses as 0, and a negative level such as -3 is raised to 0 by
    // the clamp below.
    const long level = std::strtol(text.utf8_str(), nullptr, 10);
    // A level the tile scheme does not have would ask for no tile at all.
    m_defaultZoom = static_cast<int>(std::clamp(level, 0L, static_cast<long>(TileMath::MAX_ZOOM)));
}

// Draws one picture per error code and registers it with the tile manager under that code. Must
// run after m_tileManager is created.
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
        // If the font cannot be loaded, the tile is still registered, as a plain background
        // without words.
        if (canvas.setFont(face, 20.0, 0.0, 0.0))
        {
            // The text starts at its first baseline and its measured extent covers the last
            // line only: the inked area, drawn once aside, is what gets centred.
            wxAgg2 scratch(TileMath::TILE_SIZE, TileMath::TILE_SIZE, wxColour(255, 255, 255, 200));
            scratch.setPenColour(wxColour(180, 0, 0, 255));
            scratch.setFont(face, 20.0, 0.0, 0.0);
            // Starting a quarter of a tile in leaves room for ink that reaches left of or above
            // the starting point, so the trial drawing can be measured whole.
            const double inset = TileMath::TILE_SIZE / 4.0;
            const wxRealRect ink = scratch.drawText(inset, inset, tile.text, 0);
            // The second term takes out how far the ink starts from the point the text was drawn
            // at. With a tile of 256, inset 64, ink.x 66 and ink.width 200 this gives 28 - 2 = 26;
            // the ink then begins at 28 and ends at 228, leaving 28 on both sides.
            canvas.drawText((TileMath::TILE_SIZE - ink.width) / 2 - (ink.x - inset),
                            (TileMath::TILE_SIZE - ink.height) / 2 - (ink.y - inset), tile.text, 0);
        }
        std::unique_ptr<wxImage> image(canvas.getImage(true));
        if (image)
            m_tileManager->setErrorImage(tile.code, *image);
    }
}

// Lists key, symbol and title. The symbols have to match the strings compared in runCommand, or
// the key does nothing here and is passed on; InitGauge also looks up "HELP" by its symbol for the
// hint. The titles become the left column of the help panel.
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

// Gives an empty string when there is no hot key manager. runCommand knows no such symbol, so
// OnKeyDown then passes the key on.
wxString GPSRouteGauge::commandOf(const wxKeyEvent& event) const
{
    return m_hotKeys ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
}

void GPSRouteGauge::SetValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    requestRedraw();
}

// Fits the view to the track again, so a pan made by hand is lost and just a held zoom carries
// over. The overlay and the pointer are rebuilt after the view is known. Does nothing until
// InitGauge has finished.
void GPSRouteGauge::updateWidget()
{
    if (!m_initialised)
        return;
    updateMapView();
    buildFrameOverlay();
    buildPointerBitmap();
    requestRedraw();
}

wxRegion GPSRouteGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

// Loads the track and builds all that depends on it. The track must be set before updateMapView,
// which fits the view to it, and the held zoom must be known by then too.
void GPSRouteGauge::InitGauge()
{
    FunctionTimeLogger timer(__PRETTY_FUNCTION__, false);
    if (m_manager != nullptr)
        m_manager->purgeViewers();
    LogRecordMaps points;
    if (m_history != nullptr)
        m_history->getGPSPoints(points);
    // Counted before the move below, which hands the points over to the track.
    Logger::logMessage(0, "gpsdata c=%i", static_cast<int>(points.size()));
    setTrackPoints(std::move(points));
    // A zoom remembered for this row applies to a live map and not to one showing a log, whose
    // view is fitted to its own route.
    const auto left = leftZooms().find(getGroupProperties().id);
    if (left != leftZooms().end() && showsLiveHistory())
        m_heldZoom = left->second;
    updateMapView();
    buildFrameOverlay();
    buildPointerBitmap();
    m_redrawTimer.Start(REDRAW_INTERVAL_MS);
    buildHelpPanel();

    const wxSize client = GetClientSize();
    TextItem hint = labelText("Help: press " + (m_hotKeys ? m_hotKeys->GetKeyStringsBySymbol("HELP") : wxString()), 12.0);
    auto* label = new bcLabel(this, -1, hint, wxPoint(m_border + 5, client.y - m_border - 25), wxDefaultSize, 17, true);
    label->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 180), false);
    label->setPropertyVariant(bcLabel::PROP_BORDER_COLOUR, wxColour(0, 0, 0, 255), false);
    label->refresh(true);
    // Set last, since updateWidget and refresh() turn back while it is false and would otherwise
    // work on a half-built gauge.
    m_initialised = true;
}

// A history with a file name came from a log; an empty name marks the live one. Without a history
// the answer is false.
bool GPSRouteGauge::showsLiveHistory() const
{
    return m_history != nullptr && m_history->getFileName().empty();
}

// Leaves the zoom for the next gauge of this row: a live map left at 14 opens at 14 again. If this
// gauge shows a log or was never initialised, the entry is removed instead. Row ids of 0 and below
// are not remembered.
void GPSRouteGauge::unregisterViewer()
{
    // A log's track is another route: the next live map fits its own.
    const int row = getGroupProperties().id;
    if (row > 0 && m_initialised && showsLiveHistory())
        leftZooms()[row] = m_zoom;
    else if (row > 0)
        leftZooms().erase(row);
    QuorWidgetBase::unregisterViewer();
}

// Asks once. Without a manager the flag stays unset, so a later call can still make the request.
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
    double lat = LiveValue::kNone;
    double lon = LiveValue::kNone;
    // Both coordinates must be readable. If one is missing the whole update is dropped, so a new
    // latitude is not paired with an old longitude.
    if (!LiveReading::read(values, wxS("latitudeDec"), lat) || !LiveReading::read(values, wxS("longitudeDec"), lon))
    {
        Logger::logMessage(0, "%s in line:%d ", __PRETTY_FUNCTION__, __LINE__);
        return;
    }
    // The numbers travel inside the event, so nothing refers to the caller's map afterwards.
    // QueueEvent may be called from a worker thread and takes the event over; OnUpdateViewer then
    // handles it on the window's own thread.
    auto* event = new UpdateViewerEvent(0);
    event->getValues()["latitudeDec"] = lat;
    event->getValues()["longitudeDec"] = lon;
    event->SetEventObject(this);
    QueueEvent(event);
}

// Keeps the new position when the track has a nearest point to it. Otherwise, as with an empty
// track, the position goes back to wxDefaultRealPoint and no redraw is asked for.
void GPSRouteGauge::OnUpdateViewer(UpdateViewerEvent& event)
{
    wxVariantHash& values = event.getValues();
    const double lat = values["latitudeDec"].GetDouble();
    const double lon = values["longitudeDec"].GetDouble();
    m_position = wxRealPointEx(lon, lat);
    if (findNearestTrackPoint(lon, lat) != nullptr)
        requestRedraw();
    else
        m_position = wxDefaultRealPoint;
}

// Unpacks a loader's record into tile and image and returns the layer to store the bitmap in. Null
// means there is nothing to store; tile may have been filled by then, so callers must go by the
// return value.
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
    // The record's pointer is compared with the address of each layer and not followed, so a stray
    // value ends in null here.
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

// Called by the tile manager this gauge observes. Stores a delivered tile in its layer's cache,
// trims that cache to its budget and asks for a repaint.
void GPSRouteGauge::notify(wxVariantHash& record)
{
    TileDesc tile;
    wxImage image;
    // A refused tile brings no picture, but the words over an empty map change.
    if (record.find(ContentLoaderBase::kRefusalKey) != record.end() && record.find("image") == record.end())
    {
        requestRedraw();
        return;
    }
    MapLayerDesc* layer = arrivedTile(record, m_mapServers, tile, image);
    if (layer == nullptr)
        return;
    // The index operators create the zoom level and column if they are missing. A tile that
    // arrives twice replaces its earlier bitmap, so the cache does not grow from repeats.
    layer->m_tileBitmaps[tile.m_zoom][tile.m_x][tile.m_y] = wxBitmap(image);
    // Before anything is drawn there is no visible rectangle to protect. The arrived tile then
    // stands in for it, so at the current zoom the trim below does not throw away what was just
    // stored.
    const wxRect keep = m_drawnTiles == wxDefaultRect ? wxRect(tile.m_x, tile.m_y, 1, 1) : m_drawnTiles;
    // The budget holds for this layer's cache alone, not for the layers together.
    trimTileCache(layer->m_tileBitmaps, TILE_CACHE_BUDGET, m_zoom, keep);
    requestRedraw();
}

// The returned point belongs to m_track and is valid until setTrackPoints replaces the track. A
// negative index from nearestPoint, meaning no point was found, becomes null.
const DoubleHash* GPSRouteGauge::findNearestTrackPoint(double lon, double lat) const
{
    const int index = TileMath::nearestPoint(m_trackLonLat, lon, lat);
    return index < 0 ? nullptr : m_track[static_cast<size_t>(index)].get();
}

// Replaces the track and all that is derived from it. m_track, m_trackLonLat and
// m_trackHasPosition are read by the same index, so they must be renewed together.
void GPSRouteGauge::setTrackPoints(std::vector<std::unique_ptr<DoubleHash>> points)
{
    m_track = std::move(points);
    m_trackLonLat = TileMath::trackCoordinates(m_track);
    m_trackHasPosition.assign(m_track.size(), false);
    m_trackExtent = wxDefaultRealRect;
    double west = 0, east = 0, south = 0, north = 0;
    bool any = false;
    for (size_t i = 0; i < m_track.size(); ++i)
    {
        // Points without both coordinates stay in the track to keep the indices aligned, but are
        // marked as having no position and do not widen the extent.
        const DoubleHash* point = m_track[i].get();
        if (point == nullptr || point->count(wxS("latitudeDec")) == 0 || point->count(wxS("longitudeDec")) == 0)
            continue;
        m_trackHasPosition[i] = true;
        const wxRealPoint& p = m_trackLonLat[i];
        // The first usable point sets all four edges; comparing it with the starting zeros would
        // stretch the box to 0,0. Points at 19.0,47.5 and 19.4,47.3 give west 19.0, south 47.3,
        // width 0.4 and height 0.2.
        west = any ? std::min(west, p.x) : p.x;
        east = any ? std::max(east, p.x) : p.x;
        south = any ? std::min(south, p.y) : p.y;
        north = any ? std::max(north, p.y) : p.y;
        any = true;
    }
    if (any)
        m_trackExtent = wxRealRect(west, south, east - west, north - south);
    // Overlays of the old track are wrong for the new one.
    m_trackTiles.clear();
}

// Looks up with find instead of the index operator, which would leave empty zoom levels and
// columns behind for each tile merely asked about.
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

// An id of -1 stands for the current selection. An id that is not in the list falls back to the
// first server, so null is returned just for an empty list.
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

// Tiles of the newly chosen server that are still cached are not asked for again, since
// requestVisibleTiles skips what a layer already holds.
void GPSRouteGauge::selectMapServer(int id)
{
    if (id == m_selectedServer)
        return;
    m_selectedServer = id;
    requestVisibleTiles();
    requestRedraw();
}

// Builds one radio button per map server, stacked by a sizer, and a backdrop label sized to
// enclose them. With no servers there is no backdrop, which is why OnMapServerSelected checks for
// null.
void GPSRouteGauge::buildMapServerSelector()
{
    m_selectorSizer = std::make_unique<wxBoxSizer>(wxVERTICAL);
    wxRect block;
    for (size_t i = 0; i < m_mapServers.GetCount(); ++i)
    {
        const MapServerDesc& server = m_mapServers[i];
        // With nothing selected yet, the first server becomes the selection, and its button is
        // checked below.
        if (m_selectedServer == -1)
            m_selectedServer = server.m_id;
        auto* button = new bcRadioButton(this, server.m_id, server.m_title, 1, wxDefaultPosition, wxDefaultSize, 8);
        m_selectorSizer->Add(new bcWrapper(button), 0, 0, 0);
        // The button's id is the server's id, so the handler can take the server straight from the
        // event.
        Bind(wxEVT_COMMAND_RADIOBUTTON_SELECTED, &GPSRouteGauge::OnMapServerSelected, this, server.m_id);
        if (server.m_id == m_selectedServer)
            button->setChecked(true);
        // Laid out at its natural size from the selector's corner, so each button has its place.
        m_selectorSizer->SetDimension(wxPoint(55, 20), m_selectorSizer->CalcMin());
        block = block.IsEmpty() ? button->getRect() : block.Union(button->getRect());
        m_serverButtons.push_back(button);
    }
    if (m_serverButtons.empty())
        return;
    m_selectorSizer->SetDimension(55, 20, block.width, block.height);
    // Two pixels are added on each side: buttons covering 100 by 40 give a backdrop at 53,18 of
    // 104 by 44.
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
    // Laid out again before measuring, and hidden buttons are left out, so the backdrop fits what
    // is on show.
    m_selectorSizer->SetDimension(wxPoint(55, 20), m_selectorSizer->CalcMin());
    wxRect block;
    for (bcRadioButton* button : m_serverButtons)
        if (button->IsShown())
            block = block.IsEmpty() ? button->getRect() : block.Union(button->getRect());
    if (m_selectorBackdrop != nullptr)
        m_selectorBackdrop->setRect(wxRealRect(block.Inflate(2)));
    selectMapServer(event.GetId());
}

// Asks for a rectangle of tiles at the current zoom, for each layer of the selected server that is
// switched on. x + width and y + height lie just outside the rectangle. With onlyMissing set,
// tiles already in the layer's cache are skipped.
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
                // The address of the layer goes along with the request; arrivedTile later uses it
                // to find where the bitmap belongs.
                const TileDesc tile(x, y, m_zoom, &layer);
                if (!onlyMissing || !hasTile(tile, layer.m_tileBitmaps))
                    m_tileManager->requestTile(tile, true);
            }
    }
}

// Computes view and zoom from the track, or from the default centre and zoom if it has no route,
// then applies a held zoom and requests the tiles. Panning and zooming do not come through here;
// they change m_view directly.
void GPSRouteGauge::updateMapView()
{
    // Borrowed pointers to points that m_track keeps owning.
    std::vector<const DoubleHash*> points;
    points.reserve(m_track.size());
    for (const auto& point : m_track)
        points.push_back(point.get());
    const wxRealRect route = TileMath::computeRouteBounds(points);
    std::vector<wxString> log;
    const TileMath::MapView view =
        TileMath::computeMapView(route, GetClientSize(), m_border, m_defaultCentre, m_defaultZoom, &log);
    // Without a route m_route keeps its former value; the view is still replaced.
    if (view.hasRoute)
        m_route = route;
    m_view = view.view;
    m_zoom = view.zoom;
    // A negative held zoom means none is held, and the fitted zoom stands.
    if (m_heldZoom >= 0 && m_heldZoom != m_zoom)
    {
        // The same middle, as many tiles across, at the held zoom.
        const wxRealRect t = TileMath::degreesToTiles(m_view, m_zoom);
        const wxRealPointEx middle =
            TileMath::tileToLonLat(wxRealPointEx(t.x + t.width * 0.5, t.y + t.height * 0.5), m_zoom);
        const wxRealPointEx at = TileMath::lonLatToTile(middle, m_heldZoom);
        // A view of 4 by 3 tiles at 100,50 on zoom 10 has its middle at 102,51.5. On zoom 12 that
        // middle lies at 408,206, so the new view starts at 406,204.5 and is again 4 by 3 tiles,
        // covering a smaller piece of ground.
        m_view = TileMath::tilesToDegrees(
            wxRealRect(at.x - t.width * 0.5, at.y - t.height * 0.5, t.width, t.height), m_heldZoom);
        m_zoom = m_heldZoom;
    }
    log.push_back("gps: " + m_route.ToString(5));
    log.push_back("map: " + m_view.ToString(5));
    for (const wxString& line : log)
        Logger::logMessage(0, line);
    // Passing false requests the tiles even if they are already cached, unlike
    // requestVisibleTiles.
    requestTiles(TileMath::viewTileRequestRect(m_view, m_zoom), false);
    // SetValue posts no change event, so the slider does not zoom back.
    if (m_zoomSlider != nullptr)
        m_zoomSlider->SetValue(m_zoom);
}

// Asks for the tiles the present view needs and does not hold yet. While m_drawnTiles is at its
// default nothing has been drawn, and there is nothing to ask for.
void GPSRouteGauge::requestVisibleTiles()
{
    if (m_drawnTiles == wxDefaultRect)
        return;
    requestTiles(TileMath::visibleTileRect(m_view, m_zoom), true);
}

void GPSRouteGauge::OnTimer(wxTimerEvent& /*event*/)
{
    if (!m_redrawRequested)
        return;
    // Cleared before the repaint is triggered, so a request made while painting is kept for the
    // next tick.
    m_redrawRequested = false;
    ++m_repaints;
    Refresh(false);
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

// Drops tiles until the cache fits the budget and returns the bytes left. Tiles of the current
// zoom inside keep are not touched, so the result can stay above the budget when they alone exceed
// it.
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
    // The candidates are collected first as plain coordinates, because erasing from the maps while
    // walking them would invalidate the loops' iterators.
    std::vector<Victim> victims;
    for (const auto& level : cache)
        for (const auto& column : level.second)
            for (const auto& row : column.second)
            {
                const bool sameZoom = level.first == zoom;
                if (sameZoom && keep.Contains(column.first, row.first))
                    continue;
                // With zoom 12 current, tiles of zoom 9 get rank 1 + 3 = 4, those of zoom 13 get 2
                // and those of zoom 12 get 0. The sort puts higher ranks first, so zoom 9 goes
                // first and tiles just outside the visible rectangle go last.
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
        // Taken off before the erase, while the bitmap can still be measured.
        bytes -= bitmapBytes(it->second);
        rows.erase(it);
        // Emptied columns and zoom levels are removed as well, the inner one first. The reference
        // rows is dead once its column is erased and is not used after that.
        if (rows.empty())
            columns.erase(v.x);
        if (columns.empty())
            cache.erase(v.z);
    }
    return bytes;
}

// ---- commands and navigation ----

bool GPSRouteGauge::editMode() const
{
    // A gauge without a group manager counts as not being edited.
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

// Runs the command behind a hot key symbol. True means the symbol was known, even if nothing
// changed, as when zooming in at the highest level. An unknown or empty symbol gives false and
// asks for no redraw.
bool GPSRouteGauge::runCommand(const wxString& symbol)
{
    if (symbol == "ZOOM_PLUS")
        setZoom(m_zoom + 1);
    else if (symbol == "ZOOM_MINUS")
        setZoom(m_zoom - 1);
    else if (symbol == "DRAW_ALL_DEBUG_INFO")
        m_debugFlags = m_debugFlags == 0 ? 255 : 0;
    else if (symbol == "HELP")
        toggleHelp();
    else if (symbol == "INFO")
        toggleCacheInfo();
    else if (symbol == "MOVE_LEFT")
        moveView(0);
    else if (symbol == "MOVE_RIGHT")
        moveView(1);
    else if (symbol == "MOVE_UP")
        moveView(2);
    else if (symbol == "MOVE_DOWN")
        moveView(3);
    else
        return false;
    requestRedraw();
    return true;
}

void GPSRouteGauge::OnKeyDown(wxKeyEvent& event)
{
    // In edit mode the command is not looked up at all. Keys that are not used here are skipped
    // on, so other handlers still get them.
    if (editMode() || !runCommand(commandOf(event)))
        event.Skip();
}

// Changes the zoom while keeping the place under the anchor where it is on screen. Without an
// anchor the middle of the window is used. The level is clamped first, and asking for the current
// zoom does nothing.
void GPSRouteGauge::setZoom(int level, const wxPoint& anchor)
{
    const int n = std::clamp(level, 0, TileMath::MAX_ZOOM);
    if (n == m_zoom)
        return;
    const wxSize client = GetClientSize();
    const wxPoint at = anchor == wxDefaultPosition ? wxPoint(client.x / 2, client.y / 2) : anchor;
    // Nothing drawn yet: there is no view to zoom.
    if (m_drawnTiles == wxDefaultRect || client.x <= 2 * m_border || client.y <= 2 * m_border)
        return;
    // Fractions of the map area, as clientToTile reads a pixel, so the point under the anchor
    // stays under it.
    const double fx = static_cast<double>(at.x - m_border) / (client.x - 2 * m_border);
    // Dividing is possible because the check above has made sure that the window is wider and
    // taller than its two borders.
    const double fy = static_cast<double>(at.y - m_border) / (client.y - 2 * m_border);
    const wxRealRect t = TileMath::degreesToTiles(m_view, m_zoom);
    const double lon = TileMath::tileXToLon(fx * t.width + t.x, m_zoom);
    const double lat = TileMath::tileYToLat(fy * t.height + t.y, m_zoom);
    // For example, in a window 820 wide with a border of 10, an anchor at x 210 gives fx 0.25. A
    // view starting at column 100 and 4 tiles wide has the anchor at 101; one zoom further that is
    // 202, so the new view starts at 202 - 1 = 201 and the anchor is again a quarter of the way
    // across.
    const double ax = TileMath::lonToTileX(lon, n);
    const double ay = TileMath::latToTileY(lat, n);
    const wxRealRect view = TileMath::tilesToDegrees(wxRealRect(ax - t.width * fx, ay - t.height * fy, t.width, t.height), n);
    // The view may begin part of the way into a tile, so one more column can show than the width
    // needs: 800 pixels of 256-pixel tiles give ceil(3.125) + 1 = 5.
    const int across = static_cast<int>(std::ceil((client.x - 2.0 * m_border) / TileMath::TILE_SIZE)) + 1;
    const int down = static_cast<int>(std::ceil((client.y - 2.0 * m_border) / TileMath::TILE_SIZE)) + 1;
    // The first tile is the north-western one. Latitude grows northwards while rows grow
    // southwards, so the northern edge y + height gives the top row.
    m_drawnTiles = wxRect(TileMath::lonToTileIndexX(view.x, n), TileMath::latToTileIndexY(view.y + view.height, n),
                          across, down);
    m_view = view;
    m_zoom = n;
    // A held zoom follows the user's choice; otherwise the next updateMapView would jump back to
    // the old level.
    if (m_heldZoom >= 0)
        m_heldZoom = n;
    // Requests still waiting belong to the old zoom. They are dropped before the new ones are
    // added, not after, or the new ones would go too.
    m_tileManager->clearPending();
    requestVisibleTiles();
    if (m_zoomSlider != nullptr)
        m_zoomSlider->SetValue(n);
}

// Shifts the view by a tenth of a tile: 0 and 1 move it west and east, 2 and 3 north and south.
// Tile rows count from the north, so going up subtracts. Since the step is in tiles, it covers
// less ground the closer the zoom. Other values change nothing.
void GPSRouteGauge::moveView(int direction)
{
    wxRealRect t = TileMath::degreesToTiles(m_view, m_zoom);
    switch (direction)
    {
    case 0:
        t.x -= 0.1;
        break;
    case 1:
        t.x += 0.1;
        break;
    case 2:
        t.y -= 0.1;
        break;
    case 3:
        t.y += 0.1;
        break;
    default:
        return;
    }
    m_view = TileMath::tilesToDegrees(t, m_zoom);
    requestVisibleTiles();
}

void GPSRouteGauge::OnMouseWheel(wxMouseEvent& event)
{
    // The pointer position is the anchor, so the place under the mouse stays put while zooming.
    setZoom(event.GetWheelRotation() <= 0 ? m_zoom - 1 : m_zoom + 1, event.GetPosition());
    requestRedraw();
}

void GPSRouteGauge::OnZoomSlider(wxScrollEvent& event)
{
    // No anchor is given, so the slider zooms about the middle of the window. setZoom writes the
    // level back with SetValue, which raises no scroll event and so cannot loop back here.
    setZoom(event.GetPosition());
    requestRedraw();
}

void GPSRouteGauge::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (editMode())
        return;
    m_mouseFlags |= MOUSE_DRAGGING;
    m_dragStart = event.GetPosition();
    // OnMotion measures the whole drag from this view and the start point, instead of adding up
    // small steps and their rounding.
    m_dragStartView = m_view;
    SetCursor(m_dragDownCursor);
}

void GPSRouteGauge::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (editMode())
        return;
    if ((m_mouseFlags & MOUSE_DRAGGING) != 0 && m_dragStart != wxDefaultPosition)
    {
        wxRealRect t = TileMath::degreesToTiles(m_dragStartView, m_zoom);
        // Dragging right moves the view west, so the map follows the pointer: 128 pixels with
        // 256-pixel tiles shift it by half a tile.
        t.x -= static_cast<double>(event.GetX() - m_dragStart.x) / TileMath::TILE_SIZE;
        t.y -= static_cast<double>(event.GetY() - m_dragStart.y) / TileMath::TILE_SIZE;
        m_view = TileMath::tilesToDegrees(t, m_zoom);
        requestVisibleTiles();
        requestRedraw();
    }
    else
        SetCursor(m_dragCursor);
    m_mouseX = event.GetX();
    m_mouseY = event.GetY();
    // The debug drawing switched on by DRAW_ALL_DEBUG_INFO sets this bit too; with it on, plain
    // mouse movement also asks for a repaint.
    if ((m_debugFlags & 2) != 0)
        requestRedraw();
}

void GPSRouteGauge::OnLeftUp(wxMouseEvent& event)
{
    if (editMode())
    {
        event.Skip();
        return;
    }
    // The flag and the start point are cleared together; OnMotion needs both before it drags.
    m_mouseFlags &= ~MOUSE_DRAGGING;
    m_dragStart = wxDefaultPosition;
    SetCursor(m_dragCursor);
}

void GPSRouteGauge::OnEnterWindow(wxMouseEvent& event)
{
    // A button released outside the window may not be reported here, so coming back in must not
    // carry on an old drag.
    m_mouseFlags = 0;
    event.Skip();
}

void GPSRouteGauge::OnLeaveWindow(wxMouseEvent& event)
{
    m_mouseFlags = 0;
    SetCursor(wxNullCursor);
    event.Skip();
}

// ---- help panel ----

void GPSRouteGauge::buildHelpPanel()
{
    // The label and the hot key manager are both needed: the key names shown come from the
    // bindings as loaded, not from the default list.
    if (m_helpPanel == nullptr || !m_hotKeys)
        return;
    m_helpPanel->setPropertyDouble(bcLabel::PROP_CORNER_RADIUS, 3.0, false);
    m_helpPanel->setPropertyDouble(bcLabel::PROP_BORDER_WIDTH, 2.0, false);
    HotKeyPairArray pairs;
    m_hotKeys->LoadHotKeys(pairs);
    wxString titles, keys;
    for (const HotKeyPair& pair : pairs)
    {
        titles += pair.title + "\n";
        keys += pair.keystring + "\n";
    }
    // The trailing line break would count as an extra empty line in the measured height.
    // RemoveLast needs a character to remove, hence the check.
    if (!titles.empty())
        titles.RemoveLast();
    if (!keys.empty())
        keys.RemoveLast();
    TextItem left = labelText(titles, 13.0);
    TextItem right = labelText(keys, 13.0);
    right.m_level = 1;
    m_helpPanel->setTextItem(left);
    const wxRect leftRect = m_helpPanel->getTextItemRect(left);
    // The keys start 5 pixels to the right of the titles' measured width, so the titles have to be
    // set and measured first.
    right.m_position = wxRealPoint(leftRect.width + 5, 0);
    m_helpPanel->setTextItem(right);
    const wxRect rightRect = m_helpPanel->getTextItemRect(right);
    // Titles of 150 by 130 and keys 60 wide make a panel of 225 by 135.
    const wxSize panel(leftRect.width + rightRect.width + 15, leftRect.height + 5);
    m_helpPanel->setSize(panel);
    const wxSize client = GetClientSize();
    // Rests 150 pixels below the centred place, from where toggleHelp slides it up while fading it
    // in.
    m_helpPanel->setPosition(wxPoint((client.x - panel.x) / 2, (client.y - panel.y) / 2 + 150));
    m_helpPanel->refresh(true);
}

void GPSRouteGauge::toggleHelp()
{
    if (m_helpPanel == nullptr)
        return;
    const wxSize client = GetClientSize();
    const wxSize panel = m_helpPanel->getRect().GetSize();
    wxPoint target((client.x - panel.x) / 2, (client.y - panel.y) / 2);
    // Any fade level above zero counts as visible, so a press in the middle of fading in turns the
    // panel back.
    const bool visible = m_helpPanel->getFadeLevel() != 0;
    // In a window 600 high a panel of 200 shows at y 200 and leaves towards y 350, its resting
    // place.
    if (visible)
        target.y += 150;
    m_helpPanel->startMoveTo(target);
    m_helpPanel->startFade(!visible);
}

// ---- cache report ----

void GPSRouteGauge::endCacheWorker()
{
    // Whatever the pass still counts is dropped; the worker is not waited for.
    if (m_cacheJob)
        m_cacheJob->release();
    // Stored atomically because threadProcess loads the same pointer on the worker. A pass that
    // already took its copy keeps the job alive until it returns.
    std::atomic_store(&m_cacheJob, std::shared_ptr<CacheSizeJob>());
    // Makes events already in the queue stale: a report sent by pass 3 no longer matches once the
    // number is 4, and OnCacheInfo ignores it.
    ++m_cachePass;
    if (m_worker && m_worker->isRunning())
        m_worker->kill();
}

// Hides the report if it is shown, otherwise starts a new pass and shows its progress. The disk
// sizes are counted on the worker, since walking the cache folders could hold up the window.
void GPSRouteGauge::toggleCacheInfo()
{
    if (m_infoLabel == nullptr || !m_worker)
        return;
    // Shown also while it is still fading in.
    if (m_infoShown)
    {
        m_infoShown = false;
        m_infoLabel->startFade(false);
        // Also a pass that has just finished: its queued report would show the label again.
        endCacheWorker();
        return;
    }
    if (m_worker->isRunning())
    {
        m_infoShown = true;
        m_infoLabel->startFade(true);
        return;
    }
    auto job = std::make_shared<CacheSizeJob>();
    for (size_t s = 0; s < m_mapServers.GetCount(); ++s)
        for (size_t l = 0; l < m_mapServers[s].m_layers.GetCount(); ++l)
            job->layers.push_back({m_mapServers[s].m_title, m_mapServers[s].m_layers[l].m_title,
                                   m_mapServers[s].m_layers[l].m_cacheDir});
    job->pass = ++m_cachePass;
    job->target = this;
    // Published after all its fields are filled and before the worker starts, so threadProcess
    // finds a complete job.
    std::atomic_store(&m_cacheJob, job);
    m_worker->start(50);
    setInfoText("Calculating the size of directories...");
}

// Runs on the worker and adds up the sizes of the layers' cache folders, reporting each folder
// before it is counted and the total at the end.
bool GPSRouteGauge::threadProcess()
{
    // Only the job is used from here on: the gauge may be gone before the pass returns.
    std::shared_ptr<CacheSizeJob> job = std::atomic_load(&m_cacheJob);
    if (!job)
        return false;
    wxULongLong total = 0;
    for (const CacheSizeJob::Layer& layer : job->layers)
    {
        Logger::logMessage(0, "%s", "layer: " + AddressText::withoutUserInfo(layer.server) + " / " + layer.title);
        // A false return means the gauge has let go of the job, and the pass stops before the next
        // folder. A folder already being counted is finished first.
        if (!job->post(ID_CACHE_PROGRESS, "Prepare information: getting dir size for " + layer.server +
                                              "\nPath: " + layer.cacheDir + "\nFetching..."))
            return false;
        const wxULongLong size = wxDir::GetTotalSize(layer.cacheDir);
        // A folder that cannot be opened reports wxInvalidSize. It is left out, as adding that
        // value would spoil the total.
        if (size != wxInvalidSize)
            total += size;
    }
    job->post(ID_CACHE_RESULT, humanSize(total));
    return false;
}

void GPSRouteGauge::OnCacheInfo(wxCommandEvent& event)
{
    // A report of a pass that was ended, or of an earlier one, is not shown.
    if (static_cast<uint32_t>(event.GetInt()) != m_cachePass || !m_cacheJob)
        return;
    if (event.GetId() == ID_CACHE_PROGRESS)
    {
        setInfoText(event.GetString());
        return;
    }
    if (event.GetId() != ID_CACHE_RESULT)
        return;
    // The bitmaps are counted here and not in the pass, because the window's thread fills and
    // trims these caches. The overlays of the track are included.
    int64_t memory = estimateCacheMemory(m_trackTiles);
    for (size_t s = 0; s < m_mapServers.GetCount(); ++s)
        for (size_t l = 0; l < m_mapServers[s].m_layers.GetCount(); ++l)
            memory += estimateCacheMemory(m_mapServers[s].m_layers[l].m_tileBitmaps);
    const wxString location = cacheRoot();
    setInfoText("Cache\n - location: " + location + "\n - size: " + event.GetString() + "\n\nMemory usage: ~" +
                humanSize(wxULongLong(static_cast<wxULongLong_t>(memory))));
}

// Finds the longest run of leading folder names that all layers have in common: /a/maps/x and
// /a/maps/y give /a/maps. With no layers at all it falls back to the DIR_ECU_ROOT folder.
wxString GPSRouteGauge::cacheRoot() const
{
    // The folder all layers cache below: the deepest one their folders share.
    wxArrayString common;
    bool first = true;
    for (size_t s = 0; s < m_mapServers.GetCount(); ++s)
        for (size_t l = 0; l < m_mapServers[s].m_layers.GetCount(); ++l)
        {
            const wxArrayString parts = wxFileName::DirName(m_mapServers[s].m_layers[l].m_cacheDir).GetDirs();
            // The first folder is taken whole as the starting point; comparing it with the empty
            // list would leave nothing in common.
            if (first)
            {
                common = parts;
                first = false;
                continue;
            }
            size_t same = 0;
            while (same < common.size() && same < parts.size() && common[same] == parts[same])
                ++same;
            // The shared part can shrink but not grow from one layer to the next, so the order of
            // the layers does not matter.
            common.resize(same);
        }
    if (first)
        return DirHelper::getDir(DirHelper::DIR_ECU_ROOT, false);
    wxFileName root;
    root.AssignDir(wxFileName::GetPathSeparator());
    for (const wxString& part : common)
        root.AppendDir(part);
    return root.GetPath();
}

// Shows a text in the report label and fades it in. It also marks the label as shown, so a stale
// report let through to here would bring back a label the user has just hidden.
void GPSRouteGauge::setInfoText(const wxString& text)
{
    m_infoText = text;
    if (m_infoLabel == nullptr)
        return;
    m_infoLabel->setTextItem(labelText(text, 13.0));
    // Refreshed before it is measured, so that the label is centred by the width of the new text:
    // 300 wide in a window of 800 gives x 250.
    m_infoLabel->refresh(true);
    const wxSize client = GetClientSize();
    const wxRect label = m_infoLabel->getRect();
    m_infoLabel->setPosition(wxPoint((client.x - label.width) / 2, m_border + 10));
    m_infoShown = true;
    m_infoLabel->startFade(true);
}

// Sums pixel data plus 8 bytes per entry for the report. Unlike bitmapBytes, an invalid bitmap
// still counts its 8 bytes here.
int GPSRouteGauge::estimateCacheMemory(const TileBitmapsByZoom& cache)
{
    int bytes = 0;
    for (const auto& zoom : cache)
        for (const auto& column : zoom.second)
            for (const auto& row : column.second)
            {
                const wxBitmap& bitmap = row.second;
                if (bitmap.IsOk())
                    bytes += bitmap.GetWidth() * bitmap.GetHeight() * bitmap.GetDepth() / 8;
                bytes += 8;
            }
    return bytes;
}

// ---- context menu ----

void GPSRouteGauge::OnRightDown(wxMouseEvent& event)
{
    // The menu command carries no mouse position, so the pixel is kept here for
    // copyPositionToClipboard.
    m_menuX = event.GetX();
    m_menuY = event.GetY();
    wxMenu menu;
    menu.Append(ID_COPY_POSITION, "Copy position to clipboard", wxString());
    // PopupMenu returns after the menu has closed, so a menu on the stack lives long enough.
    PopupMenu(&menu, event.GetPosition());
}

// Gives longitude, then latitude, in degrees with six decimals for a pixel of the window.
wxString GPSRouteGauge::positionText(const wxPoint& pixel) const
{
    const wxRealPointEx t = TileMath::clientToTile(pixel, m_view, m_zoom, GetClientSize(), m_border);
    const double n = std::pow(2.0, m_zoom);
    const double lon = t.x / n * 360.0 - 180.0;
    // Undoes the Mercator projection: k runs from pi at the top row edge to -pi at the bottom, and
    // the next line takes the arc tangent of its hyperbolic sine. On zoom 1, where n is 2, the
    // tile position 1.5,0.5 gives longitude 90 and k = pi / 2, so latitude about 66.51.
    const double k = kRoutePi - 2.0 * kRoutePi * t.y / n;
    const double lat = std::atan((std::exp(k) - std::exp(-k)) / 2.0) * 180.0 / kRoutePi;
    return wxString::Format("%f,%f", lon, lat);
}

void GPSRouteGauge::copyPositionToClipboard()
{
    // If another program holds the clipboard, Open fails and its contents stay as they are.
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(positionText(wxPoint(m_menuX, m_menuY))));
    wxTheClipboard->Close();
}

void GPSRouteGauge::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == ID_COPY_POSITION)
        copyPositionToClipboard();
}
