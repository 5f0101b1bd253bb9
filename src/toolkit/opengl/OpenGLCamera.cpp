/*
 * Stores the camera as two Cartesian points and treats distance, yaw and pitch as a spherical view
 * of them. Each single setter reads the two values it keeps back through the getters and leaves
 * the rest to setPosition, which rebuilds the eye around the unmoved centre, so the points are the
 * only state and the angles cannot disagree with them.
 */
#include "toolkit/opengl/OpenGLCamera.h"

#include <algorithm>
#include <cmath>

namespace
{
float toRadians(float degrees)
{
    return static_cast<float>(degrees * M_PI / 180.0);
}

float toDegrees(double radians)
{
    return static_cast<float>(radians * 180.0 / M_PI);
}
}

OpenGLCamera::OpenGLCamera(OpenGLVector eye, OpenGLVector centre)
    : distance(this, &OpenGLCamera::setDistance, &OpenGLCamera::getDistance),
      yaw(this, &OpenGLCamera::setYaw, &OpenGLCamera::getYaw),
      pitch(this, &OpenGLCamera::setPitch, &OpenGLCamera::getPitch),
      m_eye(eye, OpenGLVector::asPoint), m_centre(centre, OpenGLVector::asPoint)
{
}

float OpenGLCamera::getDistance() const
{
    const double dx = m_eye.x - m_centre.x;
    const double dy = m_eye.y - m_centre.y;
    const double dz = m_eye.z - m_centre.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float OpenGLCamera::getYaw() const
{
    return toDegrees(std::atan2(m_eye.y - m_centre.y, m_eye.x - m_centre.x));
}

float OpenGLCamera::getPitch() const
{
    const double dx = m_eye.x - m_centre.x;
    const double dy = m_eye.y - m_centre.y;
    // The horizontal length is never negative, so the result stays within [-90, 90]; an eye
    // straight above the centre gives 90.
    return toDegrees(std::atan2(m_eye.z - m_centre.z, std::sqrt(dx * dx + dy * dy)));
}

void OpenGLCamera::setDistance(float d)
{
    setPosition(getPitch(), getYaw(), d);
}

void OpenGLCamera::setYaw(float degrees)
{
    setPosition(getPitch(), degrees, getDistance());
}

void OpenGLCamera::setPitch(float degrees)
{
    setPosition(degrees, getYaw(), getDistance());
}

void OpenGLCamera::setPosition(float pitchDegrees, float yawDegrees, float d)
{
    // Written as a negated test so that NaN, which fails the comparison, is refused along with
    // negative distances.
    if (!(d >= 0.0f))
        return;
    const float p = toRadians(std::clamp(pitchDegrees, -89.0f, 89.0f));
    const float y = toRadians(yawDegrees);
    m_eye.x = m_centre.x + d * std::cos(p) * std::cos(y);
    m_eye.y = m_centre.y + d * std::cos(p) * std::sin(y);
    m_eye.z = m_centre.z + d * std::sin(p);
}

OpenGLVector OpenGLCamera::getUpVector() const
{
    // The pitch from centre to eye, turned 90 degrees further up: for pitch 30 and yaw 0, q is 120
    // degrees and the result (-0.5, 0, 0.866).
    const float q = toRadians(getPitch() + 90.0f);
    const float y = toRadians(getYaw());
    return OpenGLVector(std::cos(q) * std::cos(y), std::cos(q) * std::sin(y), std::sin(q), 1.0f);
}

void OpenGLCamera::translate(float dx, float dy, float dz)
{
    m_eye.x += dx;
    m_eye.y += dy;
    m_eye.z += dz;
    m_centre.x += dx;
    m_centre.y += dy;
    m_centre.z += dz;
}

void OpenGLCamera::translate(OpenGLVector from, OpenGLVector to)
{
    translate(to.x - from.x, to.y - from.y, to.z - from.z);
}

wxString OpenGLCamera::toString() const
{
    return wxString::Format("(%.3f, %.3f, %.3f)=>(%.3f, %.3f, %.3f) (yaw = %.1f, pitch = %.1f)", m_eye.x, m_eye.y,
                            m_eye.z, m_centre.x, m_centre.y, m_centre.z, getYaw(), getPitch());
}
