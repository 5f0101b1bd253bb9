#include "device/VORU2GPSConverter.h"

#include "comm/VORUPacket.h"
#include "device/QUORLogBuffer.h"

#include <algorithm>

namespace
{
constexpr int kPositionType = 7;
constexpr int kPositionPage = 32;
constexpr double kKnotsToKmh = 1.852;

uint32_t bigEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}
}

void VORU2GPSConverter::processPacket(const VORUPacket* packet)
{
    if (packet == nullptr || packet->getType() != kPositionType || packet->getPageIndex() != kPositionPage ||
        packet->getLength() < kMinPayload)
        return;
    const uint8_t* payload = packet->getPayload();
    GPSPoint point;
    point.latitude = QUORLogBuffer::toDecimalDegrees(static_cast<int32_t>(bigEndian(payload + 3, 4)));
    point.longitude = QUORLogBuffer::toDecimalDegrees(static_cast<int32_t>(bigEndian(payload + 7, 4)));
    // Tenths of metres above -1000 m.
    point.altitude = (static_cast<double>(bigEndian(payload + 11, 3)) - 10000.0) / 10.0;
    point.speed = static_cast<double>(bigEndian(payload + 14, 2)) / 10.0 * kKnotsToKmh;
    if (!m_points.empty())
    {
        const GPSPoint& last = m_points.back();
        m_totalDistance +=
            QUORLogBuffer::haversineMetres(last.latitude, last.longitude, point.latitude, point.longitude);
    }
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
