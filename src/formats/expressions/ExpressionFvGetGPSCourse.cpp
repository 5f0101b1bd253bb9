#include "formats/expressions/ExpressionFvGetGPSCourse.h"

#include <cmath>

namespace
{
// The flat-earth course, the longitude step scaled by the cosine of the start latitude.
double courseBetween(double lat1, double lon1, double lat2, double lon2)
{
    const double toRadians = M_PI / 180.0;
    const double phi1 = lat1 * toRadians;
    const double theta = std::atan2(std::cos(phi1) * (lon2 * toRadians - lon1 * toRadians),
                                    lat2 * toRadians - phi1);
    double degrees = std::fmod(theta, 2.0 * M_PI) * 180.0 / M_PI;
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}
}

void ExpressionFvGetGPSCourse::interpret(RPNStack& stack)
{
    double latitude = 0.0;
    double longitude = 0.0;
    if (!popNumbers(stack, latitude, longitude))
        return;
    // A step along a meridian or a parallel is a move too: due north, east, south or west
    // would otherwise keep the course of some earlier step for as long as it lasts.
    if (latitude != m_lastLatitude || longitude != m_lastLongitude)
    {
        if (m_lastLatitude != 0.0 && m_lastLongitude != 0.0)
            m_course = courseBetween(m_lastLatitude, m_lastLongitude, latitude, longitude);
        m_lastLatitude = latitude;
        m_lastLongitude = longitude;
    }
    stack.pushNumber(m_course);
}
