#include "BenchApp.h"
#include "BenchSupport.h"

#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace
{
// The consumer thread's pass over the spark tester's two live viewers: the grid by time posts
// every set, the phase plot accumulates it and asks for a column at most once a second.
// Posted sets are dropped now and then, untimed, so the queue stays small.
void BM_SparkViewersRefresh(benchmark::State& state)
{
    auto* grid = new GridByTime(nullptr, wxID_ANY, "GridByTime");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(900, 800));
    auto* plot = new ShowSparkPhaseWidget(frame, wxID_ANY);
    RTDataMgrFacade manager;
    grid->m_manager = &manager;
    plot->m_manager = &manager;
    manager.registerViewer(grid);
    manager.registerViewer(plot);
    manager.purgeViewers();
    DoubleHash& values = *manager.getValueMap();
    uint64_t n = 0;
    for (auto _ : state)
    {
        ++n;
        values["phase"] = double(n % 720);
        values["rpm"] = 3000;
        values["dwell"] = 2500;
        values["missing"] = n % 9 == 0 ? 1 : 0;
        manager.pushValues();
        if (n % 4096 == 0)
        {
            state.PauseTiming();
            grid->GetEventHandler()->DeletePendingEvents();
            plot->GetEventHandler()->DeletePendingEvents();
            state.ResumeTiming();
        }
    }
    state.counters["sets/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    grid->GetEventHandler()->DeletePendingEvents();
    plot->GetEventHandler()->DeletePendingEvents();
    delete grid;
    delete frame;
}
BENCHMARK(BM_SparkViewersRefresh);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
