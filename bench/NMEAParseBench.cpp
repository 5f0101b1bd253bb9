// Characters through NMEAParse::parseChar, as a GPS receiver sends them: GGA and RMC fixes
// with the GSV sentences in between that the parser walks over. The goal is 20 million
// characters a second on one core.
#include "ecu/gps/NMEAParse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const std::string& stream()
{
    static const std::string text =
        "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*52\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*07\r\n"
        "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74\r\n"
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-12.5,M,-34.2,M,,*7F\r\n";
    return text;
}

void BM_ParseChar(benchmark::State& state)
{
    const std::string& text = stream();
    NMEAParse parser;
    int completed = 0;
    for (auto _ : state)
    {
        for (char c : text)
            completed += parser.parseChar(static_cast<uint8_t>(c)) == NMEAParse::COMPLETE;
        benchmark::DoNotOptimize(parser.gpsdata);
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetLabel("items = characters");
}
BENCHMARK(BM_ParseChar);
}

BENCHMARK_MAIN();
