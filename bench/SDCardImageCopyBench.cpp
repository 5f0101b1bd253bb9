// A card reader's card saved into an image file: a sparse file stands in for a 1 GB card
// (its blocks read as zeros from the page cache), copied whole in 32768-byte blocks on the
// copier's worker thread. The image goes to /dev/shm when there is one, so the figure is the
// copy's own and not the disk's. TB_BENCH_IMAGE_MB sets another size.
#include "foundation/platform/BlockDeviceCopier.h"

#include "BenchSupport.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{
class EndWaiter : public BlockDeviceCopierListener
{
public:
    void onCopyProgress(uint64_t) override {}
    void onCopyEnded(const BlockDeviceCopyResult& result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        m_ended = true;
        m_condition.notify_all();
    }
    BlockDeviceCopyResult wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_ended; });
        m_ended = false;
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_ended = false;
    BlockDeviceCopyResult m_result;
};

uint64_t imageBytes()
{
    const char* mb = std::getenv("TB_BENCH_IMAGE_MB");
    const long value = mb ? std::atol(mb) : 1024;
    return static_cast<uint64_t>(value > 0 ? value : 1024) << 20;
}

void BM_CopySparseCard(benchmark::State& state)
{
    const uint64_t size = imageBytes();
    const wxString card = wxFileName::CreateTempFileName("tb-bench-card");
    {
        const int fd = ::open(card.utf8_str(), O_WRONLY | O_TRUNC);
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
        {
            state.SkipWithError("cannot make the sparse card");
            if (fd >= 0)
                ::close(fd);
            return;
        }
        ::close(fd);
    }
    const wxString folder = wxDirExists("/dev/shm") ? wxString("/dev/shm") : wxFileName::GetTempDir();
    const wxString image = folder + wxString::Format("/tb-bench-image-%d.raw", static_cast<int>(::getpid()));
    EndWaiter waiter;
    BlockDeviceCopier copier(&waiter);
    for (auto _ : state)
    {
        wxString error;
        // The whole card: a blank card would end the copy after its first blank blocks.
        if (!copier.start(card, image, error, 0))
        {
            state.SkipWithError(error.utf8_str().data());
            break;
        }
        const BlockDeviceCopyResult result = waiter.wait();
        copier.wait();
        if (result.outcome != BlockDeviceCopyResult::COMPLETED || result.bytesCopied != size)
        {
            state.SkipWithError("the copy did not complete");
            break;
        }
        state.PauseTiming();
        wxRemoveFile(image);
        state.ResumeTiming();
    }
    wxRemoveFile(image);
    wxRemoveFile(card);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CopySparseCard)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
