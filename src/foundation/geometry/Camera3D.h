#pragma once

#include "foundation/geometry/Matrix4D.h"
#include "foundation/geometry/Point3D.h"

// The camera of the 3D table view: where it stands and looks, and the projection onto the
// drawing area.
class Camera3D
{
public:
    // Composes view, shift, scale and projection; keeps the result in matrix.
    Matrix4D computeMatrix();

    // x0, y0, width, height in pixels.
    double viewport[4] = {0.0, 0.0, 0.0, 0.0};
    // x0, y0, width, height in scene units; only the size is read.
    double window[4] = {0.0, 0.0, 0.0, 0.0};
    Point3D eye;
    // Normalized when used.
    Point3D direction;
    Point3D up;
    // Offset in camera space; its z is also the distance term of the scale.
    Point3D shift;
    double nearPlane = 0.0;
    double farPlane = 0.0;
    Matrix4D matrix;
    // Larger values make the picture smaller.
    double zoom = 1.0;
};
