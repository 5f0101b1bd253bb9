#include "BenchApp.h"
#include "BenchSupport.h"
#include "MultiValueGraphBenchData.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRecords = 20000;

// A full-screen graph showing one record per pixel column.
struct BenchGraph
{
    // A live graph starts on a history of liveRecords records that grows.
    explicit BenchGraph(int liveRecords = 0)
    {
        if (liveRecords > 0)
        {
            log.live = true;
            log.setRecordCount(liveRecords);
        }
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(kWidth + 50, kHeight + 100));
        GaugeProperties record;
        record.type = 7;
        record.width = kWidth;
        record.height = kHeight;
        graph = new MultiValueGraph(frame, wxID_ANY, &groups, &store, record, &log);
        graph->SetSize(0, 0, kWidth, kHeight);
        graph->InitGauge();
        graph->m_magnifyRatio = 1;
        graph->m_resolution = 1;
    }
    ~BenchGraph()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    GeneratedGraphLog log{kRecords};
    LaneGraphStore store;
    GaugeGroupManager groups;
    wxFrame* frame = nullptr;
    MultiValueGraph* graph = nullptr;
};

// Fetching and drawing the columns of a whole view: 1920 columns of eight symbols.
void BM_RenderFullViewColumns(benchmark::State& state)
{
    BenchGraph bench;
    MultiValueGraph* graph = bench.graph;
    const int first = 5000;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<int> indexes;
        for (int i = first - 1; i < first + kWidth; ++i)
            indexes.push_back(i);
        LogRecordMaps records;
        bench.log.getRecordsAt(indexes, records);
        for (GraphColumn* column : graph->m_columns)
            delete column;
        graph->m_columns.clear();
        state.ResumeTiming();
        graph->renderColumns(records, nullptr);
    }
    state.counters["columns"] = static_cast<double>(graph->getColumns().size());
}
BENCHMARK(BM_RenderFullViewColumns)->Unit(benchmark::kMillisecond);

// Composing the curve layer from the columns of a whole view.
void BM_ComposeColumnLayer(benchmark::State& state)
{
    BenchGraph bench;
    MultiValueGraph* graph = bench.graph;
    std::vector<int> indexes;
    for (int i = 4999; i < 5000 + kWidth; ++i)
        indexes.push_back(i);
    LogRecordMaps records;
    bench.log.getRecordsAt(indexes, records);
    for (GraphColumn* column : graph->m_columns)
        delete column;
    graph->m_columns.clear();
    graph->renderColumns(records, nullptr);
    graph->layoutColumns();
    for (auto _ : state)
        graph->composeColumnLayer(false);
    state.counters["columns"] = static_cast<double>(graph->getColumns().size());
}
BENCHMARK(BM_ComposeColumnLayer)->Unit(benchmark::kMillisecond);

// One cursor step over a shown view with a selection: the value boxes, the summary bar, the
// selection read-out and band, then the window painted from its layers.
void BM_CursorStep(benchmark::State& state)
{
    BenchGraph bench;
    MultiValueGraph* graph = bench.graph;
    bench.frame->Show();
    std::vector<int> indexes;
    for (int i = 4999; i < 5000 + kWidth; ++i)
        indexes.push_back(i);
    LogRecordMaps records;
    bench.log.getRecordsAt(indexes, records);
    for (GraphColumn* column : graph->m_columns)
        delete column;
    graph->m_columns.clear();
    graph->renderColumns(records, nullptr);
    graph->composeColumnLayer(true);
    graph->resetView();
    const int middle = graph->m_columns[graph->m_columns.size() / 2]->recordIndex;
    graph->m_cursorIdx = middle;
    graph->m_selectionIdx = middle - 300;
    int direction = 1;
    // How many of the steps really reached the paint handler.
    int paints = 0;
    graph->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    graph->Show();
    wxTheApp->Yield();
    paints = 0;
    for (auto _ : state)
    {
        graph->m_cursorIdx += direction;
        direction = -direction;
        graph->refreshValueBoxes(false, false);
        graph->drawSummaryBar(-1);
        graph->updateSelectionInfo();
        graph->buildSelectionBand();
        graph->Refresh(false);
        graph->Update();
    }
    state.counters["columns"] = static_cast<double>(graph->getColumns().size());
    state.counters["paints/step"] = static_cast<double>(paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMillisecond);

// Live records taken in by a graph that follows the ECU, as the live data brings them (no
// sooner than the graph's take period after the last take): the view moves on, the value boxes
// show the newest record and the window is painted. First argument: the records that came
// since the last take (1: every frame; 18: a second of frames at 18 a second, as the graph took
// them before it took each frame). Second: 0 for a view at one record a column; 1 for a view of
// the whole session as the graph fits it, fitted anew at each take while it stays whole.
void BM_LiveRecords(benchmark::State& state)
{
    const int perTake = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    // Twice the columns and one: the fitted view shows every second record.
    const int start = 2 * (kWidth + 1);
    int count = start;
    BenchGraph bench(count);
    MultiValueGraph* graph = bench.graph;
    bench.frame->Show();
    const auto startView = [&] {
        if (whole)
        {
            graph->m_resolution = 0;
            graph->m_magnifyRatio = 1;
            graph->initView();
        }
        else
        {
            graph->setMagnifyZoom(1, 1, false);
            graph->jumpCursorTo(count - 1);
        }
    };
    startView();
    graph->Show();
    wxTheApp->Yield();
    DoubleHash values;
    double periods = 0.0;
    for (auto _ : state)
    {
        count += perTake;
        // Past the generated log's end the records start again: the view keeps following.
        if (count >= kRecords)
        {
            state.PauseTiming();
            count = start;
            bench.log.setRecordCount(count);
            graph->resetView();
            startView();
            state.ResumeTiming();
        }
        bench.log.setRecordCount(count);
        // The live data's pace: a take sooner than the graph's take period waits for it.
        state.PauseTiming();
        const int period = graph->liveTakePeriodMs();
        periods += period;
        wxMilliSleep(static_cast<unsigned long>(period));
        state.ResumeTiming();
        values["rtidx"] = count - 1;
        graph->refresh(&values);
        wxTheApp->ProcessPendingEvents();
        graph->Update();
    }
    state.counters["columns"] = static_cast<double>(graph->getColumns().size());
    state.counters["behind"] = static_cast<double>(count - 1 - graph->m_cursorIdx);
    // The mean time between two takes, in ms.
    state.counters["period"] = periods / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LiveRecords)->Args({1, 0})->Args({18, 0})->Args({1, 1})->Args({18, 1})->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
