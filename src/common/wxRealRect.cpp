#include "common/wxRealRect.h"

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxRealRect, wxObject);

void wxRealRect::Set(double px, double py, double w, double h, double tol)
{
    x = px;
    y = py;
    width = w;
    height = h;
    tolerance = tol < 0.0 ? DEFAULT_TOLERANCE : tol;
}

bool wxRealRect::operator==(const wxRealRect& other) const
{
    return std::fabs(x - other.x) < tolerance && std::fabs(y - other.y) < tolerance &&
           std::fabs(width - other.width) < tolerance && std::fabs(height - other.height) < tolerance;
}
