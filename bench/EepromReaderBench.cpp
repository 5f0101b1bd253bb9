#include "ecu/ecuclients/EepromReaderClient.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <vector>

namespace
{
// The ECU's answers to a whole EEPROM read: 18 frames of 240 bytes (the last 16), each with
// a type byte, in the fully escaped form.
std::vector<uint8_t> wholeImageAnswers()
{
    std::vector<uint8_t> wire;
    uint32_t seed = 0x2468ace0u;
    for (int address = 0; address <= EepromReaderClient::kLastAddress; address += EepromReaderClient::kAddressStep)
    {
        const int length = address == EepromReaderClient::kLastAddress ? 16 : 240;
        wxArrayInt payload;
        for (int i = 0; i < length; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            payload.push_back(static_cast<int>(seed >> 24));
        }
        payload.push_back(0x21);
        wxArrayInt frame;
        encodeFrame(payload, frame);
        for (int b : frame)
            wire.push_back(static_cast<uint8_t>(b));
    }
    return wire;
}

// One download as the exchange driver runs it, byte by byte, without the link's pauses.
void BM_EepromReaderWholeImage(benchmark::State& state)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    const std::vector<uint8_t> wire = wholeImageAnswers();
    for (auto _ : state)
    {
        EepromReaderClient reader(nullptr, nullptr, nullptr, wxArrayInt(), ECUInfo::Man);
        uint8_t buffer[256];
        for (uint8_t b : wire)
        {
            int length = 0;
            reader.write(buffer, length);
            uint8_t byte = b;
            reader.read(&byte, 1);
        }
        benchmark::DoNotOptimize(reader.isFinished());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wire.size()));
    wxLog::EnableLogging(true);
    wxUninitialize();
}
}

BENCHMARK(BM_EepromReaderWholeImage);
BENCHMARK_MAIN();
