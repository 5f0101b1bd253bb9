#pragma once

// A point or direction of the 3D table view's scene.
class Point3D
{
public:
    Point3D() = default;
    Point3D(double px, double py, double pz) : x(px), y(py), z(pz) {}

    double length() const;
    // A divisor of magnitude 0.0001 or less gives (0, 0, 1) instead.
    Point3D& operator/=(double d);
    Point3D operator/(double d) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
