/*
 * Builds vectors from wx colours and does the arithmetic on them. The same four floats serve
 * points and colours, so the operations differ in how they treat w: copy assignment and scaling
 * leave it, interpolation blends it, and the matrix product sets it to 1.
 */
#include "toolkit/opengl/OpenGLVector.h"

OpenGLVector::OpenGLVector(const wxColour& colour)
{
    *this = colour;
}

OpenGLVector& OpenGLVector::operator=(const OpenGLVector& other)
{
    // Assigning (1, 0, 0, 0.5) to a vector whose w is 1 gives (1, 0, 0, 1).
    if (this != &other)
    {
        x = other.x;
        y = other.y;
        z = other.z;
    }
    return *this;
}

OpenGLVector& OpenGLVector::operator=(const wxColour& colour)
{
    x = colour.Red() / 255.0f;
    y = colour.Green() / 255.0f;
    z = colour.Blue() / 255.0f;
    w = colour.Alpha() / 255.0f;
    return *this;
}

OpenGLVector& OpenGLVector::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

OpenGLVector OpenGLVector::operator*(float factor) const
{
    // The copy constructor brings w along, which the scaling then leaves alone.
    OpenGLVector scaled(*this);
    scaled *= factor;
    return scaled;
}

OpenGLVector OpenGLVector::interpolate(const OpenGLVector& a, const OpenGLVector& b, float t)
{
    return OpenGLVector(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
}

OpenGLVector OpenGLVector::transform(const QuorMatrix<double>& m, const OpenGLVector& v)
{
    if (m.getRows() != 3 || m.getColumns() != 3)
        return OpenGLVector();
    float out[3];
    for (unsigned i = 0; i < 3; ++i)
        out[i] = static_cast<float>(m.getValue(i, 0) * v.x + m.getValue(i, 1) * v.y + m.getValue(i, 2) * v.z);
    return OpenGLVector(out[0], out[1], out[2], 1.0f);
}
