#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

namespace
{
// A calculated value as firmware descriptions write them: 28 scanned tokens, 20 in the
// compiled form (5 variables, 6 numbers, 9 operators and functions).
const char* const kExpression = "(rpm * 0.5 + map / 3 - tps) * (clt > 80 ? 1 : 0) + floor(batt * 10)";

// The live values of one frame: 200 names, as many as a description's real-time page.
void fillFrame(VariableDataDH& frame)
{
    const char* const used[] = {"rpm", "map", "tps", "clt", "batt"};
    for (int i = 0; i < 5; ++i)
        frame.setValue(used[i], 10.0 * (i + 1));
    for (int i = 5; i < 200; ++i)
        frame.setValue(wxString::Format("sym%03d", i), i);
}

// Parse once, evaluate many: the path of every live frame and log record.
void BM_RPNEvaluateCached(benchmark::State& state)
{
    wxInitializer wx;
    VariableDataDH frame;
    fillFrame(frame);
    RPNParser parser;
    parser.setVariableData(&frame);
    const wxString expression(kExpression);
    const wxString rpmName("rpm");
    double rpm = 0.0;
    for (auto _ : state)
    {
        frame.setValue(rpmName, rpm);
        rpm += 1.0;
        double result = 0.0;
        if (!parser.calculate(expression, result))
            state.SkipWithError("evaluation failed");
        benchmark::DoNotOptimize(result);
    }
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}

// For comparison: a fresh parser that scans and converts the text every time.
void BM_RPNCompileAndEvaluate(benchmark::State& state)
{
    wxInitializer wx;
    VariableDataDH frame;
    fillFrame(frame);
    const wxString expression(kExpression);
    for (auto _ : state)
    {
        RPNParser parser;
        parser.setVariableData(&frame);
        double result = 0.0;
        parser.calculate(expression, result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
}

BENCHMARK(BM_RPNEvaluateCached);
BENCHMARK(BM_RPNCompileAndEvaluate);

BENCHMARK_MAIN();
