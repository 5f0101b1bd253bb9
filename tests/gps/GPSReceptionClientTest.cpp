#include "gps/GPSReceptionClient.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
