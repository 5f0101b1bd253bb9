#include "tools/filebrowser/GPSAnalyzer.h"
#include "ecu/eculink/VORUPacket.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The GPS date search over a whole SD-card log that has no GPS: what a renaming run pays per
// log after the first, which is read to its end.
void BM_GPSDateSearchWithoutGPS(benchmark::State& state)
{
    const char* megabytes = std::getenv("TB_BENCH_LOG_MB");
    const size_t size = static_cast<size_t>(megabytes ? std::atoi(megabytes) : 100) << 20;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tb-bench-gps-date-" + std::to_string(::getpid()) + ".quorlog");
    std::string header = "Version=1.1.73\nBlockSize=512\nLogVersion=2\n";
    header.resize(512, '\0');
    // Blocks packed with real-time frames of 12 bytes, the tail of each block zero.
    std::vector<uint8_t> block;
    for (uint8_t i = 0; block.size() + 12 <= 512; ++i)
    {
        const uint8_t payload[] = {0, 0, 1, i, 0x10, 0x20};
        const VORUPacket packet(0, 7, sizeof(payload), payload);
        block.insert(block.end(), packet.getData(), packet.getData() + packet.getSize());
    }
    block.resize(512, 0);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(header.data(), 1, header.size(), file);
    for (size_t written = 0; written < size; written += block.size())
        std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    const wxString log = wxString::FromUTF8(path.string());
    for (auto _ : state)
    {
        wxString date;
        benchmark::DoNotOptimize(GPSAnalyzer::searchLog(log, GPSAnalyzer::kNoLimit, nullptr, date));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    std::filesystem::remove(path);
}
BENCHMARK(BM_GPSDateSearchWithoutGPS)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
