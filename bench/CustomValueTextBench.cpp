#include "formats/expressions/CustomValueTextFormat.h"

#include "BenchSupport.h"

#include <wx/string.h>

namespace
{
// A dashboard's worth of live values: 200 symbols, four of them on the gauge.
DoubleHash liveValues()
{
    DoubleHash values;
    for (int i = 0; i < 196; ++i)
        values[wxString::Format("channel%03d", i)] = i * 1.5;
    values["rpm"] = 4512.7;
    values["map"] = 131.4;
    values["egt"] = 812.0;
    values["afr"] = 14.68;
    return values;
}

// One composing as the gauge does it at most every 50 ms: four formatters, each with its own
// evaluator over a copy of what it reads. The goal is at least 50,000 a second on one core.
void BM_ComposeFourFormatters(benchmark::State& state)
{
    CustomValueTextFormat format;
    format.parse("\"RPM %5d  MAP %5.1f kPa\\nEGT %4d C  AFR %4.2f\", rpm, map, egt, afr * (map > 100)");
    const DoubleHash values = liveValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(format.compose(values));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeFourFormatters);
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
