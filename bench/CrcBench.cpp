#include "common/Math.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
std::vector<uint8_t> payload(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t seed = 0x12345678u;
    for (uint8_t& b : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// A live-data packet check: every byte of the frame goes through the update.
void BM_Crc16Modbus(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = payload(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        uint16_t crc = 0xFFFF;
        for (uint8_t b : bytes)
            crc = Math::crc16Update(crc, b);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16Modbus)->Arg(6)->Arg(64)->Arg(256);

// An SD-card block check.
void BM_Crc16Xmodem(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = payload(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        uint16_t crc = 0;
        for (uint8_t b : bytes)
            crc = Math::crc16XmodemUpdate(crc, b);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16Xmodem)->Arg(512);
}

BENCHMARK_MAIN();
