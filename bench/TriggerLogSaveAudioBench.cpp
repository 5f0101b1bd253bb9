// A ten-minute trigger log exported as audio: two channels of 100 events a second each
// (TB_BENCH_MINUTES overrides the length), written as a WAV file of 26.5 million frames
// into the temporary directory, flushed to the disk and renamed into place.
#include "viewers/triggerlog/TriggerLogSaveAudio.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>

namespace
{
double benchMinutes()
{
    const char* minutes = std::getenv("TB_BENCH_MINUTES");
    const double value = minutes ? std::atof(minutes) : 10;
    return value > 0 ? value : 10;
}

DoubleArray everyTenMs(double offset, double minutes)
{
    DoubleArray times;
    for (double t = offset; t < minutes * 60000; t += 10)
        times.Add(t);
    return times;
}

void BM_ExportTwoChannelWav(benchmark::State& state)
{
    wxLogNull quiet;
    const double minutes = benchMinutes();
    const DoubleArray primary = everyTenMs(0, minutes);
    const DoubleArray secondary = everyTenMs(3.3, minutes);
    const wxString path = wxFileName::CreateTempFileName("tb-audio-bench") + ".wav";
    int64_t frames = 0;
    for (auto _ : state)
    {
        TriggerLogSaveAudio audio(primary, secondary);
        if (!audio.saveWav(path))
            state.SkipWithError("the export failed");
        frames = audio.getSampleCount();
    }
    wxRemoveFile(path);
    wxRemoveFile(path.BeforeLast('.'));
    state.counters["frames"] = static_cast<double>(frames);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (44 + 4 * frames));
}
} // namespace

BENCHMARK(BM_ExportTwoChannelWav)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
