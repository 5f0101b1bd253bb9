#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/SyncObj.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <vector>

namespace
{
// The block analysis on one second of the generator's wave at 96 kHz, taken in sound-card
// blocks of 1024 frames. Real time per core is the seconds of sound per second of work.
void BM_ProcessBlock96k(benchmark::State& state, const char* type)
{
    SignalGen gen;
    gen.setType(type);
    gen.initBlock(static_cast<uint16_t>(state.range(0)), 1.0, 96000);
    const unsigned blocks = 96000 / 1024;
    std::vector<int16_t> wave(2 * 1024 * blocks);
    for (unsigned b = 0; b < blocks; ++b)
        gen.fillFrames(wave.data() + 2 * 1024 * b, 1024);

    RTDataMgrFacade manager;
    SignalProcessThread analysis(nullptr, &manager, manager.getValueMap());
    analysis.setTriggerType(type);
    unsigned block = 0;
    for (auto _ : state)
    {
        analysis.processBlock(wave.data() + 2 * 1024 * block, 1024, 2);
        block = (block + 1) % blocks;
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * 1024 / 96000, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ProcessBlock96k, c004, "c004")->Arg(1000)->Arg(6000);
BENCHMARK_CAPTURE(BM_ProcessBlock96k, m582, "m582")->Arg(3000);

// The spark tester's live path for one block: the slot written into the tester's 8-slot
// ring, then one update pass of its manager, where the signal input hands the slot to the
// analysis and the values go to the viewers.
void BM_TesterRingPass96k(benchmark::State& state)
{
    SignalGen gen;
    gen.setType("c004");
    gen.initBlock(static_cast<uint16_t>(state.range(0)), 1.0, 96000);
    RingBuffer ring(8, 4096);
    SyncObj sync;
    RTDataMgrFacade manager;
    RTDataInputSignalgen input(&ring, nullptr, &sync);
    manager.setInput(&input);
    input.createSignalThread();
    for (auto _ : state)
    {
        gen.fillFrames(reinterpret_cast<int16_t*>(ring.getWriteSlot()), 1024);
        {
            wxMutexLocker lock(sync.getNotEmptyMutex());
            ring.advanceWrite();
            sync.getNotEmpty().Broadcast();
        }
        manager.updateViewers();
    }
    manager.setInput(nullptr);
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * 1024 / 96000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TesterRingPass96k)->Arg(1000)->Arg(6000);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
