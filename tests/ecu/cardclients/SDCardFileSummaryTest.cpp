/*
 * Runs SDCardFileSummary against a simulated ECU with a card image, then checks which blocks it
 * asked for and which events it sent. A test fills card->image, sets faults such as bad blocks or
 * busy answers, and calls run(), which drives the client over the link and hands back the display
 * map of the code 8 event. Code 7 carries progress, 9 follows an interrupt and 20 follows a card
 * that stays busy too long. Events pile up in target, so a test that runs twice clears them in
 * between.
 */
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardFileSummary.h"

#include "SdCardTestSupport.h"
#include "ecu/ecuclients/PassDriver.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
using K = SDCardFileDownloader;

// Both block numbers are inclusive. The card's last block is set to the file's own, while firmware
// word and serial number keep their defaults until a test sets them.
MMCFilesDesc summaryRecord(uint32_t first, uint32_t last, int samples, uint8_t kind)
{
    MMCFilesDesc file;
    file.m_firstBlock = first;
    file.m_lastBlock = last;
    file.m_cardLastBlock = int(last);
    file.m_kind = kind;
    file.m_summarySamples = samples;
    return file;
}

// An absent key gives <missing>, which no expectation uses, so it cannot pass for a value.
// MakeString turns numbers into text, which is why counts are compared with strings such as "10".
std::string text(const wxVariantHash& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? std::string("<missing>") : std::string(it->second.MakeString().utf8_str());
}

// An absent key gives -1, a figure none of the expectations takes.
double number(const wxVariantHash& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? -1.0 : it->second.GetDouble();
}

struct Summary : ::testing::Test
{
    // ecu is a reference into link, so link has to be declared, and thereby built, first.
    Summary() : link(EcuSimulator::MODE_MAN, 0, 115200), ecu(link.ecu)
    {
        card = SdCardPersona::install(ecu);
    }

    // Runs the summary; the display map of its code 8 (empty without one).
    wxVariantHash run(const MMCFilesDesc& file)
    {
        SDCardFileSummary client(file, &target);
        EXPECT_TRUE(link.runWithItsTimeout(client, 60000));
        // Pending events must be delivered before the search below, or the result might not be in
        // target yet.
        EventPump::forMs(20);
        target.ProcessPendingEvents();
        // The search covers the events since the last clear, so without a clear a second run could
        // find the result of the first.
        const SDCardEvent* done = target.last(8);
        return done ? done->getSummary() : wxVariantHash();
    }

    // Over the pseudo-terminal, with the real exchange driver.
    SelectorTestSupport::EcuLink link;
    EcuSimulator& ecu;
    std::shared_ptr<SdCardPersona::Card> card;
    Target target;
};
}

TEST_F(Summary, Kind1ReadsEveryStepthBlockAndCountsAllButTheFirst)
{
    ImageBuilder image;
    for (uint32_t n = 1000; n <= 1100; ++n)
    {
        uint8_t flags = 0;
        // Block 1000 has the ALS bit too but stays out of the figures: 2 of the 10 counted blocks
        // have it, hence 20 percent, where counting the first would give 3 of 11.
        if (n == 1000 || n == 1010 || n == 1020)
            flags |= K::kKind1AlsBit;
        if (n == 1030)
            flags |= K::kKind1LaunchBit;
        // 0x0FA0 is 4000 rpm, and 0x0190 is 400, four times the MAP of 100. With the nine other
        // counted blocks at 1000 and 25, the averages are 13000 / 10 = 1300 and 325 / 10 = 32.5.
        image.block(n, n == 1050 ? kind1Block(0x0FA0, 0x0190, flags) : kind1Block(1000, 100, flags));
    }
    card->image = image.build();
    const wxVariantHash result = run(summaryRecord(1000, 1100, 10, 1));
    std::vector<uint32_t> expected;
    for (uint32_t n = 1000; n <= 1100; n += 10)
        expected.push_back(n);
    EXPECT_EQ(expected, card->takeBlockReads());
    EXPECT_EQ("10", text(result, "SampleCount"));
    EXPECT_EQ("4000", text(result, "Max RPM"));
    EXPECT_EQ("100", text(result, "Max MAP"));
    EXPECT_DOUBLE_EQ(1300.0, number(result, "AVG RPM"));
    EXPECT_DOUBLE_EQ(32.5, number(result, "AVG MAP"));
    EXPECT_DOUBLE_EQ(20.0, number(result, "ALS On"));
    // Launch control is a bit of its own, not a copy of the ALS count.
    EXPECT_DOUBLE_EQ(10.0, number(result, "Launch On"));
    EXPECT_EQ("1", text(result, "#debug_datatype"));
    std::vector<double> progress;
    for (const SDCardEvent& e : target.events)
        if (e.getResult() == 7)
            progress.push_back(e.getVariant().GetDouble());
    // Progress comes once per block read, the uncounted first one included, so 10 samples give 11
    // events.
    EXPECT_EQ(11u, progress.size());
    EXPECT_DOUBLE_EQ(0.0, progress.front());
    EXPECT_DOUBLE_EQ(100.0, progress.back());
}

TEST_F(Summary, Kind1WithNothingGoodShowsDashes)
{
    // The step is 20 / 2 = 10, so blocks 1000, 1010 and 1020 are asked for.
    card->image = ImageBuilder().block(1000, Bytes(512, 0xFF)).block(1020, Bytes(512, 0xFF)).build();
    const wxVariantHash result = run(summaryRecord(1000, 1020, 2, 1));
    EXPECT_EQ("0", text(result, "SampleCount"));
    for (const char* key : {"AVG RPM", "AVG MAP", "ALS On", "Launch On"})
        EXPECT_EQ("--", text(result, key)) << key;
    // Each blank block is asked five times, then skipped.
    EXPECT_EQ(15u, card->takeBlockReads().size());
}

TEST_F(Summary, BlockFailingFiveTimesIsSkippedAndTheNextCounted)
{
    ImageBuilder image;
    for (uint32_t n = 1000; n <= 1030; ++n)
        image.block(n, kind1Block(2000, 80, 0));
    card->image = image.build();
    // Five bad answers use up the tries for block 1010. Of the four blocks at step 10, the first
    // is not counted and the second is lost, which leaves 2 samples.
    card->badBlocks[1010] = 5;
    const wxVariantHash result = run(summaryRecord(1000, 1030, 3, 1));
    EXPECT_EQ("2", text(result, "SampleCount"));
    EXPECT_EQ((std::vector<uint32_t>{1000, 1010, 1010, 1010, 1010, 1010, 1020, 1030}), card->takeBlockReads());
}

TEST_F(Summary, Kind2TakesTheFrameStatistics)
{
    ImageBuilder image;
    image.block(500, Bytes(512, 0x33));
    Bytes b1 = engineFrame(4000, 400, K::kKind2AlsBit);
    // 65039 is (31 << 11) | (12 << 7) | 15, that is day 31, month 12, year 2015. 23595 reads as
    // 23:59 and five tens of seconds.
    const Bytes gps = gpsFrame(65039, 23595);
    b1.insert(b1.end(), gps.begin(), gps.end());
    image.block(501, b1);
    image.block(502, engineFrame(3000, 800, K::kKind2LaunchBit | K::kKind2AlsBit));
    card->image = image.build();
    const wxVariantHash result = run(summaryRecord(500, 502, 100, 2));
    EXPECT_EQ("2", text(result, "Sample count"));
    EXPECT_EQ("4000", text(result, "Max RPM"));
    EXPECT_EQ("200", text(result, "Max MAP"));
    EXPECT_DOUBLE_EQ(3500.0, number(result, "AVG RPM"));
    EXPECT_DOUBLE_EQ(150.0, number(result, "AVG MAP"));
    EXPECT_DOUBLE_EQ(100.0, number(result, "ALS On"));
    EXPECT_DOUBLE_EQ(50.0, number(result, "Launch On"));
    EXPECT_EQ("31/12/2015\n23:59:50", text(result, "GPS DateTime"));

    target.events.clear();
    card->image = ImageBuilder().block(500, Bytes(512, 0x33)).block(501, engineFrame(1, 4, 0)).build();
    const wxVariantHash noGps = run(summaryRecord(500, 501, 1, 2));
    EXPECT_EQ("not present", text(noGps, "GPS DateTime"));
    EXPECT_EQ("0", text(noGps, "#debug_hasvalidGPS"));
}

TEST_F(Summary, FirmwareAndSerialTexts)
{
    struct Case
    {
        int word;
        int serial;
        const char* version;
        const char* serialText;
    };
    // From the top, the word splits into 3, 3, 3 and 7 bits: 0x2485 gives 1, 1, 1 and 5, shown as
    // 1.1.05 (1) with the top field in brackets. -1 means absent, while serial 0 is a real number,
    // padded to six digits.
    for (const Case& c : std::vector<Case>{{-1, -1, "unknown", "not present"}, {0x0C57, 4711, "3.0.87 (0)", "004711"},
                                           {0x2485, 0, "1.1.05 (1)", "000000"}})
    {
        MMCFilesDesc file = summaryRecord(1000, 1010, 1, 1);
        file.m_fwVersionWord = c.word;
        file.m_serialNumber = c.serial;
        // The client is not run: both texts are in the display map once it is constructed.
        SDCardFileSummary client(file, &target);
        EXPECT_EQ(c.version, text(client.getDisplay(), "FW version"));
        EXPECT_EQ(c.serialText, text(client.getDisplay(), "Serial #"));
    }
}

TEST_F(Summary, StepIsAtLeastOne)
{
    // 50 / 200 is 0 in whole numbers and is raised to 1. In the last case a sample count of 0 acts
    // as 1, so the step is the whole distance of 100.
    EXPECT_EQ(1, SDCardFileSummary(summaryRecord(1000, 1050, 200, 1), &target).getStep());
    EXPECT_EQ(10, SDCardFileSummary(summaryRecord(1000, 1100, 10, 1), &target).getStep());
    EXPECT_EQ(100, SDCardFileSummary(summaryRecord(1000, 1100, 0, 1), &target).getStep());
}

TEST_F(Summary, BusyCardTenTimesIsWaitedForTheEleventhEndsIt)
{
    card->image = ImageBuilder().block(1000, kind1Block(1, 4, 0)).block(1001, kind1Block(1, 4, 0)).build();
    card->statusScript = std::string(10, 'u');
    run(summaryRecord(1000, 1001, 1, 1));
    EXPECT_EQ(1, target.count(8));

    target.events.clear();
    // With one busy answer more, 20 is the sole event. Not even a first progress is sent, so the
    // wait comes before the first block.
    card->statusScript = std::string(11, 'u');
    run(summaryRecord(1000, 1001, 1, 1));
    EXPECT_EQ((std::vector<int>{20}), target.codes());
}

TEST_F(Summary, InterruptDuringABlockAnswerEndsWithNine)
{
    SDCardFileSummary client(summaryRecord(1000, 1100, 10, 1), &target);
    PassDriver driver(client);
    driver.pass();
    driver.pass('0');
    driver.pass();
    driver.pass(0x11);
    // The interrupt falls between two bytes of the answer. The client acts on it at the next pass,
    // which returns false, and 9 follows the one progress event already sent.
    client.interrupt();
    EXPECT_FALSE(driver.pass(0x12));
    target.ProcessPendingEvents();
    EXPECT_EQ((std::vector<int>{7, 9}), target.codes());
}
