#include "ecudata/realtime/SignalGen.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// One sound-card buffer at the highest rate the tester offers: 1024 frames of 96 kHz are
// 10.7 ms of sound, the budget of one block. Real time per core is that over the time shown.
void BM_LiveBlock96k(benchmark::State& state, const char* type)
{
    SignalGen gen;
    gen.setType(type);
    gen.initBlock(1000, 1.0, 96000);
    gen.setTargetRpm(7000);
    gen.fluctuation_percent = static_cast<uint8_t>(state.range(0));
    std::vector<int16_t> block(2 * 1024);
    for (auto _ : state)
    {
        gen.fillFrames(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
        // Back to the start of the ramp now and then, so the speed keeps moving.
        if (gen.currentRpm() >= 7000)
            gen.initBlock(1000, 1.0, 96000);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * 1024 / 96000, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_LiveBlock96k, m582, "m582")->Arg(0)->Arg(20);
BENCHMARK_CAPTURE(BM_LiveBlock96k, s362, "s362")->Arg(0);
BENCHMARK_CAPTURE(BM_LiveBlock96k, c004, "c004")->Arg(0);
BENCHMARK_CAPTURE(BM_LiveBlock96k, sine, "sine")->Arg(0);

// The usage example: a 60-second 44.1 kHz file with every parameter swept.
void BM_SixtySecondFile(benchmark::State& state)
{
    const wxString dir = wxFileName::GetTempDir() + "/";
    FILE* quiet = std::fopen("/dev/null", "w");
    for (auto _ : state)
    {
        std::vector<std::string> words = {"signalgen", "m582", "180-1740", "60", "15-30", "100-1000", "1000-900"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(&word[0]);
        SignalGen gen;
        gen.setMessageStream(quiet);
        gen.parseArgs(int(argv.size()), argv.data());
        gen.printFilename(dir.utf8_str());
        if (!gen.openOutputFile() || gen.generateWav() != 0)
        {
            state.SkipWithError("the file could not be written");
            break;
        }
        wxRemoveFile(wxString::FromUTF8(gen.wavFilename()));
    }
    std::fclose(quiet);
}
BENCHMARK(BM_SixtySecondFile)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
