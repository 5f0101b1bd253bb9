#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/wxVariantHash.h"
#include "ecu/eculink/EscapedCrcFrame.h"

#include "BenchSupport.h"

#include <wx/dynarray.h>
#include <wx/init.h>

#include <cstdint>
#include <vector>

namespace
{
const size_t kBlock = 512;

std::vector<uint8_t> frameOf(const std::vector<uint8_t>& payload)
{
    wxArrayInt wire;
    encodeFrame(wxArrayInt(payload.begin(), payload.end()), wire);
    return std::vector<uint8_t>(wire.begin(), wire.end());
}

// A kind-2 log as the logger writes it: engine frames with now and then a GPS frame, cut
// into 512-byte blocks, so frames run across block ends as on the card.
std::vector<uint8_t> kind2Image(size_t blocks)
{
    std::vector<uint8_t> image;
    image.reserve(blocks * kBlock);
    uint32_t seed = 0x2468ACEu;
    for (int n = 0; image.size() < blocks * kBlock; ++n)
    {
        std::vector<uint8_t> p(48);
        for (uint8_t& b : p)
        {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        p.push_back(n % 20 == 19 ? 48 : 32);
        const std::vector<uint8_t> frame = frameOf(p);
        image.insert(image.end(), frame.begin(), frame.end());
    }
    image.resize(blocks * kBlock);
    return image;
}

// The summary of a whole 8 MB log, block by block as the summary and the image reader do.
void BM_AddSummaryImage(benchmark::State& state)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    const size_t blocks = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> image = kind2Image(blocks);
    for (auto _ : state)
    {
        wxVariantHash stats;
        for (size_t b = 0; b < blocks; ++b)
            SDCardFileDownloader::addSummary(image.data() + b * kBlock, kBlock, stats);
        benchmark::DoNotOptimize(stats);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
    wxLog::EnableLogging(true);
    wxUninitialize();
}
}

BENCHMARK(BM_AddSummaryImage)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
