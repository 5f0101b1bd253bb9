#pragma once

#include "foundation/geometry/Point3D.h"

class Matrix4D;

// A homogeneous vertex; a new one is (0, 0, 0, 1). Owned lists delete it through the base.
class Point4D : public Point3D
{
public:
    Point4D() = default;
    Point4D(double px, double py, double pz, double pw) : Point3D(px, py, pz), w(pw) {}
    virtual ~Point4D() = default;

    // As a row vector: p' = p . M.
    Point4D& operator*=(const Matrix4D& matrix);
    Point4D operator*(const Matrix4D& matrix) const;
    // Divides by w and sets w to 1; a w of magnitude 0.0001 or less gives all zeros.
    void homogenize();
    // A divisor below 0.0001 in magnitude counts as 1.
    Point4D& operator/=(double d);
    // A factor below 0.0001 in magnitude counts as 1.
    Point4D operator*(double f) const;

    double w = 1.0;
};
