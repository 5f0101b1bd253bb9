// Position packets through the track converter, as the log history hands a log's GPS
// packets over for its exports and the route views: 1,000,000 packets of a moving receiver.
// The goal is the million in under 0.5 s on one core.
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/VORUPacket.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
std::vector<VORUPacket> track(int count)
{
    std::vector<VORUPacket> packets;
    packets.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        uint8_t p[21] = {0, 0, 32};
        const uint32_t latitude = 47285725u + static_cast<uint32_t>(i % 5000);
        const uint32_t longitude = 19140230u + static_cast<uint32_t>(i % 7000);
        for (int b = 0; b < 4; ++b)
        {
            p[3 + b] = static_cast<uint8_t>(latitude >> (24 - 8 * b));
            p[7 + b] = static_cast<uint8_t>(longitude >> (24 - 8 * b));
        }
        p[12] = 0x2D;
        p[13] = 0x79;
        p[15] = static_cast<uint8_t>(i);
        p[16] = 0xFF;
        p[17] = 0x4B;
        p[18] = 0x8F;
        p[19] = 0x3E;
        p[20] = 0xA1;
        packets.emplace_back(static_cast<uint8_t>(i), 7, 21, p, 0);
    }
    return packets;
}

void BM_ConvertMillionPackets(benchmark::State& state)
{
    static const std::vector<VORUPacket> packets = track(1000000);
    for (auto _ : state)
    {
        VORU2GPSConverter converter;
        for (const VORUPacket& packet : packets)
            converter.processPacket(&packet);
        benchmark::DoNotOptimize(converter.getPointCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(packets.size()));
    state.SetLabel("items = packets");
}
BENCHMARK(BM_ConvertMillionPackets)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
