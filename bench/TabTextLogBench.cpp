/*
 * Times the two log file writers, tab text and fixed-size blocks, on records prepared before the
 * timer starts. Each run makes a new writer on the same temporary path, opens it, adds a fixed
 * number of records and closes it, so opening and closing are part of the figure.
 */
#include "ecudata/realtime/RTDataCSVWriter.h"
#include "ecudata/realtime/RTDataRawLogger.h"
#include "ecudata/realtime/RawGPSRecord.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <vector>

namespace
{
// Twenty columns as a description gives them: half integers, half with decimals.
std::vector<DatalogEntry> twentyColumns()
{
    std::vector<DatalogEntry> entries;
    for (int i = 0; i < 20; ++i)
    {
        const wxString name = wxString::Format("ch%d", i);
        if (i % 2 == 0)
            entries.push_back({name, name, "int", "%d"});
        else
            entries.push_back({name, name, "float", "%.2f"});
    }
    return entries;
}

// Records of the log history's filter pass written as tab text lines, a fresh file each run.
void BM_TabTextRecords(benchmark::State& state)
{
    const std::vector<DatalogEntry> entries = twentyColumns();
    // 64 different records take turns, so successive lines differ without any values being
    // computed in the timed loop. Their keys are the column names the writer gets.
    std::vector<DoubleHash> records(64);
    for (size_t r = 0; r < records.size(); ++r)
        for (int i = 0; i < 20; ++i)
            records[r][entries[static_cast<size_t>(i)].name] = 1000.0 * i + 3.25 * static_cast<double>(r);
    const wxString path = wxFileName::CreateTempFileName("tb-bench-tab");
    const size_t perFile = 20000;
    for (auto _ : state)
    {
        RTDataCSVWriter writer(&entries);
        writer.setFileName(path);
        writer.open();
        for (size_t i = 0; i < perFile; ++i)
            writer.addRecord(records[i % records.size()], true);
        writer.close();
    }
    wxRemoveFile(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perFile));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perFile), benchmark::Counter::kIsRate);
}

// 56-byte records into the block log: 9 to a 512-byte block.
void BM_BlockLogRecords(benchmark::State& state)
{
    const wxString path = wxFileName::CreateTempFileName("tb-bench-block");
    std::vector<uint8_t> record(56);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(i * 7);
    RawGPSRecord gps;
    const size_t perFile = 200000;
    for (auto _ : state)
    {
        RTDataRawLogger logger(nullptr, &gps);
        logger.setFileName(path);
        logger.setHeaderValue("BlockSize", "512");
        // Has to equal record.size(), as appendRecord gets a pointer without a length. Nine
        // records fill 504 of the 512 bytes; a tenth would need 560.
        logger.setHeaderValue("DataLength", "56");
        logger.open();
        for (size_t i = 0; i < perFile; ++i)
            logger.appendRecord(record.data());
        logger.close();
    }
    wxRemoveFile(path);
    // Adding 8 before dividing by 9 rounds up to whole blocks: 200000 records need 22223, the last
    // one partly filled. With the one added block that is 22224 blocks, or 11378688 bytes a run.
    const double blocks = static_cast<double>((perFile + 8) / 9 + 1);
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * blocks * 512));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perFile));
}
}

BENCHMARK(BM_TabTextRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockLogRecords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
