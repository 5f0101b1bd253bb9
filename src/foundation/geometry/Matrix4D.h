#pragma once

class Camera3D;
class Point3D;

// A 4 x 4 transform for row vectors (p' = p . M): element (row r, column c) is m[r * 4 + c],
// so a translation lies in m[12..14]. A . B applies A first. A new matrix is the identity.
class Matrix4D
{
public:
    Matrix4D();
    Matrix4D(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7, double m8,
             double m9, double m10, double m11, double m12, double m13, double m14, double m15);

    // The setters write only their own elements, so they are applied to a fresh identity.
    void setTranslation(double tx, double ty, double tz);
    void setTranslation(const Point3D& t);
    void setScale(double sx, double sy, double sz);
    void setScale(const Point3D& s);
    // Radians.
    void setRotationX(double angle);
    void setRotationY(double angle);
    void setRotationZ(double angle);
    // Rows X, Y, Z and the origin O: maps coordinates in those axes to the outer space.
    void setAxes(const Point3D& xAxis, const Point3D& yAxis, const Point3D& zAxis, const Point3D& origin);
    // Perspective onto the camera's viewport in pixels; divide by w afterwards.
    void setProjection(double nearPlane, double farPlane, const Camera3D& camera);

    Matrix4D operator*(const Matrix4D& other) const;
    Matrix4D& operator*=(const Matrix4D& other);

    // Inverts as an affine transform (the last column taken as 0, 0, 0, 1). A singular 3 x 3
    // block gives false and leaves out as it was.
    bool inverse(Matrix4D& out) const;

    double at(int row, int column) const { return m[row * 4 + column]; }
    // Debugging aid: the rows on standard output.
    void print() const;

    double m[16];
};
