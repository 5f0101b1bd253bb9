#include "BenchSupport.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Megabytes of data per layout; TB_BENCH_LOG_MB makes the files smaller for a quick run.
size_t logBytes()
{
    const char* megabytes = std::getenv("TB_BENCH_LOG_MB");
    const long value = megabytes ? std::atol(megabytes) : 200;
    return static_cast<size_t>(value > 0 ? value : 200) * 1024u * 1024u;
}

// Records of the buffer benchmarks; TB_BENCH_RECORDS makes them fewer for a quick run.
size_t recordCount()
{
    const char* records = std::getenv("TB_BENCH_RECORDS");
    const long value = records ? std::atol(records) : 1000000;
    return static_cast<size_t>(value > 0 ? value : 1000000);
}

uint32_t nextRandom(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// A log in the temporary directory, removed at the end of the program.
class BenchLog
{
public:
    BenchLog(const std::string& header, size_t dataBytes, size_t blockSize,
             void (*fillBlock)(std::vector<uint8_t>&, uint32_t&))
        : m_path(wxFileName::CreateTempFileName("tb-bench-log"))
    {
        FILE* file = std::fopen(m_path.utf8_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), file);
        std::vector<uint8_t> block(blockSize);
        uint32_t seed = 0x12345678u;
        for (size_t written = 0; written + blockSize <= dataBytes; written += blockSize)
        {
            fillBlock(block, seed);
            std::fwrite(block.data(), 1, block.size(), file);
        }
        std::fclose(file);
        m_bytes = wxFileName::GetSize(m_path).GetValue();
    }
    ~BenchLog() { wxRemoveFile(m_path); }
    BenchLog(const BenchLog&) = delete;
    BenchLog& operator=(const BenchLog&) = delete;

    const wxString& path() const { return m_path; }
    uint64_t bytes() const { return m_bytes; }

private:
    wxString m_path;
    uint64_t m_bytes = 0;
};

// Real-time frames of 43 payload bytes packed into 512-byte blocks, the filler after the
// last whole frame, as the packet logger writes them.
void fillFramedBlock(std::vector<uint8_t>& block, uint32_t& seed)
{
    std::fill(block.begin(), block.end(), 0);
    std::vector<uint8_t> payload(43);
    size_t at = 0;
    while (at + payload.size() + 6 <= block.size())
    {
        payload[0] = 0;
        payload[1] = 0;
        payload[2] = 1;
        for (size_t i = 3; i < payload.size(); ++i)
            payload[i] = static_cast<uint8_t>(nextRandom(seed) >> 24);
        const VORUPacket packet(0, 7, static_cast<uint8_t>(payload.size()), payload.data());
        std::copy(packet.getData(), packet.getData() + packet.getSize(), block.begin() + static_cast<long>(at));
        at += packet.getSize();
    }
}

// 16 records of 30 bytes and a GPS fix for record 7.
void fillRecordBlock(std::vector<uint8_t>& block, uint32_t& seed)
{
    for (uint8_t& b : block)
        b = static_cast<uint8_t>(nextRandom(seed) >> 24);
    const uint8_t fix[] = {0x02, 0xD1, 0xC2, 0x72, 0x01, 0x22, 0x5F, 0xF0};
    std::copy(fix, fix + sizeof(fix), block.begin() + 480);
    block[493] = 7;
}

const BenchLog& framedLog()
{
    static const BenchLog log(RawLogHelper::getHeaderBlock(FirmwareInfo(), 2, false), logBytes(), 512,
                              fillFramedBlock);
    return log;
}

const BenchLog& recordLog()
{
    static const BenchLog log(RawLogHelper::getHeaderBlock(FirmwareInfo(), 1, false, 30, 14), logBytes(), 512,
                              fillRecordBlock);
    return log;
}

void readWhole(benchmark::State& state, const BenchLog& log)
{
    size_t packets = 0;
    for (auto _ : state)
    {
        QuorLogReader reader;
        reader.open(log.path());
        if (reader.ParseHeader() != 0)
        {
            state.SkipWithError("header refused");
            return;
        }
        VORUPacket packet;
        packets = 0;
        while (reader.getNext(packet) == 0)
            ++packets;
        benchmark::DoNotOptimize(packets);
    }
    state.counters["packets"] = static_cast<double>(packets);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.bytes()));
}

void BM_ReadFramedLog(benchmark::State& state)
{
    readWhole(state, framedLog());
}

// The reference for the reading rate: the MD5 of the same file, read as md5sum reads it.
void BM_Md5FramedLog(benchmark::State& state)
{
    const BenchLog& log = framedLog();
    std::vector<unsigned char> chunk(32 * 1024);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (auto _ : state)
    {
        FILE* file = std::fopen(log.path().utf8_str(), "rb");
        if (file == nullptr)
        {
            state.SkipWithError("log not readable");
            break;
        }
        EVP_DigestInit_ex(context, EVP_md5(), nullptr);
        size_t got = 0;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
            EVP_DigestUpdate(context, chunk.data(), got);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context, digest, &size);
        std::fclose(file);
        benchmark::DoNotOptimize(digest[0]);
    }
    EVP_MD_CTX_free(context);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.bytes()));
}

void BM_ReadRecordLog(benchmark::State& state)
{
    readWhole(state, recordLog());
}

// A million records (by default) as a live connection adds them: real-time frames whose counter moves
// every 20 records, a GPS fix every 100 and a time mark every 1000.
std::vector<VORUPacket> liveRecords(size_t count)
{
    std::vector<VORUPacket> packets;
    packets.reserve(count);
    int32_t latitude = 47301234;
    for (size_t i = 0; i < count; ++i)
    {
        if (i % 100 == 99)
        {
            latitude += 10;
            uint8_t payload[14] = {0, 0, 32};
            for (int k = 0; k < 4; ++k)
                payload[3 + k] = static_cast<uint8_t>(static_cast<uint32_t>(latitude) >> (24 - 8 * k));
            const uint8_t longitude[] = {0x01, 0x22, 0x5F, 0xF0};
            std::copy(longitude, longitude + 4, payload + 7);
            packets.emplace_back(0, 7, 14, payload);
        }
        else if (i % 1000 == 998)
        {
            const uint32_t ms = static_cast<uint32_t>(i);
            const uint8_t payload[] = {static_cast<uint8_t>(ms >> 24), static_cast<uint8_t>(ms >> 16),
                                       static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)};
            packets.emplace_back(0, 147, 4, payload);
        }
        else
        {
            std::vector<uint8_t> frame(40, static_cast<uint8_t>(i));
            frame[0] = static_cast<uint8_t>(i / 20);
            packets.emplace_back(0, 7, 1, static_cast<uint8_t>(frame.size()), frame.data());
        }
    }
    return packets;
}

void BM_BufferAddMillionRecords(benchmark::State& state)
{
    static const std::vector<VORUPacket> packets = liveRecords(recordCount());
    for (auto _ : state)
    {
        auto buffer = std::make_unique<QUORLogBuffer>();
        for (const VORUPacket& packet : packets)
            buffer->addPacket(packet);
        benchmark::DoNotOptimize(buffer->getRecords(QUORLogBuffer::KIND_ALL));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packets.size()));
}

void BM_BufferLoadMillionRecordLog(benchmark::State& state)
{
    // Read and filed: a version 2 log of a million real-time frames, 10 of 49 bytes a block.
    static const BenchLog log(RawLogHelper::getHeaderBlock(FirmwareInfo(), 2, false), recordCount() / 10 * 512, 512,
                              fillFramedBlock);
    int records = 0;
    for (auto _ : state)
    {
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        int version = 0;
        buffer.loadLogFromFile(log.path(), header, version);
        records = buffer.getRecords(QUORLogBuffer::KIND_ALL);
    }
    state.counters["records"] = records;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
}
}

BENCHMARK(BM_ReadFramedLog)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Md5FramedLog)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadRecordLog)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BufferAddMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BufferLoadMillionRecordLog)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
