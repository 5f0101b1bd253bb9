#include "foundation/config/CommunicationConfig.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <cstdint>
#include <vector>

namespace
{
// A page packet as the run-time client posts it during a page read.
InputEvent pageEvent(uint8_t page)
{
    std::vector<uint8_t> payload(103);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7u + page);
    payload[0] = page;
    InputEvent event;
    event.setPacket(VORUPacket(0, 5, static_cast<uint8_t>(payload.size()), payload.data()));
    return event;
}

InputEvent statusEvent(uint8_t step)
{
    InputEvent event;
    event.setPacket(VORUPacket(0, 146, 1, &step));
    return event;
}

CommunicationConfig settings()
{
    CommunicationConfig config;
    config.mode = "SERIAL";
    config.port = "/nonexistent-tunebench/ttyBench0";
    return config;
}

// The normal input path: one handler on the controller that counts what reaches it.
struct Counter
{
    void onInput(InputEvent& event)
    {
        ++count;
        event.Skip();
    }
    int64_t count = 0;
};

// Filter off: every packet goes through the controller to the normal input path.
void BM_PacketsThroughTheController(benchmark::State& state)
{
    QuorDeviceController controller(settings());
    Counter counter;
    controller.Bind(wxEVT_INPUT, &Counter::onInput, &counter);
    InputEvent event = pageEvent(1);
    for (auto _ : state)
        controller.ProcessEvent(event);
    controller.Unbind(wxEVT_INPUT, &Counter::onInput, &counter);
    if (counter.count != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("packets lost on the normal path");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PacketsThroughTheController);

// Filter on, collecting: every page packet is copied into the re-read list, which is
// emptied every 4096 packets as a new read would.
void BM_PacketsThroughTheRereadFilter(benchmark::State& state)
{
    QuorDeviceController controller(settings());
    Counter counter;
    controller.Bind(wxEVT_INPUT, &Counter::onInput, &counter);
    controller.readAllPages();
    InputEvent start = statusEvent(2);
    controller.ProcessEvent(start);
    InputEvent event = pageEvent(1);
    int64_t inList = 0;
    for (auto _ : state)
    {
        controller.ProcessEvent(event);
        if (++inList == 4096)
        {
            state.PauseTiming();
            controller.editMegatuneConfig().clearPages();
            inList = 0;
            state.ResumeTiming();
        }
    }
    InputEvent done = statusEvent(3);
    controller.ProcessEvent(done);
    controller.Unbind(wxEVT_INPUT, &Counter::onInput, &counter);
    if (counter.count != 0)
        state.SkipWithError("a packet passed the filter");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PacketsThroughTheRereadFilter);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
