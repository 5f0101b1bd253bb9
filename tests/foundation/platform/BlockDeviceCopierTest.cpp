#include "foundation/platform/BlockDeviceCopier.h"

#include "support/FakeBlockDevices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Bytes = FakeBlockDevices::Bytes;
const size_t kBlock = BlockDeviceCopier::kBlockSize;

// Hears the copier on its worker thread.
class Recorder : public BlockDeviceCopierListener
{
public:
    void onCopyProgress(uint64_t bytesRead) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        progress.push_back(bytesRead);
    }
    void onCopyEnded(const BlockDeviceCopyResult& result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        results.push_back(result);
        m_ended.notify_all();
    }
    // The outcome, or none within the time.
    bool waitEnded(int ms = 20000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !results.empty(); });
    }

    std::vector<uint64_t> progress;
    std::vector<BlockDeviceCopyResult> results;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
};

Bytes blocks(std::initializer_list<uint8_t> fills, size_t tail = 0)
{
    Bytes bytes;
    for (uint8_t fill : fills)
    {
        Bytes block(kBlock, fill);
        if (fill == 0x55)
            block[kBlock / 2] = 0x56;
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    bytes.insert(bytes.end(), tail, 0x77);
    return bytes;
}

struct BlockDeviceCopierTest : ::testing::Test
{
    // Copies source into the image; the result.
    BlockDeviceCopyResult copy(const Bytes& source, int emptyRunLimit)
    {
        FakeBlockDevices::writeBytes(dir.file("sdb"), source);
        Recorder recorder;
        BlockDeviceCopier copier(&recorder);
        wxString error;
        EXPECT_TRUE(copier.start(dir.file("sdb"), image(), error, emptyRunLimit)) << error;
        EXPECT_TRUE(recorder.waitEnded());
        copier.wait();
        EXPECT_FALSE(copier.isRunning());
        EXPECT_FALSE(wxFileExists(BlockDeviceCopier::partPathOf(image())));
        EXPECT_EQ(recorder.results.size(), 1u);
        if (recorder.results.empty())
            return BlockDeviceCopyResult();
        if (recorder.results[0].outcome == BlockDeviceCopyResult::COMPLETED)
        {
            EXPECT_FALSE(recorder.progress.empty());
            if (!recorder.progress.empty())
            {
                EXPECT_EQ(recorder.progress.back(), recorder.results[0].bytesCopied);
            }
        }
        return recorder.results[0];
    }
    wxString image() const { return dir.file("card.raw"); }

    TempDir dir;
};
}

TEST_F(BlockDeviceCopierTest, CardDataEndsAtARunOfBlankBlocks)
{
    const struct
    {
        const char* name;
        Bytes source;
        int limit;
        size_t copiedBlocks;
    } rows[] = {
        {"four blank blocks after the data end the copy",
         blocks({0x55, 0x55, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x55}), 4, 7},
        {"zero bytes count as blank", blocks({0x55, 0x00, 0x00, 0x00, 0x00, 0x00}), 4, 5},
        {"three blank blocks in the data do not", blocks({0x55, 0xFF, 0xFF, 0xFF, 0x55, 0x55}), 4, 6},
        {"blank blocks of either byte make one run", blocks({0x55, 0xFF, 0x00, 0xFF, 0x00, 0x55}), 4, 5},
        {"a blank card stops after the limit", blocks({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 4, 4},
        {"limit 0 copies the whole device", blocks({0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0, 7},
        {"a limit of 1 stops at the first blank block", blocks({0x55, 0x00, 0x55}), 1, 2},
    };
    for (const auto& row : rows)
    {
        wxRemoveFile(image());
        const BlockDeviceCopyResult result = copy(row.source, row.limit);
        EXPECT_EQ(result.outcome, BlockDeviceCopyResult::COMPLETED) << row.name << ": " << result.error;
        const Bytes expected(row.source.begin(), row.source.begin() + static_cast<long>(row.copiedBlocks * kBlock));
        EXPECT_EQ(result.bytesCopied, expected.size()) << row.name;
        EXPECT_TRUE(FakeBlockDevices::readBytes(image()) == expected) << row.name;
    }
}

TEST_F(BlockDeviceCopierTest, ALastShortBlockIsCopiedWhole)
{
    const Bytes source = blocks({0x55, 0x55}, 1000);
    const BlockDeviceCopyResult result = copy(source, 4);
    EXPECT_EQ(result.outcome, BlockDeviceCopyResult::COMPLETED);
    EXPECT_EQ(result.bytesCopied, 2 * kBlock + 1000);
    EXPECT_TRUE(FakeBlockDevices::readBytes(image()) == source);
}

TEST_F(BlockDeviceCopierTest, AnExistingImageIsNeverReplaced)
{
    FakeBlockDevices::writeBytes(image(), {1, 2, 3});
    const BlockDeviceCopyResult result = copy(blocks({0x55}), 4);
    EXPECT_EQ(result.outcome, BlockDeviceCopyResult::FAILED);
    EXPECT_NE(result.error.find("File exists"), std::string::npos) << result.error;
    EXPECT_EQ(FakeBlockDevices::readBytes(image()), (Bytes{1, 2, 3}));
}

TEST_F(BlockDeviceCopierTest, StartFailuresLeaveNothingBehind)
{
    FakeBlockDevices::writeBytes(dir.file("sdb"), blocks({0x55}));
    Recorder recorder;
    BlockDeviceCopier copier(&recorder);
    wxString error;
    EXPECT_FALSE(copier.start(dir.file("missing"), image(), error));
    EXPECT_EQ(error, "Cannot read " + dir.file("missing") + ": No such file or directory");
    EXPECT_FALSE(wxFileExists(BlockDeviceCopier::partPathOf(image())));

    // An unfinished copy of that name is someone else's.
    FakeBlockDevices::writeBytes(BlockDeviceCopier::partPathOf(image()), {9});
    error.clear();
    EXPECT_FALSE(copier.start(dir.file("sdb"), image(), error));
    EXPECT_TRUE(error.StartsWith("Cannot create " + BlockDeviceCopier::partPathOf(image()))) << error;
    EXPECT_EQ(FakeBlockDevices::readBytes(BlockDeviceCopier::partPathOf(image())), (Bytes{9}));
    EXPECT_FALSE(wxFileExists(image()));
    EXPECT_TRUE(recorder.results.empty());
}

TEST_F(BlockDeviceCopierTest, AReadFailureOrNoDataIsAFailureAndKeepsNoImage)
{
    wxFileName::Mkdir(dir.file("folder"));
    FakeBlockDevices::writeBytes(dir.file("empty"), {});
    const struct
    {
        const char* source;
        const char* error;
    } rows[] = {{"folder", ": Is a directory"}, {"empty", ": the device holds no data"}};
    for (const auto& row : rows)
    {
        Recorder recorder;
        BlockDeviceCopier copier(&recorder);
        wxString error;
        ASSERT_TRUE(copier.start(dir.file(row.source), image(), error)) << error;
        ASSERT_TRUE(recorder.waitEnded());
        copier.wait();
        ASSERT_EQ(recorder.results.size(), 1u);
        EXPECT_EQ(recorder.results[0].outcome, BlockDeviceCopyResult::FAILED) << row.source;
        EXPECT_EQ(recorder.results[0].error, "Reading " + std::string(dir.file(row.source).utf8_str()) + row.error);
        EXPECT_FALSE(wxFileExists(image())) << row.source;
        EXPECT_FALSE(wxFileExists(BlockDeviceCopier::partPathOf(image()))) << row.source;
    }
}

// A pipe stands in for a slow card: the copy waits in the middle until the test lets it on.
TEST_F(BlockDeviceCopierTest, CancelStopsTheCopyAndDeletesThePartialImage)
{
    const wxString fifo = dir.file("slowcard");
    ASSERT_EQ(::mkfifo(fifo.utf8_str(), 0600), 0);
    std::mutex gate;
    std::condition_variable opened;
    int writer = -1;
    std::thread card([&] {
        const int fd = ::open(fifo.utf8_str(), O_WRONLY);
        {
            std::lock_guard<std::mutex> lock(gate);
            writer = fd;
        }
        opened.notify_all();
    });
    Recorder recorder;
    BlockDeviceCopier copier(&recorder);
    wxString error;
    ASSERT_TRUE(copier.start(fifo, image(), error)) << error;
    card.join();
    ASSERT_GE(writer, 0);
    const Bytes first = blocks({0x55});
    ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // The first block arrives at the partial image before the cancel.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FakeBlockDevices::readBytes(BlockDeviceCopier::partPathOf(image())).size() < kBlock &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(copier.isRunning());
    copier.cancel();
    ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    ::close(writer);
    ASSERT_TRUE(recorder.waitEnded());
    copier.wait();
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].outcome, BlockDeviceCopyResult::CANCELLED);
    EXPECT_FALSE(wxFileExists(image()));
    EXPECT_FALSE(wxFileExists(BlockDeviceCopier::partPathOf(image())));
}

TEST_F(BlockDeviceCopierTest, BlankBlocksAreWhollyZeroOrWhollyFF)
{
    const struct
    {
        Bytes block;
        bool blank;
    } rows[] = {
        {Bytes(kBlock, 0x00), true}, {Bytes(kBlock, 0xFF), true}, {Bytes(1, 0xFF), true},
        {Bytes(kBlock, 0x7F), false}, {Bytes{}, false},         {Bytes{0xFF, 0xFF, 0xFE}, false},
        {Bytes{0x00, 0xFF}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BlockDeviceCopier::isBlank(row.block.data(), row.block.size()), row.blank) << row.block.size();
}
