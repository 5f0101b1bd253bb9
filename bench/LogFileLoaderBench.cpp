#include "BenchPaths.h"
#include "BenchSupport.h"
#include "../tests/support/ResidentMemory.h"

#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecudata/realtime/LogMemoryCheck.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/init.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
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

// The shipped example log's header and packets, its real-time packets repeated until the log
// holds the records, written by the program's own packet logger: a K5 log as a tuner has it.
class K5Log
{
public:
    explicit K5Log(int records) : m_path(wxFileName::CreateTempFileName("tb-bench-k5log"))
    {
        QUORLogBuffer example;
        wxStringToStringHashMap header;
        int version = 0;
        const std::string shipped = BenchPaths::source("/resources/tree/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
        example.loadLogFromFile(shipped, header, version);
        std::ifstream in(shipped, std::ios::binary);
        std::string text(512, '\0');
        in.read(&text[0], 512);
        text.resize(text.find('\0'));
        VORUFileLogger logger;
        logger.setFileName(m_path);
        logger.setHeaderText(text);
        logger.setLogging(true);
        std::vector<const VORUPacket*> live;
        for (int i = 0; const VORUPacket* packet = example.getPacket(i); ++i)
        {
            logger.addPacket(*packet);
            if (packet->getType() == 7)
                live.push_back(packet);
        }
        for (int written = example.getRecords(QUORLogBuffer::KIND_ALL); written < records && !live.empty(); ++written)
            logger.addPacket(*live[static_cast<size_t>(written) % live.size()]);
        logger.setLogging(false);
        m_bytes = wxFileName::GetSize(m_path).GetValue();
    }
    ~K5Log() { wxRemoveFile(m_path); }
    K5Log(const K5Log&) = delete;
    K5Log& operator=(const K5Log&) = delete;

    const wxString& path() const { return m_path; }
    uint64_t bytes() const { return m_bytes; }

private:
    wxString m_path;
    uint64_t m_bytes = 0;
};

// Freed memory goes back to the system first, so that only what is held counts.
int64_t residentBytes()
{
    malloc_trim(0);
    return static_cast<int64_t>(residentMemoryKb()) * 1024;
}

// What a loaded K5 log holds in memory per record, beside what its file takes per record.
void BM_LoadedLogBytesPerRecord(benchmark::State& state)
{
    static const K5Log log(recordCount());
    double held = 0.0;
    int records = 0;
    for (auto _ : state)
    {
        const int64_t before = residentBytes();
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        int version = 0;
        buffer.loadLogFromFile(log.path(), header, version);
        records = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        held = static_cast<double>(residentBytes() - before);
    }
    state.counters["records"] = records;
    state.counters["file_bytes_per_record"] = static_cast<double>(log.bytes()) / records;
    state.counters["held_bytes_per_record"] = held / records;
    state.counters["held_over_file"] = held / static_cast<double>(log.bytes());
}

// The same for the version-1 log of fixed-size records.
void BM_LoadedVersion1LogBytesPerRecord(benchmark::State& state)
{
    const int64_t fileBytes = static_cast<int64_t>(wxFileName::GetSize(recordLog().path()).GetValue());
    double held = 0.0;
    int records = 0;
    for (auto _ : state)
    {
        const int64_t before = residentBytes();
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        int version = 0;
        buffer.loadLogFromFile(recordLog().path(), header, version);
        records = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        held = static_cast<double>(residentBytes() - before);
    }
    state.counters["records"] = records;
    state.counters["file_bytes_per_record"] = static_cast<double>(fileBytes) / records;
    state.counters["held_bytes_per_record"] = held / records;
    state.counters["held_over_file"] = held / static_cast<double>(fileBytes);
}

// The weighing of a log against the memory free that comes before every reading: a sample of
// its blocks and the system's figures, whatever its size.
void BM_MemoryCheckBeforeReading(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LogMemoryCheck::refusal(recordLog().path()).length());
}

const QUORLogBuffer& loadedK5Log()
{
    static const K5Log log(recordCount());
    static QUORLogBuffer buffer;
    static const bool loaded = [] {
        wxStringToStringHashMap header;
        int version = 0;
        return buffer.loadLogFromFile(log.path(), header, version);
    }();
    (void)loaded;
    return buffer;
}

// Every record's time of a loaded K5 log, as the graph and the export ask for them.
void BM_EveryRecordTime(benchmark::State& state)
{
    const QUORLogBuffer& buffer = loadedK5Log();
    const int records = buffer.getRecords(QUORLogBuffer::KIND_REALTIME);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < records; ++i)
            sum += buffer.getTime(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}

// Every real-time packet of a loaded K5 log handed out by address, its length byte read.
void BM_EveryRecordPacket(benchmark::State& state)
{
    const QUORLogBuffer& buffer = loadedK5Log();
    const int records = buffer.getRecords(QUORLogBuffer::KIND_REALTIME);
    for (auto _ : state)
    {
        unsigned sum = 0;
        for (int i = 0; i < records; ++i)
            sum += buffer.getRawValue(i, QUORLogBuffer::KIND_REALTIME)->getLength();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
}

BENCHMARK(BM_EveryRecordTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EveryRecordPacket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadedLogBytesPerRecord)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LoadedVersion1LogBytesPerRecord)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LoadLogOnWorkerWithProgress)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoadLogSynchronously)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_MemoryCheckBeforeReading)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
