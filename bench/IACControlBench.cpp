#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/QuorCommand.h"
#include "tuning/locks/IACControl.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/log.h>

#include <memory>

namespace
{
class DropCommands : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override
    {
        delete command;
        ++count;
    }
    long count = 0;
};

// One control step per live-data frame, on a value map the size of a firmware's real-time
// data. The engine holds 100 rpm below target, so every step computes and sends.
void BM_IACControlStep(benchmark::State& state)
{
    wxInitializer toolkit;
    wxLogNull quiet;
    RTDataMgrFacade manager;
    DropCommands commands;
    IACControl control(&manager, &commands, false);
    long now = 0;
    control.setClock([&] { return now; });
    DoubleHash values;
    for (int i = 0; i < 100; ++i)
        values[wxString::Format("symbol%d", i)] = i;
    values["throttle"] = 0;
    values["iacPos"] = 100;
    values["map"] = 40;
    values["rpm"] = double(state.range(0));
    for (auto _ : state)
    {
        now += 10;
        control.refresh(&values);
    }
    benchmark::DoNotOptimize(commands.count);
}
} // namespace

// 900 rpm: a correction each step; 200 rpm: the engine stands, the step ends early.
BENCHMARK(BM_IACControlStep)->Arg(900)->Arg(200);

BENCHMARK_MAIN();
