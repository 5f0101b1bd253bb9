#include "BenchApp.h"
#include "BenchSupport.h"
#include "MultiValueGraphBenchData.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "realtime/LogHistoryBase.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/GaugeProperties.h"
#include "widgets/GraphColumn.h"
#include "widgets/MultiGraphDescManager.h"
#include "widgets/MultiValueGraph.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRecords = 1000000;

// One page scroll of a full-screen graph at one record per pixel column: the records of the new
// view fetched, every column rendered and the curve layer composed.
void BM_PageScroll(benchmark::State& state)
{
    BitmapCanvasParentBase::initDefaultTheme();
    GeneratedGraphLog log(kRecords);
    LaneGraphStore store;
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(kWidth + 50, kHeight + 100));
    GaugeProperties record;
    record.type = 7;
    record.width = kWidth;
    record.height = kHeight;
    auto* graph = new MultiValueGraph(frame, wxID_ANY, &groups, &store, record, &log);
    graph->SetSize(0, 0, kWidth, kHeight);
    graph->InitGauge();
    graph->setMagnifyZoom(1, 1, true);
    graph->jumpCursorTo(kRecords / 4);
    int direction = 1;
    for (auto _ : state)
    {
        const int page = graph->lastVisibleIndex() - graph->firstVisibleIndex();
        // Back and forth, so that every step is a whole page.
        graph->jumpCursorTo(graph->m_cursorIdx + direction * page);
        direction = -direction;
    }
    state.counters["columns"] = static_cast<double>(graph->getColumns().size());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
