#include "foundation/geometry/wxSection.h"

#include <algorithm>
#include <cmath>

// Built from wxRealPointEx's own default rather than wxDefaultRealPoint, which may not be
// constructed yet when this constant is.
const wxSection wxNullSection;

namespace
{
constexpr double SECTION_EPSILON = 1e-9;

// The text goes to the program log; it never follows the locale's decimal mark.
wxString numberText(double value, int precision)
{
    return wxString::FromCDouble(value, std::max(precision, 0));
}

// Inside the closed range, or less than eps beyond one of its ends.
bool withinRange(double v, double a, double b, double eps)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    return (v > lo || std::fabs(v - lo) < eps) && (v < hi || std::fabs(v - hi) < eps);
}
}

wxSection::wxSection()
{
    Set(wxRealPointEx(), wxRealPointEx());
}

wxSection::wxSection(const wxRealPointEx& start, const wxRealPointEx& end)
{
    Set(start, end);
}

void wxSection::Set(const wxRealPointEx& start, const wxRealPointEx& end)
{
    m_start = start;
    m_end = end;
    m_epsilon = SECTION_EPSILON;
    update();
}

void wxSection::SetStart(const wxRealPointEx& start)
{
    m_start = start;
    update();
}

void wxSection::SetEnd(const wxRealPointEx& end)
{
    m_end = end;
    update();
}

void wxSection::update()
{
    m_slope = (m_start.y - m_end.y) / (m_start.x - m_end.x);
    // A length that is not a number counts as valid, as the comparison fails.
    m_valid = m_epsilon > GetLength() ? 0.0 : 1.0;
}

double wxSection::GetLength() const
{
    const double dy = m_start.y - m_end.y;
    const double dx = m_start.x - m_end.x;
    return std::sqrt(dy * dy + dx * dx);
}

bool wxSection::IsVertical() const
{
    return std::fabs(m_start.x - m_end.x) < m_epsilon;
}

double wxSection::GetY(double x) const
{
    return (x - m_start.x) * m_slope + m_start.y;
}

double wxSection::intercept() const
{
    return m_start.y + (0.0 - m_start.x) * m_slope;
}

bool wxSection::Contains(const wxRealPointEx& point) const
{
    // On a vertical section 0 times the infinite slope is not a number, which lets exactly
    // the points of the section's x through; any other x is infinitely far off.
    const double d = std::fabs(GetY(point.x) - point.y);
    if (d > m_epsilon)
        return false;
    return withinRange(point.x, m_start.x, m_end.x, m_epsilon) &&
           withinRange(point.y, m_start.y, m_end.y, m_epsilon);
}

SectionIntersection wxSection::Intersect(const wxSection& other, wxRealPointEx& point) const
{
    // Two infinite slopes give no difference to compare, and the general steps below would
    // report overlapping vertical sections as crossing lines.
    if (std::isinf(m_slope) && std::isinf(other.m_slope))
        return std::fabs(other.m_start.x - m_start.x) < m_epsilon ? SECTION_SAME_LINE
                                                                  : SECTION_PARALLEL;

    const double cA = intercept();
    const double cB = other.intercept();
    if (std::fabs(other.m_slope - m_slope) < m_epsilon)
        return std::fabs(cB - cA) < m_epsilon ? SECTION_SAME_LINE : SECTION_PARALLEL;

    double qx;
    double qy;
    if (IsVertical())
    {
        qx = m_start.x;
        qy = other.m_start.y + (m_start.x - other.m_start.x) * other.m_slope;
    }
    else if (other.IsVertical())
    {
        qx = other.m_start.x;
        qy = m_start.y + (other.m_start.x - m_start.x) * m_slope;
    }
    else
    {
        qx = (cB - cA) / (m_slope - other.m_slope);
        qy = m_start.y + (qx - m_start.x) * m_slope;
    }
    point.x = qx;
    point.y = qy;
    return Contains(point) && other.Contains(point) ? SECTION_CROSS : SECTION_LINES_CROSS;
}

bool wxSection::operator==(const wxSection& other) const
{
    return m_start == other.m_start && m_end == other.m_end;
}

bool wxSection::operator!=(const wxSection& other) const
{
    return !(*this == other);
}

wxString wxSection::ToString(int precision) const
{
    return "P1.x=" + numberText(m_start.x, precision) + ", y=" + numberText(m_start.y, precision) +
           ", P2.x=" + numberText(m_end.x, precision) + ", y=" + numberText(m_end.y, precision);
}
