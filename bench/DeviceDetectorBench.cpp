/*
 * Times how long DeviceDetector takes to go through a device's answer fed one byte at a time. The
 * banner comes last, so the noise before it sets the amount of work.
 */
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{
struct Quiet : DeviceDetectorListener
{
    void OnDeviceFound(int, int) override {}
    void OnDeviceNotFound() override {}
};

// What a device sends back for the probe: the echo, a line of noise and its banner last.
std::string greeting(size_t noise, const std::string& banner)
{
    std::string bytes = "Smxc.\r\n";
    uint32_t seed = 0x2545F491u;
    for (size_t i = 0; i < noise; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The remainder of 95 plus 32 keeps the noise within printable characters 32 to 126, so it
        // holds no line break.
        bytes.push_back(static_cast<char>(32 + (seed >> 24) % 95));
    }
    return bytes + banner;
}

void BM_DetectBanner(benchmark::State& state)
{
    const std::string bytes = greeting(static_cast<size_t>(state.range(0)), "QUOR Orbel WBO2 v");
    Quiet listener;
    for (auto _ : state)
    {
        // A new detector each time, so no iteration starts with a device already found.
        DeviceDetector detector(&listener);
        uint8_t buffer[256];
        int length = 0;
        detector.write(buffer, length);
        for (char c : bytes)
        {
            auto byte = static_cast<uint8_t>(c);
            detector.read(&byte, 1);
        }
        benchmark::DoNotOptimize(detector.getDeviceType());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
}

// The argument is the noise length; echo and banner add 24 bytes, so 16 means 40 bytes read.
BENCHMARK(BM_DetectBanner)->Arg(16)->Arg(256)->Arg(4096);

BENCHMARK_MAIN();
