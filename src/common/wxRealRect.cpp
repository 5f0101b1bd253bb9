#include "common/wxRealRect.h"

#include "common/RealRectArray.h"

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
    return wxString::FromCDouble(value, std::max(precision, 0));
}

// A shrink past the centre leaves a zero extent at the old centre.
void inflateAxis(double& position, double& extent, double by)
{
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
    return std::fabs(common.width) >= tolerance;
}

wxRect wxRealRect::GetEnclosingRect() const
{
    const int left = static_cast<int>(std::floor(x));
    const int top = static_cast<int>(std::floor(y));
    return wxRect(left, top, static_cast<int>(std::ceil(x + width)) - left + 1,
                  static_cast<int>(std::ceil(y + height)) - top + 1);
}

wxRect wxRealRect::GetInnerRect() const
{
    const int left = static_cast<int>(std::ceil(x));
    const int top = static_cast<int>(std::ceil(y));
    return wxRect(left, top, static_cast<int>(std::floor(x + width)) - left + 1,
                  static_cast<int>(std::floor(y + height)) - top + 1);
}

void wxRealRect::AlignToPixels(double lineWidth)
{
    const long k = static_cast<long>(lineWidth);
    const double offset = static_cast<double>(k % 2) * 0.5;
    x = std::floor(x) + offset;
    y = std::floor(y) + offset;
    width = std::ceil(width);
    height = std::ceil(height);
}

RealRectArray wxRealRect::Subtract(const RealRectArray& rects, bool skipDegenerate) const
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (size_t i = 0; i < rects.GetCount(); ++i)
    {
        const wxRealRect& r = rects[i];
        if (!Intersects(r))
            continue;
        xs.push_back(r.x);
        xs.push_back(r.x + r.width);
        ys.push_back(r.y);
        ys.push_back(r.y + r.height);
    }
    RealRectArray result;
    if (xs.empty())
    {
        result.Add(*this);
        return result;
    }
    xs.push_back(x);
    xs.push_back(x + width);
    ys.push_back(y);
    ys.push_back(y + height);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    for (size_t row = 0; row + 1 < ys.size(); ++row)
    {
        const double y0 = ys[row];
        const double y1 = ys[row + 1];
        for (size_t col = 0; col + 1 < xs.size(); ++col)
        {
            const double x0 = xs[col];
            const double x1 = xs[col + 1];
            if (skipDegenerate && (x1 - x0 < tolerance || y1 - y0 < tolerance))
                continue;
            bool covered = false;
            for (size_t i = 0; i < rects.GetCount() && !covered; ++i)
                covered = rects[i].Contains(x0, y0) && rects[i].Contains(x1, y1);
            if (!covered)
                result.Add(wxRealRect(x0, y0, x1 - x0, y1 - y0));
        }
    }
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
    return "top=" + fixed(y, precision) + ", left=" + fixed(x, precision) + ", bottom=" +
           fixed(y + height, precision) + ", right=" + fixed(x + width, precision);
}
