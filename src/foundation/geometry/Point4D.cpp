/*
 * Transforms homogeneous vertices by a matrix and brings them back to ordinary coordinates. After
 * a perspective matrix, homogenize() has to follow before x and y can be used as positions.
 */
#include "foundation/geometry/Point4D.h"

#include "foundation/geometry/Matrix4D.h"

#include <cmath>

Point4D& Point4D::operator*=(const Matrix4D& matrix)
{
    *this = *this * matrix;
    return *this;
}

Point4D Point4D::operator*(const Matrix4D& matrix) const
{
    const double* m = matrix.m;
    // With w = 1 the translation in m[12..14] is added in full; with w = 0 it drops out.
    return Point4D(x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
                   x * m[2] + y * m[6] + z * m[10] + w * m[14], x * m[3] + y * m[7] + z * m[11] + w * m[15]);
}

void Point4D::homogenize()
{
    if (std::fabs(w) > 0.0001)
    {
        x /= w;
        y /= w;
        z /= w;
        w = 1.0;
    }
    else
    {
        x = y = z = w = 0.0;
    }
}

Point4D& Point4D::operator/=(double d)
{
    if (std::fabs(d) < 0.0001)
        d = 1.0;
    x /= d;
    y /= d;
    z /= d;
    w /= d;
    return *this;
}

Point4D Point4D::operator*(double f) const
{
    if (std::fabs(f) < 0.0001)
        f = 1.0;
    return Point4D(x * f, y * f, z * f, w * f);
}
