#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
std::vector<uint8_t> frameBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37u + 11u);
    return bytes;
}

// A real-time frame as the run-time client builds it, CRC included.
void BM_BuildRealtimePacket(benchmark::State& state)
{
    const std::vector<uint8_t> payload = frameBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        VORUPacket packet(0, 7, static_cast<uint8_t>(payload.size()), payload.data());
        benchmark::DoNotOptimize(packet.getCrc());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildRealtimePacket)->Arg(3)->Arg(103)->Arg(255);

// What the event queue does with every received packet.
void BM_CloneInputEvent(benchmark::State& state)
{
    const std::vector<uint8_t> payload = frameBytes(static_cast<size_t>(state.range(0)));
    InputEvent event;
    event.setPacket(VORUPacket(0, 7, static_cast<uint8_t>(payload.size()), payload.data()));
    for (auto _ : state)
    {
        std::unique_ptr<wxEvent> clone(event.Clone());
        benchmark::DoNotOptimize(clone.get());
    }
}
BENCHMARK(BM_CloneInputEvent)->Arg(103)->Arg(255);
}

BENCHMARK_MAIN();
