/*
 * Builds a wireframe as pairs of vertex indices and draws it from projected copies. setGrid comes
 * first, because it creates the vertices, their copies and the edge list together; setVertex and
 * setFloor then shape the model. A rendering fills m_projected in transform, divides it through in
 * homogenize, and in draw picks the box edges to leave out before stroking the rest. m_vertices
 * and m_projected must keep the same length and order, since one index addresses both.
 */
#include "toolkit/opengl/Surface3D.h"

#include "foundation/geometry/Matrix4D.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <cmath>
#include <vector>

namespace
{
// Lines of the grid: row = height - trunc(y).
wxPoint toPixel(const Point4D& p, int height)
{
    // Truncation goes towards zero: with height 100, y 30.7 lands on row 70.
    return wxPoint(int(std::trunc(p.x)), height - int(std::trunc(p.y)));
}
}

Surface3D::Surface3D() = default;

Surface3D::Surface3D(unsigned rows, unsigned cols)
{
    setGrid(rows, cols);
}

Surface3D::~Surface3D()
{
    // Just the projected copies are freed here; the base class destructor frees m_vertices.
    for (Point4D* vertex : m_projected)
        delete vertex;
    m_projected.Clear();
}

void Surface3D::setGrid(unsigned rows, unsigned cols)
{
    // Set before anything else, because hasBase and buildEdges read these members rather than the
    // parameters.
    m_rows = rows;
    m_cols = cols;
    m_edges.Clear();
    m_hiddenEdges.Clear();
    clearVertices();
    for (Point4D* vertex : m_projected)
        delete vertex;
    m_projected.Clear();

    unsigned count = rows * cols;
    if (hasBase())
        count += 4;
    m_vertices.Alloc(count);
    m_projected.Alloc(count);
    for (unsigned i = 0; i < count; ++i)
    {
        m_vertices.Add(new Point4D());
        m_projected.Add(new Point4D());
    }
    buildEdges();
    m_floor = 0.0;
}

void Surface3D::buildEdges()
{
    m_edges.Clear();
    if (m_rows < 2)
        return;
    const int cols = int(m_cols);
    for (int i = 1; i < int(m_rows); ++i)
        for (int j = 1; j < cols; ++j)
        {
            // In a 2 x 2 grid the single cell has a = 3 and b = 1, which gives the sides 3-1, 1-0,
            // 0-2 and 2-3.
            const int a = i * cols + j;
            const int b = (i - 1) * cols + j;
            const int pairs[8] = {a, b, b, b - 1, b - 1, a - 1, a - 1, a};
            for (int index : pairs)
                m_edges.Add(index);
        }
    if (!hasBase())
        return;
    const int base = int(m_rows) * cols;
    // The first row is the base rectangle, the second the uprights to the grid corners. For 3 rows
    // and 4 columns base is 12 and the uprights are 12-0, 13-3, 14-8 and 15-11.
    const int box[16] = {base,     base + 1, base + 1, base + 3, base + 3, base + 2, base + 2,    base,
                         base,     0,        base + 1, cols - 1, base + 2, base - cols, base + 3, base - 1};
    for (int index : box)
        m_edges.Add(index);
}

void Surface3D::setVertex(unsigned row, unsigned col, const Point4D& point)
{
    Point4D* vertex = getVertex(row, col);
    vertex->x = point.x;
    vertex->y = point.y;
    vertex->z = point.z;
    vertex->w = point.w;
    // Keeps the base corner under its grid corner; for other vertices the call changes nothing.
    updateBaseCorner(row, col, point);
}

void Surface3D::updateBaseCorner(unsigned row, unsigned col, const Point4D& point)
{
    if (!hasBase())
        return;
    const unsigned lastRow = m_rows - 1;
    const unsigned lastCol = m_cols - 1;
    int corner = -1;
    if (row == 0 && col == 0)
        corner = 0;
    else if (row == 0 && col == lastCol)
        corner = 1;
    else if (row == lastRow && col == 0)
        corner = 2;
    else if (row == lastRow && col == lastCol)
        corner = 3;
    if (corner < 0)
        return;
    Point4D* base = m_vertices[m_rows * m_cols + unsigned(corner)];
    *base = Point4D(point.x, m_floor, point.z, point.w);
}

void Surface3D::setFloor(double floor)
{
    m_floor = floor;
    if (!hasBase())
        return;
    // Moves the corners that already exist, while later setVertex calls read m_floor, so floor and
    // vertices can be set in either order.
    for (size_t i = m_rows * m_cols; i < m_vertices.size(); ++i)
        m_vertices[i]->y = floor;
}

void Surface3D::transform(const Matrix4D& matrix)
{
    for (size_t i = 0; i < m_vertices.size(); ++i)
        *m_projected[i] = *m_vertices[i] * matrix;
}

void Surface3D::homogenize()
{
    for (size_t i = 0; i < m_vertices.size(); ++i)
        m_projected[i]->homogenize();
}

void Surface3D::chooseHiddenEdges()
{
    // Without a base there are no box edges to hide, and setGrid has already emptied the list.
    if (!hasBase())
        return;
    const int cols = int(m_cols);
    const int base = int(m_rows) * cols;
    int nearest = base;
    // The smallest projected z counts as nearest; on a tie the lower index stays.
    for (int corner = base + 1; corner < base + 4; ++corner)
        if (m_projected[corner]->z < m_projected[nearest]->z)
            nearest = corner;

    // The box vertices minus the nearest base corner.
    const int candidates[8] = {base, base + 1, base + 2, base + 3, 0, cols - 1, base - cols, base - 1};
    auto inSet = [&](int index) {
        if (index == nearest)
            return false;
        for (int candidate : candidates)
            if (candidate == index)
                return true;
        return false;
    };

    m_hiddenEdges.Clear();
    // Each cell added 8 indices, so the box edges start after all cells: for 3 x 4 vertices, 8 * 2
    // * 3 = 48.
    const int firstBox = 8 * (int(m_rows) - 1) * (cols - 1);
    for (int position = firstBox; position + 1 < int(m_edges.size()); position += 2)
        if (!inSet(m_edges[position]) || !inSet(m_edges[position + 1]))
        {
            // Both positions of the pair are stored, so isHidden answers for either end. Three
            // edges meet at the nearest corner, which makes six entries and keeps the linear
            // search short.
            m_hiddenEdges.Add(position);
            m_hiddenEdges.Add(position + 1);
        }
}

bool Surface3D::isHidden(int position) const
{
    return m_hiddenEdges.Index(position) != wxNOT_FOUND;
}

void Surface3D::draw(wxDC& dc, int /*width*/, int height, const Matrix4D& /*matrix*/)
{
    // Has to follow transform and homogenize, as it compares projected depths, and has to be
    // repeated per drawing because another matrix can bring another corner to the front.
    chooseHiddenEdges();
    dc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
    wxGraphicsContext* context = dc.GetGraphicsContext();
    std::vector<wxPoint2DDouble> begins;
    std::vector<wxPoint2DDouble> ends;
    for (size_t k = 0; 2 * k + 1 < m_edges.size(); ++k)
    {
        if (isHidden(int(2 * k + 1)))
            continue;
        const wxPoint from = toPixel(*m_projected[m_edges[2 * k + 1]], height);
        const wxPoint to = toPixel(*m_projected[m_edges[2 * k]], height);
        // A wxDC without a graphics context returns null here, and its lines are then drawn one at
        // a time.
        if (!context)
        {
            dc.DrawLine(from, to);
            continue;
        }
        begins.emplace_back(from.x, from.y);
        ends.emplace_back(to.x, to.y);
    }
    // One stroke for the whole wireframe: a stroke per edge was most of a scene's time.
    if (context && !begins.empty())
        context->StrokeLines(begins.size(), begins.data(), ends.data());
}
