#include "foundation/common/Math.h"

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

// Every byte of a frame goes through the update, as in the packet and block checks.
void BM_Crc16(benchmark::State& state, uint16_t (*update)(uint16_t, uint8_t), uint16_t start)
{
    const std::vector<uint8_t> bytes = payload(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        uint16_t crc = start;
        for (uint8_t b : bytes)
            crc = update(crc, b);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
}

// Live-data packets are short; SD-card blocks are 512 bytes.
BENCHMARK_CAPTURE(BM_Crc16, modbus, &Math::crc16Update, 0xFFFF)->Arg(6)->Arg(64)->Arg(256);
BENCHMARK_CAPTURE(BM_Crc16, xmodem, &Math::crc16XmodemUpdate, 0)->Arg(512);

BENCHMARK_MAIN();
