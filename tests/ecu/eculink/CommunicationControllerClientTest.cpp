/*
 * Checks what a client that handles no commands inherits: its default timings, and the duty to
 * destroy a command handed to it. Commands are passed as raw pointers, and a counter raised by
 * their destructors shows that each was released exactly once. The names of the client event codes
 * are checked as well.
 */
#include "CommandTestSupport.h"

#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/QuorCommand.h"

#include <gtest/gtest.h>

namespace
{
// Raises the caller's counter when destroyed. It holds a reference, so the counter must outlive
// the command.
class CountedCommand : public QuorCommand
{
public:
    explicit CountedCommand(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedCommand() override { ++m_destroyed; }

private:
    int& m_destroyed;
};
}

TEST(CommunicationControllerClientTest, BaseDefaultsAndAccessors)
{
    IdleClient client;
    EXPECT_EQ(client.getTimeout(), 0);
    EXPECT_EQ(client.getInterWriteDelay(), 0);
    EXPECT_EQ(client.getIdleSleep(), 1);
    EXPECT_TRUE(client.prepare());
    // Neither timer was started, and a timer in that state counts as expired, so a new client has
    // no wait pending.
    EXPECT_TRUE(client.m_timer.isExpired());
    EXPECT_TRUE(client.m_delayTimer.isExpired());

    client.m_timeout = 300;
    client.m_interWriteDelay = 20;
    client.setIdleSleep(5);
    EXPECT_EQ(client.getTimeout(), 300);
    EXPECT_EQ(client.getInterWriteDelay(), 20);
    EXPECT_EQ(client.getIdleSleep(), 5);
}

TEST(CommunicationControllerClientTest, ClientWithoutCommandsDestroysARequestedOne)
{
    int destroyed = 0;
    IdleClient client;
    client.request(new CountedCommand(destroyed));
    EXPECT_EQ(destroyed, 1);
}

// A requester that counts a command as sent must hear that these clients send none.
TEST(CommunicationControllerClientTest, ClientWithoutCommandsSaysItSendsNone)
{
    int destroyed = 0;
    IdleClient client;
    // tryRequest takes ownership even when it answers false, so the caller must not delete the
    // command. The six kinds give six destructions; the null pointer is refused too and adds none.
    for (const auto& kind : everyCommandKind())
        EXPECT_FALSE(client.tryRequest(kind.make(destroyed)));
    EXPECT_FALSE(client.tryRequest(nullptr));
    EXPECT_EQ(destroyed, 6);
}

TEST(CommunicationControllerClientTest, ReleasingCommandsLeavesTheClientAsItWas)
{
    IdleClient client;
    client.m_timeout = 300;
    client.m_interWriteDelay = 20;
    int destroyed = 0;
    // Each kind is handed over once, so a kind that changed a timing or started a timer would show
    // in the checks below.
    for (const auto& kind : everyCommandKind())
        client.request(kind.make(destroyed));

    EXPECT_EQ(destroyed, 6);
    EXPECT_EQ(client.getTimeout(), 300);
    EXPECT_EQ(client.getInterWriteDelay(), 20);
    EXPECT_EQ(client.getIdleSleep(), 1);
    EXPECT_TRUE(client.m_timer.isExpired());
    EXPECT_TRUE(client.m_delayTimer.isExpired());
}

TEST(CommunicationControllerClientTest, ClientEventCodesHaveTheirNames)
{
    const char* const names[] = {"DEVICE_FOUND",      "DEVICE_NOT_FOUND",      "DEVICE_PROTECTED",
                                 "DEVICE_NOT_PROTECTED", "FIRMWARE_INFO_FETCHED", "FIRMWARE_DATA_SYNCED",
                                 "BAUD_RATE_CHANGED", "DEVICE_MODE_SELECTED",  "CONFIG_DOWNLOADED",
                                 "TIMEOUT",           "EEPROM_DOWNLOADED"};
    // The position in the list is the code, so the order of names matters. 11 and -1, just outside
    // on either side, must give the fallback name.
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(CommunicationClientEventHandler::getEventName(code), names[code]) << code;
    EXPECT_EQ(CommunicationClientEventHandler::getEventName(CommunicationClientEventHandler::EEPROM_DOWNLOADED),
              "EEPROM_DOWNLOADED");
    EXPECT_EQ(CommunicationClientEventHandler::getEventName(11), "UNKNOWN_EVENT");
    EXPECT_EQ(CommunicationClientEventHandler::getEventName(-1), "UNKNOWN_EVENT");
}
