#include "foundation/common/RepeatedLineFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
// Every log line passes the filter, those of the communication thread too: a retry loop of
// the same lines, and a streaming session whose lines all differ (each stays in the filter
// for its window).
void BM_RepeatedLines(benchmark::State& state)
{
    RepeatedLineFilter filter;
    std::vector<wxString> cycle;
    for (int i = 0; i < 9; ++i)
        cycle.push_back(wxString::Format("CommunicationController2::process() line %d SERIAL EXCEPTION: SP_CANNOT_OPEN", i));
    size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.add(0, cycle[n++ % cycle.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepeatedLines);

// A thousand different lines a second, on a clock that moves a millisecond a line.
void BM_DistinctLines(benchmark::State& state)
{
    auto at = std::chrono::steady_clock::time_point();
    RepeatedLineFilter filter(std::chrono::seconds(60), [&at] { return at += std::chrono::milliseconds(1); });
    long n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.add(0, wxString::Format("MegatuneSyncer::waitPageCrcSizeKnown() m_rxDataLength: %ld", n++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DistinctLines);
}

BENCHMARK_MAIN();
