#pragma once

#include "toolkit/opengl/Primitive3D.h"

#include <array>

// Three coloured axis lines from an origin: X, Y and Z, vertices the origin and the three tips.
// Its vertices are transformed in place: the origin and tips are set again before each rendering.
class Axis3D : public Primitive3D
{
public:
    Axis3D();
    ~Axis3D() override;

    // Tips one unit along each axis.
    void setOrigin(const Point4D& origin);
    // 0 x of the X tip, 1 y of the Y tip, 2 z of the Z tip, as absolute coordinates.
    void setAxisEnd(int axis, double value);
    void setAxisColour(int axis, const wxColour& colour);
    const wxColour& getAxisColour(int axis) const { return m_colours[size_t(axis)]; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    void draw(wxDC& dc, int width, int height, const Matrix4D& matrix) override;

protected:
    wxArrayInt m_edges;
    std::array<wxColour, 3> m_colours;
    bool m_visible;
};
