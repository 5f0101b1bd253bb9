#include "BenchApp.h"
#include "BenchSupport.h"

#include "formats/description/ExpressionGridDescriptor.h"
#include "formats/description/MTConfigData.h"
#include "viewers/grids/QuorExpressionGridWidget.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <vector>

namespace
{
constexpr int kRows = 10;
constexpr int kColumns = 6;

// A 10 x 6 grid whose odd columns are 30 placeholder cells over 30 live symbols, shown at
// 600 x 300 and fed by the real live-data manager.
class GridBench
{
public:
    GridBench()
    {
        m_description = MTConfigData::createGlobal();
        auto* grid = new ExpressionGridDescriptor("bench");
        grid->caption = "Bench grid";
        int symbol = 0;
        for (int r = 0; r < kRows; ++r)
        {
            std::vector<wxString> texts;
            for (int c = 0; c < kColumns; ++c)
                texts.push_back(c % 2 == 0 ? wxString::Format("label %d.%d", r, c)
                                           : wxString::Format("${s%d} unit", symbol++));
            grid->appendRow(texts);
        }
        m_description->m_expressionGrids.push_back(grid);
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(640, 360));
        m_record.name = "bench";
        m_record.type = 10;
        m_record.width = 600;
        m_record.height = 300;
        m_record.x = 0;
        m_record.y = 0;
        m_grid = new QuorExpressionGridWidget(m_frame, wxID_ANY, &m_groups, nullptr, m_record);
        m_manager.registerViewer(m_grid);
        m_grid->m_manager = &m_manager;
        m_manager.setViewersChanged();
        m_manager.purgeViewers();
        m_picture = wxBitmap(600, 300);
        // The first paint lays out and caches the static picture.
        paint();
    }
    ~GridBench()
    {
        m_grid->unregisterViewer();
        m_manager.purgeViewers();
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        MTConfigData::destroyGlobal();
    }

    void frame(double v)
    {
        DoubleHash& values = *m_manager.getValueMap();
        for (int i = 0; i < kRows * kColumns / 2; ++i)
            values[wxString::Format("s%d", i)] = v + i;
        m_manager.pushValues();
    }
    void paint()
    {
        wxMemoryDC dc(m_picture);
        m_grid->render(dc);
    }
    QuorExpressionGridWidget* grid() const { return m_grid; }

private:
    MTConfigData* m_description = nullptr;
    GaugeGroupManager m_groups;
    RTDataMgrFacade m_manager;
    GaugeProperties m_record;
    wxFrame* m_frame = nullptr;
    QuorExpressionGridWidget* m_grid = nullptr;
    wxBitmap m_picture;
};

// One live frame: the values go through refresh into the 30 cells, which ask for a repaint.
void BM_GridLiveFrame(benchmark::State& state)
{
    GridBench bench;
    double v = 0;
    for (auto _ : state)
    {
        bench.frame(v);
        v += 0.37;
    }
    benchmark::DoNotOptimize(bench.grid()->getCell(0, 1).text.length());
}
BENCHMARK(BM_GridLiveFrame)->Unit(benchmark::kMicrosecond);

// The repaint a frame asks for: the cached picture and the 30 placeholder cells over it.
void BM_GridPlaceholderRepaint(benchmark::State& state)
{
    GridBench bench;
    bench.frame(1234.5);
    for (auto _ : state)
        bench.paint();
}
BENCHMARK(BM_GridPlaceholderRepaint)->Unit(benchmark::kMicrosecond);

// Both together, as every accepted frame costs them.
void BM_GridFrameAndRepaint(benchmark::State& state)
{
    GridBench bench;
    double v = 0;
    for (auto _ : state)
    {
        bench.frame(v);
        bench.paint();
        v += 0.37;
    }
}
BENCHMARK(BM_GridFrameAndRepaint)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The grid is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
