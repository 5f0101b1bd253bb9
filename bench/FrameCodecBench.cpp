#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
// A stream of frames of the given payload size, with about one byte in sixteen needing an
// escape, as live data with its end and escape values sprinkled in.
std::vector<uint8_t> stream(size_t payloadSize, size_t frames)
{
    std::vector<uint8_t> bytes;
    uint32_t seed = 0x9E3779B9u;
    for (size_t f = 0; f < frames; ++f)
    {
        wxArrayInt payload;
        for (size_t i = 0; i < payloadSize; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const uint8_t b = static_cast<uint8_t>(seed >> 24);
            payload.push_back((b & 0x0F) == 0 ? 0x7D + (b >> 7) : b);
        }
        wxArrayInt wire;
        encodeFrame(payload, wire);
        bytes.insert(bytes.end(), wire.begin(), wire.end());
    }
    return bytes;
}

void BM_DecodeFrames(benchmark::State& state)
{
    const size_t frames = 256;
    const std::vector<uint8_t> bytes = stream(static_cast<size_t>(state.range(0)), frames);
    TriggerFrameFSMCRC receiver;
    for (auto _ : state)
    {
        int good = 0;
        for (uint8_t b : bytes)
            good += receiver.putByte(b) ? 1 : 0;
        benchmark::DoNotOptimize(good);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frames));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_EncodeFrame(benchmark::State& state)
{
    wxArrayInt payload;
    for (int i = 0; i < state.range(0); ++i)
        payload.push_back(i & 0xFF);
    wxArrayInt wire;
    for (auto _ : state)
    {
        wire.clear();
        encodeFrame(payload, wire);
        benchmark::DoNotOptimize(wire.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
}

// One-byte commands, short live frames, EEPROM blocks.
BENCHMARK(BM_DecodeFrames)->Arg(1)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_EncodeFrame)->Arg(1)->Arg(64);

BENCHMARK_MAIN();
