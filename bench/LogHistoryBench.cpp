/*
 * Times two ways of reading a synthetic log through its history: decoding records into maps and
 * running a filter expression over them. Both benchmarks share one log, built in memory on first
 * use and before either timed loop starts, so its construction is not measured. Each iteration
 * takes the next chunk of records and goes back to the first after the last one, so the run length
 * does not depend on the log's size.
 */
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "BenchSupport.h"
#include "ChannelLogHistory.h"

#include <benchmark/benchmark.h>

#include <wx/hashmap.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
const int kSymbols = 20;
const int kChunk = 10000;

int logRecords()
{
    // Unset, non-numeric, zero and negative values all end in the default of one million records.
    const char* records = std::getenv("TB_BENCH_RECORDS");
    return records != nullptr && std::atoi(records) > 0 ? std::atoi(records) : 1000000;
}

// The channels of the loaded log: 20 of one and two bytes, among them rpm, map and throttle.
std::vector<ChannelLogHistory::Channel> loadedChannels()
{
    std::vector<ChannelLogHistory::Channel> channels;
    for (int i = 0; i < kSymbols; ++i)
    {
        const wxString name = i == 0 ? wxString("rpm") : i == 1 ? wxString("map") : i == 2 ? wxString("throttle")
                                                                                    : wxString::Format("ch%d", i);
        // Every third channel from rpm on has two bytes: 7 of two and 13 of one, 27 bytes a
        // record. For example rpm gets 2 and 0.5, map 1 and 1.0, throttle 1 and 0.5.
        channels.push_back({name, i % 3 == 0 ? 2 : 1, i % 2 == 0 ? 0.5 : 1.0});
    }
    return channels;
}

// A loaded log of 100 Hz page-1 records with a time mark each, as the history's viewers ask
// for them.
class LoadedLog : public ChannelLogHistory
{
public:
    LoadedLog() : ChannelLogHistory(loadedChannels())
    {
        QUORLogBuffer records;
        std::vector<uint8_t> frame(static_cast<size_t>(frameBytes()));
        for (int i = 0; i < logRecords(); ++i)
        {
            // The mark is the time in milliseconds, high byte first: record 100 is at 1000 ms,
            // sent as 00 00 03 E8. It goes in ahead of the frame it belongs to.
            const uint32_t ms = static_cast<uint32_t>(i) * 10;
            const uint8_t mark[] = {static_cast<uint8_t>(ms >> 24), static_cast<uint8_t>(ms >> 16),
                                    static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)};
            records.addPacket(VORUPacket(0, 147, sizeof mark, mark));
            // Repeatable data that changes with each record: byte 2 of record 10 is 70 + 26 = 96.
            // The pattern repeats after 256 records.
            for (size_t b = 0; b < frame.size(); ++b)
                frame[b] = static_cast<uint8_t>(i * 7 + static_cast<int>(b) * 13);
            records.addPacket(VORUPacket(0, 7, 1, static_cast<uint8_t>(frame.size()), frame.data()));
        }
        load(records);
    }
};

LoadedLog& loadedLog()
{
    // Built by the first caller and never deleted, so no destructor runs after main has shut wx
    // down.
    static LoadedLog* log = new LoadedLog;
    return *log;
}

class CountingFilter : public LogFilter
{
public:
    explicit CountingFilter(const wxString& expression) : LogFilter(expression) {}
    void addRecord(const DoubleHash& values, bool matched) override
    {
        matches += matched ? 1 : 0;
        benchmark::DoNotOptimize(values.size());
    }
    long matches = 0;
};

// Decoding with the derived channels, 10,000 records a call, through the whole log.
void DecodeRecords(benchmark::State& state)
{
    LoadedLog& log = loadedLog();
    const int records = log.records();
    int first = 0;
    // One vector for every call, as a window keeps the records it shows.
    LogRecordMaps maps;
    for (auto _ : state)
    {
        // The range includes its last record. With a million records the hundredth call covers
        // 990000 to 999999, and the next starts at 0 again.
        const int last = std::min(first + kChunk, records) - 1;
        maps.clear();
        log.history().getRecordRange(first, last, maps);
        benchmark::DoNotOptimize(maps.data());
        first = last + 1 >= records ? 0 : last + 1;
    }
    state.SetItemsProcessed(state.iterations() * std::min(kChunk, records));
    const double decoded = static_cast<double>(state.iterations()) * std::min(kChunk, records);
    state.counters["records/s"] = benchmark::Counter(decoded, benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeRecords)->Unit(benchmark::kMillisecond);

// A filter pass with one expression, 10,000 records a call.
void FilterPass(benchmark::State& state)
{
    LoadedLog& log = loadedLog();
    const int records = log.records();
    CountingFilter filter("rpm > 60 & map < 100");
    // The history outlives this function and is given a pointer to a local, so the filter has to
    // be unregistered before returning. Left in place, it would dangle in the next run.
    log.history().registerLogFilter(&filter);
    int first = 0;
    for (auto _ : state)
    {
        const int last = std::min(first + kChunk, records) - 1;
        log.history().processFilter(first, last);
        first = last + 1 >= records ? 0 : last + 1;
    }
    log.history().unregisterLogFilter(&filter);
    benchmark::DoNotOptimize(filter.matches);
    state.SetItemsProcessed(state.iterations() * std::min(kChunk, records));
    const double decoded = static_cast<double>(state.iterations()) * std::min(kChunk, records);
    state.counters["records/s"] = benchmark::Counter(decoded, benchmark::Counter::kIsRate);
}
BENCHMARK(FilterPass)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
