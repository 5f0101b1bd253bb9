#include "BenchSupport.h"

#include "device/QUORLogBuffer.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/init.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records of the log; TB_BENCH_RECORDS makes them fewer for a quick run.
int recordCount()
{
    const char* records = std::getenv("TB_BENCH_RECORDS");
    const long value = records ? std::atol(records) : 1000000;
    return static_cast<int>(value > 0 ? value : 1000000);
}

// A version-1 log of 20-byte real-time records, 25 to a 512-byte block, as the loader's test
// writes it.
class RecordLog
{
public:
    explicit RecordLog(int records) : m_path(wxFileName::CreateTempFileName("tb-bench-loader"))
    {
        std::string header = "# Quor Log Header, 512 byte\nLogVersion=1\nBlockSize=512\nDataLength=20\n"
                             "GPSDataLength=0\n";
        header.resize(512, '\0');
        FILE* file = std::fopen(m_path.utf8_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), file);
        std::vector<uint8_t> block(512);
        for (int first = 0; first < records; first += 25)
        {
            for (int n = 0; n < 25; ++n)
            {
                const uint32_t i = static_cast<uint32_t>(first + n);
                for (int b = 0; b < 20; ++b)
                    block[static_cast<size_t>(n * 20 + b)] = static_cast<uint8_t>(b == 0 ? i / 10 : i * 7 + b);
            }
            std::fwrite(block.data(), 1, block.size(), file);
        }
        std::fclose(file);
    }
    ~RecordLog() { wxRemoveFile(m_path); }
    RecordLog(const RecordLog&) = delete;
    RecordLog& operator=(const RecordLog&) = delete;

    const wxString& path() const { return m_path; }

private:
    wxString m_path;
};

const RecordLog& recordLog()
{
    static const RecordLog log(recordCount());
    return log;
}

// The reading as the log loader runs it: on a worker thread, with the progress function that
// stores the share read and answers the stop flag.
void BM_LoadLogOnWorkerWithProgress(benchmark::State& state)
{
    int records = 0;
    for (auto _ : state)
    {
        QUORLogBuffer buffer;
        std::atomic<bool> stop{false};
        std::atomic<int> permille{0};
        std::thread worker([&] {
            wxStringToStringHashMap header;
            int version = 0;
            buffer.loadLogFromFile(recordLog().path(), header, version, [&](int position, int length) {
                if (length > 0)
                    permille = static_cast<int>(static_cast<int64_t>(position) * 1000 / length);
                return !stop.load();
            });
        });
        worker.join();
        records = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        benchmark::DoNotOptimize(permille.load());
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}

// The same log read by the synchronous form, for the cost of the worker and the progress.
void BM_LoadLogSynchronously(benchmark::State& state)
{
    int records = 0;
    for (auto _ : state)
    {
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        int version = 0;
        buffer.loadLogFromFile(recordLog().path(), header, version);
        records = buffer.getRecords(QUORLogBuffer::KIND_ALL);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
}

BENCHMARK(BM_LoadLogOnWorkerWithProgress)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoadLogSynchronously)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
