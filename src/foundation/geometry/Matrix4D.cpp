/*
 * Implements transforms for row vectors in a flat array of 16 numbers, stored row by row. The
 * setters fill in single elements of an existing matrix, and products chain the results from left
 * to right. Camera3D builds its view from these pieces, and Point4D reads the array directly when
 * it transforms a vertex.
 */
#include "foundation/geometry/Matrix4D.h"

#include "foundation/geometry/Camera3D.h"
#include "foundation/geometry/Point3D.h"

#include <cmath>
#include <cstdio>

Matrix4D::Matrix4D() : Matrix4D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) {}

Matrix4D::Matrix4D(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                   double m8, double m9, double m10, double m11, double m12, double m13, double m14, double m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
{
}

void Matrix4D::setTranslation(double tx, double ty, double tz)
{
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
}

void Matrix4D::setTranslation(const Point3D& t)
{
    setTranslation(t.x, t.y, t.z);
}

void Matrix4D::setScale(double sx, double sy, double sz)
{
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
}

void Matrix4D::setScale(const Point3D& s)
{
    setScale(s.x, s.y, s.z);
}

// Turns Y towards Z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
void Matrix4D::setRotationX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

// Turns Z towards X: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
void Matrix4D::setRotationY(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

// Turns X towards Y: at 90 degrees (1, 0, 0) becomes (0, 1, 0).
void Matrix4D::setRotationZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void Matrix4D::setAxes(const Point3D& xAxis, const Point3D& yAxis, const Point3D& zAxis, const Point3D& origin)
{
    *this = Matrix4D(xAxis.x, xAxis.y, xAxis.z, 0, yAxis.x, yAxis.y, yAxis.z, 0, zAxis.x, zAxis.y, zAxis.z, 0,
                     origin.x, origin.y, origin.z, 1);
}

void Matrix4D::setProjection(double nearPlane, double farPlane, const Camera3D& camera)
{
    const double vx = camera.viewport[0];
    const double vy = camera.viewport[1];
    const double vw = camera.viewport[2];
    const double vh = camera.viewport[3];
    m[0] = vw / 2.0;
    m[5] = vh / 2.0;
    m[8] = (vw + vx) / 2.0;
    m[9] = (vh + vy) / 2.0;
    // Expects z already divided by the far plane, and planes that differ. With planes 1 and 100, z
    // = 0.01 gives 0.0101 - 0.0101 = 0 and z = 1 gives 1.0101 - 0.0101 = 1.
    m[10] = farPlane / (farPlane - nearPlane);
    // Together with the zero in m[15] this copies z into w, so the later division by w shrinks
    // distant points.
    m[11] = 1.0;
    m[14] = -nearPlane / (farPlane - nearPlane);
    m[15] = 0.0;
}

Matrix4D Matrix4D::operator*(const Matrix4D& other) const
{
    // A separate result keeps both operands intact while they are read, so a matrix can be
    // multiplied by itself.
    Matrix4D product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[r * 4 + k] * other.m[k * 4 + c];
            product.m[r * 4 + c] = sum;
        }
    return product;
}

Matrix4D& Matrix4D::operator*=(const Matrix4D& other)
{
    *this = *this * other;
    return *this;
}

bool Matrix4D::inverse(Matrix4D& out) const
{
    const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) + m[1] * (m[6] * m[8] - m[4] * m[10]) +
                       m[2] * (m[4] * m[9] - m[5] * m[8]);
    // Only an exact zero is refused; a nearly singular block is still inverted and gives very
    // large elements.
    if (det == 0.0)
        return false;
    Matrix4D result;
    // The adjugate of the 3 x 3 block over the determinant.
    result.m[0] = (m[5] * m[10] - m[6] * m[9]) / det;
    result.m[1] = (m[2] * m[9] - m[1] * m[10]) / det;
    result.m[2] = (m[1] * m[6] - m[2] * m[5]) / det;
    result.m[4] = (m[6] * m[8] - m[4] * m[10]) / det;
    result.m[5] = (m[0] * m[10] - m[2] * m[8]) / det;
    result.m[6] = (m[2] * m[4] - m[0] * m[6]) / det;
    result.m[8] = (m[4] * m[9] - m[5] * m[8]) / det;
    result.m[9] = (m[1] * m[8] - m[0] * m[9]) / det;
    result.m[10] = (m[0] * m[5] - m[1] * m[4]) / det;
    // The translation is undone through the inverted block, which must be complete by now. A scale
    // of 2 with a translation of 6 gives 0.5 and -(6 * 0.5) = -3.
    for (int c = 0; c < 3; ++c)
        result.m[12 + c] = -(m[12] * result.m[c] + m[13] * result.m[4 + c] + m[14] * result.m[8 + c]);
    // Written last, so out may be this same matrix.
    out = result;
    return true;
}

void Matrix4D::print() const
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            std::printf("%4.2f ", m[r * 4 + c]);
        std::printf("\n");
    }
}
