/*
 * Measures how fast a logger takes in packets of one payload size. The packets are built before
 * timing starts; each iteration then sets up a new logger, feeds it 20,000 packets and stops it,
 * so setup and stop count in the result.
 */
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/VORUPacket.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <vector>

namespace
{
// Real-time packets of one payload size, with their payloads changing as live data does.
std::vector<VORUPacket> realtimePackets(unsigned payloadSize, size_t count)
{
    // The size must stay within 255, since the cast to one byte below would turn 256 into 0.
    std::vector<VORUPacket> packets;
    std::vector<uint8_t> payload(payloadSize);
    uint32_t seed = 0x2545F491u;
    for (size_t p = 0; p < count; ++p)
    {
        for (uint8_t& b : payload)
        {
            // The fixed seed repeats the same bytes every run; the top byte is taken because this
            // generator's low bits cycle quickly.
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        packets.emplace_back(0, 7, static_cast<uint8_t>(payloadSize), payload.data());
    }
    return packets;
}

// Type-7 packets recorded into a live log file, a fresh file per iteration.
void BM_LogRealtimePackets(benchmark::State& state)
{
    const size_t perFile = 20000;
    const std::vector<VORUPacket> packets = realtimePackets(static_cast<unsigned>(state.range(0)), 256);
    const wxString path = wxFileName::CreateTempFileName("tb-bench-log");
    size_t bytes = 0;
    for (auto _ : state)
    {
        VORUFileLogger logger;
        logger.setFileName(path);
        logger.setHeaderText("# Quor Log Header, 512 byte\nLogVersion=2\nBlockSize=512\n");
        logger.setLogging(true);
        // The 256 packets are reused in turn: 20,000 is 78 rounds plus 32.
        for (size_t i = 0; i < perFile; ++i)
            logger.addPacket(packets[i % packets.size()]);
        logger.setLogging(false);
    }
    // One packet's size stands for all, as they share a payload size.
    bytes = packets[0].getSize() * perFile;
    wxRemoveFile(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perFile));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perFile), benchmark::Counter::kIsRate);
}
}

// Payloads of 64 bytes (a usual real-time frame), 128 and the largest.
BENCHMARK(BM_LogRealtimePackets)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
