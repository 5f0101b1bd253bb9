/*
 * Hands every kind of command to receivers that execute none and checks that each is destroyed
 * exactly once and logged. Tracked commands count their destruction in an int of the test, which
 * therefore has to outlive them.
 */
#include "CommandTestSupport.h"

#include "ecu/ecuclients/CommandRequestDummy.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct Receiver
{
    const char* name;
    std::function<std::unique_ptr<CommandRequestBase>()> make;
};

// Factories rather than objects, so each command meets a fresh receiver.
const Receiver kReceivers[] = {
    {"CommandRequestDummy", [] { return std::make_unique<CommandRequestDummy>(); }},
    {"CommunicationControllerClient", [] { return std::make_unique<IdleClient>(); }},
};
}

TEST(CommandRequestDummyTest, ReceiversThatExecuteNothingReleaseEveryKindAndLogIt)
{
    for (const auto& receiver : kReceivers)
    {
        for (const auto& kind : everyCommandKind())
        {
            LogCapture log;
            const auto target = receiver.make();
            int destroyed = 0;
            QuorCommand* command = kind.make(destroyed);
            // Noted before request(), which destroys the command; the pointer must not be used
            // afterwards.
            const bool isNull = command == nullptr;
            target->request(command);

            EXPECT_EQ(destroyed, isNull ? 0 : 1) << receiver.name << " " << kind.name;
            EXPECT_EQ(log.countContaining(wxString("released unexecuted: ") + kind.name), 1u)
                << receiver.name << " " << kind.name;
            EXPECT_EQ(log.countContaining(receiver.name), 1u) << receiver.name << " " << kind.name;
        }
    }
}

TEST(CommandRequestDummyTest, DummyTakesAnyNumberOfCommands)
{
    LogCapture log;
    CommandRequestDummy dummy;
    int destroyed = 0;
    int made = 0;
    const auto kinds = everyCommandKind();
    for (int round = 0; round < 200; ++round)
    {
        for (const auto& kind : kinds)
        {
            QuorCommand* command = kind.make(destroyed);
            // Adds 1 for a real command and 0 for the null one.
            made += command != nullptr;
            dummy.request(command);
        }
    }
    EXPECT_EQ(destroyed, made);
    // The null command is logged as well: with 7 kinds that makes 1400 lines, but only 1200
    // destroyed commands.
    EXPECT_EQ(log.countContaining("released unexecuted"), 200u * kinds.size());
}
