/*
 * Writes or picks a small log file, reads it with QuorLogReader and compares codes, header entries
 * and packets with what the bytes demand. A reading goes through open, then ParseHeader, then
 * getNext until a non-zero code; seeks and packet estimates come in between. Expected packets come
 * from numbers planted in the files, from feeding the same bytes singly to VORUPacketFramer, or
 * from a fixed hash. Version 1 logs hold fixed slots per block, versions 2 and 3 hold framed
 * packets, and both come out as VORUPacket. The tests share no state: each has its own reader, and
 * files made on the fly live in a TempDir.
 */
#include "ecu/device/QuorLogReader.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawGPSData.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketFramer.h"
#include "ecu/eculink/Voru.h"

#include "support/HollowLogs.h"
#include "support/LogCapture.h"
#include "support/ProcessReads.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
wxString fixture(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/device/" + name;
}

// The result of open is dropped, so a file that cannot be opened shows up as the code of
// ParseHeader, -1 in the refusal table below.
int parse(QuorLogReader& reader, const wxString& path)
{
    reader.open(path);
    return reader.ParseHeader();
}

// Copies the bytes, so the result outlives the packet, which the next getNext overwrites. A null
// payload gives an empty vector.
std::vector<uint8_t> payloadOf(const VORUPacket& packet)
{
    const uint8_t* payload = packet.getPayload();
    return payload ? std::vector<uint8_t>(payload, payload + packet.getLength()) : std::vector<uint8_t>();
}

// Payload byte 3 of every packet up to the end of the data: the frame numbers of the
// framed fixtures.
std::vector<int> frameNumbers(QuorLogReader& reader, size_t limit = 1000)
{
    std::vector<int> numbers;
    VORUPacket packet;
    int result = 0;
    // getNext runs before the size check, so reaching the limit leaves result at 0 and the check
    // after the loop fails. A reader that never ends therefore fails the test instead of hanging
    // it. A payload under four bytes has no number and is recorded as -1.
    while ((result = reader.getNext(packet)) == 0 && numbers.size() < limit)
        numbers.push_back(packet.getLength() > 3 ? packet.getPayload()[3] : -1);
    EXPECT_EQ(result, QuorLogReader::END_OF_DATA);
    return numbers;
}

// Folds code and number into one int: a frame number is 0 to 255, a reader code is negative. A
// packet too short for a number gives -100, which the tests do not expect anywhere, so it cannot
// pass for -1 (no header) or -2 (end of data).
int nextFrameNumber(QuorLogReader& reader)
{
    VORUPacket packet;
    const int result = reader.getNext(packet);
    if (result != 0)
        return result;
    return packet.getLength() > 3 ? packet.getPayload()[3] : -100;
}

// Keeps every (position, total) pair in the order it was reported. The using line keeps the base's
// other notify overloads visible, which the override below would otherwise hide.
struct ProgressRecorder : ObserverBase
{
    using ObserverBase::notify;
    void notify(int value, int total) override { steps.emplace_back(value, total); }
    std::vector<std::pair<int, int>> steps;
};

// Lets VORUPacket build the whole frame, start byte and CRC included, for address 0. The length
// travels in one byte, so a payload must stay at 255 bytes or fewer.
std::string frameBytes(uint8_t type, const std::vector<uint8_t>& payload)
{
    const VORUPacket packet(0, type, static_cast<uint8_t>(payload.size()), payload.data());
    return std::string(reinterpret_cast<const char*>(packet.getData()), packet.getSize());
}

// Zero filler brings the block to its full size, so the next block starts where the reader looks
// for it. Input longer than size is cut, not refused.
std::string paddedBlock(const std::string& bytes, size_t size = 512)
{
    std::string block = bytes;
    block.resize(size, '\0');
    return block;
}
}

TEST(QuorLogReaderTest, HeaderLinesFollowTheKeyValueRules)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("header_lines.quorlog")), 0);
    // The carriage return stays in the stored value. It is harmless to the block size, because the
    // number is taken from the leading digits.
    EXPECT_EQ(reader.getHeaderValue("BlockSize"), "512\r");
    EXPECT_EQ(reader.getVersion(), 2);
    EXPECT_EQ(reader.getHeaderValue("a"), "b=c");
    EXPECT_EQ(reader.getHeaderValue("b"), "b");
    EXPECT_EQ(reader.getHeaderValue(""), "x");
    EXPECT_EQ(reader.getHeader().count("c"), 0u) << "a key with '=' alone adds no entry";
    EXPECT_EQ(reader.getHeader().count("no equals here"), 0u);
    EXPECT_EQ(reader.getHeader().count("# a comment"), 0u);
    EXPECT_EQ(reader.getHeaderValue("dup"), "second");
    EXPECT_EQ(reader.getHeaderValue("latin"), wxString::FromUTF8("caf\xc3\xa9"));
    EXPECT_EQ(reader.getHeaderValue("Creator"), "QuorTune 0.20.46 (2011.05.27)");
    EXPECT_EQ(reader.getHeaderValue("missing"), "");
    // The eight are BlockSize, LogVersion, a, b, the empty key, dup, latin and Creator. The total
    // catches a stray entry that the checks by name would miss.
    EXPECT_EQ(reader.getHeader().size(), 8u);
    // 512 despite the CR: the one frame of the first block comes out whole.
    EXPECT_EQ(frameNumbers(reader), std::vector<int>{7});
}

TEST(QuorLogReaderTest, NumbersAreTheLeadingDecimalDigits)
{
    // Leading blanks and a sign are accepted, reading stops at the first other character, and no
    // digits at all give 0. Numbers outside int stop at its limits instead of wrapping. The lowest
    // int is written as -2147483647 - 1 because 2147483648 itself does not fit an int literal.
    const std::vector<std::pair<const char*, int>> rows = {
        {"512", 512},          {"512\r", 512},        {"  -12x", -12}, {"+7", 7}, {"abc", 0},
        {"", 0},               {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
        {"3.5", 3},
    };
    for (const auto& [text, number] : rows)
        EXPECT_EQ(QuorLogReader::toNumber(text), number) << text;
}

TEST(QuorLogReaderTest, RefusedHeadersGiveTheirOwnCodeAndLeaveNoHeader)
{
    struct Row
    {
        const char* file;
        int code;
    };
    // Each file breaks one rule of the header. The first three share -1, as there is nothing to
    // tell apart: no file, too few bytes, or no entries.
    const Row rows[] = {
        {"does_not_exist.quorlog", -1},
        {"short.quorlog", -1},
        {"no_entries.quorlog", -1},
        {"no_blocksize.quorlog", -10},
        {"v1_no_datalength.quorlog", -11},
        {"v1_datalength_zero.quorlog", -12},
        {"blocksize_zero.quorlog", QuorLogReader::BLOCK_SIZE_TOO_SMALL},
        {"blocksize_negative.quorlog", QuorLogReader::BLOCK_SIZE_TOO_SMALL},
        {"v1_datalength_253.quorlog", QuorLogReader::DATA_LENGTH_TOO_BIG},
        {"v1_no_room.quorlog", QuorLogReader::NO_ROOM_FOR_RECORD},
        {"v1_record_below_gps.quorlog", QuorLogReader::RECORD_SHORTER_THAN_GPS},
        {"v1_gps_negative.quorlog", QuorLogReader::GPS_LENGTH_NEGATIVE},
    };
    std::vector<int> codes;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        LogCapture log;
        QuorLogReader reader;
        EXPECT_EQ(parse(reader, fixture(row.file)), row.code);
        codes.push_back(row.code);
        VORUPacket packet;
        // A refused header must leave the reader as if nothing had been parsed, so no packet comes
        // out with a half-set layout.
        EXPECT_EQ(reader.getNext(packet), -1);
        EXPECT_GE(log.countContaining("QuorLogReader::ParseHeader() in line:"), 1u) << "each refusal says why";
        // The version line appears once the block size has been accepted and before the version 1
        // record lengths are checked. Codes -1 and -10 and the too-small block size therefore come
        // without it, while -11, -12 and the record refusals follow it.
        if (row.code <= -11 && row.code != QuorLogReader::BLOCK_SIZE_TOO_SMALL)
        {
            EXPECT_EQ(log.count("QuorLogReader::ParseHeader() version:1"), 1u) << "logged before the record checks";
        }
    }
    // -13 and below: the cases a writer could never mean, each with a code of its own.
    std::vector<int> own = {-13, -14, -15, -16, -17};
    // Code -13 is expected twice because two rows, block size zero and block size negative, end in
    // it. The other four codes belong to one row each.
    for (int code : own)
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), code == -13 ? 2 : 1);
}

// A block size no recorder writes is refused with its own code and a reason the user can read:
// a block that holds no packet would read as a log without records, and one past any recorder's
// as one without data. What the recorders write, and blocks far from it yet sound, still open.
TEST(QuorLogReaderTest, ABlockSizeOutsideWhatAnyRecorderWritesIsRefusedWithItsReason)
{
    TempDir dir;
    const std::string example =
        TempDir::readText(wxString(TestPaths::dataDir()) + "/../../resources/tree/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
    ASSERT_GT(example.size(), 1024u);
    // Values on both sides of each limit: 1048576 is still accepted, 1048577 is not. 4294967295
    // checks the conversion as well: wrapped to 32 bits it would be -1 and be refused as too
    // small, with the wrong reason.
    struct Row
    {
        const char* blockSize;
        int code;
        const char* reason;
    } rows[] = {
        {"1", QuorLogReader::BLOCK_SIZE_TOO_SMALL, "smaller than a record"},
        {"5", QuorLogReader::BLOCK_SIZE_TOO_SMALL, "smaller than a record"},
        {"4294967295", QuorLogReader::BLOCK_SIZE_TOO_LARGE, "larger than 1048576 bytes"},
        {"1048577", QuorLogReader::BLOCK_SIZE_TOO_LARGE, "larger than 1048576 bytes"},
        {"512", QuorLogReader::OK, ""},
        {"1048576", QuorLogReader::OK, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.blockSize);
        std::string header = example.substr(0, 512);
        const size_t at = header.find("BlockSize=512\n");
        ASSERT_NE(at, std::string::npos);
        // 14 is the length of "BlockSize=512" with its newline, so exactly that line is replaced
        // and the other entries stay as they are.
        header.replace(at, 14, std::string("BlockSize=") + row.blockSize + "\n");
        // The new line may be shorter or longer than the old one: "1" takes two bytes away,
        // "4294967295" adds seven. Bringing the header back to 512 keeps the data at byte 512, so
        // the block size is the one thing that differs between rows.
        header.resize(512, '\0');
        const wxString path = dir.file(std::string(row.blockSize) + ".quorlog");
        TempDir::writeText(path, header + example.substr(512));
        QuorLogReader reader;
        EXPECT_EQ(parse(reader, path), row.code);
        // The reason depends on the code alone and needs no reader. For OK it is empty, which lets
        // a caller use it as the test for a refusal.
        const wxString reason = QuorLogReader::describeRefusal(row.code);
        if (row.code == QuorLogReader::OK)
        {
            EXPECT_TRUE(reason.empty());
            continue;
        }
        EXPECT_NE(reason.Find(row.reason), wxNOT_FOUND) << reason;
        VORUPacket packet;
        EXPECT_EQ(reader.getNext(packet), -1);
    }
}

TEST(QuorLogReaderTest, NothingIsHandedOutBeforeAHeaderIsParsed)
{
    QuorLogReader reader;
    VORUPacket packet;
    EXPECT_EQ(reader.getNext(packet), -1);
    ASSERT_EQ(parse(reader, fixture("v2_40_blocks.quorlog")), 0);
    EXPECT_EQ(reader.getNext(packet), 0);
    // Opening the same file again is enough to lose the layout. ParseHeader has to follow each
    // open before getNext gives packets.
    EXPECT_TRUE(reader.open(fixture("v2_40_blocks.quorlog")));
    EXPECT_EQ(reader.getNext(packet), -1) << "open forgets the parsed header";
}

TEST(QuorLogReaderTest, OnlyLogVersion2And3SelectTheFramedLayout)
{
    // A version that is unknown, not a number or absent falls back to the fixed slots of version 1
    // and is reported as 1, even where the file says 4.
    const std::vector<std::pair<const char*, int>> rows = {
        {"version3.quorlog", 3}, {"header_lines.quorlog", 2}, {"version4.quorlog", 1},
        {"version_abc.quorlog", 1}, {"version_none.quorlog", 1},
    };
    for (const auto& [file, version] : rows)
    {
        SCOPED_TRACE(file);
        LogCapture log;
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, fixture(file)), 0);
        EXPECT_EQ(reader.getVersion(), version);
        EXPECT_EQ(log.count(wxString::Format("QuorLogReader::ParseHeader() version:%i", version)), 1u);
        if (version == 1)
        {
            // Records of 16 bytes: 31 per block, as real-time packets of page 1.
            VORUPacket packet;
            int count = 0;
            while (reader.getNext(packet) == 0)
            {
                EXPECT_EQ(packet.getType(), 7);
                EXPECT_EQ(packet.getPageIndex(), 1);
                ++count;
            }
            // 512 / 16 makes 32 slots, but the last one would end exactly at the block's end and
            // is not handed out, which leaves 31.
            EXPECT_EQ(count, 31);
        }
    }
}

TEST(QuorLogReaderTest, CrcErrorCostsTheRestOfItsBlockAndIsLogged)
{
    struct Row
    {
        const char* file;
        std::vector<int> frames;
        const char* line;
    };
    // Frame 4 lies in a later block and still comes out, so an error does not spread past its own
    // block. The expected log lines differ by version because each layout reports from its own
    // method.
    const Row rows[] = {
        {"v2_crc_error.quorlog", {1, 4}, "QuorLogReader::getNextVersion2() CRC_ER m_blockIdx:21"},
        {"version3.quorlog", {1, 4}, "QuorLogReader::getNextVersion3() CRC_ER m_blockIdx:19"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        LogCapture log;
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, fixture(row.file)), 0);
        EXPECT_EQ(frameNumbers(reader), row.frames);
        EXPECT_EQ(log.count(row.line), 1u);
        // One line in total, not one per lost frame: after the error the reader leaves the block
        // and does not try to find a new start in it.
        EXPECT_EQ(log.countContaining("CRC_ER"), 1u);
    }
}

TEST(QuorLogReaderTest, FrameStraddlingTheBlockEndIsLost)
{
    LogCapture log;
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v2_straddle.quorlog")), 0);
    // Frame 3 is the one cut by the block end. Its two parts are never joined, because each block
    // is framed on its own.
    EXPECT_EQ(frameNumbers(reader), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(log.countContaining("CRC_ER"), 0u) << "the tail in the next block is filler there";
}

// The packets the framer cuts from each data block byte by byte, the way the reader handed
// them out before it took whole frames at once.
std::vector<std::vector<uint8_t>> framedByByte(const wxString& path, int blockSize)
{
    // This is the slow reference for the reader's faster path. It must not borrow any of the
    // reader's framing, or a shared mistake would go unseen.
    std::vector<std::vector<uint8_t>> packets;
    wxFFile file(path, "rb");
    std::vector<uint8_t> block(static_cast<size_t>(blockSize));
    // The data starts after the fixed header size whatever the block size is, so the two numbers
    // are kept apart here.
    file.Seek(QuorLogReader::kHeaderSize);
    // A last block that is not complete ends the loop and gives no packets.
    while (file.Read(block.data(), block.size()) == block.size())
    {
        // A new framer for every block drops a frame left unfinished at the end of the block
        // before, which is how a straddling frame gets lost.
        VORUPacketFramer framer;
        for (uint8_t b : block)
        {
            const int state = framer.putByte(b);
            if (state == VORUPacketFramer::PACKET_OK)
            {
                // The received CRC is passed on, not computed afresh, so the comparison covers the
                // CRC bytes as they stand in the file.
                const VORUPacket packet(framer.m_address, framer.m_type, framer.m_length, framer.m_payload.data(),
                                        framer.m_receivedCrc);
                packets.emplace_back(packet.getData(), packet.getData() + packet.getSize());
            }
            else if (state == VORUPacketFramer::PACKET_CRC_ERROR)
                break;
        }
    }
    return packets;
}

// Stops at any non-zero code and does not tell which one it was. An early stop shows when the
// caller compares the packets with the expected ones.
std::vector<std::vector<uint8_t>> readAll(QuorLogReader& reader)
{
    std::vector<std::vector<uint8_t>> packets;
    VORUPacket packet;
    while (reader.getNext(packet) == 0)
        packets.emplace_back(packet.getData(), packet.getData() + packet.getSize());
    return packets;
}

// 64-bit FNV-1a over the bytes of all packets in order; the unsigned multiplication is meant to
// wrap. Packet boundaries are not part of the hash, so the caller checks the number of packets
// separately.
uint64_t fnv1a(const std::vector<std::vector<uint8_t>>& packets)
{
    uint64_t hash = 14695981039346656037ull;
    for (const std::vector<uint8_t>& packet : packets)
        for (uint8_t b : packet)
            hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// Noise with start bytes in it, sound frames, frames with a wrong CRC, a frame cut by the
// block end and a length byte reaching past it: wherever a frame lies, the reader hands out
// what the framer gives byte by byte.
TEST(QuorLogReaderTest, FramedLogsGiveThePacketsOfTheByteFramer)
{
    TempDir dir;
    const wxString noisy = dir.file("noisy.quorlog");
    {
        std::string bytes = RawLogHelper::getHeaderBlock(FirmwareInfo(), 2, false);
        bytes.resize(QuorLogReader::kHeaderSize, '\0');
        // The fixed seed gives the same noise on each run, so a failure can be repeated. The byte
        // is taken from the top of the state because the low bits of such a generator repeat after
        // a short cycle.
        uint32_t seed = 99;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<uint8_t>(seed >> 24);
        };
        for (int b = 0; b < 400; ++b)
        {
            std::string block;
            while (block.size() < 512)
            {
                // Kind 0 adds a single noise byte, a quarter of them forced to be start bytes.
                // Kind 1 becomes a frame with a wrong CRC, and kinds 2 to 4 stay sound frames.
                const int kind = next() % 5;
                if (kind == 0)
                    block += static_cast<char>(next() % 4 == 0 ? VORUPacket::START_BYTE : next());
                else
                {
                    std::vector<uint8_t> payload(next() % 60);
                    // About one payload byte in eight is a start byte. After a false start in the
                    // noise, the framer can thus meet further false starts inside real frames.
                    for (uint8_t& p : payload)
                        p = next() % 8 == 0 ? VORUPacket::START_BYTE : next();
                    const VORUPacket packet(0, 7, static_cast<uint8_t>(payload.size()), payload.data());
                    std::string frame(reinterpret_cast<const char*>(packet.getData()), packet.getSize());
                    // Flipping one bit of the last byte is enough to spoil the CRC while the
                    // length stays true, so the frame still ends where it should.
                    if (kind == 1)
                        frame[frame.size() - 1] = static_cast<char>(frame[frame.size() - 1] ^ 0x40);
                    block += frame;
                }
            }
            // Applies to blocks 0, 7, 14 and so on. The seven bytes fill 505 to 511 exactly; the
            // length byte F0 promises 240 payload bytes, but three are left in the block.
            if (b % 7 == 0)
            {
                // A length byte that runs past the block.
                block.resize(505);
                block += std::string("\x0A\x00\x07\xF0\x01\x02\x03", 7);
            }
            // The last piece added may reach past 512. Cutting it here makes the frame split by
            // the block end, and its rest is not carried into the next block.
            bytes += block.substr(0, 512);
        }
        // The file is closed at the end of this scope, which puts the buffered bytes on disk
        // before the reader opens it.
        wxFFile file(noisy, "wb");
        ASSERT_TRUE(file.Write(bytes.data(), bytes.size()) == bytes.size());
    }
    const wxString example = wxString(TestPaths::dataDir()) + "/../../resources/tree/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    for (const wxString& path : {noisy, fixture("v2_crc_error.quorlog"), fixture("version3.quorlog"),
                                 fixture("v2_straddle.quorlog"), example})
    {
        SCOPED_TRACE(path.utf8_string());
        LogCapture log;
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, path), 0);
        const int blockSize = QuorLogReader::toNumber(reader.getHeaderValue("BlockSize"));
        const auto expected = framedByByte(path, blockSize);
        // Without this check two empty lists would compare equal and the test would prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readAll(reader), expected);
    }
    // The shipped example log: the configuration it was recorded under (four tables of the
    // table page, the ignition table, the two configuration blocks), then its 600 records read
    // as they always were.
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, example), 0);
    auto packets = readAll(reader);
    ASSERT_EQ(packets.size(), 607u);
    const int types[] = {5, 5, 5, 5, 5, 13, 14};
    // Byte 2 of a raw packet is its type, after the start byte and the address. These seven come
    // before the 600 records and are removed below, so the hash covers the records alone.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(packets[i][2], types[i]) << "packet " << i;
    packets.erase(packets.begin(), packets.begin() + 7);
    EXPECT_EQ(fnv1a(packets), 5136017892700053574ull);
}

TEST(QuorLogReaderTest, FramedPacketsKeepTheirBytes)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v2_40_blocks.quorlog")), 0);
    VORUPacket packet;
    ASSERT_EQ(reader.getNext(packet), 0);
    EXPECT_EQ(packet.getAddress(), 0);
    EXPECT_EQ(packet.getType(), 7);
    EXPECT_EQ(payloadOf(packet), (std::vector<uint8_t>{0, 0, 1, 0, 0xAA, 0x55}));
    // The check leaves out the start byte, which the CRC does not cover, and runs to the end of
    // the packet with the CRC bytes included.
    EXPECT_TRUE(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
}

TEST(QuorLogReaderTest, Version1B512R30G14GivesSixteenRecordsAndTheFixBeforeItsRecord)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v1_b512_r30_g14.quorlog")), 0);
    std::vector<VORUPacket> packets;
    VORUPacket packet;
    while (reader.getNext(packet) == 0 && packets.size() < 100)
        packets.push_back(packet);
    // The loop has already met the end once. Asking again must give the same code, not start over
    // or read past the file.
    EXPECT_EQ(reader.getNext(packet), -2);
    // Block 0 names record 5 for its fix, block 1 none (-1).
    ASSERT_EQ(packets.size(), 16u + 1u + 16u);
    std::vector<int> order;
    for (const VORUPacket& p : packets)
    {
        ASSERT_EQ(p.getType(), 7);
        // The record's 30 bytes follow a head of three: two zeros and the page, 1 for a record and
        // 32 for a fix.
        ASSERT_EQ(p.getLength(), 33) << "R + 3 for both kinds";
        EXPECT_TRUE(checkPacketCrc(p.getData() + 1, static_cast<unsigned>(p.getSize() - 1)));
        // The fix is marked -1 here to show its place among the records. The record bytes all
        // carry the record's number, so byte 3 is enough to name a record.
        order.push_back(p.getPageIndex() == 32 ? -1 : p.getPayload()[3]);
    }
    std::vector<int> expected;
    for (int k = 0; k < 16; ++k)
    {
        if (k == 5)
            expected.push_back(-1);
        expected.push_back(k);
    }
    for (int k = 0; k < 16; ++k)
        expected.push_back(16 + k);
    EXPECT_EQ(order, expected);

    for (size_t i = 0; i < packets.size(); ++i)
    {
        if (packets[i].getPageIndex() != 1)
            continue;
        const std::vector<uint8_t> payload = payloadOf(packets[i]);
        EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 3, payload.end()), std::vector<uint8_t>(30, payload[3]))
            << "record bytes only, never the 0xEE of the GPS area";
    }
    // The fix: 0, 0, 32, the 14 bytes at 480, then bytes 14 to 29 of record 5.
    const std::vector<uint8_t> gps = payloadOf(packets[5]);
    std::vector<uint8_t> want = {0, 0, 32, 0x02, 0xD1, 0xC2, 0x72, 0x01, 0x22, 0x5F, 0xF0, 0xA0, 0xA0, 0xA0, 0xA0,
                                 0xA0, 5};
    // The last 5 in the list above is the record index that ends the 14 GPS bytes. The fix then
    // keeps the record's own bytes from 14 on, 30 - 14 = 16 of them, each 5 in this file, so the
    // packet is as long as a record's.
    want.insert(want.end(), 16, 5);
    EXPECT_EQ(gps, want);
}

TEST(QuorLogReaderTest, Version1B512R16G0LeavesTheLastSlotUnread)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v1_b512_r16_g0.quorlog")), 0);
    std::vector<int> values;
    VORUPacket packet;
    while (reader.getNext(packet) == 0 && values.size() < 100)
    {
        ASSERT_EQ(packet.getLength(), 19);
        values.push_back(packet.getPayload()[3]);
    }
    std::vector<int> expected;
    for (int b = 0; b < 2; ++b)
        for (int k = 0; k < 31; ++k)
            expected.push_back(32 * b + k);
    // Block 0 gives 0 to 30 and block 1 gives 32 to 62. The missing 31 and 63 are the last slots,
    // which end exactly at the block's end.
    EXPECT_EQ(values, expected);
}

TEST(QuorLogReaderTest, SeekToDataDeliversEveryFrameOnceFromTheFirstBlock)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v2_40_blocks.quorlog")), 0);
    reader.seekToData();
    std::vector<int> all(39);
    for (int i = 0; i < 39; ++i)
        all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(frameNumbers(reader), all);
    // Again after the end, and in the middle of the data.
    reader.seekToData();
    EXPECT_EQ(nextFrameNumber(reader), 0);
    EXPECT_EQ(nextFrameNumber(reader), 1);
    reader.seekToData();
    EXPECT_EQ(frameNumbers(reader), all);
}

TEST(QuorLogReaderTest, SeekToFractionGoesToADataBlockNeverTheHeader)
{
    // 40 blocks of 512 bytes in the file: the header and 39 data blocks.
    struct Row
    {
        double x;
        int frame;
    };
    // The target is floor(x * 39): 0.5 gives 19.5 and so block 19, 0.999 gives 38.96 and so block
    // 38. Negative values count as 0, while 1.0 and above point past the last block and give the
    // end of the data.
    const Row rows[] = {{0.5, 19}, {0.0, 0}, {0.01, 0}, {-3.0, 0}, {0.999, 38}, {1.0, -2}, {7.0, -2}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.x);
        LogCapture log;
        QuorLogReader reader;
        ProgressRecorder progress;
        reader.addObserver(&progress);
        ASSERT_EQ(parse(reader, fixture("v2_40_blocks.quorlog")), 0);
        // One frame is read first so that the seek starts from inside the data. It is the sole
        // frame of its block, so the seek takes effect at the next call.
        EXPECT_EQ(nextFrameNumber(reader), 0);
        reader.seekToFraction(row.x);
        EXPECT_EQ(nextFrameNumber(reader), row.frame);
        // Data block k starts at byte 512 + 512 k; the observer hears the position after it.
        ASSERT_FALSE(progress.steps.empty());
        // For frame 19 this is 512 + 512 * 20 = 10752. At the end of the data the position equals
        // the file's length, 40 * 512 = 20480, header included.
        const int after = row.frame < 0 ? 20480 : 512 + 512 * (row.frame + 1);
        EXPECT_EQ(progress.steps.back(), std::make_pair(after, 20480));
        EXPECT_EQ(log.countContaining("CRC_ER"), 0u) << "the header is never read as a data block";
        if (row.x == 0.5)
        {
            EXPECT_EQ(nextFrameNumber(reader), 20);
        }
        // progress is declared after reader and is destroyed before it. Removing it here keeps the
        // reader from holding a pointer to an observer that is gone.
        reader.removeObserver(&progress);
    }
}

TEST(QuorLogReaderTest, PendingSeekWaitsForTheEndOfTheCurrentBlock)
{
    // Two frames in the first block, one in each of two more.
    TempDir dir;
    const std::string header = RawLogHelper::getHeaderBlock(FirmwareInfo(), 2, false);
    const std::string data = paddedBlock(frameBytes(7, {0, 0, 1, 0}) + frameBytes(7, {0, 0, 1, 1})) +
                             paddedBlock(frameBytes(7, {0, 0, 1, 2})) + paddedBlock(frameBytes(7, {0, 0, 1, 3}));
    TempDir::writeText(dir.file("a.quorlog"), header + data);
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, dir.file("a.quorlog")), 0);
    EXPECT_EQ(nextFrameNumber(reader), 0);
    reader.seekToFraction(0.7);
    EXPECT_EQ(nextFrameNumber(reader), 1) << "the rest of the block first";
    EXPECT_EQ(nextFrameNumber(reader), 3) << "then data block floor(0.7 * 3) = 2";
    EXPECT_EQ(nextFrameNumber(reader), -2);
    // restart goes back to the first data block and reads on in order, so frame 2, which the seek
    // had jumped over, turns up this time.
    reader.restart();
    EXPECT_EQ(nextFrameNumber(reader), 0);
    EXPECT_EQ(nextFrameNumber(reader), 1);
    EXPECT_EQ(nextFrameNumber(reader), 2);
}

TEST(QuorLogReaderTest, SeekCountsBlocksOfBlockSizeFromTheDataStart)
{
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, fixture("v2_block100.quorlog")), 0);
    EXPECT_EQ(nextFrameNumber(reader), 0);
    // Data block k starts at 512 + k * BlockSize. Counting from the file's start, or in units of
    // the header's 512 bytes, would land inside another block.
    reader.seekToFraction(0.35);
    EXPECT_EQ(nextFrameNumber(reader), 3);
    reader.seekToFraction(0.0);
    EXPECT_EQ(nextFrameNumber(reader), 0) << "block 0 of the data, not the header";
    EXPECT_EQ(nextFrameNumber(reader), 1);
}

TEST(QuorLogReaderTest, SeekBeyond65536BlocksDoesNotWrap)
{
    // 65 546 blocks of 512 bytes, sparse: zeros everywhere but one frame at data block
    // floor(0.5 * 65 545) = 32 772.
    TempDir dir;
    const wxString path = dir.file("big.quorlog");
    const std::string header = RawLogHelper::getHeaderBlock(FirmwareInfo(), 2, false);
    TempDir::writeText(path, header);
    // "r+b" opens the file for writing in place. A mode that truncates would throw away the header
    // just written.
    FILE* file = std::fopen(path.utf8_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // Where a block count wrapped at 65 536 would land (block 5 from the file start), and
    // the data block after it: frames of another number.
    const std::vector<std::pair<long, uint8_t>> frames = {{5L * 512L, 5}, {512L + 5L * 512L, 5},
                                                          {512L + 32772L * 512L, 0x42}};
    // A count wrapped at 65,536 would leave 65,546 - 65,536 = 10 blocks, and half of that is block
    // 5. The frames numbered 5 lie there, so a wrapped seek returns 5 instead of 0x42 and not
    // merely nothing.
    for (const auto& [at, number] : frames)
    {
        ASSERT_EQ(std::fseek(file, at, SEEK_SET), 0);
        const std::string frame = frameBytes(7, {0, 0, 1, number});
        std::fwrite(frame.data(), 1, frame.size(), file);
    }
    // Closing comes before the file is lengthened and read, so the frames are no longer held in
    // the C library's buffer.
    std::fclose(file);
    // Lengthening leaves a hole that reads as zeros, so the file counts 33,559,552 bytes but takes
    // up little disk space.
    ASSERT_EQ(::truncate(path.utf8_str(), 65546L * 512L), 0);

    QuorLogReader reader;
    ASSERT_EQ(parse(reader, path), 0);
    reader.seekToFraction(0.5);
    EXPECT_EQ(nextFrameNumber(reader), 0x42);
}

TEST(QuorLogReaderTest, HeaderOfTheLogHeaderWriterReadsBack)
{
    FirmwareInfo info;
    info.setVersionString("1.1.87");
    info.setSerialNumber("v1.0_k000123");
    info.setCompilationTime("Mar  3 2012 10:11:12");
    info.setSignature("K5 Tessard");
    info.setFirmwareCompileOptions("1A");
    TempDir dir;

    struct Row
    {
        int version;
        bool trigger;
        int dataLength;
        int gpsDataLength;
    };
    const Row rows[] = {{2, false, 0, 0}, {3, true, 0, 0}, {1, false, 30, 14}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        const std::string header =
            RawLogHelper::getHeaderBlock(info, row.version, row.trigger, row.dataLength, row.gpsDataLength);
        ASSERT_EQ(header.size(), 512u);
        // Version 1 has no framing, so any 512 bytes make records. The framed versions need a real
        // frame, or getNext would find nothing in the block.
        std::string data = row.version == 1 ? std::string(512, '\x01') : paddedBlock(frameBytes(7, {0, 0, 1, 9}));
        TempDir::writeText(dir.file("h.quorlog"), header + data);
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, dir.file("h.quorlog")), 0);
        EXPECT_EQ(reader.getVersion(), row.version);
        EXPECT_EQ(reader.getHeaderValue("Creator"), RawLogHelper::getCreator());
        EXPECT_FALSE(reader.getHeaderValue("CurrentTime").empty());
        // Starts out empty, so what the getters return below has come through the written header.
        FirmwareInfo back;
        RawLogHelper::setFirmwareInfo(back, reader.getHeader());
        EXPECT_EQ(back.getVersionString(), info.getVersionString());
        EXPECT_EQ(back.getSerialNumber(), info.getSerialNumber());
        EXPECT_EQ(back.getCompilationTime(), info.getCompilationTime());
        EXPECT_EQ(back.getSignature(), info.getSignature());
        EXPECT_EQ(back.getCompileOptionsText(), info.getCompileOptionsText());
        VORUPacket packet;
        EXPECT_EQ(reader.getNext(packet), 0);
    }

    // An identity too long for the block: whole lines only, and the layout keys survive.
    FirmwareInfo longInfo = info;
    // 600 characters cannot fit a block of 512. The entry is left out whole and one line is
    // logged, and the block size and version still come through, or the frame at the end would not
    // be read.
    longInfo.setSignature(wxString('S', 600));
    LogCapture log;
    const std::string header = RawLogHelper::getHeaderBlock(longInfo, 2, false);
    ASSERT_EQ(header.size(), 512u);
    EXPECT_EQ(log.countContaining("RawLogHelper::getHeaderBlock() in line:"), 1u);
    TempDir::writeText(dir.file("long.quorlog"), header + paddedBlock(frameBytes(7, {0, 0, 1, 9})));
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, dir.file("long.quorlog")), 0);
    EXPECT_EQ(reader.getHeaderValue("Version"), "1.1.87");
    EXPECT_EQ(reader.getHeader().count("Signature"), 0u);
    EXPECT_EQ(nextFrameNumber(reader), 9);
}

TEST(QuorLogReaderTest, BlockSizeBeyondTheFileEndsTheDataWithoutReadingAndOneBeyondAnyRecordersIsRefused)
{
    TempDir dir;
    TempDir::writeText(dir.file("large.quorlog"),
                       paddedBlock("BlockSize=1048576\nLogVersion=2\n") + paddedBlock(frameBytes(7, {0, 0, 1, 1})));
    QuorLogReader reader;
    // 1048576 is an accepted block size, but the file holds 1024 bytes and thus no complete data
    // block. The header parses, and the first getNext reports the end of the data instead of a
    // short block.
    ASSERT_EQ(parse(reader, dir.file("large.quorlog")), 0);
    VORUPacket packet;
    EXPECT_EQ(reader.getNext(packet), -2);
    // With no whole block every fraction points to the end, so the seek must not turn up a
    // position either.
    reader.seekToFraction(0.5);
    EXPECT_EQ(reader.getNext(packet), -2);

    TempDir::writeText(dir.file("huge.quorlog"),
                       paddedBlock("BlockSize=2000000000\nLogVersion=2\n") + paddedBlock(frameBytes(7, {0, 0, 1, 1})));
    QuorLogReader refusing;
    EXPECT_EQ(parse(refusing, dir.file("huge.quorlog")), QuorLogReader::BLOCK_SIZE_TOO_LARGE);
    EXPECT_EQ(refusing.getNext(packet), -1);
}

TEST(QuorLogReaderTest, GeneratorReproducesTheCommittedFixtures)
{
    const wxString script = fixture("make_logs.py");
    // The script depends on a Python module that may not be installed. The test is then skipped,
    // not failed, as the committed files serve the other tests without it.
    if (std::system("/usr/bin/python3 -c 'import crcmod' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs /usr/bin/python3 with crcmod (Debian: python3-crcmod)";
    TempDir dir;
    const std::string command = "/usr/bin/python3 '" + script.ToStdString() + "' '" + dir.path().ToStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    wxArrayString made;
    wxDir::GetAllFiles(dir.path(), &made, "*.quorlog");
    // Guards the loop below: if the script wrote nothing, there would be nothing to compare and
    // the test would pass.
    ASSERT_GE(made.size(), 20u);
    for (const wxString& path : made)
    {
        const wxString name = wxFileName(path).GetFullName();
        SCOPED_TRACE(name);
        // Compared as one bool, so a difference prints the file's name from the trace and not the
        // contents of two binary files.
        EXPECT_TRUE(TempDir::readText(path) == TempDir::readText(fixture(name.utf8_str())));
    }
}

TEST(QuorLogReaderTest, HeaderEntriesOfTheWriterComeBackByTheReadingRules)
{
    struct Row
    {
        const char* name;
        wxString signature;
        // The Signature entry read back; empty: none.
        wxString expected;
    };
    // A line is split at its first equals sign, so later ones belong to the value, but one at the
    // very end is dropped. "Signature=a=b=" reads back as "a=b", and "Signature==" is left with no
    // value and makes no entry.
    const Row rows[] = {
        {"equals sign inside", "a=b", "a=b"},
        {"two inside", "x==y", "x==y"},
        {"ending in equals", "a=b=", "a=b"},
        {"only an equals sign", "=", ""},
        {"empty", "", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        FirmwareInfo info;
        info.setVersionString("1.1.87");
        info.setSignature(row.signature);
        const std::string block = RawLogHelper::getHeaderBlock(info, 2, false);
        wxStringToStringHashMap header =
            QuorLogReader::parseHeaderBytes(reinterpret_cast<const uint8_t*>(block.data()), block.size());
        // find leaves the map as it is. The index operator would add an empty Signature and hide
        // whether the reader had made one.
        const auto it = header.find("Signature");
        if (row.expected.empty())
            EXPECT_TRUE(it == header.end());
        else
        {
            ASSERT_TRUE(it != header.end());
            EXPECT_EQ(it->second, row.expected);
        }
        EXPECT_EQ(header.count("# Quor Log Header, 512 byte"), 0u);
        EXPECT_EQ(header["Version"], "1.1.87");
    }

    const std::string twice = "BlockSize=512\nVersion=1.1.75\nVersion=1.1.87\n";
    wxStringToStringHashMap header =
        QuorLogReader::parseHeaderBytes(reinterpret_cast<const uint8_t*>(twice.data()), twice.size());
    EXPECT_EQ(header["Version"], "1.1.87") << "the later line wins";
}

TEST(QuorLogReaderTest, FileShorterThanTheHeaderBlockHasNoEntries)
{
    TempDir dir;
    // A complete header text, but only 300 bytes of the block.
    std::string text = "# Quor Log Header, 512 byte\nBlockSize=512\nLogVersion=2\nVersion=1.1.87\n";
    // The keys needed to open a log all lie within the first 300 bytes, so the refusal can come
    // from the length alone.
    text.resize(300, '\0');
    TempDir::writeText(dir.file("short.quorlog"), text);
    wxFFile file(dir.file("short.quorlog"), "rb");
    ASSERT_TRUE(file.IsOpened());
    EXPECT_TRUE(QuorLogReader::readHeaderBlock(file).empty());
    QuorLogReader reader;
    LogCapture log;
    EXPECT_EQ(parse(reader, dir.file("short.quorlog")), QuorLogReader::NO_FILE_OR_HEADER);
    EXPECT_TRUE(reader.getHeader().empty());
}

TEST(QuorLogReaderTest, Version1B512R56G14HasEightRecordsAndItsFixAt448)
{
    FirmwareInfo info;
    info.setVersionString("1.1.87");
    std::string data(512, '\0');
    // Record k covers bytes 56k to 56k + 55 and is filled with 0x10 + k, so one byte names the
    // record and the other 55 show whether its bounds were right.
    for (int k = 0; k < 8; ++k)
        std::fill(data.begin() + 56 * k, data.begin() + 56 * (k + 1), static_cast<char>(0x10 + k));
    // The slot after the eighth record would reach the GPS record; it is never read.
    std::fill(data.begin() + 448, data.end(), '\x77');
    // The fix overwrites the first 14 of the 0x77 bytes. A ninth record at 448 would still end
    // inside the block, at 504, but with the 14 GPS bytes it would need 518 of 512, so it must not
    // be handed out.
    RawGPSData gps(14);
    std::vector<uint8_t> fix(14);
    for (size_t i = 0; i < fix.size(); ++i)
        fix[i] = static_cast<uint8_t>(0xA0 + i);
    gps.setRecordIndex(3);
    gps.setData(fix.data());
    gps.getData(reinterpret_cast<uint8_t*>(&data[448]));

    TempDir dir;
    TempDir::writeText(dir.file("v1.quorlog"), RawLogHelper::getHeaderBlock(info, 1, false, 56, 14) + data);
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, dir.file("v1.quorlog")), 0);
    ASSERT_EQ(reader.getVersion(), 1);
    std::vector<int> order;
    std::vector<uint8_t> gpsBytes;
    VORUPacket packet;
    while (reader.getNext(packet) == 0 && order.size() < 100)
    {
        const std::vector<uint8_t> payload = payloadOf(packet);
        if (packet.getPageIndex() == Voru::GPS_PAGE)
        {
            order.push_back(-1);
            // Skips the three head bytes and keeps the 14 of the fix. The rest of the packet is
            // filled from the record and is not compared here.
            gpsBytes.assign(payload.begin() + 3, payload.begin() + 3 + 14);
            continue;
        }
        ASSERT_EQ(payload.size(), 59u);
        EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 3, payload.end()), std::vector<uint8_t>(56, payload[3]));
        order.push_back(payload[3] - 0x10);
    }
    // Records at 0, 56, ..., 392; the fix goes out before the record it names.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, -1, 3, 4, 5, 6, 7}));
    std::vector<uint8_t> want = fix;
    // The last of the 14 bytes holds the record index. The 0xAD given to setData at that place is
    // therefore not what is stored; the 3 from setRecordIndex is.
    want[13] = 3;
    EXPECT_EQ(gpsBytes, want);
}

namespace
{
// Reads from wherever the reader stands and leaves it at the end, so a second count needs a seek
// or an estimate in between.
int countPackets(QuorLogReader& reader)
{
    VORUPacket packet;
    int count = 0;
    while (reader.getNext(packet) == 0)
        ++count;
    return count;
}
} // namespace

// Every block sampled, the estimate is what a full reading hands out, whatever the layout
// loses or makes (a CRC error's rest of block, a frame over a block end, fixes of version 1);
// the reading starts again at the first data block afterwards.
TEST(QuorLogReaderTest, PacketEstimateOverEveryBlockIsTheCountAFullReadingGives)
{
    for (const char* name : {"v1_b512_r16_g0.quorlog", "v1_b512_r30_g14.quorlog", "v2_40_blocks.quorlog",
                             "v2_block100.quorlog", "v2_crc_error.quorlog", "v2_straddle.quorlog", "version3.quorlog"})
    {
        SCOPED_TRACE(name);
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, fixture(name)), 0);
        reader.seekToData();
        const int packets = countPackets(reader);
        // 100000 is far above the number of blocks in these small files, so every block is in the
        // sample and nothing is scaled up. The reader stands at the end of the data here, so the
        // count below also shows that the estimate moved it back.
        EXPECT_EQ(reader.estimatePacketCount(100000), packets);
        EXPECT_EQ(countPackets(reader), packets);
    }
}

// A log of many blocks alike is counted from a few of them, without reading the rest: a
// sparse log of 4 GiB of 20-byte records, 25 to a block, has 8,388,608 blocks and
// 209,715,200 records. No header, no estimate.
TEST(QuorLogReaderTest, PacketEstimateOfAHugeLogComesFromASample)
{
    TempDir folder;
    const wxString path = folder.file("sparse.quorlog");
    // 25 records of 20 bytes end at 500, short of the block's 512, so no slot is lost at the end
    // as happens with records of 16 bytes.
    std::string header = "LogVersion=1\nBlockSize=512\nDataLength=20\nGPSDataLength=0\n";
    header.resize(512, '\0');
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_EQ(file.Write(header.data(), header.size()), header.size());
    }
    // The 4 GiB are a hole of zeros. They still count as records, because version 1 takes each
    // slot as it is, without a start byte or CRC to look for.
    ASSERT_EQ(::truncate(path.utf8_str(), static_cast<off_t>(512 + (int64_t{4} << 30))), 0);
    QuorLogReader reader;
    ASSERT_EQ(parse(reader, path), 0);
    EXPECT_EQ(reader.estimatePacketCount(16), 209715200);
    VORUPacket packet;
    EXPECT_EQ(reader.getNext(packet), 0);
    // 512 is the first byte after the header: sampling blocks far into the file has not moved the
    // place where reading begins.
    EXPECT_EQ(reader.getRecordOffset(), 512);

    QuorLogReader unparsed;
    unparsed.open(path);
    EXPECT_EQ(unparsed.estimatePacketCount(16), -1);
}

namespace
{
struct HollowCase
{
    const char* what;
    // The file's length for an empty tail; 0 for empty blocks between the log's own.
    int64_t tailTo;
    int64_t gapBlocks;
    // True stores real zero bytes on disk, false leaves holes. The packets must be the same either
    // way; what the reader can skip differs.
    bool writeZeros;
};

// What the file system keeps of the file: its real content, whatever its length.
int64_t allocatedBytes(const wxString& path)
{
    // st_blocks counts units of 512 bytes, whatever block size the file system itself uses. A
    // failed stat gives -1, which the caller's check for more than 0 catches.
    struct stat status = {};
    return ::stat(path.utf8_str(), &status) == 0 ? static_cast<int64_t>(status.st_blocks) * 512 : -1;
}
} // namespace

// The example log with an empty tail (a copy cut short) or empty blocks between its blocks:
// the estimate and a whole reading give every packet of the log, and what they read together
// is bounded by what the file really holds, not by its length. A hole is never read.
TEST(QuorLogReaderTest, EmptyBlocksHoldNoPacketAndHolesCostNoReading)
{
    // Each case uses either tailTo or gapBlocks. With blocks of 512 bytes, 2048 empty ones make
    // the 1 MiB of the second case.
    const HollowCase cases[] = {
        {"an empty tail to 64 MiB", int64_t{64} << 20, 0, false},
        {"holes of 1 MiB between the blocks", 0, 2048, false},
        {"zeros written between the blocks", 0, 7, true},
    };
    QuorLogReader example;
    ASSERT_EQ(parse(example, HollowLogs::exampleLog()), 0);
    const std::vector<std::vector<uint8_t>> packets = readAll(example);
    ASSERT_GT(packets.size(), 100u);
    for (const HollowCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const wxString path = folder.file("hollow.quorlog");
        const std::string to(path.utf8_str());
        ASSERT_TRUE(c.tailTo > 0 ? HollowLogs::withEmptyTail(HollowLogs::exampleLog(), to, c.tailTo)
                                 : HollowLogs::withEmptyBlocksBetween(HollowLogs::exampleLog(), to, c.gapBlocks,
                                                                      c.writeZeros));
        // Taken before any reading, as the measure for the limit below. The file's length would be
        // no use: in the first case it is 64 MiB, nearly all of it a hole.
        const int64_t held = allocatedBytes(path);
        ASSERT_GT(held, 0);

        // The counter is read before the log is opened and used as a difference, so opening and
        // parsing count towards the limits, and what earlier code read does not.
        const int64_t before = bytesReadBy();
        QuorLogReader reader;
        ASSERT_EQ(parse(reader, path), 0);
        const int64_t estimate = reader.estimatePacketCount(64);
        const int64_t estimated = bytesReadBy();
        EXPECT_EQ(readAll(reader), packets);
        const int64_t read = bytesReadBy() - before;
        // 64 blocks, each read through the C library's buffer of a few kilobytes.
        EXPECT_LT(estimated - before, 64 * 8192) << "bytes read by the estimate";
        // The estimate and the full reading may each go over the stored bytes once, with 1 MiB to
        // spare for buffering. Reading the holes as well would go far past this.
        EXPECT_LT(read, 2 * held + (int64_t{1} << 20)) << "bytes read, of " << held << " held";
        // The estimate scales up a sample of 64 blocks, so it is checked to within a factor of
        // two, and just for the empty tail, where the log's own blocks lie together.
        if (c.tailTo > 0)
        {
            // Every block with data is one of the log's.
            EXPECT_GE(estimate, static_cast<int64_t>(packets.size()) / 2);
            EXPECT_LE(estimate, static_cast<int64_t>(packets.size()) * 2);
        }
    }
}
