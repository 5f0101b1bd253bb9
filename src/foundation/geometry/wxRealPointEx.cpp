/*
 * Implements real-number points whose comparison allows for a tolerance carried by each point.
 * Sums and differences take the tolerance of the left operand, and comparisons use it too, so
 * swapping the operands can change the answer.
 */
#include "foundation/geometry/wxRealPointEx.h"

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxRealPointEx, wxObject);

const wxRealPointEx wxDefaultRealPoint;

wxRealPointEx::wxRealPointEx() : wxRealPoint(-1.0, -1.0), tolerance(DEFAULT_TOLERANCE)
{
}

wxRealPointEx::wxRealPointEx(double px, double py) : wxRealPoint(px, py), tolerance(DEFAULT_TOLERANCE)
{
}

wxRealPointEx& wxRealPointEx::operator+=(const wxRealPointEx& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

wxRealPointEx& wxRealPointEx::operator-=(const wxRealPointEx& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

wxRealPointEx wxRealPointEx::operator+(const wxRealPointEx& other) const
{
    return withTolerance(x + other.x, y + other.y);
}

wxRealPointEx wxRealPointEx::operator-(const wxRealPointEx& other) const
{
    return withTolerance(x - other.x, y - other.y);
}

bool wxRealPointEx::operator==(const wxRealPointEx& other) const
{
    // The limit itself is excluded: with 0.001, 1.0 equals 1.0005, but a tolerance of 0 makes even
    // identical points unequal.
    return std::fabs(x - other.x) < tolerance && std::fabs(y - other.y) < tolerance;
}

bool wxRealPointEx::operator!=(const wxRealPointEx& other) const
{
    return !(*this == other);
}

wxPoint wxRealPointEx::GetFloor() const
{
    // Rounds down before the cast, which alone would cut towards zero: -0.5 gives -1, not 0.
    return wxPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

wxPoint wxRealPointEx::GetCeil() const
{
    return wxPoint(static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y)));
}

wxRealPointEx wxRealPointEx::withTolerance(double px, double py) const
{
    // The constructor sets the default tolerance, so this point's own is put in afterwards.
    wxRealPointEx result(px, py);
    result.tolerance = tolerance;
    return result;
}
