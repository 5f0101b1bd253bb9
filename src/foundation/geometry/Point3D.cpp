/*
 * Measures vectors and divides them by a number; a near-zero divisor yields a fixed unit vector
 * along z instead of huge coordinates.
 */
#include "foundation/geometry/Point3D.h"

#include <cmath>

double Point3D::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

Point3D& Point3D::operator/=(double d)
{
    if (std::fabs(d) > 0.0001)
    {
        x /= d;
        y /= d;
        z /= d;
    }
    else
    {
        x = 0.0;
        y = 0.0;
        z = 1.0;
    }
    return *this;
}

Point3D Point3D::operator/(double d) const
{
    Point3D result(*this);
    result /= d;
    return result;
}
