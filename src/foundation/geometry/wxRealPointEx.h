#pragma once

// Only the inline wxRealPoint and wxPoint are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/object.h>

#include <type_traits>

// A point in real numbers that compares within its own tolerance.
class wxRealPointEx : public wxRealPoint, public wxObject
{
public:
    static constexpr double DEFAULT_TOLERANCE = 0.001;

    wxRealPointEx();
    wxRealPointEx(double px, double py);
    wxRealPointEx(const wxRealPointEx& other) = default;
    wxRealPointEx& operator=(const wxRealPointEx& other) = default;

    // Templates so that an integer factor picks these over wxRealPoint's own operators.
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    wxRealPointEx& operator*=(N d)
    {
        x *= d;
        y *= d;
        return *this;
    }
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    wxRealPointEx& operator/=(N d)
    {
        x /= d;
        y /= d;
        return *this;
    }
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    wxRealPointEx operator*(N d) const
    {
        return withTolerance(x * d, y * d);
    }
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    wxRealPointEx operator/(N d) const
    {
        return withTolerance(x / d, y / d);
    }

    wxRealPointEx& operator+=(const wxRealPointEx& other);
    wxRealPointEx& operator-=(const wxRealPointEx& other);
    wxRealPointEx operator+(const wxRealPointEx& other) const;
    wxRealPointEx operator-(const wxRealPointEx& other) const;

    // Equal when both coordinates differ by less than this point's tolerance.
    bool operator==(const wxRealPointEx& other) const;
    bool operator!=(const wxRealPointEx& other) const;

    wxPoint GetFloor() const;
    wxPoint GetCeil() const;

    double tolerance;

private:
    wxRealPointEx withTolerance(double px, double py) const;

    wxDECLARE_DYNAMIC_CLASS(wxRealPointEx);
};

extern const wxRealPointEx wxDefaultRealPoint;
