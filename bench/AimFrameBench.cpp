#include "tuning/aim/AIMDetector.h"
#include "tuning/aim/AIMParser.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/event.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// The dash window's side, as cheap as a handler can be: it counts what arrives.
class CountingTarget : public wxEvtHandler
{
public:
    CountingTarget() { Bind(wxEVT_INPUT, &CountingTarget::onPacket, this); }
    int64_t packets = 0;

private:
    void onPacket(InputEvent& event)
    {
        packets += event.getPacket().getType();
    }
};

std::vector<uint8_t> dashStream(size_t frames)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < frames; ++i)
    {
        const uint8_t channel = static_cast<uint8_t>(i % 40);
        const uint8_t high = static_cast<uint8_t>(i >> 3);
        const uint8_t low = static_cast<uint8_t>(i * 7);
        bytes.insert(bytes.end(), {channel, 0xA3, high, low, static_cast<uint8_t>(channel + 0xA3 + high + low)});
    }
    return bytes;
}

// Frames read from the dash, byte by byte as the driver hands them, into packets at the target.
void BM_AimFramesToPackets(benchmark::State& state)
{
    const size_t frames = 1000;
    const std::vector<uint8_t> bytes = dashStream(frames);
    CountingTarget target;
    AIMDetector client(&target);
    for (auto _ : state)
    {
        for (uint8_t byte : bytes)
        {
            uint8_t b = byte;
            client.read(&b, 1);
        }
    }
    benchmark::DoNotOptimize(target.packets);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                    benchmark::Counter::kIsRate);
}

// Packets for the dash queued as frames and drained by the pass's write.
void BM_AimPacketsToFrames(benchmark::State& state)
{
    AIMDetector client(nullptr);
    const uint8_t payload[3] = {0x05, 0x12, 0x34};
    InputEvent event(0);
    event.setPacket(VORUPacket(0, 0x91, 3, payload));
    uint8_t buffer[256];
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 50; ++i)
            client.ProcessEvent(event);
        int length = 0;
        client.write(buffer, length);
        frames += length / 5;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// The frame parser over a dash stream in 64-byte reads, as a port read hands them over.
void BM_AimParserReadsFrames(benchmark::State& state)
{
    const size_t frames = 1000;
    const std::vector<uint8_t> bytes = dashStream(frames);
    AIMParser parser(nullptr);
    for (auto _ : state)
    {
        for (size_t at = 0; at < bytes.size(); at += 64)
            parser.parse(bytes.data() + at, static_cast<int>(std::min<size_t>(64, bytes.size() - at)));
        benchmark::DoNotOptimize(parser.getLastFrame()[3]);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                    benchmark::Counter::kIsRate);
}

// One tick of the AiM test window: fourteen channels queued and taken out frame by frame.
void BM_AimParserTick(benchmark::State& state)
{
    AIMParser parser(nullptr);
    for (int channel : {1, 5, 9, 13, 17, 21, 33, 45, 69, 97, 101, 105, 109, 113})
        parser.m_channelValues[static_cast<uint32_t>(channel)] = channel * 100;
    uint8_t buffer[8];
    for (auto _ : state)
    {
        for (const auto& entry : parser.m_channelValues)
        {
            parser.queueChannelFrame(static_cast<uint8_t>(entry.first));
            int length = 0;
            parser.tx(buffer, &length);
            benchmark::DoNotOptimize(buffer[4]);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 14));
}
}

BENCHMARK(BM_AimFramesToPackets);
BENCHMARK(BM_AimPacketsToFrames);
BENCHMARK(BM_AimParserReadsFrames);
BENCHMARK(BM_AimParserTick);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
