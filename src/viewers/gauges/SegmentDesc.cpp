/*
 * Computes the four corners of one arc-bar segment from its start angle and the layout's centre,
 * radius and thickness. updateGeometry has to run after each layout change, since the getters hand
 * out the corners of its last run.
 */
#include "viewers/gauges/SegmentDesc.h"

#include "foundation/common/Math.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kSegmentRadiansPerDegree = 0.01745329252;
} // namespace

SegmentDesc::SegmentDesc(double startAngle, double arcStart, double arcEnd, int mode)
    : m_startAngle(startAngle), m_arcStart(arcStart), m_arcEnd(arcEnd), m_mode(mode)
{
}

wxRealPoint SegmentDesc::polarToPoint(double cx, double cy, double radius, double angle)
{
    const double a = angle * kSegmentRadiansPerDegree;
    // Window y grows downward, hence the minus: centre (100, 100), radius 50 and 90 degrees give
    // (100, 50), straight up.
    return wxRealPoint(cx + radius * std::cos(a), cy - radius * std::sin(a));
}

void SegmentDesc::updateGeometry(double cx, double cy, double radius, double thickness, double angularWidth)
{
    const double s = m_startAngle;
    const double e = s + angularWidth;
    if (m_mode == 1)
    {
        // The signs cancel for an arc that runs clockwise: from 225 to -45, a segment at 90 gives
        // -135 / -270 = 0.5 and a taper of 0.97. The integer corners are left untouched in this
        // mode.
        const double span = m_arcEnd - m_arcStart;
        // 0.99 at the arc's start, 0.95 at its end.
        const double taper = span != 0.0 ? (m_arcEnd - s) / span * 0.04 + 0.95 : 0.99;
        m_realCorners[0] = polarToPoint(cx, cy, radius, s);
        m_realCorners[1] = polarToPoint(cx, cy, radius + thickness, s);
        m_realCorners[2] = polarToPoint(cx, cy, radius + thickness * taper, e);
        m_realCorners[3] = polarToPoint(cx, cy, radius, e);
        return;
    }
    const wxRealPoint corners[4] = {polarToPoint(cx, cy, radius, s), polarToPoint(cx, cy, radius + thickness, s),
                                    polarToPoint(cx, cy, radius + thickness, e), polarToPoint(cx, cy, radius, e)};
    for (int i = 0; i < 4; ++i)
    {
        m_intCorners[i] = wxPoint(Math::pixelCoord(corners[i].x), Math::pixelCoord(corners[i].y));
        // The anti-aliased fill takes real corners: the integer ones stand in for them.
        m_realCorners[i] = wxRealPoint(m_intCorners[i].x, m_intCorners[i].y);
    }
}
