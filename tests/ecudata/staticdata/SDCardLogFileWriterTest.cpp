/*
 * Builds SD card recordings in memory, runs them through SDCardLogFileWriter and compares the
 * files on disk byte for byte with packets worked out here. Input flows from recordBlock, or from
 * frame, escaped and block, into a save call; the output comes back through readFile and
 * packetsOf, while packet and withPage give the expected bytes. The fixture points the folders at
 * a temporary root and records the user log, so a test can check the result, the files and the
 * messages of one save together.
 */
#include "StaticDataTestSupport.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorLogReader.h"
#include "ecudata/staticdata/SDCardLogFileWriter.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/FillingDisk.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Unit of the card data and of the files alike: recordings are read in blocks of this size, and
// each log starts with one block of header before its data.
constexpr size_t kBlock = 512;

// CRC-16/MODBUS bit by bit, so the expected packets do not share the program's table.
uint16_t modbusCrc(const uint8_t* bytes, size_t count)
{
    // The MODBUS form starts at all ones and shifts right, low bit first. With another start value
    // each expected packet would miss in its last two bytes.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// The ECU packet as the log must hold it: 0x0A, address, 7, length, payload, CRC low first.
Bytes packet(uint8_t address, const Bytes& payload)
{
    // The length byte counts the payload alone. The cast would drop the high bits of a payload
    // above 255 bytes, so callers stay at or below that.
    Bytes out{0x0A, address, 7, static_cast<uint8_t>(payload.size())};
    out.insert(out.end(), payload.begin(), payload.end());
    // The sum leaves out the leading 0x0A and runs from the address to the end of the payload,
    // hence the start one byte in and the count one less.
    const uint16_t crc = modbusCrc(out.data() + 1, out.size() - 1);
    out.push_back(static_cast<uint8_t>(crc & 0xFF));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

// Puts 0, 0 and the page in front of the data, so a payload is three bytes longer than its record.
// That sets the record limit: 252 + 3 = 255 still fits the length byte, 253 + 3 = 256 does not.
Bytes withPage(uint8_t page, const Bytes& data)
{
    Bytes out{0, 0, page};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A decoded frame: data, type byte, CRC of both, low byte first.
Bytes frame(const Bytes& data, uint8_t type)
{
    Bytes out = data;
    out.push_back(type);
    // Taken after the type was added, so the sum covers it as well. A frame is therefore three
    // bytes longer than its data: 16 bytes of data make a frame of 19.
    const uint16_t crc = modbusCrc(out.data(), out.size());
    out.push_back(static_cast<uint8_t>(crc & 0xFF));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

// The frame as it travels: 0x7E and 0x7D escaped, 0x7E at the end.
Bytes escaped(const Bytes& decoded)
{
    Bytes out;
    for (uint8_t b : decoded)
    {
        // 0x7E becomes 7D 5E and 0x7D becomes 7D 5D. Type and CRC bytes pass through here too, so
        // a bare 0x7E can only be the end of a frame.
        if (b == 0x7E || b == 0x7D)
        {
            out.push_back(0x7D);
            out.push_back(static_cast<uint8_t>(b ^ 0x20));
        }
        else
        {
            out.push_back(b);
        }
    }
    out.push_back(0x7E);
    return out;
}

// One card block: the bytes in front, zeros after.
Bytes block(const Bytes& content)
{
    // Content above 512 bytes is cut without notice, so a caller has to keep its escaped frames
    // within one block.
    Bytes out(kBlock, 0);
    std::copy(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(std::min(content.size(), kBlock)),
              out.begin());
    return out;
}

// A card block of fixed-length records: 511 data bytes, then the record length in the last byte.
// The data steps by 7 modulo 256 (3, 10, 17, ...) and repeats only after 256 bytes, so a record
// read from a shifted position does not match the expected one.
Bytes recordBlock(uint8_t recordLength)
{
    Bytes out(kBlock, 0);
    for (size_t i = 0; i + 1 < kBlock; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + 3);
    out[kBlock - 1] = recordLength;
    return out;
}

void append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

Bytes readFile(const wxString& path)
{
    const std::string text = TempDir::readText(path);
    return Bytes(text.begin(), text.end());
}

// The packets of a packet log, block by block as the logger packs them.
std::vector<Bytes> packetsOf(const Bytes& file)
{
    std::vector<Bytes> packets;
    // Starts one block in to pass the header; a tail shorter than a block is ignored.
    for (size_t at = kBlock; at + kBlock <= file.size(); at += kBlock)
    {
        size_t pos = 0;
        // Zero padding ends the packets of a block, as it does not start with 0x0A. The check on
        // four bytes keeps the length byte inside the block.
        while (pos + 4 <= kBlock && file[at + pos] == 0x0A)
        {
            // Four bytes before the payload and two of CRC after it. A record of 100 has length
            // byte 103 and takes 109 bytes, so four fit a block (436) and the fifth starts the
            // next one.
            const size_t size = file[at + pos + 3] + 6u;
            if (pos + size > kBlock)
                break;
            packets.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + pos),
                                 file.begin() + static_cast<std::ptrdiff_t>(at + pos + size));
            pos += size;
        }
    }
    return packets;
}

// Gives the header text up to its first zero byte. Without a zero, find returns npos and the whole
// first block comes back; a shorter file gives what it has.
std::string headerOf(const Bytes& file)
{
    const size_t end = std::min(file.size(), kBlock);
    std::string text(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
    return text.substr(0, text.find('\0'));
}

// Each test gets its own temporary root, user log and firmware data. The user log window is
// registered by address, so TearDown has to clear it before the member is destroyed.
class SDCardLogFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unset before the folders are looked up, so that a value left in the environment of the
        // test run cannot take part in the lookup.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        // This form of the path ends with a separator, which the name test relies on when it
        // compares folders; the form without it is used to create and remove the folder.
        m_folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
        ASSERT_FALSE(m_folder.empty());
        DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_ECU, false));
        UserLog::setWindow(&m_userLog, 5);
        m_info.setSerialNumber("v1_2345");
    }
    void TearDown() override
    {
        UserLog::clearWindow();
        // The write hook is not a member of the fixture, so it is reset here to keep one test's
        // hook from reaching the next.
        FileHelper::setWriteCall(nullptr);
    }

    // Without an image and a description the log holds card records alone. The position counts
    // from 0 while the file name counts from 1: position 4 gives "-005-".
    SDCardLogFileWriter writer(int position = 0)
    {
        SDCardLogFileWriter w(m_info, nullptr, nullptr);
        w.setFilePosition(position);
        return w;
    }

    // Lists the files directly in the log folder, not those in subfolders, sorted so that the
    // result does not depend on the order of the file system.
    wxArrayString filesInFolder() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxEmptyString, wxDIR_FILES);
        files.Sort();
        return files;
    }

    size_t savedLines() const { return m_userLog.countContaining("SDCard log has been saved to: "); }

    TempDir m_root;
    wxString m_folder;
    RecordingUserLogWindow m_userLog;
    FirmwareInfo m_info;
};
}

// Checks the helper and not the writer: the other expectations rest on it, and 0x4B37 is the known
// MODBUS sum of this string.
TEST(SDCardLogFileWriterCrcTest, TestCrcMatchesTheModbusCheckValue)
{
    const std::string check = "123456789";
    EXPECT_EQ(modbusCrc(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);
}

// Each record of a block becomes one packet, numbered on across blocks; L = 0 holds nothing.
TEST_F(SDCardLogFileWriterTest, BlockRecordsBecomeNumberedPacketsByteForByte)
{
    struct Row
    {
        std::vector<uint8_t> lengths;
        size_t packets;
    };
    // The packet counts are whole records in 511 bytes: 511 / 100 = 5 with 11 bytes left over, 511
    // / 7 = 73, 511 / 252 = 2. The block with length 0 adds none and does not break the numbering
    // around it.
    const Row rows[] = {
        {{100}, 5},
        // 511 records: the number wraps from 255 to 0 inside the block.
        {{1}, 511},
        {{100, 0, 7}, 5 + 73},
        {{252}, 2},
    };
    for (const Row& row : rows)
    {
        Bytes data;
        for (uint8_t length : row.lengths)
            append(data, recordBlock(length));
        // A rest shorter than a block is not read.
        data.push_back(0x55);
        SDCardLogFileWriter w = writer();
        ASSERT_TRUE(w.saveBlockLog(data.data(), data.size())) << w.getError();

        std::vector<Bytes> expected;
        for (size_t b = 0; b < row.lengths.size(); ++b)
        {
            const size_t length = row.lengths[b];
            if (length == 0)
                continue;
            const uint8_t* bytes = data.data() + b * kBlock;
            // The address is the count of packets so far, cut to a byte, so numbering runs on into
            // the next block and starts again after 255.
            for (size_t i = 0; i < 511 / length; ++i)
                expected.push_back(packet(static_cast<uint8_t>(expected.size()),
                                          withPage(1, Bytes(bytes + i * length, bytes + (i + 1) * length))));
        }
        const std::vector<Bytes> packets = packetsOf(readFile(w.getLogPath()));
        ASSERT_EQ(packets.size(), row.packets) << "first length " << int(row.lengths[0]);
        EXPECT_EQ(packets, expected) << "first length " << int(row.lengths[0]);
        EXPECT_TRUE(w.getTriggerLogPath().empty());
    }
    if (!HasFailure())
    {
        // States the wrap on its own, without the loop's calculation: packet 255 has address 255
        // and packet 256 has address 0.
        const Bytes data = recordBlock(1);
        SDCardLogFileWriter w = writer();
        ASSERT_TRUE(w.saveBlockLog(data.data(), data.size()));
        const std::vector<Bytes> packets = packetsOf(readFile(w.getLogPath()));
        ASSERT_EQ(packets.size(), 511u);
        EXPECT_EQ(packets[255][1], 255);
        EXPECT_EQ(packets[256][1], 0);
    }
}

// Reads the file through the program's own reader instead of packetsOf, so header, version and
// packets have to suit it too. The two blocks give 511 / 100 = 5 and 511 / 50 = 10 records.
TEST_F(SDCardLogFileWriterTest, TheLogOpensInTheLogReaderAsVersionTwo)
{
    Bytes data = recordBlock(100);
    append(data, recordBlock(50));
    SDCardLogFileWriter w = writer();
    ASSERT_TRUE(w.saveBlockLog(data.data(), data.size()));

    QuorLogReader reader;
    reader.open(w.getLogPath());
    ASSERT_GE(reader.ParseHeader(), 0);
    EXPECT_EQ(reader.getVersion(), 2);
    EXPECT_EQ(reader.getHeaderValue("SerialNumber"), "v1_2345");
    VORUPacket read;
    int count = 0;
    while (reader.getNext(read) == 0)
    {
        EXPECT_EQ(read.getPageIndex(), 1);
        ++count;
    }
    EXPECT_EQ(count, 5 + 10);
}

// Real-time frames keep type and CRC; GPS frames become the page-32 record with zeros after
// it; other types, bad CRCs and a frame cut by the block end give nothing.
TEST_F(SDCardLogFileWriterTest, FramedRecordingGivesPacketsAndATriggerLogOfOneBaseName)
{
    // The data holds both bytes that need escaping, so the expected packet matches only if they
    // are turned back before the frame is stored.
    const Bytes realtime = frame({0x11, 0x7E, 0x22, 0x7D, 0x33}, 0x20);
    const Bytes gpsData{0x12, 0x34, 0x56, 0x78, 0x00, 0x2F, 0x01, 0x02, 0x01, 0x02,
                        0x03, 2,    5,    0xA1, 0xA2, 0xA3, 0xA4, 0x77, 0x66};
    const Bytes gps = frame(gpsData, 0x30);
    Bytes badCrc = frame({1, 2, 3}, 0x20);
    // One flipped bit in the last byte breaks the CRC while length and type stay right.
    badCrc.back() ^= 0x01;

    Bytes first;
    append(first, escaped(realtime));
    append(first, escaped(frame({9, 9}, 0x21)));
    append(first, escaped(badCrc));
    append(first, escaped(gps));
    Bytes data = block(first);
    // A frame begun at the end of a block does not go on in the next one.
    const Bytes cut = escaped(frame({5, 6, 7, 8}, 0x20));
    // The first three bytes close block one, the rest opens block two and ends with its own 0x7E.
    // That remainder has to be dropped without losing the whole frame after it.
    std::copy(cut.begin(), cut.begin() + 3, data.end() - 3);
    Bytes second(cut.begin() + 3, cut.end());
    append(second, escaped(realtime));
    append(data, block(second));

    SDCardLogFileWriter w = writer(4);
    ASSERT_TRUE(w.saveFramedLog(data.data(), data.size())) << w.getError();

    Bytes gpsPayload = withPage(0x20, {0x02, 0xC7, 0x65, 0xB8, 0x00, 0x07, 0x2C, 0xF2, 0x00, 0x31, 0x24, 0x00, 0x19,
                                       0xFF, 0xA1, 0xA2, 0xA3, 0xA4});
    // The 19 data bytes make a frame of 22, and the payload is 22 + 4 = 26 bytes: 3 of prefix, 18
    // of record, 5 zeros. The two data bytes after the first 17 do not show up in it.
    gpsPayload.resize(gps.size() + 4, 0);
    // The addresses are 0, 1 and 2 although more frames went in: a dropped frame uses up no
    // number.
    const std::vector<Bytes> expected{packet(0, withPage(1, realtime)), packet(1, gpsPayload),
                                      packet(2, withPage(1, realtime))};
    EXPECT_EQ(packetsOf(readFile(w.getLogPath())), expected);

    const wxFileName log(w.getLogPath());
    const wxFileName trigger(w.getTriggerLogPath());
    EXPECT_EQ(log.GetPath(), trigger.GetPath());
    EXPECT_EQ(log.GetName(), trigger.GetName());
    EXPECT_EQ(log.GetExt(), "quorlog");
    EXPECT_EQ(trigger.GetExt(), "triggerlog");
    EXPECT_TRUE(log.GetName().StartsWith("v1_2345-005-SDCard-")) << log.GetName();
    EXPECT_EQ(filesInFolder().size(), 2u);

    const Bytes triggerFile = readFile(w.getTriggerLogPath());
    // The trigger log is one header block and then the recording unchanged, with the frames that
    // the packet log leaves out.
    ASSERT_EQ(triggerFile.size(), kBlock + data.size());
    EXPECT_EQ(Bytes(triggerFile.begin() + kBlock, triggerFile.end()), data);
    const std::string triggerHeader = headerOf(triggerFile);
    EXPECT_EQ(triggerHeader.rfind("# Quor Trigger Log Header", 0), 0u);
    EXPECT_NE(triggerHeader.find("LogVersion=3\n"), std::string::npos);
    const std::string logHeader = headerOf(readFile(w.getLogPath()));
    EXPECT_EQ(logHeader.rfind("# Quor Log Header", 0), 0u);
    EXPECT_NE(logHeader.find("LogVersion=2\n"), std::string::npos);
    EXPECT_EQ(savedLines(), 1u);
}

// Calls the conversion directly, without a file, to pin each field of the 18-byte record and the
// refusal of a short frame.
TEST(SDCardLogFileWriterGpsTest, RecordFollowsTheGpsPageLayout)
{
    struct Row
    {
        Bytes data;
        Bytes record;
    };
    // High bytes come first. In the first row 0x1234 * 10000 + 0x5678 = 46622136 = 0x02C765B8, and
    // 0x002F * 10000 + 0x0102 = 470258 = 0x00072CF2. The next three bytes give 10000 + 258 * 10 +
    // 3 / 10 = 12580 = 0x3124, then 2 * 10 + 5 = 25. A fixed 0xFF follows, and the last four bytes
    // are copied. The row of zeros shows the 10000 alone, as 0x2710.
    const Row rows[] = {
        {{0x12, 0x34, 0x56, 0x78, 0x00, 0x2F, 0x01, 0x02, 0x01, 0x02, 0x03, 2, 5, 0xA1, 0xA2, 0xA3, 0xA4},
         {0x02, 0xC7, 0x65, 0xB8, 0x00, 0x07, 0x2C, 0xF2, 0x00, 0x31, 0x24, 0x00, 0x19, 0xFF, 0xA1, 0xA2, 0xA3, 0xA4}},
        {Bytes(17, 0xFF),
         {0x27, 0x10, 0xD8, 0xEF, 0x27, 0x10, 0xD8, 0xEF, 0x0A, 0x27, 0x1F, 0x0A, 0xF5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {Bytes(17, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x27, 0x10, 0, 0, 0xFF, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        const Bytes decoded = frame(row.data, 0x30);
        // Filled with 0xEE so that a byte the conversion leaves unwritten shows up in the
        // comparison.
        Bytes record(SDCardLogFileWriter::kGpsRecordSize, 0xEE);
        ASSERT_TRUE(SDCardLogFileWriter::convertGpsRecord(decoded.data(), decoded.size(), record.data()));
        EXPECT_EQ(record, row.record);
    }
    // One data byte too few: the call returns false and must leave the output buffer as it was.
    const Bytes shortFrame = frame(Bytes(16, 1), 0x30);
    Bytes record(SDCardLogFileWriter::kGpsRecordSize, 0xEE);
    EXPECT_FALSE(SDCardLogFileWriter::convertGpsRecord(shortFrame.data(), shortFrame.size(), record.data()));
    EXPECT_EQ(record, Bytes(SDCardLogFileWriter::kGpsRecordSize, 0xEE));
}

// What cannot become a packet is left out and named in the logs; the rest is kept.
TEST_F(SDCardLogFileWriterTest, OversizedRecordsAndShortOrLongGpsFramesAreSkippedAndLogged)
{
    LogCapture log;
    // Two records of 253 would fit this block, yet it gives one log line and no packets; the five
    // packets all come from the second block.
    Bytes blocks = recordBlock(253);
    append(blocks, recordBlock(100));
    SDCardLogFileWriter w = writer();
    ASSERT_TRUE(w.saveBlockLog(blocks.data(), blocks.size()));
    EXPECT_EQ(packetsOf(readFile(w.getLogPath())).size(), 5u);
    EXPECT_EQ(log.countContaining("record length 253"), 1u);
    EXPECT_EQ(m_userLog.countContaining("record length above 252 skipped"), 1u);

    const Bytes shortGps = frame(Bytes(16, 1), 0x30);
    // With 249 data bytes the frame has 252, and its payload would need 252 + 4 = 256 bytes, one
    // above what the length byte can hold.
    const Bytes longGps = frame(Bytes(249, 1), 0x30);
    // The frame has 253 bytes, and with the prefix of three the payload would again be 256.
    const Bytes longRealtime = frame(Bytes(250, 2), 0x20);
    const Bytes realtime = frame({1, 2, 3}, 0x20);
    Bytes framed = block(escaped(shortGps));
    append(framed, block(escaped(longGps)));
    append(framed, block(escaped(longRealtime)));
    append(framed, block(escaped(realtime)));
    ASSERT_TRUE(w.saveFramedLog(framed.data(), framed.size()));
    // The same writer saves a second time, and its path now names the new file, whose single
    // packet starts at 0 again.
    const std::vector<Bytes> expected{packet(0, withPage(1, realtime))};
    EXPECT_EQ(packetsOf(readFile(w.getLogPath())), expected);
    EXPECT_EQ(log.countContaining("GPS frame of 19 bytes skipped"), 1u);
    EXPECT_EQ(log.countContaining("GPS frame of 252 bytes skipped"), 1u);
    EXPECT_EQ(m_userLog.countContaining("2 GPS frames of a wrong length skipped"), 1u);
}

// A save that gives no file, or loses part of one, is an error and never "saved to".
TEST_F(SDCardLogFileWriterTest, NoDataOrAFailedWriteIsReportedAndNotSaved)
{
    const Bytes emptyBlock(kBlock, 0);
    const Bytes records = recordBlock(100);
    struct Row
    {
        const char* what;
        const uint8_t* data;
        size_t length;
        bool framed;
    };
    // A null pointer has to be refused even with a length beside it, and a full block of zeros
    // counts as no data because its record length is 0.
    const Row rows[] = {
        {"null block", nullptr, 0, false},
        {"null framed", nullptr, 4096, true},
        {"zero length", records.data(), 0, false},
        {"shorter than a block", records.data(), kBlock - 1, false},
        {"no records", emptyBlock.data(), emptyBlock.size(), false},
    };
    for (const Row& row : rows)
    {
        m_userLog.clear();
        SDCardLogFileWriter w = writer();
        const bool saved = row.framed ? w.saveFramedLog(row.data, row.length) : w.saveBlockLog(row.data, row.length);
        EXPECT_FALSE(saved) << row.what;
        EXPECT_FALSE(w.getError().empty()) << row.what;
        EXPECT_EQ(savedLines(), 0u) << row.what;
        // One failure gives one line for the user, with no second message about the same save.
        EXPECT_EQ(m_userLog.m_lines.size(), 1u) << row.what;
        if (!m_userLog.m_lines.empty())
        {
            EXPECT_EQ(m_userLog.m_lines[0].first, 2) << row.what;
        }
    }
    // None of the refused saves may leave an empty or header-only file behind.
    EXPECT_TRUE(filesInFolder().IsEmpty());

    // The trigger log cannot be written: the recording is not saved.
    m_userLog.clear();
    const Bytes framed = block(escaped(frame({1, 2, 3}, 0x20)));
    SDCardLogFileWriter w = writer();
    {
        // The disk is full under the trigger log alone; the packet log beside it is written.
        FillingDisk disk(".triggerlog");
        disk.fill(0);
        EXPECT_FALSE(w.saveFramedLog(framed.data(), framed.size()));
    }
    // The save counts as one unit: with the trigger log lost, its path is empty and success is not
    // announced, even though the packet log was written.
    EXPECT_TRUE(w.getTriggerLogPath().empty());
    EXPECT_EQ(savedLines(), 0u);
    EXPECT_EQ(m_userLog.countContaining("could not be saved"), 1u);

    // The folder has gone: the packet log cannot be created.
    m_userLog.clear();
    // Removed with its content, since the step before may have left files in it. The writer has to
    // report the missing folder.
    ASSERT_TRUE(wxFileName::Rmdir(DirHelper::getDir(DirHelper::DIR_ECU, false), wxPATH_RMDIR_RECURSIVE));
    EXPECT_FALSE(w.saveBlockLog(records.data(), records.size()));
    EXPECT_FALSE(w.getError().empty());
    EXPECT_EQ(savedLines(), 0u);
}

TEST_F(SDCardLogFileWriterTest, NamesCarrySerialPositionDateAndTimeAndACounterOnARepeat)
{
    const Bytes data = recordBlock(100);
    SDCardLogFileWriter w = writer(2);
    ASSERT_TRUE(w.saveBlockLog(data.data(), data.size()));
    const wxString first = w.getLogPath();
    ASSERT_TRUE(w.saveBlockLog(data.data(), data.size()));
    const wxString second = w.getLogPath();

    // The counter is optional in the pattern because the clock may move on a second between the
    // two saves; the names have to differ either way.
    wxRegEx dated("^v1_2345-003-SDCard-[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}(-[0-9]+)?\\.quorlog$");
    ASSERT_TRUE(dated.IsValid());
    EXPECT_TRUE(dated.Matches(wxFileName(first).GetFullName())) << first;
    EXPECT_TRUE(dated.Matches(wxFileName(second).GetFullName())) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(wxFileName(first).GetPath() + wxFileName::GetPathSeparator(), m_folder);
    EXPECT_EQ(filesInFolder().size(), 2u);
    // Each file numbers its packets from 0.
    EXPECT_EQ(packetsOf(readFile(second)).front()[1], 0);

    // A serial number unfit for a file name is left out of it.
    m_info.setSerialNumber("v1/../../x");
    // The separators in the serial number would lead out of the log folder. The name then begins
    // at the dash before the position, and the file still lands in the folder.
    SDCardLogFileWriter unsafe = writer(0);
    ASSERT_TRUE(unsafe.saveBlockLog(data.data(), data.size()));
    EXPECT_TRUE(wxFileName(unsafe.getLogPath()).GetFullName().StartsWith("-001-SDCard-")) << unsafe.getLogPath();
    EXPECT_EQ(wxFileName(unsafe.getLogPath()).GetPath() + wxFileName::GetPathSeparator(), m_folder);
}

TEST_F(SDCardLogFileWriterTest, UserLogNamesThePathAndTheElapsedTime)
{
    const Bytes data = recordBlock(100);
    SDCardLogFileWriter w = writer();
    w.setFileStartTime(wxDateTime::Now() - wxTimeSpan::Seconds(65));
    ASSERT_TRUE(w.saveBlockLog(data.data(), data.size()));
    ASSERT_EQ(m_userLog.m_lines.size(), 1u);
    // 65 seconds are 00:01:05. The last digit is left open, so the test still passes when the save
    // ends up to four seconds later.
    const wxString prefix = "SDCard log has been saved to: " + w.getLogPath() + "\nElapsed time: 00:01:0";
    EXPECT_TRUE(m_userLog.m_lines[0].second.StartsWith(prefix)) << m_userLog.m_lines[0].second;
}

// With both an image and a description, the stored page is written ahead of the card records. The
// description is declared first because the image keeps to its descriptor, and both have to
// outlive the writers.
TEST_F(SDCardLogFileWriterTest, ConfigurationPagesOpenTheLogWhenImageAndDescriptionAreGiven)
{
    MTConfigData description;
    description.m_voruDescriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
    description.m_voruDescriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 4, "");
    TestSymbols symbols;
    STDataModelSerial image(symbols.table(), &description.m_voruDescriptor);
    for (int i = 0; i < 4; ++i)
        image.setByte(static_cast<uint8_t>(0xC0 + i), 2, i, STDataModelBase::ECU);

    // 255 / 2 is 127 in whole numbers, and 511 / 127 gives four records.
    const Bytes data = recordBlock(255 / 2);
    SDCardLogFileWriter with(m_info, &image, &description);
    ASSERT_TRUE(with.saveBlockLog(data.data(), data.size()));
    const std::vector<Bytes> packets = packetsOf(readFile(with.getLogPath()));
    ASSERT_EQ(packets.size(), 1u + 4u);
    EXPECT_EQ(packets[0][2], VORUDescriptor::VORU_GET_CONFIG_1);
    // The configuration packet takes no number from the records: the first record after it still
    // has address 0.
    EXPECT_EQ(packets[1][1], 0);

    // Pages without a single record of the card are no log.
    const Bytes noRecords(kBlock, 0);
    // The configuration page alone would fill a file, so the writer has to count card records and
    // not packets. The folder keeps the one file of the first save.
    EXPECT_FALSE(with.saveBlockLog(noRecords.data(), noRecords.size()));
    EXPECT_TRUE(with.getLogPath().empty());
    EXPECT_EQ(filesInFolder().size(), 1u);

    LogCapture log;
    // Without the description the configuration page is left out and logged, but the save still
    // succeeds with the four records.
    SDCardLogFileWriter without(m_info, &image, nullptr);
    ASSERT_TRUE(without.saveBlockLog(data.data(), data.size()));
    EXPECT_EQ(packetsOf(readFile(without.getLogPath())).size(), 4u);
    EXPECT_EQ(log.countContaining("Either STDataModelSerial or MTConfigData is NULL!"), 1u);
}
