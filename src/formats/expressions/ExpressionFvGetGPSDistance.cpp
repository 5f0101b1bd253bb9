/*
 * Measures the step between successive positions. The last position lives in the token itself, so
 * a result depends on the evaluations before it, and a text operand leaves that position as it
 * was.
 */
#include "formats/expressions/ExpressionFvGetGPSDistance.h"

#include <cmath>

namespace
{
double distanceBetween(double lat1, double lon1, double lat2, double lon2)
{
    const double toRadians = 0.017453292519943295;
    const double phi1 = lat1 * toRadians;
    const double phi2 = lat2 * toRadians;
    const double halfDeltaPhi = std::sin((phi2 - phi1) / 2.0);
    const double halfDeltaLambda = std::sin((lon2 * toRadians - lon1 * toRadians) / 2.0);
    const double h = halfDeltaPhi * halfDeltaPhi + std::cos(phi1) * std::cos(phi2) * halfDeltaLambda * halfDeltaLambda;
    // The arc tangent gives half the central angle, hence the factor 2; 6376.5 * 1000 is the
    // radius in metres.
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * 6376.5 * 1000.0;
}
}

void ExpressionFvGetGPSDistance::interpret(RPNStack& stack)
{
    double longitude = 0.0;
    double latitude = 0.0;
    if (!popNumbers(stack, longitude, latitude))
        return;
    if (latitude == m_lastLatitude || longitude == m_lastLongitude)
    {
        stack.pushNumber(0.0);
        return;
    }
    // A zero in either stored coordinate means no earlier position, so the first one only sets the
    // start.
    const double distance = m_lastLatitude != 0.0 && m_lastLongitude != 0.0
                                ? distanceBetween(m_lastLatitude, m_lastLongitude, latitude, longitude)
                                : 0.0;
    m_lastLatitude = latitude;
    m_lastLongitude = longitude;
    stack.pushNumber(distance);
}
