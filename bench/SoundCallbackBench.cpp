#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "tuning/sparktest/SignalGeneratorCallBack.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <vector>

namespace
{
// One sound-card buffer taken from the playback ring on the card's thread: a 4096-byte copy
// and an index step, or silence when the producer is late. The card allows 10.7 ms a buffer
// at 96 kHz; the figure is the share of that the callback costs.
void BM_PlayFromRing(benchmark::State& state)
{
    const bool empty = state.range(0) != 0;
    RingBufferSync ring(16, 4096);
    SignalGeneratorCallBack callBack(&ring);
    std::vector<int16_t> out(2048);
    for (auto _ : state)
    {
        if (!empty)
            ring.getRing()->advanceWrite();
        callBack.playFromRing(nullptr, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_PlayFromRing)->Arg(0)->Arg(1);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
