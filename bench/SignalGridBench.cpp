#include "BenchApp.h"
#include "BenchSupport.h"

#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/Histogram.h"
#include "tuning/sparktest/QuorSignalGridWidget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// One rebuild of the histogram listing as a value set asks for it. Two histograms take turns,
// so every rebuild changes the listed texts. Sparse: 15 cells far apart, the walk reads every
// cell. Full: every cell counted, the listing is full at once.
void BM_SignalGridRebuild(benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    auto first = std::make_unique<Histogram>();
    auto second = std::make_unique<Histogram>();
    for (int row = 0; row < Histogram::kRows; ++row)
        for (int phase = 0; phase < Histogram::kColumns; ++phase)
            if (full || (row % 17 == 3 && phase == row))
            {
                first->add(static_cast<uint16_t>(row), static_cast<uint16_t>(phase));
                for (int i = 0; i < 2; ++i)
                    second->add(static_cast<uint16_t>(row), static_cast<uint16_t>(phase + 1));
                first->addAmplitude(static_cast<uint16_t>(row * 128));
            }
    auto* grid = new QuorSignalGridWidget(nullptr, wxID_ANY, "QuorSignalGridWidget");
    UpdateViewerEvent event(0);
    uint64_t n = 0;
    for (auto _ : state)
    {
        grid->m_histogram = ++n % 2 == 0 ? first.get() : second.get();
        grid->OnUpdateViewer(event);
    }
    delete grid;
}
BENCHMARK(BM_SignalGridRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
