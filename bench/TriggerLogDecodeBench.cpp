// A whole trigger log decoded as a file is: a 10 MB stream (TB_BENCH_MB overrides) cut into
// frames, each unescaped and CRC-checked, and turned into event times. The frames are what a
// 60-2 wheel with a cam sensor gives: primary-only frames of eight events and primary +
// secondary frames, the 4 µs timer wrapping now and then. Also the live road: byte by byte.
#include "ecu/eculink/EscapedCrcFrame.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogEvt.h"

#include <benchmark/benchmark.h>

#include <wx/log.h>

#include <cstdint>
#include <cstdlib>

namespace
{
size_t streamBytes()
{
    const char* mb = std::getenv("TB_BENCH_MB");
    const long value = mb ? std::atol(mb) : 10;
    return static_cast<size_t>(value > 0 ? value : 10) * 1000 * 1000;
}

wxArrayInt triggerStream(size_t size)
{
    wxArrayInt stream;
    stream.Alloc(size + 64);
    uint32_t tick = 0;
    for (int n = 0; stream.size() < size; ++n)
    {
        const bool withSecondary = n % 8 == 7;
        wxArrayInt payload;
        for (int i = 0; i < 8; ++i)
        {
            // A little over 1 ms between teeth, so every byte value comes by, 0x7D and 0x7E too.
            tick += 277 + static_cast<uint32_t>((n * 7 + i) % 13);
            payload.Add(static_cast<int>((tick >> 8) & 0xFF));
            payload.Add(static_cast<int>(tick & 0xFF));
        }
        if (withSecondary)
        {
            payload.Add(static_cast<int>(((tick + 40) >> 8) & 0xFF));
            payload.Add(static_cast<int>((tick + 40) & 0xFF));
        }
        payload.Add(withSecondary ? 2 : 1);
        encodeFrame(payload, stream);
    }
    return stream;
}

void BM_DecodeTriggerLog(benchmark::State& state)
{
    wxLogNull quiet;
    const wxArrayInt stream = triggerStream(streamBytes());
    size_t frames = 0;
    for (auto _ : state)
    {
        TriggerLog log;
        log.m_rawBytes = stream;
        log.decode();
        frames = log.m_frames.size();
        benchmark::DoNotOptimize(log.m_eventTimes);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

void BM_CutIntoFrames(benchmark::State& state)
{
    wxLogNull quiet;
    const wxArrayInt stream = triggerStream(streamBytes());
    for (auto _ : state)
    {
        TriggerLog log;
        TriggerFrameArray frames;
        log.fillTRDataArray(stream, frames);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

// The same stream as it comes live, one byte at a time into the frame decoder, no window.
void BM_AddBytesLive(benchmark::State& state)
{
    wxLogNull quiet;
    const wxArrayInt stream = triggerStream(streamBytes());
    for (auto _ : state)
    {
        TriggerLogEvt log(nullptr);
        for (int byte : stream)
            log.addByte(static_cast<uint8_t>(byte));
        benchmark::DoNotOptimize(log.m_frameCounts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
} // namespace

BENCHMARK(BM_DecodeTriggerLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutIntoFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBytesLive)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
