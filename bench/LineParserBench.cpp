/*
 * Times four text parsers and the expansion of a parsed structure into symbols. Generators build a
 * mixture log, a linker map or a C header of the requested length, which is written to a temporary
 * file before timing starts. Each parsing benchmark then makes a new parser per iteration, so
 * results do not pile up. The expansion benchmark instead parses once and reuses the parser's
 * instances, which leaves only the building and clearing of symbols on the clock.
 */
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/QUORLogParser.h"
#include "formats/filereaders/SimpleMapParser.h"
#include "formats/lineparsers/HeaderParser.h"
#include "formats/lineparsers/StructSymbolBuilder.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

namespace
{
// A mixture log as the ECU's logger writes it: a title, the names, one line per sample.
std::string mixtureLog(int lines)
{
    // Two lines precede the samples, the title and the eight tab-separated names, so the file has
    // lines + 2 lines. Sample 100 reads 5.00 s, 4500 rpm, 75.0 for MAP, 0 for TPS and 1.000 for
    // lambda. The differing periods keep the columns from repeating together.
    std::string text = "Mixture log\nTime\tRPM\tMAP\tTPS\tlambda\tlambdaTarget\tCLT\tIAT\n";
    for (int i = 0; i < lines; ++i)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%.2f\t%d\t%.1f\t%d\t%.3f\t%.3f\t%d\t%d\n", i * 0.05,
                      800 + (i * 37) % 6000, 30 + (i % 70) * 1.5, i % 100, 0.8 + (i % 40) * 0.01,
                      0.9, 85, 30);
        text += line;
    }
    return text;
}

// A linker map: mostly lines outside the window, some EEPROM symbols among them.
std::string linkerMap(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
    {
        char line[120];
        // One line in ten is a symbol, so 5000 lines hold 500 of them. Their addresses stay within
        // 0x810000 to 0x810FFF, while the .text addresses start at 0x100 and stay far below at
        // this length.
        if (i % 10 == 0)
            std::snprintf(line, sizeof line, "                0x%08x                config_%d\n",
                          0x810000 + i % 0x1000, i);
        else
            std::snprintf(line, sizeof line, " .text          0x%016x       0x%x /tmp/obj%d.o\n",
                          0x100 + i * 4, i % 64, i % 7);
        text += line;
    }
    return text;
}

// A configuration header: structures of commented members under conditions, each with
// computed dimensions, a static table between them, and a variable of the last one.
std::string configHeader(int structs)
{
    // The dimensions need evaluation: BINS comes to 16 and CHANNELS + 1 to 9. At least one
    // structure is required, as the closing declaration names block structs - 1.
    std::string text = "#define CHANNELS 8\n#define BINS (CHANNELS * 2)\n";
    for (int i = 0; i < structs; ++i)
    {
        char head[200];
        std::snprintf(head, sizeof head,
                      "/* block %d\n   of the layout */\n#if defined(FEATURE) && !defined OFF_%d\n"
                      "static const uint8_t table_%d[] =\n{\n 1, 2, 3 };\nstruct block%d_t {\n",
                      i, i, i, i);
        text += head;
        // Each block contains the one before it, so the last of 50 is nested 50 deep. Expanding
        // the one variable at the end therefore walks through all the blocks.
        if (i > 0)
        {
            std::snprintf(head, sizeof head, "    struct block%d_t previous;\n", i - 1);
            text += head;
        }
        text += "    uint8_t  flags;        // bit field\n"
                "    uint16_t bins[BINS];\n"
                "    uint32_t trims[CHANNELS + 1];\n"
                "#ifdef LEGACY\n    uint8_t legacy;\n#else\n    uint16_t current;\n#endif\n"
                "};\n#endif\n";
    }
    char tail[80];
    std::snprintf(tail, sizeof tail, "extern struct block%d_t config[2];\n", structs - 1);
    return text + tail;
}

void BM_ParseHeader(benchmark::State& state)
{
    // FEATURE has to come from this makefile, because the header puts every block under that
    // condition and does not define it itself.
    const BenchTempFile makefile("MY_CONF += -D FEATURE\nMY_CONF += -D BOARD=3\n");
    const BenchTempFile header(configHeader(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        HeaderParser parser(makefile.path());
        benchmark::DoNotOptimize(parser.parseFile(header.path(), true));
        state.counters["structs"] = static_cast<double>(parser.getStructs().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExpandInstance(benchmark::State& state)
{
    const BenchTempFile makefile("MY_CONF += -D FEATURE\n");
    const BenchTempFile header(configHeader(static_cast<int>(state.range(0))));
    HeaderParser parser(makefile.path());
    // Parsed once, outside the loop; the instances are then only looked up by the builder in each
    // pass.
    parser.parseFile(header.path(), true);
    for (auto _ : state)
    {
        SymbolMgr symbols;
        StructSymbolBuilder builder(&symbols);
        builder.addInstance(parser.getInstances(), "config", 0);
        state.counters["symbols"] = static_cast<double>(symbols.getSymbols().size());
        symbols.clear();
    }
}

void BM_ParseMixtureLog(benchmark::State& state)
{
    const BenchTempFile file(mixtureLog(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        QUORLogParser parser;
        benchmark::DoNotOptimize(parser.parseFile(file.path(), true));
        benchmark::DoNotOptimize(parser.getLogDesc()->getRows().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ParseLinkerMap(benchmark::State& state)
{
    const BenchTempFile file(linkerMap(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        // The hash is declared ahead of the parser that gets its address, so it outlives the
        // parser, and it starts empty in every pass.
        SymbolOffsetHash offsets;
        SimpleMapParser parser(&offsets);
        benchmark::DoNotOptimize(parser.parseFile(file.path(), true));
        benchmark::DoNotOptimize(offsets.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}

BENCHMARK(BM_ParseMixtureLog)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLinkerMap)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseHeader)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandInstance)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
