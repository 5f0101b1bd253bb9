#pragma once

#include <wx/object.h>

// A rectangle in real numbers with its own comparison tolerance. The right edge is
// x + width and the bottom edge y + height.
class wxRealRect : public wxObject
{
public:
    static constexpr double DEFAULT_TOLERANCE = 0.001;

    wxRealRect(double px = -1.0, double py = -1.0, double w = 0.0, double h = 0.0, double tol = -1.0)
    {
        Set(px, py, w, h, tol);
    }
    wxRealRect(const wxRealRect& other) = default;
    wxRealRect& operator=(const wxRealRect& other) = default;
    ~wxRealRect() override = default;

    // A negative tolerance stands for the default.
    void Set(double px, double py, double w, double h, double tol = -1.0);

    // Equal when every coordinate differs by less than this rectangle's tolerance.
    bool operator==(const wxRealRect& other) const;
    bool operator!=(const wxRealRect& other) const { return !(*this == other); }

    double x = -1.0;
    double y = -1.0;
    double width = 0.0;
    double height = 0.0;
    double tolerance = DEFAULT_TOLERANCE;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRealRect);
};
