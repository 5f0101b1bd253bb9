/*
 * Builds the matrix that takes scene points to viewport pixels, from the camera's public fields,
 * which must be set beforehand. Points are row vectors, so the leftmost factor of the final
 * product acts first.
 */
#include "foundation/geometry/Camera3D.h"

namespace
{
// A vector too short to have a direction stays as it is.
Point3D normalized(const Point3D& v)
{
    const double length = v.length();
    if (length <= 0.0001)
        return v;
    return Point3D(v.x / length, v.y / length, v.z / length);
}

Point3D cross(const Point3D& a, const Point3D& b)
{
    return Point3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
}

Matrix4D Camera3D::computeMatrix()
{
    const Point3D dir = normalized(direction);
    const Point3D right = normalized(cross(dir, up));
    const Point3D trueUp = cross(right, dir);

    Matrix4D axes;
    axes.setAxes(right, trueUp, dir, eye);
    Matrix4D view;
    // The axes matrix maps camera coordinates to the scene; its inverse goes the other way.
    axes.inverse(view);

    Matrix4D shifted;
    shifted.setTranslation(-shift.x, -shift.y, -shift.z);

    Matrix4D scaled;
    // Depth is divided by the far plane here, which setProjection() relies on.
    scaled.setScale(-2.0 * shift.z / (farPlane * window[2] * zoom), -2.0 * shift.z / (farPlane * window[3] * zoom),
                    1.0 / farPlane);

    Matrix4D projection;
    projection.setProjection(nearPlane, farPlane, *this);

    matrix = view * shifted * scaled * projection;
    return matrix;
}
