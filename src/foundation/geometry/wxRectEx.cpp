/*
 * Compares, joins and subtracts integer rectangles whose right and bottom edges are the last
 * covered column and row. Subtract lets forEachGridCell cut the rectangle into cells and keeps
 * those that no single subtracted rectangle contains. The file-local tests decide what overlaps
 * and what is covered, and they share the inclusive edge convention with the joining operator.
 */
#include "foundation/geometry/wxRectEx.h"

#include "foundation/geometry/GridCells.h"
#include "foundation/geometry/RectExArray.h"

#include <algorithm>

namespace
{
// wxRect's own containment and intersection tests live in the GUI library, which this area
// does not link; these follow the same rules.
bool containsPoint(const wxRect& r, int px, int py)
{
    // Comparing offsets with the extents excludes the column at x + width: x = 10 with width 5
    // holds 10 to 14. A zero or negative extent holds no point.
    return px >= r.x && py >= r.y && (py - r.y) < r.height && (px - r.x) < r.width;
}

bool containsRect(const wxRect& outer, const wxRect& inner)
{
    // Two opposite corners are enough for upright rectangles. An inner rectangle of zero width has
    // its far corner one column left of its near one, so it is not contained when it lies on the
    // outer's left edge.
    return containsPoint(outer, inner.x, inner.y) &&
           containsPoint(outer, inner.x + inner.width - 1, inner.y + inner.height - 1);
}

bool intersects(const wxRect& a, const wxRect& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width - 1, b.x + b.width - 1);
    const int bottom = std::min(a.y + a.height - 1, b.y + b.height - 1);
    // Rectangles that only touch do not intersect: columns 0 to 4 and 5 to 9 give left 5 and right
    // 4, hence a width of 0.
    return right - left + 1 > 0 && bottom - top + 1 > 0;
}
}

wxRectEx::wxRectEx() : wxRect(-1, -1, 0, 0)
{
}

wxRectEx& wxRectEx::operator=(const wxRect& other)
{
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    return *this;
}

bool wxRectEx::operator==(const wxRectEx& other) const
{
    return x == other.x && y == other.y && width == other.width && height == other.height;
}

bool wxRectEx::operator!=(const wxRectEx& other) const
{
    return !(*this == other);
}

wxRectEx& wxRectEx::operator+=(const wxRectEx& other)
{
    // All four edges are worked out before any member is written, because the right and bottom
    // edges still need the old x and y. Joining x = 0, width 5 with x = 10, width 5 gives right 14
    // and width 15.
    const int nx = std::min(x, other.x);
    const int ny = std::min(y, other.y);
    const int right = std::max(x + width - 1, other.x + other.width - 1);
    const int bottom = std::max(y + height - 1, other.y + other.height - 1);
    x = nx;
    y = ny;
    width = right - nx + 1;
    height = bottom - ny + 1;
    return *this;
}

wxRectEx wxRectEx::operator+(const wxRectEx& other) const
{
    wxRectEx result(*this);
    result += other;
    return result;
}

RectExArray wxRectEx::Subtract(const RectExArray& rects, bool skipDegenerate) const
{
    // The grid runs along the first column and row past each rectangle: with the last
    // covered ones instead, the cells would overlap the subtracted rectangles and lose the
    // last column and row of this one.
    RectExArray result;
    const bool split = forEachGridCell<int>(
        *this, rects, [this](const wxRectEx& r) { return intersects(*this, r); },
        [&](int x0, int y0, int x1, int y1) {
            if (skipDegenerate && (x0 == x1 || y0 == y1))
                return;
            wxRectEx cell;
            // The far bounds are exclusive here, so no 1 is added: x0 = 0 and x1 = 5 give a cell
            // of width 5.
            cell = wxRect(x0, y0, x1 - x0, y1 - y0);
            bool covered = false;
            for (size_t i = 0; i < rects.GetCount() && !covered; ++i)
                covered = containsRect(rects[i], cell);
            if (!covered)
                result.Add(cell);
        });
    // Without a split no cells stand for the area, so the rectangle is returned whole.
    if (!split)
        result.Add(*this);
    return result;
}

RectExArray wxRectEx::Subtract(const wxRectEx& rect) const
{
    RectExArray rects;
    rects.Add(rect);
    return Subtract(rects, true);
}

wxString wxRectEx::ToString() const
{
    return wxString::Format("x=%i, y=%i, w=%i, h=%i", x, y, width, height);
}

wxString wxRectEx::ToEdgeString() const
{
    return wxString::Format("top=%i, left=%i, bottom=%i, right=%i", y, x, y + height - 1,
                            x + width - 1);
}
