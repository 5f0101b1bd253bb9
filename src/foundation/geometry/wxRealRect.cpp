/*
 * Implements rectangles in real numbers: comparing, joining, intersecting, rounding to pixels,
 * cutting pieces out and clipping line sections. Comparisons and containment allow for the
 * rectangle's own tolerance, so the left operand decides. Subtract() builds on the shared grid
 * helper, Intersects() and Contains(), while ClipSection() collects crossings with the four edges.
 * The geometry expects extents that are not negative; Normalize() establishes that.
 */
#include "foundation/geometry/wxRealRect.h"

#include "foundation/geometry/GridCells.h"
#include "foundation/geometry/RealRectArray.h"
#include "foundation/geometry/wxSection.h"

#include <algorithm>
#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(wxRealRect, wxObject);

const wxRealRect wxDefaultRealRect;
const wxRealRect wxZeroRealRect(0.0, 0.0, 0.0, 0.0);
const wxRect wxDefaultRect(-1, -1, 0, 0);

namespace
{
// The text forms are stored and compared, so they never follow the locale's decimal mark.
wxString fixed(double value, int precision)
{
    // A negative precision would make wx choose the number of digits itself, so it counts as 0.
    return wxString::FromCDouble(value, std::max(precision, 0));
}

// A shrink past the centre leaves a zero extent at the old centre.
void inflateAxis(double& position, double& extent, double by)
{
    // With extent 10, by = -3 moves the position by 3 and leaves 4; by = -6 would need 12, so the
    // position moves by 5 and the extent becomes 0.
    if (-2.0 * by > extent)
    {
        position += extent / 2.0;
        extent = 0.0;
    }
    else
    {
        position -= by;
        extent += 2.0 * by;
    }
}
}

wxRealRect::wxRealRect(double px, double py, double w, double h, double t)
{
    Set(px, py, w, h, t);
}

wxRealRect::wxRealRect(const wxRect& rect)
{
    Set(rect.x, rect.y, rect.width, rect.height);
}

wxRealRect& wxRealRect::operator=(const wxRect& rect)
{
    Set(rect.x, rect.y, rect.width, rect.height);
    return *this;
}

void wxRealRect::Set(double px, double py, double w, double h, double t)
{
    x = px;
    y = py;
    width = w;
    height = h;
    // Any negative value asks for the default; 0 is kept, and then the strict comparisons never
    // find two rectangles equal.
    tolerance = t < 0 ? DEFAULT_TOLERANCE : t;
}

bool wxRealRect::operator==(const wxRealRect& other) const
{
    return std::fabs(x - other.x) < tolerance && std::fabs(y - other.y) < tolerance &&
           std::fabs(width - other.width) < tolerance && std::fabs(height - other.height) < tolerance;
}

bool wxRealRect::operator!=(const wxRealRect& other) const
{
    return !(*this == other);
}

bool wxRealRect::Contains(double px, double py) const
{
    // All four edges belong to the rectangle, each widened by just under the tolerance. From x = 0
    // with width 10 and tolerance 0.001, 10.0005 is still inside.
    const double t = tolerance;
    return (px > x || std::fabs(px - x) < t) && (py > y || std::fabs(py - y) < t) &&
           ((py - y) < height || std::fabs((py - y) - height) < t) &&
           ((px - x) < width || std::fabs((px - x) - width) < t);
}

wxRealRect& wxRealRect::Inflate(double dx, double dy)
{
    inflateAxis(x, width, dx);
    inflateAxis(y, height, dy);
    return *this;
}

void wxRealRect::Normalize()
{
    if (width < 0)
    {
        // The position must move before the sign changes: x = 10 with width -4 becomes x = 6 with
        // width 4.
        x += width;
        width = -width;
    }
    if (height < 0)
    {
        y += height;
        height = -height;
    }
}

wxRealRect& wxRealRect::Union(const wxRealRect& other)
{
    // One vanishing extent is enough for this rectangle to be replaced, whereas the other is
    // ignored only when both of its extents vanish. A flat line passed in therefore still enlarges
    // a real rectangle.
    if (std::fabs(width) < tolerance || std::fabs(height) < tolerance)
    {
        *this = other;
        return *this;
    }
    if (std::fabs(other.width) <= tolerance && std::fabs(other.height) <= tolerance)
        return *this;
    return *this += other;
}

wxRealRect& wxRealRect::operator+=(const wxRealRect& other)
{
    const double x1 = std::min(x, other.x);
    const double y1 = std::min(y, other.y);
    // The far edges are computed from the old position, before x and y are overwritten.
    const double x2 = std::max(x + width, other.x + other.width);
    const double y2 = std::max(y + height, other.y + other.height);
    x = x1;
    y = y1;
    width = x2 - x1;
    height = y2 - y1;
    return *this;
}

wxRealRect wxRealRect::operator+(const wxRealRect& other) const
{
    wxRealRect result(*this);
    result += other;
    // The copy brought this rectangle's tolerance along; a sum starts again with the default.
    result.tolerance = DEFAULT_TOLERANCE;
    return result;
}

wxRealRect& wxRealRect::Intersect(const wxRealRect& other)
{
    const double right = x + width;
    const double bottom = y + height;
    const double nx = std::max(x, other.x);
    const double ny = std::max(y, other.y);
    const double w = std::min(right, other.x + other.width) - nx;
    const double h = std::min(bottom, other.y + other.height) - ny;
    x = nx;
    y = ny;
    // Missing overlap on one axis clears both extents, while the position has already moved.
    // Rectangles spanning 0 to 10 and 10 to 20 only touch, so w is 0 and the result is empty.
    if (w <= 0 || h <= 0)
    {
        width = 0.0;
        height = 0.0;
    }
    else
    {
        width = w;
        height = h;
    }
    return *this;
}

wxRealRect wxRealRect::Intersect(const wxRealRect& other) const
{
    wxRealRect copy(*this);
    copy.Intersect(other);
    return copy;
}

bool wxRealRect::Intersects(const wxRealRect& other) const
{
    const wxRealRect common = Intersect(other);
    // Testing the width is enough to detect missing overlap in height, because Intersect() then
    // clears the width as well.
    return std::fabs(common.width) >= tolerance;
}

wxRect wxRealRect::GetEnclosingRect() const
{
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    // The 1 is added because wxRect counts its last pixel as inside. From x = 1.2 with width 3.5,
    // the edges round to 1 and 5, giving width 5.
    return wxRect(left, top, static_cast<int>(std::ceil(x + width)) - left + 1,
                  static_cast<int>(std::ceil(y + height)) - top + 1);
}

wxRect wxRealRect::GetInnerRect() const
{
    const int left = static_cast<int>(std::ceil(x));
    const int top = static_cast<int>(std::ceil(y));
    // Rounds inwards: x = 1.2 with width 3.5 gives 2 to 4, so width 3. If no whole number lies
    // between the edges, the extent comes out as 0.
    return wxRect(left, top, static_cast<int>(std::floor(x + width)) - left + 1,
                  static_cast<int>(std::floor(y + height)) - top + 1);
}

void wxRealRect::AlignToPixels(double lineWidth)
{
    // The fraction of the line width is dropped, then odd widths shift by half a pixel and even
    // ones do not. With width 3, x = 4.7 becomes 4.5; with width 2 it becomes 4.
    const long k = static_cast<long>(lineWidth);
    const double offset = static_cast<double>(k % 2) * 0.5;
    x = std::floor(x) + offset;
    y = std::floor(y) + offset;
    width = std::ceil(width);
    height = std::ceil(height);
}

// Cuts this rectangle along the edges of those that meet it and keeps the cells none of them
// covers. Taking (4, 4, 2, 2) from (0, 0, 10, 10) gives lines at 0, 4, 6 and 10 on both axes, so
// nine cells, of which the middle one is dropped and eight remain. Neighbouring cells are not
// merged.
RealRectArray wxRealRect::Subtract(const RealRectArray& rects, bool skipDegenerate) const
{
    RealRectArray result;
    const bool split = forEachGridCell<double>(
        *this, rects, [this](const wxRealRect& r) { return Intersects(r); },
        [&](double x0, double y0, double x1, double y1) {
            // Edges that coincide stay in the grid as duplicates and produce cells of no width or
            // height, which are dropped here on request.
            if (skipDegenerate && (x1 - x0 < tolerance || y1 - y0 < tolerance))
                return;
            bool covered = false;
            // Two opposite corners in the same rectangle prove the cell covered. Corners held by
            // two different rectangles prove nothing, so both are tested against one.
            for (size_t i = 0; i < rects.GetCount() && !covered; ++i)
                covered = rects[i].Contains(x0, y0) && rects[i].Contains(x1, y1);
            if (!covered)
                result.Add(wxRealRect(x0, y0, x1 - x0, y1 - y0));
        });
    // Without a grid nothing was visited, so the rectangle survives whole.
    if (!split)
        result.Add(*this);
    return result;
}

RealRectArray wxRealRect::Subtract(const wxRealRect& rect) const
{
    RealRectArray rects;
    rects.Add(rect);
    return Subtract(rects, true);
}

wxString wxRealRect::ToString(int precision) const
{
    return "x=" + fixed(x, precision) + ", y=" + fixed(y, precision) + ", w=" + fixed(width, precision) +
           ", h=" + fixed(height, precision);
}

wxString wxRealRect::ToEdgeString(int precision) const
{
    // Gives the far edges as sums rather than the extents: y = 2 with height 3 yields bottom=5.
    return "top=" + fixed(y, precision) + ", left=" + fixed(x, precision) + ", bottom=" +
           fixed(y + height, precision) + ", right=" + fixed(x + width, precision);
}

// Returns the part of a section inside the rectangle. The result depends on which ends lie inside
// and on how many distinct edge crossings are found; its direction may differ from the section's.
wxSection wxRealRect::ClipSection(const wxSection& section) const
{
    if (!section.IsOk())
        return wxNullSection;
    const wxRealPointEx& start = section.GetStart();
    const wxRealPointEx& end = section.GetEnd();
    const bool startInside = Contains(start.x, start.y);
    const bool endInside = Contains(end.x, end.y);
    // A rectangle is convex, so two inner ends mean that the whole section is inside.
    if (startInside && endInside)
        return section;

    const wxRealPointEx topLeft(x, y);
    const wxRealPointEx topRight(x + width, y);
    const wxRealPointEx bottomRight(x + width, y + height);
    const wxRealPointEx bottomLeft(x, y + height);
    const wxSection edges[] = {wxSection(topLeft, topRight), wxSection(topRight, bottomRight),
                               wxSection(bottomRight, bottomLeft), wxSection(bottomLeft, topLeft)};

    // A corner lies on two edges; counting it twice would throw away sections that pass
    // through a corner, so each crossing point is kept once.
    std::vector<wxRealPointEx> found;
    for (const wxSection& edge : edges)
    {
        wxRealPointEx q;
        // Any other outcome, such as no crossing, contributes no point.
        if (section.Intersect(edge, q) != SECTION_CROSS)
            continue;
        const bool known = std::any_of(found.begin(), found.end(),
                                       [&q](const wxRealPointEx& p) { return p == q; });
        if (!known)
            found.push_back(q);
    }

    // A single crossing with one end inside gives the piece from the crossing to that end.
    if (found.size() == 1)
    {
        if (startInside)
            return wxSection(found[0], start);
        if (endInside)
            return wxSection(found[0], end);
        // Only touches the rectangle, at a corner.
        return wxSection(found[0], found[0]);
    }
    // The points come in edge order: top, right, bottom, left. A section from (-5, 5) to (15, 5)
    // through a 10 by 10 rectangle at the origin therefore comes back from (10, 5) to (0, 5).
    if (found.size() == 2)
        return wxSection(found[0], found[1]);
    // Reached with no crossing at all, or with more than two distinct ones.
    return wxNullSection;
}
