#include "parsers/FirmwareConfigData.h"
#include "parsers/FirmwareConfigParser.h"
#include "parsers/K5iniParser.h"
#include "parsers/MTConfigData.h"
#include "parsers/Tokenizer.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

namespace
{
// A description in the mixture of a real one: scalars, tables, bit fields, calculated
// values, live channels and a few conditional blocks.
std::string description(int entries)
{
    std::string text = "[MegaTune]\nsignature = \"bench\"\n[Constants]\npage = 1\n";
    for (int i = 0; i < entries; ++i)
    {
        const std::string n = std::to_string(i);
        switch (i % 6)
        {
        case 0:
            text += "s" + n + " = scalar, U16, " + std::to_string(i % 500) + ", \"ms\", 0.1, 0, 0, 100, 1 ; note\n";
            break;
        case 1:
            text += "a" + n + " = array, U08, 10, [12x16], \"%\", 1, 0, 0, 255, 0\n";
            break;
        case 2:
            text += "b" + n + " = bits, U08, 7, [0:3], \"off\", \"on\", \"auto\"\n";
            break;
        case 3:
            text += "#if CELSIUS\nc" + n + " = {s" + std::to_string(i - 3) + " * 2}, {}, , \"ms\", 1\n#endif\n";
            break;
        case 4:
            text += "[OutputChannels]\nch" + n + " = scalar, S16, " + std::to_string(i % 200) +
                    ", \"rpm\", 1, 0, 0, 8000, 0\n[Constants]\n";
            break;
        default:
            text += "page = " + std::to_string(i % 16) + "\n";
            break;
        }
    }
    return text;
}

std::string configuration(int lines)
{
    std::string text = "# Version: 1.2.31\n# Signature: bench\n";
    for (int i = 0; i < lines; ++i)
    {
        char line[160];
        if (i % 4 == 0)
            std::snprintf(line, sizeof line, "%c[%X]=01 02 03 04 05 06 07 08 09 0A 0B 0C\n", 'a' + i % 20, i % 32);
        else
            std::snprintf(line, sizeof line, "setting%d=%02X\n", i, i % 256);
        text += line;
    }
    return text;
}

void BM_ReadIniDescription(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const BenchTempFile file(description(entries));
    for (auto _ : state)
    {
        MTConfigData data;
        K5iniParser reader(&data, nullptr);
        benchmark::DoNotOptimize(reader.parseFile(file.path(), true));
        benchmark::DoNotOptimize(data.getSymbolMgr().getSymbols().size());
        state.PauseTiming();
        data.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetLabel("items are ini entries");
}

void BM_TokenizeIniLine(benchmark::State& state)
{
    const wxString line = "veTable = array, U08, 20, [12x16], \"%\", 1.0, 0, 0, 255, 0 ; the main table";
    for (auto _ : state)
    {
        Tokenizer tokens;
        benchmark::DoNotOptimize(tokens.tokenize(line));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadConfigurationFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const BenchTempFile file(configuration(lines));
    for (auto _ : state)
    {
        FirmwareConfigData data;
        FirmwareConfigParser parser(data);
        benchmark::DoNotOptimize(parser.parseFile(file.path(), true));
        benchmark::DoNotOptimize(data.scalarValueH.size());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
}

BENCHMARK(BM_ReadIniDescription)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeIniLine);
BENCHMARK(BM_ReadConfigurationFile)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
