// The GUI thread's share of the map tiles: asking for a tile that is already pending (a scan
// of the pending list, as the route gauge does for every visible tile at each redraw), and
// writing a downloaded 256 x 256 tile into the disk cache; and a worker's decode of one
// cached tile.
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/ImageContentLoaderFile.h"
#include "foundation/maps/MapLayerDesc.h"
#include "foundation/maps/MapTileManager.h"

#include "BenchApp.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/image.h>

namespace
{
const int kTileSize = 256;

wxImage mapLikeTile()
{
    wxImage image(kTileSize, kTileSize);
    unsigned char* data = image.GetData();
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
        {
            unsigned char* p = data + 3 * (y * kTileSize + x);
            // Flat areas with roads across, like a street map.
            const bool road = (x + 2 * y) % 37 < 3 || (3 * x - y + 512) % 53 < 2;
            p[0] = road ? 255 : 230;
            p[1] = road ? 240 : 226 - (x / 64) * 4;
            p[2] = road ? 180 : 210;
        }
    return image;
}

wxString cacheDir()
{
    return DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + "benchcache";
}

void BM_RequestPendingTile(benchmark::State& state)
{
    MapLayerDesc layer("bench", "http://127.0.0.1:1/%zoom/%x/%y.png", cacheDir(), wxBITMAP_TYPE_PNG);
    MapTileManager manager;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        manager.requestTile(TileDesc(i % 512, i / 512, 14, &layer), true);
    // The last one asked for: the whole list is scanned.
    const TileDesc last((count - 1) % 512, (count - 1) / 512, 14, &layer);
    for (auto _ : state)
        manager.requestTile(last, true);
    benchmark::DoNotOptimize(manager.pendingCount());
}
BENCHMARK(BM_RequestPendingTile)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_SaveDownloadedTile(benchmark::State& state)
{
    MapLayerDesc layer("bench", "http://127.0.0.1:1/%zoom/%x/%y.png", cacheDir(), wxBITMAP_TYPE_PNG);
    MapTileManager manager;
    wxVariantHash record;
    wxVariant tile;
    tile << TileDesc(10, 20, 14, &layer);
    record["tile"] = tile;
    wxVariant image;
    image << mapLikeTile();
    record["image"] = image;
    for (auto _ : state)
        manager.SaveTile(record);
    state.SetLabel(wxString::Format("%llu bytes", wxFileName::GetSize(TileDesc(10, 20, 14, &layer).getCachePath())
                                                      .GetValue())
                       .ToStdString());
}
BENCHMARK(BM_SaveDownloadedTile)->Unit(benchmark::kMicrosecond);

void BM_DecodeCachedTile(benchmark::State& state)
{
    const wxString path = cacheDir() + "/decode.png";
    DirHelper::makePath(cacheDir());
    mapLikeTile().SaveFile(path, wxBITMAP_TYPE_PNG);
    ImageContentLoaderFile loader;
    for (auto _ : state)
    {
        wxVariantHash record;
        record["filepath"] = path;
        loader.load(record);
        benchmark::DoNotOptimize(record.size());
    }
}
BENCHMARK(BM_DecodeCachedTile)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Images and timers want the GUI toolkit up.
    return runGuiBenchmarks(argc, argv, [] {
        ContentLoaderBase::registerImageHandlers();
    });
}
