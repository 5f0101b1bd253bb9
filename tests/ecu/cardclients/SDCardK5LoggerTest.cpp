/*
 * Sends the start, stop, erase and version commands of SDCardK5Logger to a simulated card and
 * compares two records: the commands the card heard and the event codes the client reported. run()
 * does one command from construction to delivered events and returns the commands of that run
 * alone, while events stay in target until a test clears them. Faults are set on card before a
 * run: busy status answers, erases that fail, a card busy after an erase, or garbled blocks.
 */
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardK5Logger.h"

#include "SdCardTestSupport.h"
#include "ecu/ecuclients/PassDriver.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
struct Logger : ::testing::Test
{
    Logger() : link(EcuSimulator::MODE_MAN, 0, 115200), ecu(link.ecu)
    {
        card = SdCardPersona::install(ecu);
        // The card starts out with one log at block 256 and a directory carrying version 10187,
        // which the version test reads back.
        card->image = ImageBuilder(0xFF).data(256, 300).block(0, directoryBlock(10187, 3, {entry(3, 256)})).build();
    }

    // Runs one command; the commands the card heard.
    std::vector<std::string> run(SDLogCommand command)
    {
        SDCardK5Logger client(command, &target);
        // The short wait keeps tests that erase up to six times quick.
        client.setEraseWaitMs(20);
        EXPECT_TRUE(link.runWithItsTimeout(client, 60000));
        EventPump::forMs(20);
        target.ProcessPendingEvents();
        // Taking the commands also empties the card's record, so the next run starts from none.
        return card->takeCommands();
    }

    // Code and int value of each event.
    std::vector<std::pair<int, int>> results() const
    {
        std::vector<std::pair<int, int>> r;
        for (const SDCardEvent& e : target.events)
            r.emplace_back(e.getResult(), e.getIntValue());
        return r;
    }

    // Over the pseudo-terminal, with the real exchange driver.
    SelectorTestSupport::EcuLink link;
    EcuSimulator& ecu;
    std::shared_ptr<SdCardPersona::Card> card;
    Target target;
};

using Results = std::vector<std::pair<int, int>>;
}

TEST_F(Logger, UnknownCommandSendsNothing)
{
    SDCardK5Logger client(static_cast<SDLogCommand>(4), &target);
    PassDriver driver(client);
    EXPECT_FALSE(driver.pass());
    EXPECT_TRUE(driver.sent().empty());
    target.ProcessPendingEvents();
    EXPECT_TRUE(target.events.empty());
}

TEST_F(Logger, StartAnswers)
{
    // The flag is static and outlives a test, so it is cleared first. Otherwise the check below
    // could pass without the start having set it.
    SDCardFileDownloader::setReread(false);
    EXPECT_EQ((std::vector<std::string>{"mse", "mss"}), run(SD_LOG_START));
    EXPECT_EQ((std::vector<int>{13}), target.codes());
    EXPECT_TRUE(SDCardFileDownloader::needsReread());

    target.events.clear();
    card->statusScript = "0";
    run(SD_LOG_START);
    EXPECT_EQ((std::vector<int>{10}), target.codes());
}

TEST_F(Logger, StartBusyFor250PollsThenGivesUp)
{
    // 251 busy answers are one for the first status request and one for each of the 250 repeats.
    // Together with the initial mse that makes 252 commands.
    card->statusScript = std::string(251, 'u');
    const std::vector<std::string> commands = run(SD_LOG_START);
    EXPECT_EQ(2u + 250u, commands.size());
    // The size has to be certain before the loop indexes the events, hence an assertion that ends
    // the test.
    ASSERT_EQ(251u, target.events.size());
    for (int i = 0; i < 250; ++i)
    {
        EXPECT_EQ(12, target.events[size_t(i)].getResult());
        // Whole-number division: the first two polls show 0 percent, the third 300 / 250 = 1, and
        // the last 100.
        EXPECT_EQ((i + 1) * 100 / 250, target.events[size_t(i)].getIntValue());
    }
    EXPECT_EQ(11, target.events.back().getResult());
}

TEST_F(Logger, StopAnswers)
{
    run(SD_LOG_STOP);
    card->statusScript = "u";
    run(SD_LOG_STOP);
    // The mode change comes last because nothing sets the mode back. The events of the three runs
    // are not cleared, so one comparison covers them all.
    ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    run(SD_LOG_STOP);
    EXPECT_EQ((std::vector<int>{15, 14, 10}), target.codes());
}

TEST_F(Logger, EraseChecksBlockZeroAndErasesAgain)
{
    run(SD_LOG_ERASE);
    EXPECT_EQ((Results{{16, 0}, {18, 0}}), results());

    target.events.clear();
    // Block 0 needs data again, since the check takes an empty block 0 as proof of the erase and a
    // failed one would otherwise look good.
    card->image.assign(card->image.size(), 0x11);
    card->failingErases = 2;
    const std::vector<std::string> commands = run(SD_LOG_ERASE);
    // Each failed check reports 17 with a value that grows by 20 per attempt, and the erase is
    // then repeated from msc on.
    EXPECT_EQ((Results{{16, 0}, {17, 0}, {16, 0}, {17, 20}, {16, 0}, {18, 0}}), results());
    EXPECT_EQ((std::vector<std::string>{"msc", "mss", "msg000000", "msc", "mss", "msg000000", "msc", "mss", "msg000000"}),
              commands);
}

TEST_F(Logger, EraseThatNeverTakesEndsWith19)
{
    card->image.assign(card->image.size(), 0x11);
    card->failingErases = 100;
    run(SD_LOG_ERASE);
    EXPECT_EQ(6, card->erases);
    EXPECT_EQ(6, target.count(16));
    EXPECT_EQ(19, target.events.back().getResult());
    // Six erases leave five retries, reported as 0, 20, 40, 60 and 80. The sixth failure is
    // reported as 19 instead.
    EXPECT_EQ(80, target.last(17)->getIntValue());
}

TEST_F(Logger, EraseCheckWaitsForTheCardAndRereadsAGarbledBlock)
{
    card->eraseBusy = 3;
    card->badBlocks[0] = 1;
    const std::vector<std::string> commands = run(SD_LOG_ERASE);
    // Three busy answers cost three extra mss. The garbled block is then read again after a fresh
    // mss but without a second msc, so a bad read does not cost another erase.
    EXPECT_EQ((std::vector<std::string>{"msc", "mss", "mss", "mss", "mss", "msg000000", "mss", "msg000000"}), commands);
    EXPECT_EQ((std::vector<int>{16, 18}), target.codes());

    target.events.clear();
    // Eleven busy answers exhaust the wait, which ends the command with 19 at once: no 17 appears,
    // so the erase is not tried again.
    card->eraseBusy = 11;
    run(SD_LOG_ERASE);
    EXPECT_EQ((std::vector<int>{16, 19}), target.codes());
}

TEST_F(Logger, VersionOfTheCard)
{
    EXPECT_EQ((std::vector<std::string>{"msd", "msg000000"}), run(SD_LOG_GET_VERSION));
    ASSERT_EQ((std::vector<int>{21}), target.codes());
    // 10187 splits as 1, 01 and 87, the last two numbers taking two decimal digits each.
    EXPECT_EQ(wxString("1.1.87"), target.events[0].getText());
    EXPECT_EQ(10187, target.events[0].getIntValue());

    // A garbled answer is asked again rather than read as a version.
    target.events.clear();
    card->badBlocks[0] = 1;
    EXPECT_EQ((std::vector<std::string>{"msd", "msg000000", "msd", "msg000000"}), run(SD_LOG_GET_VERSION));
    EXPECT_EQ((std::vector<int>{21}), target.codes());
    EXPECT_EQ(wxString("1.1.87"), target.events[0].getText());
}
