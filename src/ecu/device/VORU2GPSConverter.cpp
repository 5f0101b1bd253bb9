/*
 * Turns GPS packets of the real-time stream into track points, one per accepted packet, and keeps
 * a running distance and the bounds beside them. The last position other than 0/0 is held between
 * calls, because each step is measured from it; packets therefore have to arrive in time order.
 */
#include "ecu/device/VORU2GPSConverter.h"

#include "foundation/common/Math.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <algorithm>

namespace
{
constexpr double kKnotsToKmh = 1.852;

}

void VORU2GPSConverter::processPacket(const VORUPacket* packet)
{
    // The length test comes before any read, since the fixed offsets below are not checked one by
    // one.
    if (packet == nullptr || packet->getType() != Voru::REALTIME || packet->getPageIndex() != Voru::GPS_PAGE ||
        packet->getLength() < kMinPayload)
        return;
    const uint8_t* payload = packet->getPayload();
    GPSPoint point;
    // The cast to a signed type keeps southern latitudes and western longitudes negative.
    point.latitude = QUORLogBuffer::toDecimalDegrees(static_cast<int32_t>(Math::getBigEndian(payload + 3, 4)));
    point.longitude = QUORLogBuffer::toDecimalDegrees(static_cast<int32_t>(Math::getBigEndian(payload + 7, 4)));
    // Tenths of metres above -1000 m; the top bit only says whether the receiver had a fix.
    point.altitude = (static_cast<double>(Math::getBigEndian(payload + 11, 3) & (kNoFixFlag - 1)) - 10000.0) / 10.0;
    // Sent in tenths of a knot: 500 is 50 knots, or 92.6 km/h.
    point.speed = static_cast<double>(Math::getBigEndian(payload + 14, 2)) / 10.0 * kKnotsToKmh;
    if (packet->getLength() >= kLongPayload)
    {
        // Seven bits of year, four of month, five of day: 31512 is year 24, month 6, day 15. The
        // year stays as sent, without a century. A shorter packet leaves date and time at
        // GPSPoint's initial values.
        const uint32_t date = Math::getBigEndian(payload + 17, 2);
        point.year = static_cast<int>(date & 0x7F);
        point.month = static_cast<int>((date >> 7) & 0x0F);
        point.day = static_cast<int>((date >> 11) & 0x1F);
        // hours * 1000 + minutes * 10 + tens of seconds
        const int time = static_cast<int>(Math::getBigEndian(payload + 19, 2));
        // For 14375 this gives hour 14, minute 1437 - 1400 = 37 and second 5 * 10 = 50.
        point.hour = time / 1000;
        point.minute = time / 10 - 100 * point.hour;
        point.second = (time - 1000 * point.hour - 10 * point.minute) * 10;
    }
    // 0/0 is what a receiver without a fix sends: no step, and no reference for the next one.
    if (point.latitude != 0.0 || point.longitude != 0.0)
    {
        // A stored 0/0 means there is no reference yet, so the first real position adds no
        // distance.
        if (m_lastLatitude != 0.0 || m_lastLongitude != 0.0)
            m_totalDistance += distance(m_lastLatitude, m_lastLongitude, point.latitude, point.longitude);
        m_lastLatitude = point.latitude;
        m_lastLongitude = point.longitude;
    }
    // A point at 0/0 carries the total reached so far, so the distance never falls along the
    // track.
    point.distance = m_totalDistance;
    m_minLatitude = std::min(m_minLatitude, point.latitude);
    m_maxLatitude = std::max(m_maxLatitude, point.latitude);
    m_minLongitude = std::min(m_minLongitude, point.longitude);
    m_maxLongitude = std::max(m_maxLongitude, point.longitude);
    m_points.push_back(point);
}

void VORU2GPSConverter::getBounds(double& minLatitude, double& maxLatitude, double& minLongitude,
                                  double& maxLongitude) const
{
    minLatitude = m_minLatitude;
    maxLatitude = m_maxLatitude;
    minLongitude = m_minLongitude;
    maxLongitude = m_maxLongitude;
}

double VORU2GPSConverter::distance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Straight north-south or east-west steps are distance too: only the same point is none.
    if (latitude1 == latitude2 && longitude1 == longitude2)
        return 0.0;
    return QUORLogBuffer::haversineMetres(latitude1, longitude1, latitude2, longitude2);
}
