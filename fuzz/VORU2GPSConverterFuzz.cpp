// The packets of a log's GPS records turned into a track (`VORU2GPSConverter`): the input is
// a run of packets, each led by a byte whose bit 0 makes it a real-time page packet (page,
// count, then that many bytes) and otherwise any packet (type, length, payload), cut where
// the input ends. Exactly the position packets long enough give a point; every point is a
// finite fix inside the track's bounding box, speed and altitude keep to what their fields
// can hold, the distance starts at 0 and never falls, and an empty track keeps its box
// inverted.
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr uint8_t kRealtimeType = 7;
constexpr uint8_t kPositionPage = 32;
// The largest speed field, 6553.5 knots, in km/h; altitude fields from -1000 m up.
constexpr double kMaxSpeed = 6553.5 * 1.852 + 1e-6;
constexpr double kMinAltitude = -1000.0;
constexpr double kMaxAltitude = (16777215.0 - 10000.0) / 10.0;

bool isPoint(const VORUPacket& packet)
{
    return packet.getType() == kRealtimeType && packet.getPageIndex() == kPositionPage &&
           packet.getLength() >= VORU2GPSConverter::kMinPayload;
}
} // namespace

// A cut real-time frame is logged.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VORU2GPSConverter converter;
    converter.processPacket(nullptr);
    size_t expected = 0;
    size_t at = 0;
    while (at + 2 < size)
    {
        const uint8_t lead = data[at];
        const uint8_t first = data[at + 1];
        const uint8_t count = data[at + 2];
        at += 3;
        const uint8_t length = static_cast<uint8_t>(std::min<size_t>(count, size - at));
        const uint8_t* bytes = data + at;
        const VORUPacket packet = (lead & 1) != 0 ? VORUPacket(0, kRealtimeType, first, length, bytes)
                                                  : VORUPacket(0, first, length, length > 0 ? bytes : nullptr);
        at += length;
        converter.processPacket(&packet);
        if (isPoint(packet))
            ++expected;
        fuzzCheck(converter.getPointCount() == expected);
    }

    const std::vector<GPSPoint> points = converter.getPoints();
    fuzzCheck(points.size() == converter.getPointCount());
    double minLatitude = 0.0;
    double maxLatitude = 0.0;
    double minLongitude = 0.0;
    double maxLongitude = 0.0;
    converter.getBounds(minLatitude, maxLatitude, minLongitude, maxLongitude);
    if (points.empty())
    {
        fuzzCheck(minLatitude > maxLatitude && minLongitude > maxLongitude);
        return 0;
    }
    double lastDistance = 0.0;
    for (const GPSPoint& point : points)
    {
        fuzzCheck(std::isfinite(point.latitude) && std::isfinite(point.longitude));
        fuzzCheck(point.latitude >= minLatitude && point.latitude <= maxLatitude);
        fuzzCheck(point.longitude >= minLongitude && point.longitude <= maxLongitude);
        fuzzCheck(point.speed >= 0.0 && point.speed <= kMaxSpeed);
        fuzzCheck(point.altitude >= kMinAltitude && point.altitude <= kMaxAltitude);
        fuzzCheck(std::isfinite(point.distance) && point.distance >= lastDistance);
        lastDistance = point.distance;
    }
    fuzzCheck(points.front().distance == 0.0);
    return 0;
}
