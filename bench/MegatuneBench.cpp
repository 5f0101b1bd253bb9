#include "foundation/common/Math.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneConfig.h"

#include <benchmark/benchmark.h>

#include <wx/event.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <vector>

namespace
{
// The device controller's place: every packet is dropped as it arrives.
class DroppingTarget : public wxEvtHandler
{
public:
    void QueueEvent(wxEvent* event) override
    {
        ++received;
        delete event;
    }
    int64_t received = 0;
};

// Frames of 100 bytes, the last two a CRC of the others in CRC mode.
std::vector<uint8_t> frames(int count, bool withCrc)
{
    std::vector<uint8_t> wire;
    uint32_t seed = 0x13579bdfu;
    for (int f = 0; f < count; ++f)
    {
        std::vector<uint8_t> frame(100);
        for (uint8_t& b : frame)
        {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        if (withCrc)
        {
            uint16_t crc = 0xFFFF;
            for (size_t i = 0; i < 98; ++i)
                crc = Math::crc16Update(crc, frame[i]);
            frame[98] = static_cast<uint8_t>(crc & 0xFF);
            frame[99] = static_cast<uint8_t>(crc >> 8);
        }
        wire.insert(wire.end(), frame.begin(), frame.end());
    }
    return wire;
}

// Live data as the exchange driver hands it over, one byte a pass, without the line's
// pauses: the client polls, receives and posts the time mark and the frame of every answer.
void BM_MegatuneRealtimeFrames(benchmark::State& state)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    const bool withCrc = state.range(0) != 0;
    const int kFrames = 1000;
    const std::vector<uint8_t> wire = frames(kFrames, withCrc);
    MegatuneConfig config;
    config.deviceType = 1;
    config.realtimeCommand = "D";
    config.realtimeLength = 100;
    config.realtimeCheckType = withCrc ? MegatuneConfig::CRC : MegatuneConfig::LENGTH;
    config.timeout = 1000;
    VORUDescriptor voru;
    DroppingTarget target;
    Megatune client(nullptr, &target, config, &voru);
    client.enableRealtime();
    uint8_t buffer[256];
    for (auto _ : state)
    {
        for (uint8_t b : wire)
        {
            int length = 0;
            client.write(buffer, length);
            uint8_t byte = b;
            client.read(&byte, 1);
        }
        benchmark::DoNotOptimize(target.received);
    }
    // Each frame posts its time mark and itself.
    if (target.received < 2 * kFrames * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("frames were lost");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wire.size()));
    state.SetLabel(withCrc ? "CRC, frames/s" : "LENGTH, frames/s");
    wxLog::EnableLogging(true);
    wxUninitialize();
}
BENCHMARK(BM_MegatuneRealtimeFrames)->Arg(0)->Arg(1);
}

BENCHMARK_MAIN();
