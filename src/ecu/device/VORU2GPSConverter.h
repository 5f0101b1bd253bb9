#pragma once

#include "ecu/eculink/VORUPacketProcesser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One point of a GPS track. Date and time stay 0 when the position packet had none.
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
    // Two-digit year, 1-12, 1-31.
    int year = 0;
    int month = 0;
    int day = 0;
    // UTC; the seconds come in steps of ten.
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A track is a plain vector of points (GPSPointArray elsewhere).
using GPSPoints = std::vector<GPSPoint>;

// Builds a GPS track from the position packets of a log or of the live GPS link (type 7,
// page 32), handed over one by one in order; other packets, and position packets too short
// for speed, are passed over. Keeps the travelled distance and the bounding box of the
// track, inverted (minimum above maximum) while empty.
class VORU2GPSConverter : public VORUPacketProcesser
{
public:
    // A position packet's payload: 0, 0, 32, latitude, longitude, altitude, speed, 0xFF;
    // the long form adds the date word and the time word.
    static constexpr unsigned kMinPayload = 17;
    static constexpr unsigned kLongPayload = 21;
    // Bit 7 of the altitude's first byte: the receiver had no fix.
    static constexpr uint32_t kNoFixFlag = 0x800000;

    void processPacket(const VORUPacket* packet) override;

    // The track so far, a copy.
    GPSPoints getPoints() const { return m_points; }
    size_t getPointCount() const { return m_points.size(); }
    void getBounds(double& minLatitude, double& maxLatitude, double& minLongitude, double& maxLongitude) const;

    // Metres along a sphere of radius 6376.5 km between two positions in decimal degrees.
    static double distance(double latitude1, double longitude1, double latitude2, double longitude2);

private:
    double m_minLongitude = 180.0;
    double m_minLatitude = 90.0;
    double m_maxLongitude = -180.0;
    double m_maxLatitude = -90.0;
    GPSPoints m_points;
    // Where the next step is measured from; none until the first position with a fix.
    double m_lastLatitude = 0.0;
    double m_lastLongitude = 0.0;
    double m_totalDistance = 0.0;
};
