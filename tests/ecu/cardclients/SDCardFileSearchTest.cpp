/*
 * Runs whole searches over a pseudo-terminal against a simulated card and checks the file list
 * they deliver. A search asks for the card status, probes blocks to find the last one written, and
 * then reads the directory from block 0 to turn its entries into records. The outcome arrives as
 * an event: code 2 with the list, code 0 after repeated timeouts or code 20 for a card that stays
 * busy. A finished list goes into the static cache of SDCardFileDownloader, which the next search
 * may use instead of the card, so tests reset the cache wherever a second real search is wanted.
 */
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardFileSearch.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"

#include "SdCardTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
// A card with logs from block 256 to lastData and a format-3 directory.
Bytes cardImage(uint32_t lastData, const std::vector<Bytes>& entries, uint8_t recordLength = 69)
{
    return ImageBuilder()
        .data(256, lastData, recordLength)
        .block(0, directoryBlock(10187, 3, entries))
        .block(1, Bytes(512, 0xFF))
        .build();
}

std::vector<uint32_t> probesOf(const std::vector<uint32_t>& reads)
{
    // Everything before the directory reads (block 0 on).
    std::vector<uint32_t> probes;
    for (uint32_t r : reads)
    {
        if (r == 0)
            break;
        probes.push_back(r);
    }
    return probes;
}

// Searches over the pseudo-terminal, one after another; the list cache and the firmware
// identity are cleared afterwards.
struct Search : ::testing::Test
{
    Search() : link(EcuSimulator::MODE_MAN, 0, 115200)
    {
        // A list left in the static cache by an earlier test would let the search finish without
        // touching the card.
        SDCardFileDownloader::resetListCache();
        card = SdCardPersona::install(link.ecu);
    }
    ~Search() override
    {
        SDCardFileDownloader::resetListCache();
        // The firmware test registers the address of a local variable, so the entry must be gone
        // before a later test looks it up.
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
    }

    // One search to its end, its events handled; the commands the card heard.
    std::vector<std::string> search()
    {
        SDCardFileSearch client(&target);
        EXPECT_TRUE(link.runWithItsTimeout(client, 60000));
        // Codes 2, 0 and 20 are the ways a search can end here. A caller that searches twice must
        // clear the events in between, or an old one satisfies this wait at once.
        EventPump::until([&] { return target.count(2) + target.count(0) + target.count(20) > 0; }, 3000);
        target.ProcessPendingEvents();
        // Taking the commands also empties the list, so each search sees just its own.
        return card->takeCommands();
    }

    SelectorTestSupport::EcuLink link;
    std::shared_ptr<SdCardPersona::Card> card;
    Target target;
};
}

TEST_F(Search, ProbesFindTheLastWrittenBlock)
{
    card->image = cardImage(1000, {entry(3, 256, 2, 0x2485, 4711), entry(3, 600, 1, 0x0C57, 12)});
    const std::vector<std::string> commands = search();
    // The steps double first, 257, 259, 263 up to 511 and 1023, until a blank block is met. From
    // 512 the search then halves its step: 768, 896, 960, 992 and 1008, which is blank, back to
    // 1000, which has data, then 1004, 1002 and 1001, all blank. That leaves 1000 as the last
    // written block.
    const std::vector<uint32_t> probes = {257, 259, 263, 271, 287,  319,  383, 511, 511, 1023, 1024,
                                          1024, 512, 768, 896, 960, 992, 1008, 1000, 1004, 1002, 1001};
    const std::vector<uint32_t> reads = card->takeBlockReads();
    std::vector<uint32_t> expected = probes;
    // After the probes come the end block itself and the two directory blocks; block 1 is all 0xFF
    // and ends the directory.
    expected.insert(expected.end(), {1000, 0, 1});
    EXPECT_EQ(expected, reads);
    ASSERT_GE(commands.size(), 25u);
    EXPECT_EQ("msg000101", commands[2]);
    // The first two commands are the status exchange, so probe i sits at index 2 + i and the end
    // block (0x3e8 is 1000) follows the last probe.
    EXPECT_EQ("msg0003e8", commands[2 + probes.size()]);

    const SDCardEvent* list = target.last(2);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0, list->getIntValue());
    const SDFileEntryArray entries = list->getEntries();
    ASSERT_EQ(2u, entries.GetCount());
    EXPECT_EQ(256u, entries[0].m_firstBlock);
    // An entry stores just its start. Its end is the block before the next entry, here 600 - 1,
    // and the last entry runs to the end found by probing.
    EXPECT_EQ(599u, entries[0].m_lastBlock);
    EXPECT_EQ(2, entries[0].m_kind);
    // Kind 2 counts 0.6 s a block and is marked approximate: 344 blocks give 206 s. Kind 1 uses
    // the record length, 0.7 s a block at 69, so 401 blocks give 280 s.
    EXPECT_EQ(344 * 6 / 10, entries[0].m_duration);
    EXPECT_TRUE(entries[0].m_durationApprox);
    EXPECT_EQ(0x2485, entries[0].m_fwVersionWord);
    EXPECT_EQ(4711, entries[0].m_serialNumber);
    EXPECT_EQ(600u, entries[1].m_firstBlock);
    EXPECT_EQ(1000u, entries[1].m_lastBlock);
    EXPECT_EQ(1000, entries[1].m_cardLastBlock);
    EXPECT_EQ(401 * 7 / 10, entries[1].m_duration);
    EXPECT_EQ(69, entries[1].m_recordLength);
    EXPECT_EQ(22 + 2, target.count(1));
    EXPECT_FALSE(SDCardFileDownloader::needsReread());
    EXPECT_EQ(2u, SDCardFileDownloader::getCachedList().GetCount());
    EXPECT_GE(SDCardFileDownloader::getListTime(), 0);
}

TEST_F(Search, Block257BlankEndsAt256)
{
    // Just block 256 holds data, so the first probe is already blank and the doubling never gets
    // going. The search must settle on 256 and not go below it.
    card->image = cardImage(256, {entry(3, 200, 1)});
    const std::vector<std::string> commands = search();
    const std::vector<uint32_t> reads = card->takeBlockReads();
    // The four probes, then the end block.
    EXPECT_EQ((std::vector<uint32_t>{257, 258, 258, 257, 256}), probesOf(reads));
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), "msg000100"));
    ASSERT_NE(nullptr, target.last(2));
    ASSERT_EQ(1u, target.last(2)->getEntries().GetCount());
    EXPECT_EQ(256u, target.last(2)->getEntries()[0].m_lastBlock);
}

TEST_F(Search, LoggingOnIsSwitchedOffWithAPause)
{
    card->image = cardImage(300, {entry(3, 256, 1)});
    // The answer '1' means logging is on. The client sends msd twice more before it asks for the
    // status again.
    card->statusScript = "1";
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> commands = search();
    ASSERT_GE(commands.size(), 5u);
    EXPECT_EQ((std::vector<std::string>{"msd", "mss", "msd", "msd", "mss"}),
              std::vector<std::string>(commands.begin(), commands.begin() + 5));
    // The time covers the whole search, so this is a lower bound that fails if the pause is
    // skipped.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(0, target.last(2)->getIntValue());
}

TEST_F(Search, DirectoryFormatsGiveRecords)
{
    struct Case
    {
        const char* name;
        uint8_t format;
        uint8_t recordLengthByte;
        std::vector<Bytes> entries;
        // first, last, kind, duration, approx, fw, serial
        std::vector<std::vector<int>> records;
    };
    // Formats 1 and 2 carry no firmware word or serial, which then read -1. An unknown kind such
    // as 7 is kept with duration 0. A log of one block, 256 to 256, is dropped. A start value of 1
    // ends the list, so the entry for 300 behind it is ignored and the first log runs to 400.
    const std::vector<Case> cases = {
        {"format 1", 1, 69, {entry(1, 256), entry(1, 356)}, {{256, 355, 1, 70, 0, -1, -1}, {356, 400, 1, 31, 0, -1, -1}}},
        {"format 2, kind 2 of 10 blocks", 2, 69, {entry(2, 256, 2), entry(2, 266, 1)},
         {{256, 265, 2, 6, 1, -1, -1}, {266, 400, 1, 94, 0, -1, -1}}},
        {"format 3, odd kind, length byte 0", 3, 0, {entry(3, 256, 7, 0x2485, 99)}, {{256, 400, 7, 0, 0, 0x2485, 99}}},
        {"one-block log is left out", 2, 64, {entry(2, 256, 1), entry(2, 257, 1)}, {{257, 400, 1, 115, 0, -1, -1}}},
        {"start value 1 ends the entries", 2, 76, {entry(2, 256, 1), {0, 0, 1, 1}, entry(2, 300, 1)},
         {{256, 400, 1, 101, 0, -1, -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDCardFileDownloader::resetListCache();
        target.events.clear();
        card->image = ImageBuilder()
                          .data(256, 400, c.recordLengthByte)
                          .block(0, directoryBlock(10187, c.format, c.entries))
                          .block(1, Bytes(512, 0x00))
                          .build();
        search();
        ASSERT_NE(nullptr, target.last(2));
        EXPECT_EQ(0, target.last(2)->getIntValue());
        const SDFileEntryArray list = target.last(2)->getEntries();
        ASSERT_EQ(c.records.size(), list.GetCount());
        for (size_t i = 0; i < c.records.size(); ++i)
        {
            const std::vector<int>& r = c.records[i];
            EXPECT_EQ(unsigned(r[0]), list[i].m_firstBlock);
            EXPECT_EQ(unsigned(r[1]), list[i].m_lastBlock);
            EXPECT_EQ(r[2], list[i].m_kind);
            EXPECT_EQ(r[3], list[i].m_duration);
            EXPECT_EQ(r[4] != 0, list[i].m_durationApprox);
            EXPECT_EQ(r[5], list[i].m_fwVersionWord);
            EXPECT_EQ(r[6], list[i].m_serialNumber);
            // Lengths from 64 to 75 are taken from the data; others, such as 0 and 76, fall back
            // to 69. That is why the row with 76 expects 145 * 7 / 10 = 101 s.
            EXPECT_EQ(c.recordLengthByte >= 64 && c.recordLengthByte <= 75 ? c.recordLengthByte : 69,
                      list[i].m_recordLength);
            EXPECT_EQ(-1, list[i].m_id);
        }
    }
}

TEST_F(Search, UnknownFormatEndsWithMinusOneAndTheNextSearchUsesTheCache)
{
    card->image = ImageBuilder().data(256, 300).block(0, directoryBlock(10187, 4, {entry(2, 256)})).build();
    search();
    // Progress events are left out, so this also shows that neither code 0 nor code 20 was sent.
    EXPECT_EQ((std::vector<int>{2}), target.codesWithout(1));
    EXPECT_EQ(-1, target.last(2)->getIntValue());
    // The failed search still counts as a valid reading, and the empty list is cached.
    EXPECT_FALSE(SDCardFileDownloader::needsReread());

    target.events.clear();
    const size_t sentBefore = link.ecu.receivedBytes().size();
    const long stamp = SDCardFileDownloader::getListTime();
    // The cached answer comes without a command or a progress event. Its result is 0, not the -1
    // of the first search, and the time stamp stays as it was.
    EXPECT_TRUE(search().empty());
    EXPECT_EQ(sentBefore, link.ecu.receivedBytes().size());
    EXPECT_EQ((std::vector<int>{2}), target.codes());
    EXPECT_EQ(0, target.last(2)->getIntValue());
    EXPECT_EQ(stamp, SDCardFileDownloader::getListTime());
}

TEST_F(Search, BadDirectoriesAndAnEmptyOne)
{
    struct Case
    {
        const char* name;
        Bytes block0;
        int result;
        bool rereadAfter;
    };
    // Both give an empty list but leave different states behind: a missing marker settles the
    // matter until the cache is reset, while a directory without entries is read again next time.
    const std::vector<Case> cases = {
        {"no marker", Bytes(512, 0x41), -2, false},
        {"no entries", directoryBlock(10187, 3, {}), -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDCardFileDownloader::resetListCache();
        target.events.clear();
        card->image = ImageBuilder().data(256, 300).block(0, c.block0).build();
        search();
        ASSERT_NE(nullptr, target.last(2));
        EXPECT_EQ(c.result, target.last(2)->getIntValue());
        EXPECT_EQ(c.rereadAfter, SDCardFileDownloader::needsReread());
    }
}

TEST_F(Search, BusyCardTwentyTimesIsWaitedForTheTwentyFirstEndsIt)
{
    card->image = cardImage(300, {entry(3, 256, 1)});
    // Twenty busy answers are waited out. With one more the search ends on code 20, and that is
    // then the sole event, with no list and no progress.
    card->statusBurst = std::string(20, 'u');
    search();
    ASSERT_NE(nullptr, target.last(2));
    EXPECT_EQ(0, target.last(2)->getIntValue());

    SDCardFileDownloader::resetListCache();
    target.events.clear();
    card->statusBurst = std::string(21, 'u');
    search();
    EXPECT_EQ((std::vector<int>{20}), target.codes());
}

TEST_F(Search, TenthTimeoutInARowEndsTheSearch)
{
    card->image = cardImage(300, {entry(3, 256, 1)});
    // Nine silent answers and the one that succeeds make ten requests for block 0. With ten silent
    // ones, below, the limit is reached and code 0 replaces the list.
    card->silentBlocks[0] = 9;
    const std::vector<std::string> commands = search();
    ASSERT_NE(nullptr, target.last(2));
    EXPECT_EQ(0, target.last(2)->getIntValue());
    EXPECT_EQ(10, std::count(commands.begin(), commands.end(), "msg000000"));

    SDCardFileDownloader::resetListCache();
    target.events.clear();
    card->silentBlocks[0] = 10;
    search();
    EXPECT_EQ(0, target.count(2));
    EXPECT_EQ(1, target.count(0));
}

TEST_F(Search, RepeatedHalvingProbeDecidesAsTheFirstWould)
{
    card->image = cardImage(1000, {entry(3, 256, 1)});
    // 1008 is a halving probe; its repeat must keep the step.
    card->silentBlocks[1008] = 1;
    search();
    EXPECT_EQ(1000, target.last(2)->getEntries()[0].m_cardLastBlock);
    // 511 belongs to the doubling phase and 1002 to the last halving steps, so a repeat is tried
    // in both phases within one search.
    card->silentBlocks[511] = 1;
    card->silentBlocks[1002] = 1;
    SDCardFileDownloader::resetListCache();
    search();
    EXPECT_EQ(1000, target.last(2)->getEntries()[0].m_cardLastBlock);
}

TEST_F(Search, CardOfAnotherFirmwareIsReportedByNumbers)
{
    struct Case
    {
        const char* ecuVersion;
        int cardNumber;
        bool reported;
    };
    // Compared as text, 1.1.100 would sort before 1.1.87; as numbers 100 is the larger build and
    // must be reported. A difference alone is not enough, since 1.1.86 with a card of 10185 raises
    // no event.
    const std::vector<Case> cases = {
        {"1.1.87", 10187, false},
        {"1.1.100", 10187, true},
        {"1.1.88", 10187, true},
        {"1.1.86", 10185, false},
    };
    // setObject stores into the context, so one has to exist first. This test may be the first to
    // need it.
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    FirmwareInfo info;
    QuorContextHelper::setObject("FirmwareInfo", &info);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ecuVersion);
        info.setVersionString(c.ecuVersion);
        // Without the reset the second case would be answered from the cache, and the directory
        // with its version number would not be read.
        SDCardFileDownloader::resetListCache();
        target.events.clear();
        card->image = ImageBuilder().data(256, 300).block(0, directoryBlock(c.cardNumber, 3, {entry(3, 256, 1)})).build();
        search();
        EXPECT_EQ(c.reported ? 1 : 0, target.count(21));
        if (c.reported && target.last(21))
        {
            // The event carries the version of the card, 10187 written as 1.1.87, and not that of
            // the ECU.
            EXPECT_EQ(wxString("1.1.87"), target.last(21)->getText());
        }
    }
}
