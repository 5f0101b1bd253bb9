#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
// Packets of one payload size back to back, with start bytes inside the payloads as live
// data has them.
std::vector<uint8_t> stream(unsigned payloadSize, size_t packets)
{
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> payload(payloadSize);
    uint32_t seed = 0x9E3779B9u;
    for (size_t p = 0; p < packets; ++p)
    {
        for (uint8_t& b : payload)
        {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        if (payloadSize > 0)
            payload[0] = VORUPacket::START_BYTE;
        const VORUPacket packet(0, 7, static_cast<uint8_t>(payloadSize), payload.data());
        bytes.insert(bytes.end(), packet.getData(), packet.getData() + packet.getSize());
    }
    return bytes;
}

// Framed and built into a packet, as the log reader does with every good one.
void BM_FramePackets(benchmark::State& state)
{
    const size_t packets = 256;
    const std::vector<uint8_t> bytes = stream(static_cast<unsigned>(state.range(0)), packets);
    VORUPacketFramer framer;
    for (auto _ : state)
    {
        size_t good = 0;
        for (uint8_t b : bytes)
        {
            if (framer.putByte(b) == VORUPacketFramer::PACKET_OK)
            {
                const VORUPacket packet(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                        framer.m_receivedCrc);
                good += packet.getSize();
            }
        }
        benchmark::DoNotOptimize(good);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packets));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
}

// Empty notices, AiM values, real-time frames, the largest packet.
BENCHMARK(BM_FramePackets)->Arg(0)->Arg(3)->Arg(103)->Arg(255);

BENCHMARK_MAIN();
