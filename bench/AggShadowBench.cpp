#include "toolkit/drawing/wxAgg2.h"

#include <benchmark/benchmark.h>

#include <wx/colour.h>
#include <wx/init.h>

#include <agg_path_storage.h>

namespace
{
// One drop shadow behind a 200 x 200 square in the middle of a 400 x 400 buffer. The blur
// box grows with the radius, so the figure per pixel of that box is the one to compare:
// the recursive blur should cost the same at any radius.
void BM_AggShadow(benchmark::State& state)
{
    wxInitialize();
    const double radius = static_cast<double>(state.range(0));
    wxAgg2 context(400, 400, wxColour(0, 0, 0, 0));
    context.setShadow(wxAggBlur(5, 5, radius, agg::rgba(0.5, 0.5, 0.5, 1.0)));
    for (auto _ : state)
    {
        agg::path_storage square;
        square.move_to(100, 100);
        square.line_to(300, 100);
        square.line_to(300, 300);
        square.line_to(100, 300);
        square.close_polygon();
        context.drawShadow(square);
        benchmark::ClobberMemory();
    }
    // The box the blur runs over: the moved square grown by 1.5 radius, clipped to the buffer.
    const double grow = 1.5 * radius;
    auto clip = [](double v) { return v < 0 ? 0.0 : (v > 399 ? 399.0 : v); };
    const double side = clip(305 + grow) - clip(105 - grow) + 1;
    state.counters["box_pixels"] = side * side;
    state.counters["time_per_box_pixel"] =
        benchmark::Counter(side * side * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    wxUninitialize();
}
}

BENCHMARK(BM_AggShadow)->Arg(2)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
