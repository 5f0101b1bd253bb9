/*
 * Drives an STDataIOSIPR and checks both what reaches the receiver it was built on and what its
 * bool results mean: true when the command was taken, false when it was refused or no link exists.
 * RecordingReceiver sorts the commands into taken and refused.
 */
#include "StaticDataTestSupport.h"

#include "ecu/ecuclients/CommandRequestDummy.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(STDataIOSIPRTest, EachRequestBecomesOneCommand)
{
    RecordingReceiver receiver;
    STDataIOSIPR io(receiver);
    EXPECT_TRUE(io.readAllPages());
    // Adds no entry to the expected list: idling costs no command.
    io.idle();
    EXPECT_TRUE(io.burn());
    EXPECT_TRUE(io.writeByte(3, 10, 0x7F));
    EXPECT_TRUE(io.readPage(4));
    const std::vector<SentCommand> expected = {
        {"readAll", -1, -1, -1}, {"burn", -1, -1, -1}, writeOf(3, 10, 0x7F), {"read", 4, -1, -1}};
    EXPECT_EQ(receiver.taken, expected);
}

TEST(STDataIOSIPRTest, WriteByteSendsTheLowEightBitsOnly)
{
    RecordingReceiver receiver;
    STDataIOSIPR io(receiver);
    // 0x1FF keeps 0xFF, and 256, which is 0x100, keeps 0: the value is cut, not clamped to 255.
    io.writeByte(1, 511, 0x1FF);
    io.writeByte(1, 0, 256);
    const std::vector<SentCommand> expected = {writeOf(1, 511, 0xFF), writeOf(1, 0, 0)};
    EXPECT_EQ(receiver.taken, expected);
}

TEST(STDataIOSIPRTest, ARefusedCommandIsReportedAsNotSent)
{
    RecordingReceiver receiver;
    receiver.refuse = [](const SentCommand& c) { return c.offset >= 256; };
    STDataIOSIPR io(receiver);
    EXPECT_TRUE(io.writeByte(2, 255, 1));
    EXPECT_FALSE(io.writeByte(2, 256, 1));
    EXPECT_EQ(receiver.taken.size(), 1u);
    EXPECT_EQ(receiver.refused.size(), 1u);
}

TEST(STDataIOSIPRTest, WithoutAnEcuLinkNothingCountsAsSent)
{
    LogCapture log;
    CommandRequestDummy nowhere;
    STDataIOSIPR io(nowhere);
    EXPECT_FALSE(io.readAllPages());
    EXPECT_FALSE(io.burn());
    EXPECT_FALSE(io.writeByte(0, 0, 0));
    EXPECT_FALSE(io.readPage(0));
    // One line for each of the four requests above.
    EXPECT_EQ(log.countContaining("released unexecuted"), 4u);
}

TEST(STDataIOSIPRTest, TheBaseInterfaceSendsNothing)
{
    // Overrides three methods only, so writeByte() and readPage() below run the base's own bodies,
    // which answer false.
    struct Minimal : STDataIOBase
    {
        bool readAllPages() override { return false; }
        void idle() override {}
        bool burn() override { return false; }
    } io;
    EXPECT_FALSE(io.writeByte(0, 0, 0));
    EXPECT_FALSE(io.readPage(0));
}
