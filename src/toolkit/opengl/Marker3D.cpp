/*
 * Draws a point's symbol and its optional drop lines from vertices that are already in pixels,
 * with y upwards. The constructor stores four vertices in a fixed order and draw picks them by
 * index, so both must change together. The matrix passed to draw is not used.
 */
#include "toolkit/opengl/Marker3D.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

namespace
{
// Drop lines: row = trunc(height - y).
wxPoint linePixel(const Point4D& p, int height)
{
    return wxPoint(int(std::trunc(p.x)), int(std::trunc(height - p.y)));
}
}

Marker3D::Marker3D(const Point3D& point, const Point3D& reference, int size, int style, const wxColour& colour,
                   bool dropLines)
    : m_style(style), m_dropLines(dropLines), m_size(size)
{
    m_colour = colour;
    // The foot comes first, because draw starts all three drop lines from index 0; the marked
    // point itself is index 1.
    m_vertices.Add(new Point4D(point.x, reference.y, point.z, 1.0));
    m_vertices.Add(new Point4D(point.x, point.y, point.z, 1.0));
    m_vertices.Add(new Point4D(point.x, reference.y, reference.z, 1.0));
    m_vertices.Add(new Point4D(reference.x, reference.y, point.z, 1.0));
}

Marker3D::~Marker3D() = default;

void Marker3D::draw(wxDC& dc, int /*width*/, int height, const Matrix4D& /*matrix*/)
{
    dc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_colour, wxBRUSHSTYLE_SOLID));
    if (m_dropLines)
    {
        const wxPoint foot = linePixel(*m_vertices[0], height);
        for (int i = 1; i <= 3; ++i)
            dc.DrawLine(foot, linePixel(*m_vertices[i], height));
    }

    // The symbol's centre is truncated like the surface's lines.
    const Point4D& p = *m_vertices[1];
    const int cx = int(std::trunc(p.x));
    // Here y is truncated before the flip, unlike in linePixel: with height 100 and y 30.5 the
    // symbol is centred on row 70, while the drop line ends at row 69.
    const int cy = height - int(std::trunc(p.y));
    const int d = m_size;
    if (m_style == STYLE_CIRCLE)
    {
        // The size is a radius, so 4 gives a box 8 pixels wide. A style that is neither circle nor
        // cross draws no symbol.
        dc.DrawEllipse(cx - d, cy - d, 2 * d, 2 * d);
    }
    else if (m_style == STYLE_CROSS)
    {
        wxPen pen = dc.GetPen();
        pen.SetWidth(2);
        dc.SetPen(pen);
        // Four strokes run from the corners towards the centre and stop one pixel short of it,
        // leaving the marked pixel's surroundings open.
        dc.DrawLine(cx - d, cy - d, cx - 1, cy - 1);
        dc.DrawLine(cx + d, cy - d, cx + 1, cy - 1);
        dc.DrawLine(cx - d, cy + d, cx - 1, cy + 1);
        dc.DrawLine(cx + d, cy + d, cx + 1, cy + 1);
    }
}
