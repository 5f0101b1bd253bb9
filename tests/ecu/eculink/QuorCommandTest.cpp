/*
 * Checks the link commands and the page request as holders of data: what their constructors keep,
 * who owns the bytes, what happens on deletion through QuorCommand, and which name kindName gives.
 * The deletion and naming tests walk the table from everyCommandKind(), whose make() takes a
 * counter that must read 1 once the command is deleted.
 */
#include "CommandTestSupport.h"

#include "ecu/ecuclients/PageRequest.h"

#include <gtest/gtest.h>

#include <memory>

TEST(QuorCommandTest, KindsKeepWhatTheyWereBuiltWith)
{
    const ReadPageCommand read(9);
    EXPECT_EQ(read.page, 9);

    // The whole offset stays; cutting it to a byte is not the command's business.
    const WritePageCommand write(3, 300, 0xA5);
    EXPECT_EQ(write.page, 3);
    EXPECT_EQ(write.offset, 300);
    EXPECT_EQ(write.value, 0xA5);

    const StringCommand text("mde40", 25, true);
    EXPECT_EQ(text.stringCmd, "mde40");
    EXPECT_EQ(text.sleepAfterWrite, 25);
    EXPECT_TRUE(text.sendAck);
    EXPECT_FALSE(StringCommand("x", 0, false).sendAck);

    const PageRequest request;
    EXPECT_FALSE(request.announced);
    EXPECT_TRUE(request.pages.empty());
}

TEST(QuorCommandTest, RawCommandOwnsACopyOfTheBytes)
{
    uint8_t bytes[] = {0x41, 0x00, 0x2E};
    std::unique_ptr<RawCommand> command;
    {
        // The source ends with this block and the array is altered after it, so the later
        // expectations hold only if the command has a buffer of its own.
        const TxData source(bytes, 3);
        command = std::make_unique<RawCommand>(source);
        EXPECT_NE(command->data.data, source.data);
    }
    bytes[0] = 0;
    ASSERT_EQ(command->data.len, 3);
    EXPECT_EQ(command->data.data[0], 0x41);
    EXPECT_EQ(command->data.data[1], 0x00);
    EXPECT_EQ(command->data.data[2], 0x2E);
}

// Deleting through the base runs each kind's own destructor; the sanitizer build also sees
// that the text, the bytes and the page set are freed.
TEST(QuorCommandTest, DestroyingThroughTheBaseFreesWhatEachKindHolds)
{
    for (const auto& kind : everyCommandKind())
    {
        int destroyed = 0;
        QuorCommand* command = kind.make(destroyed);
        // Noted before the delete, since the pointer may not be used afterwards. Deleting null
        // runs no destructor, so such a row must leave the counter at 0.
        const bool isNull = command == nullptr;
        delete command;
        EXPECT_EQ(destroyed, isNull ? 0 : 1) << kind.name;
    }

    auto request = std::make_unique<PageRequest>();
    for (int32_t page = 0; page < 32; ++page)
        request->pages.insert(page);
    // Page 5 is already in from the loop, so the set must stay at 32.
    request->pages.insert(5);
    EXPECT_EQ(request->pages.size(), 32u);
    request.reset();
}

TEST(QuorCommandTest, KindNamesFollowTheDynamicType)
{
    for (const auto& kind : everyCommandKind())
    {
        int destroyed = 0;
        const std::unique_ptr<QuorCommand> command(kind.make(destroyed));
        EXPECT_EQ(QuorCommand::kindName(command.get()), kind.name);
    }
    const QuorCommand unknown;
    EXPECT_EQ(QuorCommand::kindName(&unknown), "QuorCommand");
}
