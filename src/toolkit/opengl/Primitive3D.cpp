/*
 * Owns the vertices and fixes the order of a rendering. The default steps change the vertices in
 * place, so a second render would transform points already transformed; a subclass that must
 * repeat works on copies, as Surface3D does.
 */
#include "toolkit/opengl/Primitive3D.h"

#include "foundation/geometry/Matrix4D.h"

Primitive3D::Primitive3D() : m_colour(*wxWHITE) {}

Primitive3D::~Primitive3D()
{
    clearVertices();
}

void Primitive3D::clearVertices()
{
    for (Point4D* vertex : m_vertices)
        delete vertex;
    // Clear drops the pointers without deleting what they point to, hence the loop before it.
    m_vertices.Clear();
}

void Primitive3D::transform(const Matrix4D& matrix)
{
    for (Point4D* vertex : m_vertices)
        *vertex *= matrix;
}

void Primitive3D::homogenize()
{
    for (Point4D* vertex : m_vertices)
        vertex->homogenize();
}

void Primitive3D::render(wxDC& dc, int width, int height, const Matrix4D& matrix)
{
    transform(matrix);
    homogenize();
    draw(dc, width, height, matrix);
}
