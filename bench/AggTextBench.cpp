#include "toolkit/drawing/wxAgg2.h"

#include <benchmark/benchmark.h>

#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/init.h>

namespace
{
const char* const kFace = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// A widget label: the glyph cache lives for one call only, so every call asks FreeType again.
// The second case is the same label 20 times over in the same narrow buffer: the layout stops
// at the right edge, so it should cost about what the visible part costs.
void BM_AggDrawText(benchmark::State& state)
{
    wxInitialize();
    if (!wxFileExists(kFace))
    {
        state.SkipWithError("no Liberation Sans face");
        wxUninitialize();
        return;
    }
    wxAgg2 context(300, 40, *wxBLACK);
    context.setFont(kFace, 14, 0, 0);
    context.setPenColour(*wxWHITE);
    wxString text;
    for (int i = 0; i < state.range(0); ++i)
        text += "Engine speed 3250 rpm, MAP 98 kPa  ";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(context.drawText(2, 28, text, 0));
        benchmark::ClobberMemory();
    }
    state.counters["characters"] = static_cast<double>(text.length());
    wxUninitialize();
}

void BM_AggTextExtent(benchmark::State& state)
{
    wxInitialize();
    if (!wxFileExists(kFace))
    {
        state.SkipWithError("no Liberation Sans face");
        wxUninitialize();
        return;
    }
    wxAgg2 context(300, 40, *wxBLACK);
    context.setFont(kFace, 14, 0, 0);
    const wxString text = "Engine speed 3250 rpm, MAP 98 kPa";
    for (auto _ : state)
        benchmark::DoNotOptimize(context.getTextExtent(text, 0, 2, 28));
    wxUninitialize();
}
}

BENCHMARK(BM_AggDrawText)->Arg(1)->Arg(20);
BENCHMARK(BM_AggTextExtent);
BENCHMARK_MAIN();
