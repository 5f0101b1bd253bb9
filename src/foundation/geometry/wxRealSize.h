#pragma once

// Only the inline parts of wx's integer geometry are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/object.h>

// A size in real numbers that compares within its own tolerance; nothing clamps negative
// extents.
class wxRealSize : public wxObject
{
public:
    wxRealSize(double w = -1.0, double h = -1.0, double t = -1.0);
    wxRealSize(const wxRealSize& other) = default;
    wxRealSize& operator=(const wxRealSize& other) = default;
    wxRealSize& operator=(const wxSize& size);

    // A negative tolerance stands for the default one.
    void Set(double w, double h, double t = -1.0);

    wxRealSize& operator*=(double d);
    wxRealSize& operator/=(double d);
    wxRealSize operator*(double d) const;
    wxRealSize operator/(double d) const;
    wxRealSize& operator+=(const wxRealSize& other);
    wxRealSize& operator-=(const wxRealSize& other);
    wxRealSize operator+(const wxRealSize& other) const;
    wxRealSize operator-(const wxRealSize& other) const;

    bool operator==(const wxRealSize& other) const;
    bool operator!=(const wxRealSize& other) const;

    wxSize GetCeil() const;
    wxSize GetFloor() const;

    double width;
    double height;
    double tolerance;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRealSize);
};

extern const wxRealSize wxDefaultRealSize;
