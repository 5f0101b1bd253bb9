/*
 * Draws three coloured lines from a common origin. The constructor fixes which vertices each line
 * joins, setOrigin rebuilds the four vertices, and draw reads them as already transformed
 * coordinates, ignoring the matrix it is given. Since setOrigin also resets the tips, setAxisEnd
 * has to follow it.
 */
#include "toolkit/opengl/Axis3D.h"

#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

Axis3D::Axis3D() : m_colours{*wxWHITE, *wxWHITE, *wxWHITE}, m_visible(true)
{
    m_colour = *wxWHITE;
    // Pairs of vertex indices, origin to tip; they rely on the order in which setOrigin adds the
    // vertices.
    const int pairs[6] = {0, 1, 0, 2, 0, 3};
    for (int index : pairs)
        m_edges.Add(index);
    setOrigin(Point4D(0.0, 0.0, 0.0, 1.0));
}

Axis3D::~Axis3D() = default;

void Axis3D::setOrigin(const Point4D& origin)
{
    clearVertices();
    m_vertices.Add(new Point4D(origin));
    m_vertices.Add(new Point4D(origin.x + 1.0, origin.y, origin.z, 1.0));
    m_vertices.Add(new Point4D(origin.x, origin.y + 1.0, origin.z, 1.0));
    m_vertices.Add(new Point4D(origin.x, origin.y, origin.z + 1.0, 1.0));
}

void Axis3D::setAxisEnd(int axis, double value)
{
    if (axis == 0)
        m_vertices[1]->x = value;
    else if (axis == 1)
        m_vertices[2]->y = value;
    else if (axis == 2)
        m_vertices[3]->z = value;
}

void Axis3D::setAxisColour(int axis, const wxColour& colour)
{
    // An axis outside 0 to 2 is ignored.
    if (axis >= 0 && axis < int(m_colours.size()))
        m_colours[size_t(axis)] = colour;
}

void Axis3D::draw(wxDC& dc, int /*width*/, int height, const Matrix4D& /*matrix*/)
{
    if (!m_visible)
        return;
    // Edge k takes colour k, so there may be no more edges than colours.
    for (size_t k = 0; 2 * k + 1 < m_edges.size(); ++k)
    {
        dc.SetPen(wxPen(m_colours[k], 1, wxPENSTYLE_SOLID));
        const Point4D& from = *m_vertices[m_edges[2 * k]];
        const Point4D& to = *m_vertices[m_edges[2 * k + 1]];
        // The device's y runs downwards: with height 100, y 30.5 gives 69.5 and is drawn at row
        // 69.
        dc.DrawLine(int(std::trunc(from.x)), int(std::trunc(height - from.y)), int(std::trunc(to.x)),
                    int(std::trunc(height - to.y)));
    }
}
