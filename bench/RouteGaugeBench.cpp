// The map gauge's paint of a large window from its caches (20 tiles with their track overlays
// already made), and the rendering of one tile's track overlay from a long log track.
#include "BenchApp.h"
#include "BenchSupport.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/maps/TileDesc.h"
#include "foundation/maps/TileMath.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kZoom = 15;

const char* const kMaps = "<?xml version=\"1.0\"?>\n<MapsConfig>\n  <MapServer title=\"Streets\">\n"
                          "    <Layer title=\"base\" server=\"http://127.0.0.1:9/%zoom/%x/%y.png\" "
                          "cachedir=\"%quordocuments%/bench\" imagetype=\"wxBITMAP_TYPE_PNG\"/>\n"
                          "  </MapServer>\n</MapsConfig>\n";

struct Gauge
{
    Gauge(int width, int height)
    {
        wxFFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "maps.xml", "w").Write(wxString(kMaps));
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(width + 40, height + 60));
        GaugeProperties record;
        record.name = "latitudeDec";
        record.type = 12;
        record.width = width;
        record.height = height;
        gauge = new GPSRouteGauge(frame, wxID_ANY, &groups, &descriptors, record, nullptr);
        gauge->SetSize(width, height);
        gauge->buildFrameOverlay();
        gauge->buildPointerBitmap();
    }
    ~Gauge()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    // A track in tile units: n points along a winding line from (x0, y0) to (x1, y1).
    void setTrack(int n, double x0, double y0, double x1, double y1)
    {
        std::vector<std::unique_ptr<DoubleHash>> points;
        for (int i = 0; i < n; ++i)
        {
            const double f = static_cast<double>(i) / (n - 1);
            const double tx = x0 + (x1 - x0) * f + 0.05 * std::sin(f * 400.0);
            const double ty = y0 + (y1 - y0) * f + 0.05 * std::cos(f * 300.0);
            auto point = std::make_unique<DoubleHash>();
            (*point)[wxS("latitudeDec")] = TileMath::tileYToLat(ty, kZoom);
            (*point)[wxS("longitudeDec")] = TileMath::tileXToLon(tx, kZoom);
            points.push_back(std::move(point));
        }
        gauge->setTrackPoints(std::move(points));
    }
    GaugeDescManager descriptors{nullptr};
    GaugeGroupManager groups;
    wxFrame* frame = nullptr;
    GPSRouteGauge* gauge = nullptr;
};

void BM_PaintLargeMapFromCaches(benchmark::State& state)
{
    Gauge g(1280, 960);
    GPSRouteGauge* gauge = g.gauge;
    g.setTrack(2000, 100.2, 200.2, 104.8, 203.8);
    gauge->setView(TileMath::tilesToDegrees(wxRealRect(100.0, 200.0, 1260.0 / 256, 940.0 / 256), kZoom), kZoom);
    wxImage tile(256, 256);
    tile.SetRGB(wxRect(0, 0, 256, 256), 200, 220, 180);
    MapLayerDesc& layer = gauge->mapServers()[0].m_layers[0];
    for (int x = 100; x < 105; ++x)
        for (int y = 200; y < 204; ++y)
            layer.m_tileBitmaps[kZoom][x][y] = wxBitmap(tile);
    gauge->setPosition(TileMath::tileToLonLat(wxRealPointEx(102.5, 202.0), kZoom));
    wxBitmap target(gauge->GetClientSize());
    wxMemoryDC dc(target);
    // The overlays are made by the first paint; the timed ones draw from the caches only.
    gauge->render(dc);
    const int overlays = gauge->overlayRenders();
    for (auto _ : state)
        gauge->render(dc);
    state.counters["overlays_made_in_loop"] = gauge->overlayRenders() - overlays;
    dc.SelectObject(wxNullBitmap);
}
BENCHMARK(BM_PaintLargeMapFromCaches)->Unit(benchmark::kMillisecond);

void BM_TrackOverlayOfOneTile(benchmark::State& state)
{
    Gauge g(532, 276);
    GPSRouteGauge* gauge = g.gauge;
    // 100,000 points, laps over a few tiles: a long session.
    g.setTrack(static_cast<int>(state.range(0)), 100.1, 200.1, 102.9, 201.9);
    const TileDesc tile(101, 201, kZoom, &gauge->mapServers()[0].m_layers[0]);
    bool drawn = false;
    for (auto _ : state)
    {
        gauge->trackTiles().clear();
        drawn = gauge->renderTrackTile(tile);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = drawn ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TrackOverlayOfOneTile)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The gauge is a window: the GUI toolkit has to be up.
    // As the program sets it at start: the selector's buttons draw with it.
    return runGuiBenchmarks(argc, argv, [] {
        wxInitAllImageHandlers();
        BitmapCanvasParentBase::initDefaultTheme();
    });
}
