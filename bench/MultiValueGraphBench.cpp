#include "BenchApp.h"
#include "BenchSupport.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "realtime/LogHistoryBase.h"
#include "realtime/RTDataMgrFacade.h"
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
constexpr int kRecords = 20000;
const char* const kSymbols[] = {"rpm", "map", "tps", "clt", "iat", "lambda", "advance", "idle"};

// A log in memory with eight channels: seven curves and one flag.
class BenchLog : public LogHistoryBase
{
public:
    BenchLog() : LogHistoryBase(nullptr, nullptr, nullptr)
    {
        for (int i = 0; i < kRecords; ++i)
        {
            DoubleHash record;
            record["rtidx"] = i;
            record["time"] = i * 0.05;
            for (int s = 0; s < 7; ++s)
                record[kSymbols[s]] = 50.0 + 45.0 * std::sin(i * 0.01 * (s + 1));
            record["idle"] = (i / 300) % 2;
            m_records.push_back(record);
        }
    }
    void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) override
    {
        for (int index : indexes)
        {
            if (index >= 0 && index < kRecords)
                out.push_back(std::make_unique<DoubleHash>(m_records[index]));
        }
    }
    void getRecordRange(int, int, LogRecordMaps&) override {}
    void clear() override {}
    void replayAll() override {}
    bool hasGPS() override { return false; }
    void getGPSPoints(LogRecordMaps&) override {}
    void getEventRecords(std::vector<int>& out, int) override { out.clear(); }
    int getFrameCount() override { return 0; }
    void getFramePackets(int, std::vector<const VORUPacket*>&, int& count) override { count = 0; }
    void getFramePacketIndexes(int, std::vector<int>&) override {}
    int playPacket(int, const VORUPacket*& packet) override
    {
        packet = nullptr;
        return 0;
    }
    void processPacket(int, VORUPacketProcesser*) override {}
    void processRecord(int, VORUPacketProcesser*, int) override {}
    int getRecordCount(int kindMask) override { return (kindMask & LHK_REALTIME) != 0 ? kRecords : 0; }
    void processFilter(int, int) override {}
    void setLambdaDelay(int) override {}
    void setCursor(int, bool) override {}
    void addPacket(const VORUPacket&, int) override {}
    void releaseDataManagers() override {}
    wxString getFileName() override { return "bench.quorlog"; }
    bool loadFromFile(const wxString&) override { return false; }
    wxStringToStringHashMap getHeader() override { return wxStringToStringHashMap(); }
    void refresh() override {}

private:
    std::vector<DoubleHash> m_records;
};

// Every symbol ranges over 0..100.
class BenchStore : public GaugeDescManager
{
public:
    BenchStore() : GaugeDescManager(nullptr)
    {
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
        auto* profile = new MultiGraphProfile;
        for (int lane = 0; lane < 4; ++lane)
        {
            MultiGraphNode node;
            node.properties["flagdisplayratio"] = 0.25;
            for (int s = lane * 2; s < lane * 2 + 2; ++s)
            {
                wxVariantHash symbol;
                symbol["id"] = static_cast<long>(s + 1);
                symbol["name"] = wxString(kSymbols[s]);
                symbol["color"] = wxString("#FF8040");
                symbol["limit_max"] = 80.0;
                if (s == 7)
                    symbol["type"] = wxString("flag");
                node.symbols.Add(symbol);
            }
            profile->nodes.Add(node);
        }
        multiGraphDescManager->setProfile(profile, 1);
        auto* theme = new MultiGraphTheme;
        theme->values["linewidth"] = 1.5;
        theme->values["flaglinewidth"] = 1.0;
        theme->values["mindatasize"] = 1.0;
        multiGraphDescManager->setTheme(theme, 1);
    }
    wxVariant GetGaugeDescFieldBySymbolName(const wxString&, const wxString& column) override
    {
        return wxVariant(column == "Hi" ? 100.0 : 0.0);
    }
};

// A full-screen graph showing one record per pixel column.
struct BenchGraph
{
    BenchGraph()
    {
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
    BenchLog log;
    BenchStore store;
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
} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    const int result = runBenchmarksWithoutLog(argc, argv);
    wxEntryCleanup();
    return result;
}
