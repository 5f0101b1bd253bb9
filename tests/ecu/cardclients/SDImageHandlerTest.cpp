/*
 * Writes small card images to a temporary directory and runs SDImageHandler on them, covering the
 * directory scan, the search for the end of the data, summaries, extraction and raw block reads.
 * scan() sets the event target and lists the card, and extraction tests call it first because the
 * handler then knows the last used block. Progress events arrive during the call, whereas results
 * are queued, so tests call ProcessPendingEvents before looking for them. The file list kept by
 * SDCardFileDownloader is shared by the whole process and is reset around each test.
 */
#include "ecu/cardclients/SDImageHandler.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"

#include "SdCardTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
// A card image: block 0 the directory, block 1 empty (the directory ends there), blocks 2 to
// used - 1 data, nothing after them.
class ImageFixture : public ::testing::Test
{
protected:
    // A successful scan stores its list in static state, so without a reset before and after, one
    // test's list would leak into the next.
    void SetUp() override { SDCardFileDownloader::resetListCache(); }
    void TearDown() override { SDCardFileDownloader::resetListCache(); }

    // The default name is reused, so in a loop each image replaces the one before. The handler of
    // the earlier pass is gone by then.
    wxString write(const ImageBuilder& builder, const char* name = "card.img")
    {
        const wxString path = dir.file(name);
        const Bytes bytes = builder.build();
        EXPECT_FALSE(bytes.empty()) << "xxd";
        writeFile(std::string(path.utf8_str()), bytes);
        return path;
    }

    // used counts blocks from 0, so 300 puts the last data block at 299. With 2 or less there is
    // no data at all.
    wxString card(const Bytes& directory, uint32_t used)
    {
        ImageBuilder builder(0);
        builder.block(0, directory).block(1, Bytes(kBlock, 0));
        if (used > 2)
            builder.data(2, used - 1);
        return write(builder);
    }

    // Lists the card; the code 2 event.
    const SDCardEvent* scan(SDImageHandler& handler)
    {
        // The target stays set after the scan, so a later extractLog on the same handler reports
        // to it as well.
        handler.setEventTarget(&target);
        handler.scanDirectory();
        target.ProcessPendingEvents();
        return target.last(2);
    }

    TempDir dir;
    Target target;
};

// Byte 0 is the block counter that extraction compares. The 0x33 filling keeps the block from
// counting as empty and contains no sample frames.
Bytes countedBlock(uint8_t counter)
{
    Bytes b(kBlock, 0x33);
    b[0] = counter;
    return b;
}

// The MAP argument is four times the value shown. Byte 0 is the same in each sample block, so the
// counter plays no part in the figures.
Bytes fixedSample(int rpm, int mapTimes4, uint8_t flags)
{
    Bytes b = kind1Block(rpm, mapTimes4, flags);
    b[0] = 1;
    return b;
}
}

// An entry holds just the start of a log, and its end comes from the start of the next one. Starts
// two blocks apart therefore give logs such as 10 to 11.
TEST_F(ImageFixture, DirectoryFormatsReadEntriesOfTheirSize)
{
    struct Row
    {
        uint8_t format;
        size_t entries;
    };
    // Entries fill the block up to its last byte: 168 of 3 bytes, 126 of 4, 63 of 8.
    const Row rows[] = {{1, 168}, {2, 126}, {3, 63}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(int(row.format));
        std::vector<Bytes> entries;
        // The index doubles as serial number and is added to 1000 for the firmware word, so the
        // first and last entries can be told apart.
        for (size_t i = 0; i < row.entries; ++i)
            entries.push_back(entry(row.format, uint32_t(10 + 2 * i), 1, int(1000 + i), int(i)));
        target.events.clear();
        SDImageHandler handler(card(directoryBlock(10187, row.format, entries), 400));
        const SDCardEvent* result = scan(handler);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getIntValue(), 0);
        EXPECT_EQ(handler.getLastUsedBlock(), 399u);
        const SDFileEntryArray list = result->getEntries();
        ASSERT_EQ(list.size(), row.entries);
        EXPECT_EQ(SDCardFileDownloader::getCachedList().size(), row.entries);
        const SDFileEntry& first = list[0];
        EXPECT_EQ(first.m_id, -1);
        EXPECT_EQ(first.m_firstBlock, 10u);
        EXPECT_EQ(first.m_lastBlock, 11u);
        EXPECT_EQ(first.m_kind, 1);
        EXPECT_EQ(first.m_recordLength, 69);
        EXPECT_EQ(first.m_duration, 1);
        EXPECT_EQ(first.m_cardLastBlock, 399);
        // The 3 and 4 byte entries have no room for firmware word and serial, so both stay -1. In
        // format 3 the first serial is 0, which must not be taken for absent.
        EXPECT_EQ(first.m_fwVersionWord, row.format == 3 ? 1000 : -1);
        EXPECT_EQ(first.m_serialNumber, row.format == 3 ? 0 : -1);
        const SDFileEntry& last = list[row.entries - 1];
        EXPECT_EQ(last.m_firstBlock, 10 + 2 * (row.entries - 1));
        EXPECT_EQ(last.m_lastBlock, 399u) << "the last log ends at the last used block";
        EXPECT_EQ(last.m_serialNumber, row.format == 3 ? int(row.entries - 1) : -1);
        // A scan that finds logs also stamps the shared list with a time; -1 stands for no list.
        EXPECT_NE(SDCardFileDownloader::getListTime(), -1);
    }
}

TEST_F(ImageFixture, CardsWithoutLogsGiveMinusOneWithoutMagicMinusTwo)
{
    struct Row
    {
        const char* name;
        Bytes block0;
        int code;
    };
    // Just the first byte of the magic is changed, so the entry behind it is still good and the
    // code -2 comes from the magic alone.
    Bytes noMagic = directoryBlock(10187, 1, {entry(1, 10)});
    noMagic[0] = 'X';
    // An empty block 0 has no magic either, but it counts as a card without logs and gives -1. The
    // -2 is kept for a block that holds something else.
    const Row rows[] = {
        {"zeros", Bytes(kBlock, 0), -1},
        {"0xFF", Bytes(kBlock, 0xFF), -1},
        {"format 4", directoryBlock(10187, 4, {entry(2, 10)}), -1},
        {"format 0", directoryBlock(10187, 0, {entry(2, 10)}), -1},
        {"no entries", directoryBlock(10187, 1, {}), -1},
        {"no magic", noMagic, -2},
    };
    SDFileEntryArray kept;
    kept.Add(SDFileEntry());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The list is put back for each row, so the size of 1 further down shows that this very
        // scan did not replace it.
        SDCardFileDownloader::setCachedList(kept);
        target.events.clear();
        SDImageHandler handler(card(row.block0, 300));
        const SDCardEvent* result = scan(handler);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getIntValue(), row.code);
        EXPECT_TRUE(result->getEntries().empty());
        EXPECT_EQ(SDCardFileDownloader::getCachedList().size(), 1u) << "the shared list is left alone";
        EXPECT_EQ(target.events.size(), 1u);
    }
    SDImageHandler missing(dir.file("no such image"));
    // A file that cannot be opened has a negative size. The search then falls back to its lower
    // limit of 256, and the scan answers like that of an empty card.
    EXPECT_LT(missing.getImageSize(), 0);
    EXPECT_EQ(missing.findLastUsedBlock(), 256u);
    target.events.clear();
    ASSERT_NE(scan(missing), nullptr);
    EXPECT_EQ(target.last(2)->getIntValue(), -1);
}

TEST_F(ImageFixture, EndOfDataIsTheLastOfTheUsedRunAtLeast256)
{
    // The expected value is the larger of used - 1 and 256. With used = 257 the last data block is
    // 256 itself, and 258 is the first count to rise above the limit.
    const std::vector<std::pair<uint32_t, uint32_t>> rows = {
        {3, 256},     {100, 256},   {256, 256},   {257, 256},   {258, 257},   {300, 299},
        {511, 510},   {512, 511},   {513, 512},   {1000, 999},  {1025, 1024}, {4097, 4096},
    };
    for (const auto& [used, last] : rows)
    {
        SCOPED_TRACE(used);
        SDImageHandler handler(card(directoryBlock(10187, 1, {entry(1, 10)}), used));
        EXPECT_EQ(handler.findLastUsedBlock(), last);
    }
    // A 0xFF-erased tail is as empty as a zeroed one.
    ImageBuilder erased(0xFF);
    // Block 800 lengthens the file well past the data, so the blocks from 600 on exist but hold
    // nothing except 0xFF.
    erased.block(0, directoryBlock(10187, 1, {entry(1, 10)})).data(2, 599).block(800, Bytes(kBlock, 0xFF));
    SDImageHandler handler(write(erased, "erased.img"));
    EXPECT_EQ(handler.findLastUsedBlock(), 599u);
}

TEST_F(ImageFixture, DirectoryGoesOnInTheNextBlockAfterAZeroFirstBlock)
{
    // A start of 0 ends the entries of this block, so the log at 20 behind it is not listed, yet
    // the directory as a whole goes on.
    Bytes block0 = directoryBlock(10187, 2, {entry(2, 0), entry(2, 20, 1)});
    Bytes block1(kBlock, 0);
    // Byte 0 is not the magic and the rest of the header is zero. The block is read all the same,
    // with the 4 byte entries of format 2 that block 0 announced.
    block1[0] = 0x55;
    const Bytes more = {entry(2, 30, 2)};
    // Entries begin after the 8 bytes of header in a follow-on block too.
    std::copy(more.begin(), more.end(), block1.begin() + 8);
    ImageBuilder builder(0);
    builder.block(0, block0).block(1, block1).block(2, Bytes(kBlock, 0)).data(3, 299);
    SDImageHandler handler(write(builder));
    const SDCardEvent* result = scan(handler);
    ASSERT_NE(result, nullptr);
    const SDFileEntryArray list = result->getEntries();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_firstBlock, 30u);
    EXPECT_EQ(list[0].m_kind, 2);
}

TEST_F(ImageFixture, DirectoryIsReadFromItsFirst256BlocksOnly)
{
    struct Row
    {
        uint32_t directoryBlocks;
        bool cut;
    };
    // All 256 blocks ahead of the logs in use is still a whole directory; a 257th is not.
    const Row rows[] = {{256, false}, {257, true}, {300, true}};
    const size_t perBlock = 168;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.directoryBlocks);
        ImageBuilder builder(0);
        for (uint32_t b = 0; b < row.directoryBlocks; ++b)
        {
            std::vector<Bytes> entries;
            for (size_t i = 0; i < perBlock; ++i)
                entries.push_back(entry(1, uint32_t(1000 + 2 * (b * perBlock + i))));
            // Starts rise by 2 across block borders: entry 0 of block 1 is number 168 and begins
            // at 1000 + 336 = 1336.
            builder.block(b, directoryBlock(10187, 1, entries));
        }
        // This empty block ends the directory. In the first row it is block 256, so the 256 blocks
        // read were the whole directory and there is nothing to warn about.
        builder.block(row.directoryBlocks, Bytes(kBlock, 0));
        target.events.clear();
        // The capture has to exist before the scan and is made anew for each row, so the count
        // covers one scan.
        LogCapture log;
        SDImageHandler handler(write(builder));
        const SDCardEvent* result = scan(handler);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getIntValue(), 0);
        // Each log ends where the next begins; the last one read starts past the card's data.
        const size_t read = SDImageHandler::kDirectoryBlocks * perBlock;
        ASSERT_EQ(SDImageHandler::kMaxDirectoryEntries, read);
        const SDFileEntryArray list = result->getEntries();
        // Entry 43007 starts at 1000 + 2 * 43007 = 87014, far beyond the last used block where it
        // would have to end. It is dropped, and 43007 logs remain.
        ASSERT_EQ(list.size(), read - 1);
        EXPECT_EQ(list[read - 2].m_firstBlock, 1000 + 2 * (read - 2));
        const wxString warning = "The directory of this SD card image does not end before block 256, where the logs "
                                 "begin.\nOnly the 43008 entries of its first 256 blocks are listed; the image may be "
                                 "damaged.";
        // The warning travels with the result and goes to the log as well, while the code stays 0
        // because the list can still be used.
        EXPECT_EQ(result->getText(), row.cut ? warning : wxString());
        EXPECT_EQ(log.countContaining(warning), row.cut ? 1u : 0u);
    }
}

TEST_F(ImageFixture, OneBlockLogsAreNotListedTwoBlockLogsAre)
{
    SDImageHandler handler(
        card(directoryBlock(10187, 1, {entry(1, 10), entry(1, 10), entry(1, 20), entry(1, 22), entry(1, 23)}), 300));
    const SDCardEvent* result = scan(handler);
    ASSERT_NE(result, nullptr);
    // A dropped entry still bounds its neighbour: the log at 20 ends at 21 because of the start at
    // 22, although 22 itself is not listed.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    const SDFileEntryArray list = result->getEntries();
    for (size_t i = 0; i < list.size(); ++i)
        ranges.emplace_back(list[i].m_firstBlock, list[i].m_lastBlock);
    // The first of two equal starts would end before it begins; 22 is one block long.
    EXPECT_EQ(ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{10, 19}, {20, 21}, {23, 299}}));
}

TEST_F(ImageFixture, DurationsOfFixedAndFramedLogs)
{
    SDImageHandler handler(card(
        directoryBlock(10187, 2, {entry(2, 10, 1), entry(2, 20, 2), entry(2, 30, 2), entry(2, 130, 2), entry(2, 1130, 7)}),
        1200));
    const SDCardEvent* result = scan(handler);
    ASSERT_NE(result, nullptr);
    struct Want
    {
        int duration;
        bool approx;
        int sampleSize;
    };
    // The framed logs are 10, 100 and 1000 blocks long and come out at 5, 59 and 599, about 0.6
    // per block, marked approximate and without a sample size. The kind 1 log is exact, and the
    // unknown kind 7 gets 0 for both without being dropped.
    const std::vector<Want> want = {{7, false, 69}, {5, true, 0}, {59, true, 0}, {599, true, 0}, {0, false, 0}};
    const SDFileEntryArray list = result->getEntries();
    ASSERT_EQ(list.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].m_duration, want[i].duration);
        EXPECT_EQ(list[i].m_durationApprox, want[i].approx);
        EXPECT_EQ(list[i].m_recordLength, want[i].sampleSize);
    }
}

TEST_F(ImageFixture, VersionWarningComparesVersionsAsNumbers)
{
    struct Row
    {
        const char* identity;
        int warnings;
    };
    // The card says 1.1.87.
    const Row rows[] = {{"1.1.100", 1}, {"1.1.9", 0}, {"1.1.87", 0}, {"1.2.0", 1}};
    const wxString path = card(directoryBlock(10187, 1, {entry(1, 10)}), 300);
    // The context is one per process and another test may already have made it.
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.identity);
        FirmwareInfo info;
        info.setVersionString(row.identity);
        // The context is handed the address of a local object, so the entry is set back to null
        // once the scan is over and before info goes out of scope.
        QuorContextHelper::setObject("FirmwareInfo", &info);
        target.events.clear();
        SDImageHandler handler(path);
        ASSERT_NE(scan(handler), nullptr);
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        EXPECT_EQ(target.count(21), row.warnings);
        if (row.warnings && target.last(21))
        {
            EXPECT_EQ(target.last(21)->getText(), "1.1.87");
        }
        // The version warning is an event of its own and leaves the result of the scan untouched.
        EXPECT_EQ(target.last(2)->getIntValue(), 0);
    }
}

TEST_F(ImageFixture, SummaryOfFixedSamplesReadsEveryStepthBlock)
{
    // Blocks 10 to 1010: the rpm is the block's distance from the start.
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 1, {entry(1, 10)}));
    // With d = n - 10, the stored value 4d + 3 divided by 4 drops its remainder for each sample,
    // which is why the MAP average is 495 and not 495.75. The step of 10 makes d a multiple of 10,
    // so half the samples carry 0x80 and half 0x40.
    for (uint32_t n = 10; n <= 1010; ++n)
        builder.block(n, fixedSample(int(n - 10), int(4 * (n - 10) + 3), (n - 10) % 20 == 0 ? 0x80 : 0x40));
    // Neither the last block nor one between the steps is looked at.
    builder.block(1010, fixedSample(9000, 0, 0xC0)).block(15, fixedSample(8000, 0, 0));
    SDImageHandler handler(write(builder));
    handler.setEventTarget(&target);

    SDFileEntry e;
    e.m_kind = 1;
    e.m_firstBlock = 10;
    e.m_lastBlock = 1010;
    e.m_summarySamples = 100;
    // The fields are 4, 1, 2 and 5 from the top bits down, shown as 1.2.05 (4).
    e.m_fwVersionWord = 0x8000 | (1 << 10) | (2 << 7) | 5;
    e.m_serialNumber = 42;
    handler.summarizeLog(e);
    // These counts are taken before ProcessPendingEvents and so tell direct events from queued
    // ones.
    EXPECT_EQ(target.count(7), 100) << "progress at once";
    EXPECT_EQ(target.count(8), 0) << "the result is queued";
    EXPECT_DOUBLE_EQ(target.events.front().getVariant().GetDouble(), 0.0);
    // Progress is sent ahead of each block, so the hundredth event says 99 and 100 is not reached.
    EXPECT_DOUBLE_EQ(target.events[99].getVariant().GetDouble(), 99.0);
    target.ProcessPendingEvents();
    ASSERT_NE(target.last(8), nullptr);
    wxVariantHash s = target.last(8)->getSummary();
    EXPECT_EQ(s["Sample count"].GetLong(), 100);
    EXPECT_EQ(s["Max RPM"].GetLong(), 990);
    EXPECT_EQ(s["Max MAP"].GetLong(), 990);
    EXPECT_DOUBLE_EQ(s["AVG RPM"].GetDouble(), 495.0);
    EXPECT_DOUBLE_EQ(s["AVG MAP"].GetDouble(), 495.0);
    EXPECT_DOUBLE_EQ(s["ALS On"].GetDouble(), 50.0);
    EXPECT_DOUBLE_EQ(s["Launch On"].GetDouble(), 50.0);
    EXPECT_EQ(s["GPS DateTime"].GetString(), "not present");
    EXPECT_FALSE(s["#debug_hasvalidGPS"].GetBool());
    EXPECT_EQ(s["#debug_datatype"].GetLong(), 1);
    EXPECT_EQ(s["FW version"].GetString(), "1.2.05 (4)");
    EXPECT_EQ(s["Serial #"].GetString(), "000042");

    // A read count of 0 counts as 1: only the first block.
    target.events.clear();
    e.m_summarySamples = 0;
    e.m_fwVersionWord = -1;
    e.m_serialNumber = -1;
    handler.summarizeLog(e);
    target.ProcessPendingEvents();
    s = target.last(8)->getSummary();
    EXPECT_EQ(s["Sample count"].GetLong(), 1);
    EXPECT_EQ(s["FW version"].GetString(), "unknown");
    EXPECT_EQ(s["Serial #"].GetString(), "not present");
}

TEST_F(ImageFixture, SummaryOfFramedLogsCountsItsFrames)
{
    Bytes framed;
    // The date word packs 27, 5 and 11 into day, month and year, and 12345 is 12:34 and five tens
    // of seconds.
    const std::vector<Bytes> frames = {engineFrame(3000, 400, 0x80), engineFrame(5000, 800, 0x40),
                                       gpsFrame((27 << 11) | (5 << 7) | 11, 12345)};
    for (const Bytes& f : frames)
        framed.insert(framed.end(), f.begin(), f.end());
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 2, {entry(2, 10, 2)}))
        .block(10, framed)
        .block(11, framed)
        .block(20, countedBlock(1))
        .block(21, countedBlock(1))
        .block(22, countedBlock(1));
    SDImageHandler handler(write(builder));
    handler.setEventTarget(&target);
    SDFileEntry e;
    e.m_kind = 2;
    e.m_firstBlock = 10;
    e.m_lastBlock = 12;
    // 2 blocks / 10 samples gives 0, raised to a step of 1, so blocks 10 and 11 are read and the
    // last block, 12, is not. Each has two engine frames, which makes 4 samples; the GPS frame is
    // not counted.
    e.m_summarySamples = 10;
    handler.summarizeLog(e);
    target.ProcessPendingEvents();
    wxVariantHash s = target.last(8)->getSummary();
    EXPECT_EQ(s["Sample count"].GetLong(), 4);
    EXPECT_EQ(s["Max RPM"].GetLong(), 5000);
    EXPECT_EQ(s["Max MAP"].GetLong(), 200);
    EXPECT_DOUBLE_EQ(s["AVG RPM"].GetDouble(), 4000.0);
    EXPECT_DOUBLE_EQ(s["ALS On"].GetDouble(), 50.0);
    EXPECT_TRUE(s["#debug_hasvalidGPS"].GetBool());
    EXPECT_EQ(s["GPS DateTime"].GetString(), "27/05/2011\n12:34:50");

    // Blocks without sample frames.
    e.m_firstBlock = 20;
    e.m_lastBlock = 22;
    handler.summarizeLog(e);
    target.ProcessPendingEvents();
    s = target.last(8)->getSummary();
    EXPECT_EQ(s["Sample count"].GetLong(), 0);
    for (const char* key : {"AVG RPM", "AVG MAP", "ALS On", "Launch On"})
        EXPECT_EQ(s[key].GetString(), "--") << key;
    EXPECT_EQ(s["GPS DateTime"].GetString(), "not present");
}

TEST_F(ImageFixture, ExtractionRestartsAtABreakInTheBlockCounter)
{
    struct Row
    {
        const char* name;
        std::vector<uint8_t> counters;
        uint8_t kind;
        // Counters of the blocks handed out.
        std::vector<uint8_t> kept;
    };
    // The four counters go to blocks 10, 11, 13 and 14. A counter may stay the same or rise by
    // one, with 255 followed by 0. After any other change the blocks gathered so far are thrown
    // away, so 2, 3, 5, 6 leaves 5 and 6.
    const std::vector<Row> rows = {
        {"same or one more", {5, 6, 6, 7}, 1, {5, 6, 6, 7}},
        {"255 then 0", {254, 255, 0, 1}, 1, {254, 255, 0, 1}},
        {"3 then 5", {2, 3, 5, 6}, 1, {5, 6}},
        {"framed logs have no counter", {2, 3, 5, 6}, 2, {2, 3, 5, 6}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The log is blocks 10 to 14; block 12 is blank and left out.
        ImageBuilder builder(0);
        // data() fills the range first and the later calls replace single blocks in it, so their
        // order matters.
        builder.block(0, directoryBlock(10187, 1, {entry(1, 10)}))
            .data(2, 299)
            .block(10, countedBlock(row.counters[0]))
            .block(11, countedBlock(row.counters[1]))
            .block(12, Bytes(kBlock, 0xFF))
            .block(13, countedBlock(row.counters[2]))
            .block(14, countedBlock(row.counters[3]));
        SDImageHandler handler(write(builder));
        ASSERT_NE(scan(handler), nullptr);
        // Drops the events of the scan, so the counts below belong to the extraction.
        target.events.clear();
        SDFileEntry e;
        e.m_kind = row.kind;
        e.m_firstBlock = 10;
        e.m_lastBlock = 14;
        handler.extractLog(e);
        EXPECT_EQ(target.count(4), 5) << "progress at once";
        // The blank block counts towards progress although it is left out of the data. The divisor
        // is 14 - 10 = 4, so the fifth block reports 5 * 100 / 4 = 125, and whoever shows the
        // value must cope with more than 100.
        EXPECT_DOUBLE_EQ(target.last(4)->getVariant().GetDouble(), 125.0);
        EXPECT_EQ(target.count(5), 0) << "the data is queued";
        target.ProcessPendingEvents();
        const SDCardEvent* done = target.last(5);
        ASSERT_NE(done, nullptr);
        const std::vector<uint8_t>& data = done->getFileData();
        ASSERT_EQ(data.size() % kBlock, 0u);
        std::vector<uint8_t> got;
        // One byte per block is enough, since byte 0 holds the counter that names the block.
        for (size_t at = 0; at < data.size(); at += kBlock)
            got.push_back(data[at]);
        EXPECT_EQ(got, row.kept);
        EXPECT_EQ(done->getIntValue(), int(data.size()));
        EXPECT_EQ(done->getIntValue2(), row.kind);
    }
}

TEST_F(ImageFixture, LastBlockZeroExtractsUpToTheLastUsedBlock)
{
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 1, {entry(1, 10)})).data(2, 299);
    SDImageHandler handler(write(builder));
    ASSERT_NE(scan(handler), nullptr);
    SDFileEntry e;
    e.m_kind = 1;
    e.m_firstBlock = 290;
    // 0 stands for the end found by the scan, block 299 here, so 290 to 299 gives 10 blocks. The
    // filled blocks share one counter value, so no break cuts the data short.
    e.m_lastBlock = 0;
    handler.extractLog(e);
    target.ProcessPendingEvents();
    ASSERT_NE(target.last(5), nullptr);
    EXPECT_EQ(target.last(5)->getFileData().size(), 10 * kBlock);
}

TEST_F(ImageFixture, CancelDuringExtractionGivesCodeNineAndNoData)
{
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 1, {entry(1, 10)})).data(2, 299);
    SDImageHandler handler(write(builder));
    ASSERT_NE(scan(handler), nullptr);
    target.events.clear();
    // The dialog's Cancel button, pressed while the third block's progress is shown.
    int progress = 0;
    // Progress is delivered inside extractLog, so the interrupt takes effect between two blocks.
    target.Bind(wxEVT_SD_CARD, [&](SDCardEvent& event) {
        if (event.getResult() == 4 && ++progress == 3)
            handler.interrupt();
        // Skip passes the event on to the target's own handler. Without it the code 9 event would
        // not be recorded, because this binding sees it first.
        event.Skip();
    });
    SDFileEntry e;
    e.m_kind = 1;
    e.m_firstBlock = 10;
    e.m_lastBlock = 200;
    handler.extractLog(e);
    target.ProcessPendingEvents();
    // No fourth progress follows, so the flag is noticed before the next block is reported.
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(target.count(5), 0);
    ASSERT_EQ(target.count(9), 1);
    EXPECT_TRUE(target.last(9)->getFileData().empty());
    // The handler does not clear the flag by itself, so a caller has to reset it before the next
    // operation.
    EXPECT_TRUE(handler.isInterrupted()) << "until the next resetInterrupt";
    handler.resetInterrupt();
    EXPECT_FALSE(handler.isInterrupted());
}

TEST_F(ImageFixture, BlocksEndAtTheLimitSoAFiveGigabyteImageNeitherLoopsNorAliases)
{
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 1, {entry(1, 10)})).data(2, 299);
    const wxString path = write(builder);
    const std::string file(path.utf8_str());
    // truncate lengthens the file without writing the gap, which reads back as zeros, so the image
    // takes up little disk space.
    ASSERT_EQ(run("truncate -s 5G '" + file + "'"), 0);
    {
        // Data past 4 GiB, at the place that 32-bit offsets would take for block 5.
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        // Both factors are widened before the multiplication, or the offset could wrap in 32 bits.
        // The inner scope closes the stream, so the block is in the file before the handler opens
        // it.
        out.seekp(std::streamoff(SDImageHandler::kBlockLimit + 5) * std::streamoff(kBlock));
        const Bytes b = countedBlock(0x99);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    SDImageHandler handler(path);
    EXPECT_EQ(handler.getImageSize(), 5LL << 30);
    uint8_t data[kBlock];
    // Block 5 returns its own filling of 0x11. With wrapped offsets, it and block kBlockLimit + 5
    // would share one place in the file.
    EXPECT_TRUE(handler.readBlockData(5, data, kBlock));
    EXPECT_EQ(data[0], 0x11);
    EXPECT_FALSE(handler.readBlockData(SDImageHandler::kBlockLimit + 5, data, kBlock));
    EXPECT_EQ(data[0], 0) << "zeros, neither block 5 nor the bytes past 4 GiB";
    EXPECT_TRUE(handler.isBlockEmpty(SDImageHandler::kBlockLimit + 5));
    // The block written past the limit does not count as used, so the end of the data is still
    // 299.
    EXPECT_EQ(handler.findLastUsedBlock(), 299u);
    const SDCardEvent* result = scan(handler);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getEntries().size(), 1u);
}

TEST_F(ImageFixture, BlockReadersZeroWhatLiesBeyondTheImage)
{
    ImageBuilder builder(0);
    builder.block(0, directoryBlock(10187, 1, {entry(1, 10)})).data(2, 299);
    Bytes last = countedBlock(7);
    // Byte 510 is the one lastUsedBlockByte returns, taken from block 0 until a scan has found the
    // last used block.
    last[510] = 42;
    builder.block(299, last);
    SDImageHandler handler(write(builder));
    EXPECT_EQ(handler.lastUsedBlockByte(), -2) << "block 0 before a scan: byte 510 is 0";
    ASSERT_NE(scan(handler), nullptr);
    EXPECT_EQ(handler.lastUsedBlockByte(), 42);

    // A slot is 514 bytes, a block of 512 and two bytes of 0xFF, so slots begin at 0, 514 and
    // 1028. The 100 bytes left over are too few for a fourth and have to keep their 0xAB.
    std::vector<uint8_t> slots(3 * SDImageHandler::kSlotSize + 100, 0xAB);
    EXPECT_TRUE(handler.readBlocks(298, slots.data(), slots.size()));
    EXPECT_EQ(slots[512], 0xFF);
    EXPECT_EQ(slots[513], 0xFF);
    EXPECT_EQ(slots[514], 7) << "block 299";
    // Block 300 lies beyond the image: a slot of zeros.
    EXPECT_EQ(std::vector<uint8_t>(slots.begin() + 1028, slots.begin() + 1542), std::vector<uint8_t>(514, 0));
    EXPECT_EQ(slots[1542], 0xAB) << "no partial slot is written";
    // One block inside the image was enough for success above. Here the first block already lies
    // beyond it, so the call fails.
    EXPECT_FALSE(handler.readBlocks(300, slots.data(), slots.size()));

    std::vector<uint8_t> part(600, 0xAB);
    // Block 299 has 512 bytes to give, but a read that cannot be met in full delivers none of
    // them: the whole buffer is zeroed. From 298 the same 600 bytes fit.
    EXPECT_FALSE(handler.readBlockData(299, part.data(), 600)) << "runs past the end";
    EXPECT_EQ(part, std::vector<uint8_t>(600, 0));
    EXPECT_TRUE(handler.readBlockData(298, part.data(), 600));

    const uint8_t a[1] = {5};
    const uint8_t b[1] = {6};
    const uint8_t c[1] = {9};
    // The handler keeps the last counter between calls, so the order of these three matters: 5 has
    // nothing before it, 6 follows 5, and 9 does not follow 6.
    EXPECT_TRUE(handler.isSequenceBreak(a)) << "the first block always counts as a break";
    EXPECT_FALSE(handler.isSequenceBreak(b));
    EXPECT_TRUE(handler.isSequenceBreak(c));
}
