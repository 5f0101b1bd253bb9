/*
 * Times refreshing and painting of the columns and differential gauges, each fed with eight
 * symbols. Every benchmark builds its own descriptor store, group manager and frame, puts new
 * values into a hash and hands them to the gauge's refresh; the paint cases then render into a
 * memory bitmap, as the frame is never shown. The gauge is given pointers to the store and the
 * groups, so each benchmark destroys the frame and runs idle processing before those locals go out
 * of scope.
 */
#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/DoubleHash.h"
#include "viewers/gauges/ColumnsGauge.h"
#include "viewers/gauges/DifferentialGauge.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <memory>

namespace
{
// Goes with the name list below: a larger number leaves empty names at the end, a smaller one does
// not compile.
const int kBenchSymbols = 8;

const wxString& benchSymbol(int i)
{
    // Static, so the timed loops build no strings for the names. The index is not checked and has
    // to be 0 to 7.
    static const wxString names[kBenchSymbols] = {"sym0", "sym1", "sym2", "sym3", "sym4", "sym5", "sym6", "sym7"};
    return names[i];
}

// A descriptor store whose columns and differential stores hold one profile of eight symbols.
std::unique_ptr<GaugeDescManager> makeStore()
{
    auto store = std::make_unique<GaugeDescManager>();
    // Both stores are created first, because the profile is put into their descriptor maps further
    // down.
    store->createColumnsGaugeStore();
    store->createDiffGaugeStore();
    auto* descriptor = new QUORGaugeDesc;
    descriptor->setName("bench");
    descriptor->setType("bench");
    descriptor->setNumFormat("%.1f");
    descriptor->setUnit("u");
    descriptor->setLo(0);
    descriptor->setHi(1000);
    descriptor->m_coloredAreas.Add(new ColoredArea(800, 1000, "danger", 1));
    store->AddGaugeDescriptor(descriptor);
    MultiSymbolGaugeDesc profile(1, "bench");
    for (int i = 0; i < kBenchSymbols; ++i)
    {
        store->setSymbolRecord({"bench", benchSymbol(i), benchSymbol(i), "bench"});
        wxVariantHash row;
        row["symbol_name"] = benchSymbol(i);
        profile.symbols.Add(row);
    }
    // This stores a copy, so the limits set on the profile afterwards reach the differential
    // store's entry and not this one. The key 1 is the profile that benchRecord names as "1".
    store->getColsGaugeDescMgr()->descriptors.emplace(1, profile);
    profile.properties["min_value"] = 0.0;
    profile.properties["max_value"] = 1000.0;
    store->getDiffGaugeDescMgr()->descriptors.emplace(1, profile);
    return store;
}

// The callers pass 13 for the columns gauge and 8 for the differential gauge. The size matches the
// bitmaps they paint into.
GaugeProperties benchRecord(int type)
{
    GaugeProperties record;
    record.type = type;
    record.width = 400;
    record.height = 300;
    record.descriptor = "1";
    return record;
}

// One paint of eight columns at 400 x 300 from their images, values changing in between.
void BM_ColumnsPaintEightSymbols(benchmark::State& state)
{
    std::unique_ptr<GaugeDescManager> store = makeStore();
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 400));
    GaugeProperties record = benchRecord(13);
    auto* gauge = new ColumnsGauge(frame, wxID_ANY, &groups, store.get(), record);
    gauge->SetSize(400, 300);
    gauge->updateLayout();
    wxBitmap bitmap(400, 300);
    wxMemoryDC dc(bitmap);
    DoubleHash values;
    double v = 0;
    for (auto _ : state)
    {
        // Refresh may redraw texts, so it is kept out of the timing and the result is the render
        // alone.
        state.PauseTiming();
        // Runs 37, 74 and so on to 999 and 1036, then starts again at 0. Symbol i lies 10 * i
        // higher, so the values pass through the coloured area from 800 and at the top exceed the
        // descriptor's limit of 1000.
        v = v >= 1000 ? 0 : v + 37;
        for (int i = 0; i < kBenchSymbols; ++i)
            values[benchSymbol(i)] = v + i * 10;
        gauge->refresh(&values);
        state.ResumeTiming();
        gauge->render(dc);
    }
    dc.SelectObject(wxNullBitmap);
    // Destroy only queues a top-level window for deletion; the idle pass carries it out, here
    // while the store and the groups still exist.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ColumnsPaintEightSymbols)->Unit(benchmark::kMicrosecond);

// Eight values through refresh: maps, history and average, with changes below the display
// resolution, so no text is drawn again.
void BM_ColumnsRefreshEightSymbols(benchmark::State& state)
{
    std::unique_ptr<GaugeDescManager> store = makeStore();
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 400));
    GaugeProperties record = benchRecord(13);
    auto* gauge = new ColumnsGauge(frame, wxID_ANY, &groups, store.get(), record);
    gauge->SetSize(400, 300);
    gauge->updateLayout();
    DoubleHash values;
    long step = 0;
    for (auto _ : state)
    {
        // Cycles through 500.01, 500.02, 500.03 and 500.00, which the format "%.1f" all shows as
        // 500.0.
        const double v = 500 + (++step % 4) * 0.01;
        for (int i = 0; i < kBenchSymbols; ++i)
            values[benchSymbol(i)] = v;
        gauge->refresh(&values);
    }
    // One item is a refresh of all eight symbols, not a single value.
    state.SetItemsProcessed(state.iterations());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ColumnsRefreshEightSymbols);

// The same with every value text changing, so all eight text images are drawn again.
void BM_ColumnsRefreshEightNewTexts(benchmark::State& state)
{
    std::unique_ptr<GaugeDescManager> store = makeStore();
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 400));
    GaugeProperties record = benchRecord(13);
    auto* gauge = new ColumnsGauge(frame, wxID_ANY, &groups, store.get(), record);
    gauge->SetSize(400, 300);
    gauge->updateLayout();
    DoubleHash values;
    double v = 0;
    for (auto _ : state)
    {
        // A step of 1.3 changes the text at one decimal every time: 1.3, 2.6, 3.9. After 770 steps
        // it is past 1000 and returns to 0.
        v = v >= 1000 ? 0 : v + 1.3;
        for (int i = 0; i < kBenchSymbols; ++i)
            values[benchSymbol(i)] = v;
        gauge->refresh(&values);
    }
    state.SetItemsProcessed(state.iterations());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_ColumnsRefreshEightNewTexts)->Unit(benchmark::kMicrosecond);

// One paint of eight rows at 400 x 300, values changing in between.
void BM_DifferentialPaintEightRows(benchmark::State& state)
{
    std::unique_ptr<GaugeDescManager> store = makeStore();
    GaugeGroupManager groups;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(500, 400));
    GaugeProperties record = benchRecord(8);
    auto* gauge = new DifferentialGauge(frame, wxID_ANY, &groups, store.get(), record);
    gauge->SetSize(400, 300);
    wxBitmap bitmap(400, 300);
    wxMemoryDC dc(bitmap);
    DoubleHash values;
    double v = 0;
    for (auto _ : state)
    {
        // No pause here, unlike in the columns paint: the measured time is refresh and render
        // together.
        v = v >= 1000 ? 0 : v + 37;
        for (int i = 0; i < kBenchSymbols; ++i)
            values[benchSymbol(i)] = v + i * 10;
        gauge->refresh(&values);
        gauge->render(dc);
    }
    // The bitmap is released from the DC before the frame goes, in the same order as in the
    // columns paint.
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_DifferentialPaintEightRows)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The gauges are windows: the GUI toolkit has to be up.
    // The columns draw their texts in the program's font.
    return runGuiBenchmarks(argc, argv, [] {
        DirHelper::init(BenchPaths::programDir());
    });
}
