#include "tools/filebrowser/FileOpenSQL.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>

namespace
{
// A folder of 10,000 logs the database already knows: what the browser pays each time it
// shows a large folder again.
void BM_RescanAndListKnownFolder(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tb-bench-details-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string header = "Version=1.0.73\n";
    header.resize(516, ' ');
    const char* count = std::getenv("TB_BENCH_FILES");
    const int files = count ? std::atoi(count) : 10000;
    for (int i = 0; i < files; ++i)
    {
        FILE* file = std::fopen((folder / ("log" + std::to_string(i) + ".quorlog")).c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), file);
        std::fclose(file);
    }
    const wxString directory = wxString::FromUTF8(folder.string());
    FileOpenSQL().setDirectory(directory);
    size_t listed = 0;
    for (auto _ : state)
    {
        FileOpenSQL details;
        details.setDirectory(directory);
        listed = details.getFiles(0, 0, true).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["files"] = static_cast<double>(listed);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RescanAndListKnownFolder)->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
