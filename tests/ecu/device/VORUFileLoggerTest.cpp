#include "ecu/device/VORUFileLogger.h"

#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"

#include "support/FillingDisk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

const size_t kBlock = 512;

Bytes readFile(const wxString& path)
{
    const std::string text = TempDir::readText(path);
    return Bytes(text.begin(), text.end());
}

// A packet of the type with payload bytes 1, 2, 3, ...
VORUPacket packetOf(uint8_t type, uint8_t payloadLength)
{
    Bytes payload(payloadLength);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i + 1);
    return VORUPacket(0, type, payloadLength, payload.empty() ? nullptr : payload.data());
}

Bytes bytesOf(const VORUPacket& packet)
{
    return Bytes(packet.getData(), packet.getData() + packet.getSize());
}

// The packets of a log's data blocks as the log reader finds them: the framer starts afresh
// at each block, since the filler newline looks like a start byte.
struct ReadBack
{
    std::vector<Bytes> packets;
    int crcErrors = 0;
};

ReadBack readBack(const Bytes& file)
{
    ReadBack result;
    VORUPacketFramer framer;
    for (size_t block = kBlock; block + kBlock <= file.size(); block += kBlock)
    {
        framer.reset();
        for (size_t i = block; i < block + kBlock; ++i)
        {
            const int answer = framer.putByte(file[i]);
            if (answer == VORUPacketFramer::PACKET_CRC_ERROR)
                ++result.crcErrors;
            if (answer != VORUPacketFramer::PACKET_OK)
                continue;
            const VORUPacket packet(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                    framer.m_receivedCrc);
            result.packets.push_back(bytesOf(packet));
        }
    }
    return result;
}

// A block holding these bytes from offset 0, zeros after them and the newline at the end.
Bytes blockOf(const Bytes& start)
{
    Bytes block(kBlock, 0);
    std::copy(start.begin(), start.end(), block.begin());
    if (start.size() < kBlock)
        block.back() = 0x0A;
    return block;
}

Bytes blockAt(const Bytes& file, size_t index)
{
    return Bytes(file.begin() + static_cast<long>(index * kBlock), file.begin() + static_cast<long>((index + 1) * kBlock));
}

// What the writer told of a recording that failed.
struct Told
{
    wxString path;
    wxString problem;
    bool keptData;
};

class VORUFileLoggerTest : public ::testing::Test
{
protected:
    VORUFileLoggerTest()
    {
        logger.setFileName(path);
        logger.setHeaderText("# Quor Log Header, 512 byte\nLogVersion=2\n");
        logger.setFailureListener([this](const wxString& file, const wxString& problem, bool keptData) {
            told.push_back(Told{file, problem, keptData});
        });
    }

    TempDir dir;
    wxString path = dir.file("live.quorlog");
    VORUFileLogger logger;
    std::vector<Told> told;
};

// A packet of type 7 with 200 payload bytes, the first of them the number: two fit a block.
VORUPacket numbered(uint8_t number)
{
    Bytes payload(200, 0x33);
    payload[0] = number;
    return VORUPacket(0, 7, 200, payload.data());
}

// The first payload byte of every packet the program's log reader finds, up to the end.
std::vector<int> numbersReadFrom(const wxString& file)
{
    std::vector<int> numbers;
    QuorLogReader reader;
    reader.open(file);
    EXPECT_GE(reader.ParseHeader(), 0) << file;
    VORUPacket packet;
    int result = 0;
    while ((result = reader.getNext(packet)) == 0 && numbers.size() < 100)
        numbers.push_back(packet.getLength() > 0 ? packet.getPayload()[0] : -1);
    EXPECT_EQ(result, QuorLogReader::END_OF_DATA);
    return numbers;
}
}

TEST_F(VORUFileLoggerTest, OnePacketGivesTheHeaderBlockAndOneDataBlock)
{
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);

    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    const std::string header = "# Quor Log Header, 512 byte\nLogVersion=2\n";
    EXPECT_EQ(blockAt(file, 0), blockOf(Bytes(header.begin(), header.end())));
    EXPECT_EQ(blockAt(file, 1), blockOf({0x0A, 0x00, 0x90, 0x00, 0x1D, 0xC0}));
    EXPECT_FALSE(logger.isFileOpen());
    EXPECT_FALSE(logger.hasWriteError());
}

TEST_F(VORUFileLoggerTest, HeaderBuiltForTheEcuIsWrittenAsIt)
{
    FirmwareInfo info;
    const wxString header = RawLogHelper::getAsFileString(info, 2, false);
    logger.setHeaderText(header);
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);

    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    const std::string text(file.begin(), file.begin() + static_cast<long>(header.length()));
    EXPECT_EQ(text, header.ToStdString());
    EXPECT_NE(text.find("LogVersion=2\n"), std::string::npos);
    EXPECT_NE(text.find("BlockSize=512\n"), std::string::npos);
}

TEST_F(VORUFileLoggerTest, PacketsAreNeverSplitAcrossBlocks)
{
    struct Row
    {
        std::vector<uint8_t> payloadLengths;
        // Per data block: the packets (by index) it starts with, and whether the block is full.
        std::vector<std::vector<size_t>> blocks;
        std::vector<bool> full;
    };
    const std::vector<Row> rows = {
        // 261-byte packets: two would need 522 bytes.
        {{255, 255, 255}, {{0}, {1}, {2}}, {false, false, false}},
        // 261 + 251 = 512: the block ends with the last CRC byte, no newline; the next starts anew.
        {{255, 245, 0}, {{0, 1}, {2}}, {true, false}},
        // 511 bytes used: the newline stays.
        {{255, 244}, {{0, 1}}, {false}},
    };
    for (const Row& row : rows)
    {
        TempDir rowDir;
        VORUFileLogger rowLogger;
        rowLogger.setFileName(rowDir.file("row.quorlog"));
        rowLogger.setLogging(true);
        std::vector<VORUPacket> sent;
        for (size_t i = 0; i < row.payloadLengths.size(); ++i)
        {
            sent.push_back(packetOf(static_cast<uint8_t>(7 + i), row.payloadLengths[i]));
            rowLogger.addPacket(sent.back());
        }
        rowLogger.setLogging(false);

        const Bytes file = readFile(rowDir.file("row.quorlog"));
        ASSERT_EQ(file.size(), (row.blocks.size() + 1) * kBlock);
        for (size_t b = 0; b < row.blocks.size(); ++b)
        {
            Bytes start;
            for (size_t index : row.blocks[b])
            {
                const Bytes packet = bytesOf(sent[index]);
                start.insert(start.end(), packet.begin(), packet.end());
            }
            EXPECT_EQ(start.size() == kBlock, row.full[b]);
            EXPECT_EQ(blockAt(file, b + 1), blockOf(start)) << "block " << b + 1;
        }
        const ReadBack back = readBack(file);
        EXPECT_EQ(back.crcErrors, 0);
        ASSERT_EQ(back.packets.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(back.packets[i], bytesOf(sent[i]));
    }
}

TEST_F(VORUFileLoggerTest, ManyPacketsReadBackWithGoodCrcsBlockByBlock)
{
    logger.setLogging(true);
    std::vector<Bytes> sent;
    for (int i = 0; i < 500; ++i)
    {
        const VORUPacket packet = packetOf(static_cast<uint8_t>(i % 200), static_cast<uint8_t>((i * 37) % 256));
        sent.push_back(bytesOf(packet));
        logger.addPacket(packet);
    }
    logger.setLogging(false);

    const Bytes file = readFile(path);
    EXPECT_EQ(file.size() % kBlock, 0u);
    const ReadBack back = readBack(file);
    EXPECT_EQ(back.crcErrors, 0);
    EXPECT_EQ(back.packets, sent);
}

TEST_F(VORUFileLoggerTest, LoggingOffWithoutAPacketCreatesNoFile)
{
    logger.setLogging(true);
    logger.setLogging(false);
    EXPECT_FALSE(wxFileExists(path));
    // Off while off changes nothing either.
    logger.setLogging(false);
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(VORUFileLoggerTest, PacketsWhileLoggingIsOffAreDropped)
{
    logger.addPacket(VORUPacket(0, 144, 0));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(logger.getFillPosition(), 0u);
}

TEST_F(VORUFileLoggerTest, HeaderLongerThanTheBlockIsLeftOutAndTheRecordingGoesOn)
{
    LogCapture log;
    logger.setHeaderText(wxString('x', 600));
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);

    EXPECT_EQ(log.count("VORUFileLogger::writeHeader() - header data too long!!"), 1u);
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(blockAt(file, 0), blockOf({}));
    EXPECT_EQ(blockAt(file, 1), blockOf({0x0A, 0x00, 0x90, 0x00, 0x1D, 0xC0}));
}

TEST_F(VORUFileLoggerTest, HeaderOfExactlyTheBlockSizeHasNoNewline)
{
    logger.setHeaderText(wxString('h', kBlock));
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(blockAt(file, 0), Bytes(kBlock, 'h'));
}

TEST_F(VORUFileLoggerTest, LoggingOnAgainStartsANewFileWithACleanHeader)
{
    const wxString second = dir.file("second.quorlog");
    logger.setLogging(true);
    logger.addPacket(packetOf(7, 100));
    logger.setFileName(second);
    logger.setHeaderText("second\n");
    logger.setLogging(true);
    // The first file stays as it was until a packet comes for the second.
    EXPECT_TRUE(logger.isFileOpen());
    logger.addPacket(packetOf(8, 10));
    logger.setLogging(false);

    const Bytes first = readFile(path);
    ASSERT_EQ(first.size(), 1024u);
    EXPECT_EQ(blockAt(first, 1), blockOf(bytesOf(packetOf(7, 100))));
    const Bytes next = readFile(second);
    ASSERT_EQ(next.size(), 1024u);
    EXPECT_EQ(blockAt(next, 0), blockOf({'s', 'e', 'c', 'o', 'n', 'd', '\n'}));
    EXPECT_EQ(blockAt(next, 1), blockOf(bytesOf(packetOf(8, 10))));
}

TEST_F(VORUFileLoggerTest, AnOldFileOfTheSameNameIsReplaced)
{
    TempDir::writeText(path, std::string(5000, 'o'));
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);
    EXPECT_EQ(readFile(path).size(), 1024u);
}

TEST_F(VORUFileLoggerTest, DestructionWhileLoggingWritesTheLastBlock)
{
    {
        VORUFileLogger scoped;
        scoped.setFileName(path);
        scoped.setLogging(true);
        scoped.addPacket(packetOf(7, 20));
    }
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(blockAt(file, 1), blockOf(bytesOf(packetOf(7, 20))));
}

TEST_F(VORUFileLoggerTest, QueuedPagePacketsOpenEveryNewFile)
{
    logger.setQueueing(true);
    logger.addPacket(packetOf(5, 4));
    logger.addPacket(packetOf(13, 3));
    EXPECT_EQ(logger.getQueueSize(), 2u);
    logger.setLogging(true);
    logger.addPacket(packetOf(7, 2));
    // Page packets go on being held, not written.
    logger.addPacket(packetOf(14, 1));
    logger.setLogging(false);

    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), 1024u);
    const ReadBack back = readBack(file);
    EXPECT_EQ(back.packets,
              (std::vector<Bytes>{bytesOf(packetOf(5, 4)), bytesOf(packetOf(13, 3)), bytesOf(packetOf(7, 2))}));
    EXPECT_EQ(logger.getQueueSize(), 3u);
    logger.setQueueing(false);
    EXPECT_EQ(logger.getQueueSize(), 0u);
}

TEST_F(VORUFileLoggerTest, FileThatCannotBeCreatedIsReportedOnceAndEndsTheRecording)
{
    LogCapture log;
    const wxString missing = dir.file("no-such-dir/live.quorlog");
    logger.setFileName(missing);
    logger.setLogging(true);
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.addPacket(VORUPacket(0, 144, 0));
    EXPECT_TRUE(logger.hasWriteError());
    EXPECT_FALSE(logger.isLogging());
    EXPECT_EQ(log.countContaining("VORUFileLogger::writeHeader() - cannot create"), 1u);
    EXPECT_FALSE(wxFileExists(missing));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, missing);
    EXPECT_EQ(told[0].problem, "cannot be created (" + WriteTroubleNotice::describe(ENOENT) + ")");
    EXPECT_FALSE(told[0].keptData);

    // A new recording to a good place works again.
    logger.setFileName(path);
    logger.setLogging(true);
    EXPECT_FALSE(logger.hasWriteError());
    logger.addPacket(VORUPacket(0, 144, 0));
    logger.setLogging(false);
    EXPECT_EQ(readFile(path).size(), 1024u);
}

TEST_F(VORUFileLoggerTest, FirstWriteErrorIsReportedAndStopsTheLogging)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    LogCapture log;
    logger.setFileName("/dev/full");
    logger.setLogging(true);
    for (int i = 0; i < 10; ++i)
        logger.addPacket(packetOf(7, 200));
    EXPECT_TRUE(logger.hasWriteError());
    EXPECT_FALSE(logger.isLogging());
    EXPECT_FALSE(logger.isFileOpen());
    EXPECT_EQ(log.countContaining("VORUFileLogger::flushBlock() - cannot write to /dev/full"), 1u);
    logger.setLogging(false);
    EXPECT_EQ(log.countContaining("cannot write"), 1u);
}

TEST_F(VORUFileLoggerTest, DiskFullEndsTheLogWithItsLastWholeBlockAndARecordingAfterwardsWorks)
{
    LogCapture log;
    FirmwareInfo info;
    logger.setHeaderText(RawLogHelper::getAsFileString(info, 2, false));
    FillingDisk disk(".quorlog");
    logger.setLogging(true);
    for (uint8_t number = 1; number <= 4; ++number)
        logger.addPacket(numbered(number));
    // The header and the block of packets 1 and 2 are on disk; 3 and 4 wait in the next block,
    // of which the disk takes 100 bytes.
    ASSERT_EQ(readFile(path).size(), 2 * kBlock);
    disk.fill(100);
    logger.addPacket(numbered(5));
    EXPECT_FALSE(logger.isLogging());
    EXPECT_TRUE(logger.hasWriteError());
    EXPECT_EQ(logger.getWriteErrorNumber(), ENOSPC);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].path, path);
    EXPECT_EQ(told[0].problem, "cannot be written (disk full)");
    EXPECT_TRUE(told[0].keptData);
    EXPECT_EQ(log.countContaining("VORUFileLogger::flushBlock() - cannot write to " + path + " (disk full)"), 1u);

    // Later packets and the stop change nothing and tell nothing more.
    logger.addPacket(numbered(6));
    logger.setLogging(false);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(readFile(path).size(), 2 * kBlock) << "the torn block is cut off";
    EXPECT_EQ(numbersReadFrom(path), (std::vector<int>{1, 2}));

    // With room again a new recording is whole.
    disk.makeRoom();
    const wxString next = dir.file("next.quorlog");
    logger.setFileName(next);
    logger.setLogging(true);
    EXPECT_FALSE(logger.hasWriteError());
    logger.addPacket(numbered(7));
    logger.setLogging(false);
    EXPECT_EQ(numbersReadFrom(next), (std::vector<int>{7}));
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(VORUFileLoggerTest, AFileThatGotNotEvenItsHeaderIsRemoved)
{
    for (const long long room : {0LL, 100LL})
    {
        SCOPED_TRACE(room);
        told.clear();
        FillingDisk disk(".quorlog");
        disk.fill(room);
        logger.setLogging(true);
        logger.addPacket(numbered(1));
        EXPECT_FALSE(logger.isLogging());
        EXPECT_FALSE(wxFileExists(path));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].problem, "cannot be written (disk full)");
        EXPECT_FALSE(told[0].keptData);
    }
}

TEST(VORUFileLoggerBlockTest, AppendBeyondTheBlockCopiesNothing)
{
    LogCapture log;
    VORUFileLogger logger(16);
    const Bytes ten(10, 0x55);
    EXPECT_TRUE(logger.appendToBlock(ten.data(), 10));
    EXPECT_FALSE(logger.appendToBlock(ten.data(), 7));
    EXPECT_EQ(logger.getFillPosition(), 10u);
    EXPECT_EQ(log.countContaining("data too long"), 1u);
    logger.setBlockSize(32);
    EXPECT_EQ(logger.getBlockSize(), 32u);
    EXPECT_EQ(logger.getFillPosition(), 0u);
}
