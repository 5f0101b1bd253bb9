#include "ecu/gps/GPSDetectProcess.h"
#include "ecu/gps/GPSMapPlanner.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/mstream.h>

#include <string>

namespace
{
// A route of n maneuvers in both reply forms, as a directions service sends them.
std::string routeXml(int maneuvers)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><route><legs><leg><maneuvers>";
    for (int i = 0; i < maneuvers; ++i)
        text += "<maneuver><narrative>Go on</narrative><startPoint><lat>" + std::to_string(48.0 + i * 1e-4) +
                "</lat><lng>" + std::to_string(11.0 + i * 1e-4) + "</lng></startPoint></maneuver>";
    return text + "</maneuvers></leg></legs></route></response>";
}

std::string routeKml(int points)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document><Placemark><GeometryCollection>"
                       "<LineString><coordinates>";
    for (int i = 0; i < points; ++i)
        text += std::to_string(11.0 + i * 1e-4) + "," + std::to_string(48.0 + i * 1e-4) + ",0.000000 ";
    return text + "</coordinates></LineString></GeometryCollection></Placemark></Document></kml>";
}

void BM_ReadRouteXml(benchmark::State& state)
{
    static wxInitializer init;
    const std::string reply = routeXml(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        wxMemoryInputStream stream(reply.data(), reply.size());
        GPSMapPlanner planner;
        planner.parseCoordinates(GPSMapPlanner::readRouteXml(stream));
        benchmark::DoNotOptimize(planner.getPoints().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReadRouteXml)->Arg(100)->Arg(2000);

void BM_ReadKml(benchmark::State& state)
{
    static wxInitializer init;
    const std::string reply = routeKml(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        wxMemoryInputStream stream(reply.data(), reply.size());
        GPSMapPlanner planner;
        planner.parseCoordinates(GPSMapPlanner::readKml(stream));
        benchmark::DoNotOptimize(planner.getPoints().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReadKml)->Arg(100)->Arg(10000);

// One 256-byte sample of a receiver search, as each try reads it.
void BM_PositionText(benchmark::State& state)
{
    wxString sample = "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*5E\r\n"
                      "$GPRMC,160339.000,A,4728.5725,N,01914.0230,E,10.0,84.4,090715,,*20\r\n";
    while (sample.length() < GPSDetectProcess::kSampleSize)
        sample += sample;
    sample.Truncate(GPSDetectProcess::kSampleSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(GPSDetectProcess::getPositionText(sample));
}
BENCHMARK(BM_PositionText);
}

BENCHMARK_MAIN();
