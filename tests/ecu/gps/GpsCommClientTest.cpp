#include "ecu/gps/GpsCommClient.h"

#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecusim/GpsReceiverPersona.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

const std::string kGga = "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*52\r\n";
const std::string kGgaSouth = "$GPGGA,160339.000,4728.5725,S,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*4F\r\n";
// The older RMC without the mode field, no fix, 10 knots, 9 July 15.
const std::string kRmcNoFix = "$GPRMC,160340.000,V,4728.5725,N,01914.0230,E,10.0,84.4,090715,,*17\r\n";

// CRC-16/MODBUS over address, type, length and payload, written here from the polynomial.
uint16_t modbusCrc(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// The listener side: packets and state events as they arrive.
struct Listener
{
    Listener()
    {
        handler.Bind(wxEVT_INPUT, [this](InputEvent& event) {
            packets.push_back(event.getPacket());
            indexes.push_back(event.getIndex());
        });
        handler.Bind(wxEVT_GPS, [this](GPSEvent& event) { states.push_back(event.getState()); });
        handler.Bind(wxEVT_GPS_COMM, [this](GPSCommEvent& event) { running.push_back(event.getState()); });
    }
    bool packetsArrive(size_t count)
    {
        return EventPump::until([&] { return packets.size() >= count; }, 3000);
    }
    Bytes payload(size_t i) const
    {
        const VORUPacket& p = packets.at(i);
        return Bytes(p.getPayload(), p.getPayload() + p.getLength());
    }

    wxEvtHandler handler;
    std::vector<VORUPacket> packets;
    std::vector<int> indexes;
    std::vector<int> states;
    std::vector<int> running;
};

void feed(GpsCommClient& client, const std::string& bytes)
{
    for (const char c : bytes)
    {
        auto byte = static_cast<uint8_t>(c);
        client.read(&byte, 1);
    }
}

Bytes slice(const Bytes& bytes, size_t from, size_t to)
{
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}
}

TEST(GpsCommClientTest, EverySentenceBecomesAPositionPacket)
{
    Listener listener;
    GpsCommClient client(&listener.handler);
    feed(client, kGga);
    feed(client, kGgaSouth);
    feed(client, kRmcNoFix);
    feed(client, kGga);
    ASSERT_TRUE(listener.packetsArrive(4));

    const Bytes north = listener.payload(0);
    ASSERT_EQ(north.size(), 21u);
    EXPECT_EQ(slice(north, 0, 3), (Bytes{0, 0, 32}));
    EXPECT_EQ(slice(north, 3, 11), (Bytes{0x02, 0xD1, 0x85, 0xDD, 0x01, 0x24, 0x0E, 0x86}));
    EXPECT_EQ(slice(north, 11, 14), (Bytes{0x00, 0x2D, 0x79}));
    EXPECT_EQ(slice(north, 14, 16), (Bytes{0x00, 0x00})) << "no RMC yet: no speed";
    EXPECT_EQ(north[16], 0xFF);
    // 16:03:39 in tens of seconds; no RMC yet, so no date.
    EXPECT_EQ(slice(north, 17, 21), (Bytes{0x00, 0x00, 0x3E, 0xA1}));

    EXPECT_EQ(slice(listener.payload(1), 3, 7), (Bytes{0xFD, 0x2E, 0x7A, 0x23}));

    const Bytes noFix = listener.payload(2);
    EXPECT_EQ(noFix[11], 0x80) << "RMC without a fix sets the flag";
    EXPECT_EQ(slice(noFix, 14, 16), (Bytes{0x00, 0x64}));
    EXPECT_EQ(slice(noFix, 17, 19), (Bytes{0x4B, 0x8F})) << "day 9, month 7, year 15";
    EXPECT_EQ(slice(noFix, 3, 7), (Bytes{0x02, 0xD1, 0x85, 0xDD})) << "the old RMC form is read whole";

    const Bytes again = listener.payload(3);
    EXPECT_EQ(slice(again, 11, 14), (Bytes{0x00, 0x2D, 0x79})) << "the next GGA clears the flag";
    EXPECT_EQ(slice(again, 14, 16), (Bytes{0x00, 0x64})) << "the speed of the last RMC stays";

    for (size_t i = 0; i < listener.packets.size(); ++i)
    {
        const VORUPacket& packet = listener.packets[i];
        EXPECT_EQ(packet.getAddress(), i + 1) << i;
        EXPECT_EQ(packet.getType(), 7) << i;
        EXPECT_EQ(packet.getPageIndex(), 32) << i;
        EXPECT_EQ(listener.indexes[i], -1) << i;
        const uint8_t* raw = packet.getData();
        ASSERT_EQ(packet.getSize(), 27u);
        EXPECT_EQ(raw[0], 0x0A);
        const uint16_t crc = modbusCrc(raw + 1, 24);
        EXPECT_EQ(raw[25], crc & 0xFF) << i;
        EXPECT_EQ(raw[26], crc >> 8) << i;
    }
}

TEST(GpsCommClientTest, TheSamePacketsGiveTheSamePointsAsALog)
{
    Listener listener;
    GpsCommClient client(&listener.handler);
    feed(client, kRmcNoFix);
    ASSERT_TRUE(listener.packetsArrive(1));
    VORU2GPSConverter converter;
    converter.processPacket(&listener.packets[0]);
    ASSERT_EQ(converter.getPointCount(), 1u);
    const GPSPoint point = converter.getPoints()[0];
    EXPECT_NEAR(point.latitude, 47.476208333, 1e-8);
    EXPECT_NEAR(point.longitude, 19.2337166667, 1e-8);
    EXPECT_NEAR(point.speed, 18.52, 1e-9);
    // The no-fix flag is no altitude: no GGA came, so the height is 0 m.
    EXPECT_NEAR(point.altitude, 0.0, 1e-9);
    EXPECT_EQ((std::vector<int>{point.day, point.month, point.year, point.hour, point.minute, point.second}),
              (std::vector<int>{9, 7, 15, 16, 3, 40}));
}

TEST(GpsCommClientTest, AddressesRunFromOneAndWrapToZero)
{
    Listener listener;
    GpsCommClient client(&listener.handler);
    for (int i = 0; i < 256; ++i)
        feed(client, kGga);
    ASSERT_TRUE(listener.packetsArrive(256));
    EXPECT_EQ(listener.packets[0].getAddress(), 1);
    EXPECT_EQ(listener.packets[1].getAddress(), 2);
    EXPECT_EQ(listener.packets[254].getAddress(), 255);
    EXPECT_EQ(listener.packets[255].getAddress(), 0);
}

TEST(GpsCommClientTest, GarbageAndABadChecksumPackNothing)
{
    Listener listener;
    GpsCommClient client(&listener.handler);
    feed(client, "garbage\x01\x7f,,**\r\n$GPXYZ,1,2\r\n");
    EventPump::forMs(30);
    EXPECT_TRUE(listener.packets.empty());
    EXPECT_TRUE(listener.states.empty());
    std::string bad = kGga;
    bad[bad.find("*52")] = '*';
    bad.replace(bad.find("*52"), 3, "*53");
    feed(client, bad);
    ASSERT_TRUE(listener.packetsArrive(1));
    // A packet all the same, with nothing packed into it.
    EXPECT_EQ(slice(listener.payload(0), 3, 14), Bytes(11, 0));
}

TEST(GpsCommClientTest, TheListenerHearsSentencesComeAndSilenceOnce)
{
    Listener listener;
    GpsCommClient client(&listener.handler);
    EXPECT_EQ(client.getIdleSleep(), GpsCommClient::kEmptyReadMs);
    client.setIdleSleep(0);
    client.setSilentPause(0);
    auto emptyReads = [&](int count) {
        for (int i = 0; i < count; ++i)
            client.read(nullptr, 0);
    };
    uint8_t buffer[256] = {};
    int length = 7;
    client.write(buffer, length);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(client.isFinished());

    feed(client, "$GPG");
    EXPECT_EQ(client.getDataState(), 0) << "no complete sentence yet";
    feed(client, kGga.substr(4));
    EXPECT_EQ(client.getDataState(), 1);
    feed(client, kGga);
    emptyReads(GpsCommClient::kSilentReads - 1);
    // A character that completes nothing does not start the count again.
    feed(client, "$");
    EXPECT_EQ(client.getDataState(), 1);
    emptyReads(1);
    EXPECT_EQ(client.getDataState(), 2);
    emptyReads(3 * GpsCommClient::kSilentReads);
    feed(client, kGga);
    EXPECT_EQ(client.getDataState(), 1);
    ASSERT_TRUE(EventPump::until([&] { return listener.states.size() >= 3; }, 3000));
    EventPump::forMs(20);
    EXPECT_EQ(listener.states, (std::vector<int>{1, 2, 1}));

    client.finish();
    ASSERT_TRUE(EventPump::until([&] { return !listener.running.empty(); }, 3000));
    EXPECT_EQ(listener.running, std::vector<int>{0});
}

TEST(GpsCommClientTest, AHeightTheFieldCannotHoldStaysAtItsEnd)
{
    auto gga = [](const std::string& height) {
        const std::string body = "GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1," + height + ",M,41.0,M,,0000";
        return GpsReceiverPersona::sentence(body);
    };
    const struct
    {
        const char* height;
        Bytes field;
    } cases[] = {
        {"-999.9", {0x00, 0x00, 0x01}},
        // Below the field's -1000 m, and far above it: never wrapped into the no-fix flag.
        {"-1500.0", {0x00, 0x00, 0x00}},
        {"99999999999", {0x7F, 0xFF, 0xFF}},
    };
    for (const auto& c : cases)
    {
        Listener listener;
        GpsCommClient client(&listener.handler);
        feed(client, gga(c.height));
        ASSERT_TRUE(listener.packetsArrive(1)) << c.height;
        EXPECT_EQ(slice(listener.payload(0), 11, 14), c.field) << c.height;
    }
}
