#pragma once

#include "foundation/common/QuorMatrix.h"

#include <wx/colour.h>

// Four floats x, y, z, w: a point (w 1) or an RGBA colour from 0 to 1 (x red ... w alpha).
class OpenGLVector
{
public:
    // Selects the constructor that takes a point's coordinates but not its w.
    struct AsPoint
    {
    };
    static constexpr AsPoint asPoint{};

    OpenGLVector() = default;
    OpenGLVector(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    // A plain copy: all four.
    OpenGLVector(const OpenGLVector& other) = default;
    // x, y and z of the other vector, w 1.
    OpenGLVector(const OpenGLVector& other, AsPoint) : x(other.x), y(other.y), z(other.z) {}
    // Channels / 255, alpha included.
    explicit OpenGLVector(const wxColour& colour);

    // x, y and z only: w keeps its value.
    OpenGLVector& operator=(const OpenGLVector& other);
    // All four channels / 255.
    OpenGLVector& operator=(const wxColour& colour);

    // Scale x, y and z; w stays.
    OpenGLVector& operator*=(float factor);
    OpenGLVector operator*(float factor) const;

    // a + t (b - a) on all four; t may lie outside 0..1.
    static OpenGLVector interpolate(const OpenGLVector& a, const OpenGLVector& b, float t);
    // m v over x, y, z with w 1, for a 3 x 3 matrix; (0, 0, 0, 1) for any other shape.
    static OpenGLVector transform(const QuorMatrix<double>& m, const OpenGLVector& v);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
