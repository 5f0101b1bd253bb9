#include "BenchApp.h"
#include "BenchSupport.h"

#include "ecudata/realtime/Histogram.h"
#include "tuning/sparktest/Quor2DHistogramWidget.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include <memory>

namespace
{
// The first paint of the histogram view over a histogram with every one of its 184,320 cells
// counted, the paint that walks them all; later paints draw one pixel.
void BM_HistogramViewFirstPaintFull(benchmark::State& state)
{
    auto histogram = std::make_unique<Histogram>();
    for (int row = 0; row < Histogram::kRows; ++row)
        for (int phase = 0; phase < Histogram::kColumns; ++phase)
            for (int i = 0; i <= (row + phase) % 7; ++i)
                histogram->add(uint16_t(row), uint16_t(phase));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(800, 300));
    auto* view = new Quor2DHistogramWidget(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
    frame->Show();
    for (int i = 0; i < 50 && !view->getScreenImage().IsOk(); ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    for (auto _ : state)
    {
        // Attaching the histogram makes the next paint draw every cell.
        view->setHistogram(histogram.get());
        view->Update();
    }
    if (view->getCanvasImage().GetBlue(754, 10) == 255)
        state.SkipWithError("the view was not painted");
    state.counters["cells/s"] = benchmark::Counter(double(state.iterations()) * Histogram::kRows * Histogram::kColumns,
                                                   benchmark::Counter::kIsRate);
    delete frame;
}
BENCHMARK(BM_HistogramViewFirstPaintFull)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
