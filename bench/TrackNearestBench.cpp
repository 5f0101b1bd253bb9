// The route gauge's search for the track point nearest to a live position: one linear pass
// per position update over the whole log track.
#include "foundation/common/DoubleHash.h"
#include "foundation/maps/TileMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
void BM_NearestTrackPoint(benchmark::State& state)
{
    std::vector<std::unique_ptr<DoubleHash>> track;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        auto point = std::make_unique<DoubleHash>();
        // A lap course of a few kilometres, recorded again and again, with speed and time along.
        (*point)[wxS("latitudeDec")] = 47.5 + 0.01 * std::sin(i * 0.001);
        (*point)[wxS("longitudeDec")] = 19.0 + 0.015 * std::cos(i * 0.001);
        (*point)[wxS("gpsSpeed")] = 80.0;
        (*point)[wxS("time")] = i * 0.1;
        track.push_back(std::move(point));
    }
    const std::vector<wxRealPoint> lonLat = TileMath::trackCoordinates(track);
    double lat = 47.5;
    for (auto _ : state)
    {
        lat += 1e-7;
        benchmark::DoNotOptimize(TileMath::nearestPoint(lonLat, 19.01, lat));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NearestTrackPoint)->Arg(100000)->Unit(benchmark::kMillisecond);

// Once per loaded track: the coordinates taken out of the value maps.
void BM_TrackCoordinates(benchmark::State& state)
{
    std::vector<std::unique_ptr<DoubleHash>> track;
    for (int i = 0; i < state.range(0); ++i)
    {
        auto point = std::make_unique<DoubleHash>();
        (*point)[wxS("latitudeDec")] = 47.5 + i * 1e-6;
        (*point)[wxS("longitudeDec")] = 19.0;
        track.push_back(std::move(point));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TileMath::trackCoordinates(track));
}
BENCHMARK(BM_TrackCoordinates)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
