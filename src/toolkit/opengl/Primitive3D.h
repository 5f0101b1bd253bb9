#pragma once

#include "foundation/geometry/Point4D.h"

#include <wx/colour.h>
#include <wx/dynarray.h>

class Matrix4D;
class wxDC;

WX_DEFINE_ARRAY_PTR(Point4D*, Point4DPtrArray);

// Something the 3D view projects and draws in window pixels: owned vertices and one colour.
class Primitive3D
{
public:
    Primitive3D();
    virtual ~Primitive3D();

    Primitive3D(const Primitive3D&) = delete;
    Primitive3D& operator=(const Primitive3D&) = delete;

    // Every vertex becomes vertex . matrix, in place.
    virtual void transform(const Matrix4D& matrix);
    virtual void homogenize();
    // Draws the transformed vertices; only height is used, to turn y upwards.
    virtual void draw(wxDC& dc, int width, int height, const Matrix4D& matrix) = 0;

    // transform, homogenize and draw.
    void render(wxDC& dc, int width, int height, const Matrix4D& matrix);

    void setColour(const wxColour& colour) { m_colour = colour; }
    const wxColour& getColour() const { return m_colour; }
    const Point4DPtrArray& getVertices() const { return m_vertices; }

protected:
    void clearVertices();

    Point4DPtrArray m_vertices;
    wxColour m_colour;
};
