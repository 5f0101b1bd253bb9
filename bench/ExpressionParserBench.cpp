#include "formats/expressions/ExpressionParser.h"

#include <benchmark/benchmark.h>

namespace
{
// Formats of the custom-value gauge and header conditions, as they come.
const char* const kExpressions[] = {
    "rpm * 60 / 1000",
    "if(map > 100, (map - 100) / 100, 0) * 14.7",
    "(CONFIG_FLAGS & 4) && !(CONFIG_FLAGS >> 3)",
    "sqrt(sqr(x) + sqr(y)) + pow(2, 3) - max(min(x, y), 0)",
};

VariableList liveValues()
{
    VariableList values;
    values.set("rpm", 4500);
    values.set("map", 130);
    values.set("CONFIG_FLAGS", 5);
    values.set("x", 3);
    values.set("y", 4);
    return values;
}

// One long-lived parser, as the header parser and the trigger-settings validator keep.
void BM_ParseWithOneParser(benchmark::State& state)
{
    VariableList values = liveValues();
    ExpressionParser parser;
    parser.setVariables(&values);
    const wxString expression = kExpressions[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(expression, false, true));
}

// The custom-value gauge builds a fresh list and parser for every refresh.
void BM_ParseWithFreshParser(benchmark::State& state)
{
    const VariableList values = liveValues();
    const wxString expression = kExpressions[state.range(0)];
    for (auto _ : state)
    {
        VariableList copy(values);
        ExpressionParser parser;
        parser.setVariables(&copy);
        benchmark::DoNotOptimize(parser.parse(expression, false, true));
    }
}

void BM_ParseLongestExpression(benchmark::State& state)
{
    wxString expression = "1";
    while (expression.length() + 4 <= ExpressionParser::kMaxLength)
        expression << " + 1";
    ExpressionParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(expression, false, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * expression.length()));
}
}

BENCHMARK(BM_ParseWithOneParser)->DenseRange(0, 3);
BENCHMARK(BM_ParseWithFreshParser)->DenseRange(0, 3);
BENCHMARK(BM_ParseLongestExpression);

BENCHMARK_MAIN();
