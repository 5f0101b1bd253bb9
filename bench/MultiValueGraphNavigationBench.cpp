#include "BenchApp.h"
#include "BenchSupport.h"
#include "ChannelLogHistory.h"
#include "MultiValueGraphBenchData.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRecords = 1000000;

int decodedRecords()
{
    const char* records = std::getenv("TB_BENCH_RECORDS");
    return records != nullptr && std::atoi(records) > 0 ? std::atoi(records) : kRecords;
}

// The graph's channels and the throttle the rates are derived from.
std::vector<ChannelLogHistory::Channel> graphChannels()
{
    std::vector<wxString> names(std::begin(kGraphBenchSymbols), std::end(kGraphBenchSymbols));
    names.emplace_back("throttle");
    names.emplace_back("secl");
    std::vector<ChannelLogHistory::Channel> channels;
    for (size_t i = 0; i < names.size(); ++i)
        channels.push_back({names[i], i % 3 == 0 ? 2 : 1, i % 2 == 0 ? 0.05 : 0.4});
    return channels;
}

// A loaded log as a tuner has it after a long day: 100 Hz page-1 frames behind time marks,
// a configuration packet now and then, decoded by the history with its derived channels.
class DecodedGraphLog : public ChannelLogHistory
{
public:
    explicit DecodedGraphLog(int records) : ChannelLogHistory(graphChannels())
    {
        QUORLogBuffer buffer;
        std::vector<uint8_t> frame(static_cast<size_t>(frameBytes()) + 40);
        const uint8_t page[] = {1, 0, 0, 0};
        for (int i = 0; i < records; ++i)
        {
            const uint32_t ms = static_cast<uint32_t>(i) * 10;
            const uint8_t mark[] = {static_cast<uint8_t>(ms >> 24), static_cast<uint8_t>(ms >> 16),
                                    static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)};
            buffer.addPacket(VORUPacket(0, 147, sizeof mark, mark));
            if (i % 5000 == 0)
                buffer.addPacket(VORUPacket(0, 5, sizeof page, page));
            for (size_t b = 0; b < frame.size(); ++b)
                frame[b] = static_cast<uint8_t>(128 + 100 * std::sin(i * 0.002 * static_cast<double>(b + 1)));
            buffer.addPacket(VORUPacket(0, 7, 1, static_cast<uint8_t>(frame.size()), frame.data()));
        }
        load(buffer);
    }
};

// The two page-scroll benchmarks differ only in the log they read.
void scrollPages(benchmark::State& state, LogHistoryBase& log, int records)
{
    BitmapCanvasParentBase::initDefaultTheme();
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
    graph->jumpCursorTo(records / 4);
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

// One page scroll of a full-screen graph at one record per pixel column: the records of the new
// view fetched, every column rendered and the curve layer composed.
void BM_PageScroll(benchmark::State& state)
{
    GeneratedGraphLog log(kRecords);
    scrollPages(state, log, kRecords);
}
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond);

// The same over records the log history decodes from stored frames.
void BM_PageScrollDecodedLog(benchmark::State& state)
{
    static DecodedGraphLog* log = new DecodedGraphLog(decodedRecords());
    scrollPages(state, log->history(), decodedRecords());
}
BENCHMARK(BM_PageScrollDecodedLog)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
