// The trigger-log graph's two heavy pictures: the event chart of a million events drawn and
// presented (the whole log in view, as right after it opens), and the results window's time
// line of 100,000 events built into its grid.
#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"
#include "viewers/triggerlog/TriggerLogResults.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace
{
// A 60-2 wheel at about 6000 rpm with a cam sensor: primaries a little over 0.16 ms apart
// with two missing every revolution, one secondary every two revolutions.
void wheelEvents(TriggerTimeMap& map, size_t count)
{
    DoubleArray& primary = map[1];
    DoubleArray& secondary = map[2];
    double t = 0;
    for (size_t n = 0; primary.size() + secondary.size() < count; ++n)
    {
        const size_t tooth = n % 60;
        t += 0.1667;
        if (tooth < 58)
            primary.Add(t);
        if (n % 120 == 30)
            secondary.Add(t + 0.05);
    }
}

void BM_TriggerLogChartMillionEvents(benchmark::State& state)
{
    DirHelper::init(BenchPaths::programDir());
    TriggerLogGraphColors::setDefaults();
    TriggerTimeMap events;
    wheelEvents(events, 1000000);
    const DoubleArray& primary = events[1];
    const double last = primary[primary.size() - 1];
    wxBitmap bitmap(720, 560, 24);
    wxMemoryDC dc(bitmap);
    TriggerLogChart chart(&dc, nullptr);
    chart.setSize(720, 560);
    for (auto _ : state)
    {
        chart.createCanvas(-1);
        chart.drawEvents(events, 0, last, last / 2, false);
    }
    state.counters["events"] = static_cast<double>(primary.size() + events[2].size());
}
BENCHMARK(BM_TriggerLogChartMillionEvents)->Unit(benchmark::kMillisecond);

void BM_TriggerLogResultsTimeLine100k(benchmark::State& state)
{
    TriggerLog log;
    wheelEvents(log.m_eventTimes, 100000);
    for (auto _ : state)
    {
        auto* window = new TriggerLogResults(nullptr, &log);
        benchmark::DoNotOptimize(window);
        delete window;
    }
}
BENCHMARK(BM_TriggerLogResultsTimeLine100k)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
