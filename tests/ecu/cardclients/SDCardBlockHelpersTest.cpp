/*
 * Tests the static helpers of SDCardFileDownloader on byte blocks built in memory, without a
 * client or a link. The tests cover blank detection, durations, version words, the block checksum
 * and the summary values gathered from log frames. addSummary works on a wxVariantHash that the
 * caller keeps from block to block, so those tests feed several blocks into one hash. The list
 * cache is static state shared by the whole process, and its test therefore resets it at both
 * ends.
 */
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/wxVariantHash.h"

#include "SdCardTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
struct BlankCase
{
    const char* name;
    Bytes bytes;
    bool blank;
};

Bytes oneOne()
{
    // One set bit in the middle of a zero block catches a blank test that looks just at the ends
    // or at a sample of the bytes.
    Bytes b(512, 0);
    b[300] = 0x01;
    return b;
}

Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
}

TEST(SDCardBlockHelpers, BlankAndDataTestsAgreeOnEveryRange)
{
    // Blank means that all bytes are 0xFF or all are 0x00. A mix of the two counts as data, and an
    // empty range counts as blank, so no byte is needed to decide it.
    const std::vector<BlankCase> cases = {
        {"512 x 0xFF", Bytes(512, 0xFF), true},
        {"512 x 0x00", Bytes(512, 0x00), true},
        {"511 x 0x00 and one 0x01", oneOne(), false},
        {"0xFF then 0x00", Bytes{0xFF, 0x00}, false},
        {"0x7F 0x80", Bytes{0x7F, 0x80}, false},
        {"one 0xFE", Bytes{0xFE}, false},
        {"empty", Bytes{}, true},
    };
    for (const BlankCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.blank, SDCardFileDownloader::isBlockBlank(c.bytes.data(), unsigned(c.bytes.size())));
        EXPECT_EQ(!c.blank, SDCardFileDownloader::blockHasData(c.bytes.data(), unsigned(c.bytes.size())));
    }
}

TEST(SDCardBlockHelpers, LogDurations)
{
    struct Case
    {
        unsigned blocks;
        unsigned recordLength;
        int seconds;
    };
    // 512 / 69 is 7 whole records, and the results fit a tenth of a second for each: 10 blocks
    // give 10 * 7 / 10 = 7 s. With length 64 it is 8 records, so 100 blocks give 80 s. One block
    // of 0.7 s is cut to 0, not rounded up.
    for (const Case& c : std::vector<Case>{{10, 69, 7}, {1, 69, 0}, {100, 69, 70}, {100, 64, 80}, {0, 69, 0}})
        EXPECT_EQ(c.seconds, SDCardFileDownloader::logSeconds(c.blocks, c.recordLength)) << c.blocks;
    // A record length of zero must give 0 seconds and not a division by zero.
    EXPECT_EQ(0, SDCardFileDownloader::logSeconds(10, 0));
    EXPECT_EQ(7, SDCardFileDownloader::logSecondsFixed(10));
    // 0.6 s a block, without the single-precision loss that made 10 blocks 5 s.
    EXPECT_EQ(6, SDCardFileDownloader::logSecondsKind2(10));
    EXPECT_EQ(60, SDCardFileDownloader::logSecondsKind2(100));
    // 3 blocks are 1.8 s, and the fraction is dropped.
    EXPECT_EQ(1, SDCardFileDownloader::logSecondsKind2(3));
}

TEST(SDCardBlockHelpers, VersionsOfADirectoryBlock)
{
    struct Case
    {
        uint8_t hi, lo;
        int number;
        int major, minor, build;
    };
    // The number is big-endian and decimal in its parts: 0x27CB is 10187, which splits into 1, 01
    // and 87. 0x4E20 is 20000 and gives 2.0.0.
    for (const Case& c : std::vector<Case>{{0x27, 0xCB, 10187, 1, 1, 87}, {0, 0, 0, 0, 0, 0}, {0x4E, 0x20, 20000, 2, 0, 0}})
    {
        const Bytes block = directoryBlock(c.hi * 256 + c.lo, 3, {});
        EXPECT_EQ(c.number, SDCardFileDownloader::getVersionNumber(block.data()));
        const FirmwareVersion v = SDCardFileDownloader::getVersion(block.data());
        EXPECT_EQ(c.major, v.m_major);
        EXPECT_EQ(c.minor, v.m_minor);
        EXPECT_EQ(c.build, v.m_build);
        EXPECT_TRUE(SDCardFileDownloader::hasMarker(block.data()));
        EXPECT_EQ(3, SDCardFileDownloader::getDirectoryFormat(block.data()));
    }
    EXPECT_FALSE(SDCardFileDownloader::hasMarker(Bytes(512, 'Q').data()));
}

TEST(SDCardBlockHelpers, PackedVersionSplits)
{
    // Starting from -1, a value the function failed to set would show up in the text.
    int major = -1, minor = -1, build = -1, variant = -1;
    // 0x2485 is 0x2000 + 0x400 + 0x80 + 5, which comes out as variant 1, major 1, minor 1 and
    // build 5. 0x0C57 is 3 * 0x400 + 0x57, so major 3, minor 0, build 87.
    SDCardFileDownloader::splitPackedVersion(0x2485, major, minor, build, variant);
    EXPECT_EQ("1.1.05 (1)", std::string(wxString::Format("%d.%d.%02d (%d)", major, minor, build, variant).utf8_str()));
    SDCardFileDownloader::splitPackedVersion(0x0C57, major, minor, build, variant);
    EXPECT_EQ("3.0.87 (0)", std::string(wxString::Format("%d.%d.%02d (%d)", major, minor, build, variant).utf8_str()));
}

// srec_cat appends the CRC-16/XMODEM big-endian: an oracle written by someone else.
TEST(SDCardBlockHelpers, BlockCrcMatchesSrecCat)
{
    TempDir dir;
    const std::string in = std::string(dir.file("block.bin").utf8_str());
    const std::string out = std::string(dir.file("block.crc").utf8_str());
    const std::vector<Bytes> blocks = {Bytes(512, 0x00), Bytes(512, 0xFF), ImageBuilder().data(300, 300).build(),
                                       oneOne()};
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The built image starts at block 0, so its last 512 bytes are block 300. The other inputs
        // are 512 bytes long and pass through whole.
        Bytes block(blocks[i].end() - 512, blocks[i].end());
        writeFile(in, block);
        // srec_cat must be installed where the tests run; a non-zero exit ends the test here,
        // before the output is read.
        ASSERT_EQ(0, run("srec_cat '" + in + "' -binary -crc16-b-e 512 -xmodem -o '" + out + "' -binary"));
        Bytes answer = readFile(out);
        ASSERT_EQ(514u, answer.size());
        EXPECT_TRUE(SDCardFileDownloader::checkBlockCrc(answer.data(), 514));
        // This ties the simulated card to the same outside result, so the tests that read from the
        // persona rest on a checksum confirmed by another tool.
        EXPECT_EQ(answer, SdCardPersona::answerOf(block));
        // A CRC detects any single flipped bit, so this change to a data byte must be refused.
        answer[100] ^= 0x01;
        EXPECT_FALSE(SDCardFileDownloader::checkBlockCrc(answer.data(), 514));
    }
}

TEST(SDCardBlockHelpers, GpsTimeOfAFrame)
{
    struct Case
    {
        const char* name;
        std::vector<Bytes> blocks;
        bool valid;
        const char* text;
    };
    // The date word holds day, month and year from the top: (31 << 11) | (12 << 7) | 15 is 65039.
    // The time is written in decimal digits down to tens of seconds, so 23595 is 23:59:50. Year 10
    // is refused. Between blocks the first valid time stays, while inside one block the last frame
    // wins.
    const std::vector<Case> cases = {
        {"31 December 2015", {gpsFrame(65039, 23595)}, true, "31/12/2015\n23:59:50"},
        {"year part 10", {gpsFrame((31 << 11) | (12 << 7) | 10, 23595)}, false, ""},
        {"first block decides", {gpsFrame(65039, 23595), gpsFrame((1 << 11) | (2 << 7) | 20, 1000)}, true,
         "31/12/2015\n23:59:50"},
        {"later frame of one block wins", {concat({gpsFrame((1 << 11) | (2 << 7) | 20, 1000), gpsFrame(65039, 23595)})},
         true, "31/12/2015\n23:59:50"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxVariantHash stats;
        for (const Bytes& b : c.blocks)
            EXPECT_TRUE(SDCardFileDownloader::addSummary(b.data(), unsigned(b.size()), stats));
        EXPECT_EQ(c.valid, stats["hasvalidGPS"].GetBool());
        if (c.valid)
        {
            EXPECT_EQ(c.text, std::string(stats["gpsdatetime"].GetString().utf8_str()));
        }
    }
}

TEST(SDCardBlockHelpers, EngineStatisticsAddUp)
{
    using K = SDCardFileDownloader;
    wxVariantHash stats;
    const Bytes first = concat({engineFrame(4000, 400, K::kKind2AlsBit), engineFrame(3000, 800, K::kKind2LaunchBit)});
    // The second block ends inside a frame: only the complete one before it counts.
    Bytes second = concat({engineFrame(5000, 100, 0), engineFrame(9000, 4000, 0)});
    // Cutting 10 bytes leaves the 9000 frame incomplete. If it were counted, samples would be 4
    // and maxrpm 9000.
    second.resize(second.size() - 10);
    K::addSummary(first.data(), unsigned(first.size()), stats);
    K::addSummary(second.data(), unsigned(second.size()), stats);
    EXPECT_EQ(3, stats["samples"].GetLong());
    EXPECT_EQ(5000, stats["maxrpm"].GetLong());
    // The pressure value is a quarter of the raw one: 800 becomes 200.
    EXPECT_EQ(200, stats["maxmap"].GetLong());
    // Despite their names, the avg entries hold running sums at this point: 4000 + 3000 + 5000 =
    // 12000.
    EXPECT_EQ(12000, stats["avgrpm"].GetLong());
    EXPECT_EQ(100 + 200 + 25, stats["avgmap"].GetLong());
    EXPECT_EQ(1, stats["alson"].GetLong());
    EXPECT_EQ(1, stats["launchon"].GetLong());
    EXPECT_FALSE(stats["hasvalidGPS"].GetBool());

    // A frame too short for its fields is skipped, not read past its end.
    const Bytes shortFrame = frame({1, 2, 3, 32});
    wxVariantHash none;
    K::addSummary(shortFrame.data(), unsigned(shortFrame.size()), none);
    EXPECT_EQ(0, none["samples"].GetLong());
}

TEST(SDCardBlockHelpers, ListCacheStateAndTime)
{
    SDCardFileDownloader::resetListCache();
    EXPECT_EQ("unknown", std::string(SDCardFileDownloader::getListTimeText().utf8_str()));
    EXPECT_TRUE(SDCardFileDownloader::needsReread());
    const long stamp = SDCardFileDownloader::stampListTime();
    EXPECT_EQ(std::string(wxDateTime(static_cast<time_t>(stamp)).Format("%d/%m/%Y\n%H:%M:%S").utf8_str()),
              std::string(SDCardFileDownloader::getListTimeText().utf8_str()));

    SDCardFileDownloader::setListOwnerSerial(4711);
    SDCardFileDownloader::setListCacheState(1);
    EXPECT_EQ(4711, SDCardFileDownloader::getListOwnerSerial());
    // State 1 left the owner serial alone; state 2 must drop it to -1.
    SDCardFileDownloader::setListCacheState(2);
    EXPECT_EQ(2, SDCardFileDownloader::getListCacheState());
    EXPECT_EQ(-1, SDCardFileDownloader::getListOwnerSerial());

    SDFileEntryArray list;
    list.Add(MMCFilesDesc());
    SDCardFileDownloader::setCachedList(list);
    // The flag is cleared first, so that the true found below can come just from invalidateList.
    SDCardFileDownloader::setReread(false);
    SDCardFileDownloader::invalidateList();
    EXPECT_EQ(0u, SDCardFileDownloader::getCachedList().GetCount());
    EXPECT_TRUE(SDCardFileDownloader::needsReread());
    SDCardFileDownloader::resetListCache();
}
