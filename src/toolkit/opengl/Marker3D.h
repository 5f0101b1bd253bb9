#pragma once

#include "toolkit/opengl/Primitive3D.h"

class Point3D;

// A marked point P with a symbol and, optionally, three drop lines from its foot: up to P, and
// along the floor to the reference point R's row and column. Vertices: the foot (P.x, R.y, P.z),
// P, (P.x, R.y, R.z) and (R.x, R.y, P.z). Its vertices are transformed in place, so a marker is
// made for one rendering.
class Marker3D : public Primitive3D
{
public:
    enum Style
    {
        STYLE_CIRCLE = 0,
        STYLE_CROSS = 1
    };

    // size: circle radius or stroke length in pixels.
    Marker3D(const Point3D& point, const Point3D& reference, int size, int style, const wxColour& colour,
             bool dropLines);
    ~Marker3D() override;

    void draw(wxDC& dc, int width, int height, const Matrix4D& matrix) override;

protected:
    int m_style;
    bool m_dropLines;
    int m_size;
};
