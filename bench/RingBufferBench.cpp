/*
 * Measures the passing of slots through the ring buffer at three depths: between two threads with
 * decoding, on one thread with decoding, and the bare hand-over. Pipeline wires a ring, a symbol
 * table, an input, a manager and a viewer together for the first two. A producer fills a slot and
 * commits it, and updateViewers() then takes the data through the input and the manager to
 * SumViewer. The two-thread case also needs an orderly stop, so that the producer is not left
 * waiting on a full ring.
 */
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/realtime/RTDataInputRingBufferSyncNone.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/RingBufferSync.h"
#include "ecudata/realtime/SyncObj.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// The spark tester's shape: 16 slots of 4096 bytes, a description of 16 channels.
const int kSlots = 16;
const int kSlotLength = 4096;
const int kChannels = 16;

// Used both to define the symbols and to request them, so the names on the two sides can't drift
// apart.
wxString channelName(int i)
{
    return wxString::Format("ch%d", i);
}

void fillTable(SymbolMgr& table)
{
    for (int i = 0; i < kChannels; ++i)
    {
        auto* symbol = new Symbol;
        // Channels lie one after another, two bytes each: channel 3 starts at offset 6. All 16
        // take the first 32 bytes of a slot, which is as much as the producers fill.
        symbol->setDefinition(channelName(i), "", false, 0, i * 2);
        symbol->setScaling(0.5, 1.0, 0, 0, 0);
        symbol->setStorage(false, 2);
        symbol->m_recordId = 1;
        table.addSymbol(symbol);
    }
}

// Adds up the values it is handed and passes the sum to DoNotOptimize(), so the compiler can't
// drop the reading of them.
class SumViewer : public RTDataViewerBase
{
public:
    explicit SumViewer(RTDataMgrBase& manager) { m_manager = &manager; }
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        for (const auto& entry : *values)
            m_sum += entry.second;
        benchmark::DoNotOptimize(m_sum);
    }
    void registerSymbols() override
    {
        // Repeated calls request nothing more, so each channel is requested once per viewer.
        if (m_requested)
            return;
        for (int i = 0; i < kChannels; ++i)
            m_manager->requestSymbol(channelName(i));
        m_requested = true;
    }
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

private:
    bool m_requested = false;
    double m_sum = 0.0;
};

// Member order matters. The input takes the addresses of ring, table and conditions, and viewer is
// built from manager, so those have to be declared first.
struct Pipeline
{
    Pipeline() : ring(kSlots, kSlotLength)
    {
        fillTable(table);
        input.reset(new RTDataInputRingBufferSyncNone(&ring, &table, &conditions));
        manager.addInput(input.get());
        manager.selectInput(RTDataInputRingBufferSyncNone::ID);
        manager.registerViewer(&viewer);
        manager.purgeViewers();
    }
    // A destructor's body runs before the members are destroyed, so the viewer is still whole when
    // the manager lets go of it.
    ~Pipeline() { manager.unregisterViewer(&viewer); }

    SymbolMgr table;
    RingBuffer ring;
    SyncObj conditions;
    RTDataMgrFacade manager;
    // The manager never deletes its inputs.
    std::unique_ptr<RTDataInputRingBufferSyncNone> input;
    SumViewer viewer{manager};
};

// clock() counts the CPU time of the whole process, so the producer thread's share is included.
double processCpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// A producer thread hands slots over, the benchmark thread decodes them through the manager:
// the spark tester's live path. The counter divides by the CPU time of both threads.
void BM_RingHandOverAndDecodeTwoThreads(benchmark::State& state)
{
    Pipeline pipeline;
    RingBufferSync producerSide(&pipeline.ring, &pipeline.conditions);
    // Two flags are needed: done asks the producer to stop, and exited tells the draining loop
    // below that it has.
    std::atomic<bool> done{false};
    std::atomic<bool> exited{false};
    std::thread producer([&] {
        uint32_t n = 0;
        while (!done.load(std::memory_order_relaxed))
        {
            producerSide.waitWhileFull();
            uint8_t* slot = producerSide.getWriteSlot();
            for (int i = 0; i < kChannels * 2; ++i)
                slot[i] = static_cast<uint8_t>(n + i);
            // The slot is handed over only after its bytes are written; filling it after the
            // commit would race with the reader.
            producerSide.commitWrite();
            ++n;
        }
        exited = true;
    });
    int64_t slots = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state)
    {
        pipeline.manager.updateViewers();
        ++slots;
    }
    // Taken before the ring is drained, so the shutdown doesn't count.
    const double cpu = processCpuSeconds() - cpuStart;
    done = true;
    // The producer may sleep on a full ring: keep taking slots until it has seen the flag.
    while (!exited.load())
    {
        producerSide.commitRead();
        std::this_thread::yield();
    }
    producer.join();
    state.SetItemsProcessed(slots);
    state.counters["slots_per_cpu_second"] = cpu > 0 ? static_cast<double>(slots) / cpu : 0.0;
}
BENCHMARK(BM_RingHandOverAndDecodeTwoThreads)->UseRealTime();

// Both sides on one thread: the cost of one slot's hand-over and decode on one core.
void BM_RingHandOverAndDecodeOneCore(benchmark::State& state)
{
    Pipeline pipeline;
    RingBufferSync producerSide(&pipeline.ring, &pipeline.conditions);
    uint32_t n = 0;
    for (auto _ : state)
    {
        // Filling and decoding take turns on this thread: updateViewers() follows each commit, so
        // there is no other side to wait for.
        uint8_t* slot = producerSide.getWriteSlot();
        for (int i = 0; i < kChannels * 2; ++i)
            slot[i] = static_cast<uint8_t>(n + i);
        producerSide.commitWrite();
        pipeline.manager.updateViewers();
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingHandOverAndDecodeOneCore);

// The bare hand-over without decoding.
void BM_RingBufferSyncHandOver(benchmark::State& state)
{
    // Built from sizes alone, without a Pipeline. One commitRead() answers each commitWrite(), so
    // filled slots don't pile up.
    RingBufferSync sync(kSlots, kSlotLength);
    for (auto _ : state)
    {
        sync.commitWrite();
        benchmark::DoNotOptimize(sync.getReadSlot());
        sync.commitRead();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingBufferSyncHandOver);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
