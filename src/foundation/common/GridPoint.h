#pragma once

// A table cell as a point: x and y in the table's axes, z the value there.
struct GridPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    GridPoint() = default;
    GridPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
};
