/*
 * Measures how fast card logs held in memory are converted and saved to files, for a block format
 * and a framed format. blockLog() and framedLog() make the input once from fixed seeds, so runs of
 * the same size get the same bytes. BenchFolder directs the output to a temporary folder and must
 * exist before a writer is used. The files of each pass are deleted with the clock paused.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/SDCardLogFileWriter.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
constexpr size_t kBlock = 512;

// The value is in megabytes: 64 shifted by 20 is 67108864 bytes. Unset, non-numeric, zero and
// negative values all give 64.
size_t logBytes()
{
    const char* mb = std::getenv("TB_BENCH_MB");
    const long value = mb != nullptr ? std::strtol(mb, nullptr, 10) : 64;
    return static_cast<size_t>(value > 0 ? value : 64) << 20;
}

// A linear congruential step that updates the caller's seed. The top byte is returned because the
// low bits of such a generator repeat after short periods.
uint8_t nextByte(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<uint8_t>(seed >> 24);
}

// Blocks of 64-byte records, the size of a usual real-time frame.
std::vector<uint8_t> blockLog(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    uint32_t seed = 0x2545F491u;
    for (size_t at = 0; at + kBlock <= bytes; at += kBlock)
    {
        for (size_t i = 0; i + 1 < kBlock; ++i)
            data[at + i] = nextByte(seed);
        // The last byte of a block holds the record size, which leaves 511 bytes for records:
        // seven whole ones take 448. A remainder shorter than a block stays zero.
        data[at + kBlock - 1] = 64;
    }
    return data;
}

// The frame is taken by value because the type and the checksum are appended to it. The checksum
// covers payload and type, goes in low byte first, and is escaped like the rest.
void appendFrame(std::vector<uint8_t>& block, std::vector<uint8_t> frame, uint8_t type)
{
    frame.push_back(type);
    const uint16_t crc = computeVoruCrc(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    for (uint8_t b : frame)
    {
        // 0x7E ends a frame and 0x7D starts an escape, so neither may appear as data: 0x7E becomes
        // 0x7D 0x5E, and 0x7D becomes 0x7D 0x5D.
        if (b == 0x7E || b == 0x7D)
        {
            block.push_back(0x7D);
            block.push_back(static_cast<uint8_t>(b ^ 0x20));
        }
        else
        {
            block.push_back(b);
        }
    }
    block.push_back(0x7E);
}

// Blocks of escaped frames: 60-byte real-time frames and every eighth a 20-byte GPS frame.
std::vector<uint8_t> framedLog(size_t bytes)
{
    std::vector<uint8_t> data;
    data.reserve(bytes);
    uint32_t seed = 0x9E3779B9u;
    unsigned count = 0;
    while (data.size() + kBlock <= bytes)
    {
        std::vector<uint8_t> block;
        for (;;)
        {
            const bool gps = ++count % 8 == 0;
            std::vector<uint8_t> frame(gps ? 20 : 60);
            for (uint8_t& b : frame)
                b = nextByte(seed);
            // The frame is tried on a copy, because its escaped length is known only afterwards.
            // If it doesn't fit, the block stays as it was and the frame is dropped. Even fully
            // escaped, a 60-byte frame takes 2 * 63 + 1 = 127 bytes, so an empty block has room
            // for it.
            std::vector<uint8_t> next = block;
            appendFrame(next, frame, gps ? 0x30 : 0x20);
            if (next.size() > kBlock)
                break;
            block.swap(next);
        }
        // Frames don't cross block borders; the rest is filled with zeros.
        block.resize(kBlock, 0);
        data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

class BenchFolder
{
public:
    BenchFolder() : m_root(wxFileName::CreateTempFileName("tb-bench-sd"))
    {
        // The reserved name belongs to a file until this call, and wxMkdir() needs it free.
        wxRemoveFile(m_root);
        wxMkdir(m_root);
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root);
        DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_ECU));
    }
    ~BenchFolder() { wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    static void removeFiles()
    {
        wxArrayString files;
        // wxDIR_FILES without wxDIR_DIRS keeps the search out of subfolders.
        wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_ECU), &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& file : files)
            wxRemoveFile(file);
    }

private:
    wxString m_root;
};

// Framed picks both the generator and the save call, so the data and the reader of its format stay
// paired.
template <bool Framed>
void BM_ConvertCardLog(benchmark::State& state)
{
    BenchFolder folder;
    const std::vector<uint8_t> data = Framed ? framedLog(logBytes()) : blockLog(logBytes());
    FirmwareInfo info;
    info.setSerialNumber("v1_2345");
    for (auto _ : state)
    {
        SDCardLogFileWriter writer(info, nullptr, nullptr);
        const bool saved = Framed ? writer.saveFramedLog(data.data(), data.size())
                                  : writer.saveBlockLog(data.data(), data.size());
        if (!saved)
            state.SkipWithError("the card log was not saved");
        state.PauseTiming();
        BenchFolder::removeFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
}

// Real time includes waits for the file system, which CPU time would hide.
BENCHMARK_TEMPLATE(BM_ConvertCardLog, false)->Name("BM_ConvertBlockFormatLog")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ConvertCardLog, true)->Name("BM_ConvertFramedLog")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
