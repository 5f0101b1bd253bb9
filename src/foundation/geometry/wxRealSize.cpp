/*
 * Gives a width and height pair its arithmetic, tolerant comparison and rounding to integers.
 * Construction and assignment from a wxSize both go through Set, which settles the tolerance. The
 * compound operators change the extents in place and keep the tolerance, while the binary ones
 * build a new size that carries the left operand's tolerance.
 */
#include "foundation/geometry/wxRealSize.h"

#include "foundation/geometry/wxRealPointEx.h"

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxRealSize, wxObject);

const wxRealSize wxDefaultRealSize;

wxRealSize::wxRealSize(double w, double h, double t)
{
    Set(w, h, t);
}

wxRealSize& wxRealSize::operator=(const wxSize& size)
{
    // Leaving out the third argument puts the tolerance back to the default, whatever it was
    // before.
    Set(size.GetWidth(), size.GetHeight());
    return *this;
}

void wxRealSize::Set(double w, double h, double t)
{
    width = w;
    height = h;
    tolerance = t < 0 ? wxRealPointEx::DEFAULT_TOLERANCE : t;
}

wxRealSize& wxRealSize::operator*=(double d)
{
    width *= d;
    height *= d;
    return *this;
}

wxRealSize& wxRealSize::operator/=(double d)
{
    width /= d;
    height /= d;
    return *this;
}

wxRealSize wxRealSize::operator*(double d) const
{
    return wxRealSize(width * d, height * d, tolerance);
}

wxRealSize wxRealSize::operator/(double d) const
{
    return wxRealSize(width / d, height / d, tolerance);
}

wxRealSize& wxRealSize::operator+=(const wxRealSize& other)
{
    width += other.width;
    height += other.height;
    return *this;
}

wxRealSize& wxRealSize::operator-=(const wxRealSize& other)
{
    width -= other.width;
    height -= other.height;
    return *this;
}

wxRealSize wxRealSize::operator+(const wxRealSize& other) const
{
    return wxRealSize(width + other.width, height + other.height, tolerance);
}

wxRealSize wxRealSize::operator-(const wxRealSize& other) const
{
    return wxRealSize(width - other.width, height - other.height, tolerance);
}

bool wxRealSize::operator==(const wxRealSize& other) const
{
    // The left operand's tolerance decides and the difference must stay strictly below it, so a ==
    // b and b == a can differ when the tolerances do.
    return std::fabs(width - other.width) < tolerance && std::fabs(height - other.height) < tolerance;
}

bool wxRealSize::operator!=(const wxRealSize& other) const
{
    return !(*this == other);
}

wxSize wxRealSize::GetCeil() const
{
    // Rounds towards positive infinity, so 2.1 becomes 3 and -1.5 becomes -1.
    return wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

wxSize wxRealSize::GetFloor() const
{
    return wxSize(static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)));
}
