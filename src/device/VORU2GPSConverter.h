#pragma once

#include "comm/VORUPacketProcesser.h"

#include <vector>

// One point of a GPS track.
struct GPSPoint
{
    // Decimal degrees, negative south and west.
    double latitude = 0.0;
    double longitude = 0.0;
    // Metres.
    double altitude = 0.0;
    // km/h.
    double speed = 0.0;
    // Metres travelled from the first point of the track.
    double distance = 0.0;
};

// Builds a GPS track from the position packets of a log (type 7, page 32), handed over one
// by one in log order; other packets, and position packets too short for speed, are passed
// over. Keeps the bounding box of the track, inverted (minimum above maximum) while empty.
class VORU2GPSConverter : public VORUPacketProcesser
{
public:
    // A position packet's payload: 0, 0, 32, latitude, longitude, altitude, speed, 0xFF.
    static constexpr unsigned kMinPayload = 17;

    void processPacket(const VORUPacket* packet) override;

    std::vector<GPSPoint> getPoints() const { return m_points; }
    size_t getPointCount() const { return m_points.size(); }
    void getBounds(double& minLatitude, double& maxLatitude, double& minLongitude, double& maxLongitude) const;

private:
    double m_minLongitude = 180.0;
    double m_minLatitude = 90.0;
    double m_maxLongitude = -180.0;
    double m_maxLatitude = -90.0;
    std::vector<GPSPoint> m_points;
    double m_totalDistance = 0.0;
};
