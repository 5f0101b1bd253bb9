/*
 * Runs the file downloader against a simulated card and compares its commands, its events and the
 * bytes it delivers. Most tests use an in-memory link whose writes can be listed; the last one
 * goes through a pseudo-terminal. Faults are planted in the card before the run, such as silent,
 * cut or garbled blocks and busy answers. Results reach the target as events, which have to be
 * processed before they can be inspected: code 5 carries the finished file and code 4 the
 * progress.
 */
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"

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
MMCFilesDesc record(uint32_t first, uint32_t last, int cardLast, uint8_t kind = 2)
{
    MMCFilesDesc file;
    file.m_firstBlock = first;
    file.m_lastBlock = last;
    file.m_cardLastBlock = cardLast;
    file.m_kind = kind;
    return file;
}

// The data blocks of the image from first to last that are not blank, back to back.
Bytes expectedData(const Bytes& image, uint32_t first, uint32_t last)
{
    Bytes data;
    for (uint32_t n = first; n <= last; ++n)
    {
        const Bytes block(image.begin() + long(n * 512), image.begin() + long(n * 512 + 512));
        if (SDCardFileDownloader::blockHasData(block.data(), 512))
            data.insert(data.end(), block.begin(), block.end());
    }
    return data;
}

struct Downloader : ::testing::Test
{
    Downloader()
    {
        ecu.setMode(EcuSimulator::MODE_MAN);
        card = SdCardPersona::install(ecu);
        // Blocks 310, 320 and 350 are blank holes inside the data, one of zeros and two of 0xFF,
        // so both kinds of blank are left out in the tests that read across them.
        card->image = ImageBuilder()
                          .data(300, 500)
                          .block(310, Bytes(512, 0xFF))
                          .block(320, Bytes(512, 0x00))
                          .block(350, Bytes(512, 0xFF))
                          .build();
    }

    std::vector<std::string> blockCommands() const
    {
        std::vector<std::string> c;
        for (const std::string& w : link.writes)
            c.push_back(w);
        return c;
    }

    EcuSimulator ecu;
    std::shared_ptr<SdCardPersona::Card> card;
    // The link keeps using the simulator it is given here, so ecu has to be declared before it and
    // is destroyed after it.
    MemoryLink link{ecu};
    Target target;
};
}

TEST_F(Downloader, ReadsSixtyBlockGroupsAndLeavesOutBlankAndTrailingBlocks)
{
    ASSERT_EQ(501u * 512, card->image.size());
    SDCardFileDownloader client(record(300, 400, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    target.ProcessPendingEvents();
    // 0x12C is block 300 and 0x168 is block 360. The second group covers 360 to 419, so blocks 401
    // to 419 arrive but must not end up in the file.
    EXPECT_EQ((std::vector<std::string>{"msdmss", "msG00012C", "msG000168"}), link.writes);
    const SDCardEvent* done = target.last(5);
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(expectedData(card->image, 300, 400), done->getFileData());
    // 300 to 400 is 101 blocks, less the three blank ones.
    EXPECT_EQ(98 * 512, done->getIntValue());
    EXPECT_EQ(2, done->getIntValue2());
    // Progress after each block, one ahead; the last group runs past the end.
    EXPECT_EQ(120, target.count(4));
    EXPECT_DOUBLE_EQ(2 * 100.0 / 120, target.events.front().getVariant().GetDouble());
}

TEST_F(Downloader, SingleBlockModeAndTheEndOfTheCard)
{
    struct Case
    {
        uint32_t last;
        int cardLast;
        unsigned end;
    };
    // An end of 0, or one beyond the card, falls back to the last block of the card, here 305. An
    // end inside the card is kept. With a group size of 7 the client asks for single blocks, using
    // msg in place of msG.
    for (const Case& c : std::vector<Case>{{0, 305, 305}, {420, 305, 305}, {303, 1000, 303}})
    {
        SDCardFileDownloader client(record(300, c.last, c.cardLast), &target, 7);
        EXPECT_EQ(c.end, client.getEndBlock());
        // A new link for each client starts with an empty list of writes, so the count below
        // belongs to this run alone.
        MemoryLink run(ecu);
        ASSERT_TRUE(run.run(client));
        EXPECT_EQ("msg00012C", run.writes.at(1));
        // One opening write plus one for each block: an end of 305 gives 1 + 6 = 7.
        EXPECT_EQ(size_t(1 + c.end - 300 + 1), run.writes.size());
    }
    target.ProcessPendingEvents();
    // The events of all three runs pile up in the target, and the last code 5 is from the run that
    // ended at 303.
    EXPECT_EQ(expectedData(card->image, 300, 303), target.last(5)->getFileData());
}

TEST_F(Downloader, AllBlankFileIsDoneWithNoData)
{
    // The data lies far below the range asked for. Finding nothing is still a success, reported
    // with code 5 and size 0.
    card->image = ImageBuilder().data(1, 1).build();
    SDCardFileDownloader client(record(300, 310, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    target.ProcessPendingEvents();
    ASSERT_NE(nullptr, target.last(5));
    EXPECT_EQ(0, target.last(5)->getIntValue());
    EXPECT_TRUE(target.last(5)->getFileData().empty());
}

TEST_F(Downloader, TimeoutInAGroupAsksTheGroupAgainWithoutDuplicates)
{
    // Blocks 300 to 329 have already arrived when the answer to 330 breaks off, and the repeated
    // group sends them again. The comparison with expectedData fails if the first copies are kept
    // as well.
    card->cutBlocks[330] = 100;
    SDCardFileDownloader client(record(300, 400, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    target.ProcessPendingEvents();
    EXPECT_EQ((std::vector<std::string>{"msdmss", "msG00012C", "msdmss", "msG00012C", "msG000168"}), link.writes);
    EXPECT_EQ(expectedData(card->image, 300, 400), target.last(5)->getFileData());
}

TEST_F(Downloader, GarbledBlockIsAskedAgain)
{
    // A bad block takes the same way back as a timeout: status commands first, then the whole
    // group from its first block.
    card->badBlocks[305] = 1;
    SDCardFileDownloader client(record(300, 400, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    target.ProcessPendingEvents();
    EXPECT_EQ((std::vector<std::string>{"msdmss", "msG00012C", "msdmss", "msG00012C", "msG000168"}), link.writes);
    EXPECT_EQ(expectedData(card->image, 300, 400), target.last(5)->getFileData());
}

TEST_F(Downloader, TenthTimeoutEndsWithCodeZero)
{
    card->silentBlocks[300] = 10;
    SDCardFileDownloader client(record(300, 400, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    target.ProcessPendingEvents();
    // Giving up is reported by code 0 alone; no code 5 may follow with a partial file.
    EXPECT_EQ((std::vector<int>{0}), target.codesWithout(4));
    EXPECT_EQ(SDCardFileDownloader::TimedOut, client.getState());
}

TEST_F(Downloader, BusyCardIsSwitchedOffAndReadAnyway)
{
    // The eleven busy answers use up writes 0 to 10. The client then sends msd by itself and
    // starts reading without another status question.
    card->statusScript = std::string(11, 'u');
    SDCardFileDownloader client(record(300, 303, 1000), &target, 60);
    ASSERT_TRUE(link.run(client));
    ASSERT_GE(link.writes.size(), 13u);
    EXPECT_EQ("msd", link.writes[11]);
    EXPECT_EQ("msG00012C", link.writes[12]);
}

TEST_F(Downloader, AbortWhileWaitingEndsWithNine)
{
    SDCardFileDownloader client(record(300, 400, 1000), &target, 60);
    PassDriver driver(client);
    // The passes are made by hand to stop the client at an exact point: it sends, gets '0' as the
    // card status, and then waits for blocks.
    driver.pass();
    driver.pass('0');
    driver.pass();
    EXPECT_EQ(SDCardFileDownloader::WaitBlocks, client.getState());
    // The interrupt takes effect on the next pass, which returns false to end the exchange. Code 9
    // must be the sole event.
    client.interrupt();
    EXPECT_FALSE(driver.pass());
    target.ProcessPendingEvents();
    EXPECT_EQ((std::vector<int>{9}), target.codes());
}

TEST_F(Downloader, FirstBlockBeyondTheEndReadsNothing)
{
    // The first block, 900, lies past the card end of 800, so the client finishes on its first
    // pass without sending a command, yet still reports code 5.
    SDCardFileDownloader client(record(900, 950, 800), &target, 60);
    PassDriver driver(client);
    EXPECT_FALSE(driver.pass());
    EXPECT_TRUE(driver.sent().empty());
    target.ProcessPendingEvents();
    EXPECT_EQ(0, target.last(5)->getIntValue());
}

// The real exchange driver and serial port, the card behind a pseudo-terminal.
TEST(SDCardFileDownloaderLink, DownloadsOverAPty)
{
    SelectorTestSupport::EcuLink link(EcuSimulator::MODE_MAN, 0, 115200);
    ASSERT_TRUE(link.started);
    auto card = SdCardPersona::install(link.ecu);
    card->image = ImageBuilder().data(300, 420).block(333, Bytes(512, 0)).build();
    Target target;
    SDCardFileDownloader client(record(300, 420, 420), &target, 60);
    ASSERT_TRUE(link.runWithItsTimeout(client, 20000));
    EventPump::until([&] { return target.count(5) > 0; }, 2000);
    ASSERT_NE(nullptr, target.last(5));
    EXPECT_EQ(expectedData(card->image, 300, 420), target.last(5)->getFileData());
    // The card lists msd and mss separately, although the in-memory link sees them as one write.
    // 300 to 420 is 121 blocks, so a third group starts at 420 (0x1A4) for a single wanted block.
    EXPECT_EQ((std::vector<std::string>{"msd", "mss", "msG00012C", "msG000168", "msG0001A4"}), card->takeCommands());
}
