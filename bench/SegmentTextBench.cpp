#include "tuning/aim/AimDisplayVocabulary.h"

#include "BenchSupport.h"

#include <vector>

namespace
{
// The previews write four row texts per live refresh (two slots, two rows), up to every 20 ms.
// A sweep over the ranges a dash sends, plain digits, letters and overflow alike.
void BM_RowTextOfLiveValues(benchmark::State& state)
{
    std::vector<double> values;
    for (int i = -2000; i < 18000; i += 37)
        values.push_back(i + 0.25);
    size_t at = 0;
    for (auto _ : state)
    {
        const double value = values[at];
        at = at + 1 == values.size() ? 0 : at + 1;
        benchmark::DoNotOptimize(AimDisplayVocabulary::formatSegmentValue(value, true, int(at & 3)));
        benchmark::DoNotOptimize(AimDisplayVocabulary::formatSegmentValue(value, false, int(at % 5)));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RowTextOfLiveValues);
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
