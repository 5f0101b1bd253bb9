#include "ecu/device/VORU2GPSConverter.h"

#include "ecu/eculink/VORUPacket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

void putBig(Bytes& out, size_t at, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value & 0xFF);
}

// A position payload built byte by byte; long adds the date and time words.
VORUPacket position(int32_t latitude, int32_t longitude, uint32_t altitude = 10000, uint16_t speed = 0,
                    bool longForm = false, uint16_t date = 0, uint16_t time = 0)
{
    Bytes payload(longForm ? 21 : 17, 0);
    payload[2] = 32;
    putBig(payload, 3, static_cast<uint32_t>(latitude), 4);
    putBig(payload, 7, static_cast<uint32_t>(longitude), 4);
    putBig(payload, 11, altitude, 3);
    putBig(payload, 14, speed, 2);
    payload[16] = 0xFF;
    if (longForm)
    {
        putBig(payload, 17, date, 2);
        putBig(payload, 19, time, 2);
    }
    return VORUPacket(1, 7, static_cast<uint8_t>(payload.size()), payload.data(), 0);
}

// ddmm.mmmm times 10000 for decimal degrees.
int32_t raw(double degrees)
{
    const double magnitude = degrees < 0 ? -degrees : degrees;
    const int whole = static_cast<int>(magnitude);
    const auto value = static_cast<int32_t>(whole * 1000000 + (magnitude - whole) * 60.0 * 10000.0 + 0.5);
    return degrees < 0 ? -value : value;
}
}

TEST(VORU2GPSConverterFieldsTest, PayloadBytesBecomeThePointsFields)
{
    VORU2GPSConverter converter;
    // 02 D1 86 B4, its negation, 10 knots, 1019.3 m, 9 July 15 at 12:34:5x.
    const VORUPacket packets[] = {position(0x02D186B4, 0x01240E86, 0x004EE1, 0x0064, true, 0x4B8F, 12345),
                                  position(-0x02D186B4, 0x01240E86, 0x004EE1 | 0x800000, 0x0064)};
    for (const VORUPacket& packet : packets)
        converter.processPacket(&packet);
    const GPSPoints points = converter.getPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].latitude, 47.4765666667, 1e-9);
    EXPECT_NEAR(points[1].latitude, -47.4765666667, 1e-9);
    EXPECT_NEAR(points[0].speed, 18.52, 1e-12);
    EXPECT_NEAR(points[0].altitude, 1019.3, 1e-9);
    EXPECT_NEAR(points[1].altitude, 1019.3, 1e-9) << "the no-fix flag is no part of the altitude";
    EXPECT_EQ((std::vector<int>{points[0].day, points[0].month, points[0].year}), (std::vector<int>{9, 7, 15}));
    EXPECT_EQ((std::vector<int>{points[0].hour, points[0].minute, points[0].second}), (std::vector<int>{12, 34, 50}));
    EXPECT_EQ((std::vector<int>{points[1].day, points[1].month, points[1].year, points[1].hour, points[1].minute,
                                points[1].second}),
              std::vector<int>(6, 0))
        << "the short form has no date or time";
}

TEST(VORU2GPSConverterFieldsTest, ForeignAndShortPacketsGiveNoPointAndAnEmptyBox)
{
    VORU2GPSConverter converter;
    Bytes otherPage(17, 0);
    otherPage[2] = 31;
    Bytes tooShort(16, 0);
    tooShort[2] = 32;
    const VORUPacket ignored[] = {VORUPacket(1, 7, 17, otherPage.data(), 0), VORUPacket(1, 7, 16, tooShort.data(), 0),
                                  VORUPacket(1, 5, 17, otherPage.data(), 0)};
    converter.processPacket(nullptr);
    for (const VORUPacket& packet : ignored)
        converter.processPacket(&packet);
    EXPECT_EQ(converter.getPointCount(), 0u);
    double box[4];
    converter.getBounds(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{90, -90, 180, -180}));
}

TEST(VORU2GPSConverterFieldsTest, EveryStepAddsItsDistance)
{
    // Figures from a haversine on R = 6376.5 km in python3.
    EXPECT_NEAR(VORU2GPSConverter::distance(47.0, 19.0, 47.001, 19.001), 134.7086, 1e-3);
    const struct
    {
        const char* name;
        std::vector<std::pair<double, double>> track;
        std::vector<double> distances;
    } cases[] = {
        {"due north", {{47.0, 19.0}, {47.001, 19.0}}, {0.0, 111.2909}},
        {"due east", {{47.0, 19.0}, {47.0, 19.001}}, {0.0, 75.9002}},
        {"on the equator", {{0.0, 0.5}, {0.0, 0.501}}, {0.0, 111.2909}},
        {"standing still", {{47.0, 19.0}, {47.0, 19.0}}, {0.0, 0.0}},
        // A position without a fix is no step and no reference.
        {"no fix between", {{47.0, 19.0}, {0.0, 0.0}, {47.001, 19.0}}, {0.0, 0.0, 111.2909}},
        {"no fix first", {{0.0, 0.0}, {47.0, 19.0}, {47.001, 19.0}}, {0.0, 0.0, 111.2909}},
    };
    for (const auto& c : cases)
    {
        VORU2GPSConverter converter;
        for (const auto& position_ : c.track)
        {
            const VORUPacket packet = position(raw(position_.first), raw(position_.second));
            converter.processPacket(&packet);
        }
        const GPSPoints points = converter.getPoints();
        ASSERT_EQ(points.size(), c.distances.size()) << c.name;
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].distance, c.distances[i], 1e-3) << c.name << " " << i;
    }
}
