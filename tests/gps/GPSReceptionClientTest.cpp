#include "gps/GPSReceptionClient.h"

#include "common/GPSEvent.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
void feed(GPSReceptionClient& client, const std::string& bytes)
{
    for (const char c : bytes)
    {
        auto byte = static_cast<uint8_t>(c);
        client.read(&byte, 1);
    }
}
}

TEST(GPSReceptionClientTest, WholeLinesOnlyRaiseTheState)
{
    const struct
    {
        const char* bytes;
        int state;
        unsigned lines;
        const char* last;
    } cases[] = {
        {"", 0, 0, ""},
        {"$GPRMC,123519,A", 0, 0, ""},
        {"$GPRMC,123519,A\r\n", 1, 1, "$GPRMC,123519,A"},
        {"$GPGGA,1\n$GPRMC,2\r", 1, 2, "$GPRMC,2"},
        // Line ends alone are no lines.
        {"\r\n\r\n\n", 0, 0, ""},
    };
    for (const auto& c : cases)
    {
        GPSReceptionClient client;
        feed(client, c.bytes);
        EXPECT_EQ(client.getState(), c.state) << c.bytes;
        EXPECT_EQ(client.getLineCount(), c.lines) << c.bytes;
        EXPECT_EQ(client.getLastLine(), c.last) << c.bytes;
    }
}

TEST(GPSReceptionClientTest, AnOverlongLineIsDroppedWithALogLineAndTheNextOneCounts)
{
    GPSReceptionClient client;
    LogCapture log;
    feed(client, std::string(GPSReceptionClient::kMaxLineLength + 40, 'x') + "\r\n");
    EXPECT_EQ(client.getState(), 0);
    EXPECT_EQ(client.getLineCount(), 0u);
    EXPECT_EQ(log.countContaining("dropped"), 1u);
    feed(client, "$GPGGA,ok\r\n");
    EXPECT_EQ(client.getLastLine(), "$GPGGA,ok");
    EXPECT_EQ(client.getState(), 1);
}

TEST(GPSReceptionClientTest, ItNeverSendsNorFinishesAndAResetForgetsTheState)
{
    GPSReceptionClient client;
    uint8_t buffer[256] = {};
    int length = 7;
    client.write(buffer, length);
    EXPECT_EQ(length, 0);
    feed(client, "$X\n");
    EXPECT_FALSE(client.isFinished());
    client.reset();
    EXPECT_EQ(client.getState(), 0);
    // An empty read is an idle pass, not a byte.
    client.read(nullptr, 0);
    EXPECT_EQ(client.getLineCount(), 1u);
}

TEST(GPSReceptionClientTest, TheTargetHearsAReceiverComeAndFallSilent)
{
    wxEvtHandler target;
    std::vector<int> states;
    target.Bind(wxEVT_GPS, [&](GPSEvent& event) { states.push_back(event.getState()); });
    GPSReceptionClient client(&target);
    EXPECT_EQ(client.getIdleSleep(), GPSReceptionClient::kEmptyReadMs);
    client.setIdleSleep(1);
    auto emptyReads = [&](int count) {
        for (int i = 0; i < count; ++i)
            client.read(nullptr, 0);
    };
    // Nothing heard yet: silence is no news.
    emptyReads(GPSReceptionClient::kSilentReads + 5);
    feed(client, "$GPGGA,1\r\n$GPRMC,2\r\n");
    EXPECT_EQ(client.getState(), 1);
    emptyReads(GPSReceptionClient::kSilentReads - 1);
    EXPECT_EQ(client.getState(), 1) << "one read short";
    // A sentence starts the count again.
    feed(client, "$GPRMC,3\r\n");
    emptyReads(GPSReceptionClient::kSilentReads - 1);
    EXPECT_EQ(client.getState(), 1);
    emptyReads(1);
    EXPECT_EQ(client.getState(), 2);
    emptyReads(GPSReceptionClient::kSilentReads);
    feed(client, "$GPRMC,4\r\n");
    EXPECT_EQ(client.getState(), 1);
    ASSERT_TRUE(EventPump::until([&] { return states.size() >= 3; }, 3000));
    EventPump::forMs(20);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1}));
}
