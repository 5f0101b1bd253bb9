#include "ecudata/realtime/SignalGen.h"
#include "tuning/sparktest/WavImage.h"
#include "tuning/sparktest/WavPlayer.h"

#include "BenchSupport.h"
#include "foundation/platform/AudioCallbackStream.h"
#include "foundation/platform/AudioStream.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// A card that keeps the callback so the benchmark can pull buffers as the card's thread would.
struct PullBackend : AudioBackend
{
    struct Stream : AudioCallbackStream
    {
        explicit Stream(PullBackend& owner) : owner(owner) {}
        bool isSupported(const AudioStreamParameters&) override { return true; }
        void open(const AudioStreamParameters&, AudioRenderCallback callback, void* context) override
        {
            owner.callback = callback;
            owner.context = context;
        }
        void start() override {}
        void stop() override {}
        void close() override {}
        bool isOpen() const override { return true; }
        bool isStopped() const override { return false; }
        PullBackend& owner;
    };
    std::unique_ptr<Scope> enter() override { return std::make_unique<Scope>(); }
    int version() override { return 0; }
    std::unique_ptr<AudioStream> createBlockingStream() override { return nullptr; }
    std::unique_ptr<AudioCallbackStream> createCallbackStream() override { return std::make_unique<Stream>(*this); }
    AudioRenderCallback callback = nullptr;
    void* context = nullptr;
};

// The sound-player panel's tone at 600 rpm: 38,400 frames, 153,644 bytes.
std::vector<uint8_t> tone()
{
    const uint32_t frames = 38400;
    std::vector<uint8_t> bytes(SignalGen::kWavHeaderSize + 4 * size_t(frames));
    SignalGen generator;
    FILE* sink = std::fopen("/dev/null", "w");
    generator.setMessageStream(sink);
    char position[] = "15-30";
    char level[] = "500";
    generator.generate_trigger_cycle(bytes.data(), frames, 600, "c004", position, level);
    std::fclose(sink);
    return bytes;
}

// Reading a tone or a file into a playable image: the header walk and one copy.
void BM_WavImageLoad(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = tone();
    for (auto _ : state)
    {
        WavImage image;
        benchmark::DoNotOptimize(image.load(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_WavImageLoad);

// One 1024-frame buffer of a looping tone on the card's thread; the card allows 23 ms a
// buffer at 44.1 kHz.
void BM_WavPlayerBuffer(benchmark::State& state)
{
    PullBackend backend;
    WavPlayer player(&backend);
    auto image = std::make_shared<WavImage>();
    image->load(tone());
    player.play(image, true);
    std::vector<int16_t> out(2048);
    for (auto _ : state)
    {
        backend.callback(backend.context, nullptr, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_WavPlayerBuffer);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
