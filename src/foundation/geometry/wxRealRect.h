#pragma once

// Only the inline parts of wxRect are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

// Declared in common/RealRectArray.h, which callers of Subtract include.
class RealRectArray;
class wxSection;

// A rectangle in real numbers. Its right edge is x + width and its bottom edge y + height;
// extents may be zero or negative. Tests between two rectangles use the tolerance of the one
// they are called on.
class wxRealRect : public wxObject
{
public:
    static constexpr double DEFAULT_TOLERANCE = 0.001;

    wxRealRect(double px = -1.0, double py = -1.0, double w = 0.0, double h = 0.0, double t = -1.0);
    wxRealRect(const wxRect& rect);
    wxRealRect(const wxRealRect& other) = default;
    wxRealRect& operator=(const wxRealRect& other) = default;
    wxRealRect& operator=(const wxRect& rect);
    ~wxRealRect() override = default;

    // A negative tolerance stands for the default one.
    void Set(double px, double py, double w, double h, double t = -1.0);

    bool operator==(const wxRealRect& other) const;
    bool operator!=(const wxRealRect& other) const;

    // Both edges count as inside, and so does a point less than the tolerance outside.
    bool Contains(double px, double py) const;
    // A shrink past the centre collapses the extent to zero at the centre.
    wxRealRect& Inflate(double dx, double dy);
    // Makes both extents positive without moving the covered area.
    void Normalize();
    // Bounding rectangle that passes over empty rectangles.
    wxRealRect& Union(const wxRealRect& other);
    // Bounding rectangle of both, empty or not.
    wxRealRect& operator+=(const wxRealRect& other);
    wxRealRect operator+(const wxRealRect& other) const;
    // Rectangles that do not overlap leave a zero-sized rectangle at the nearer corner.
    wxRealRect& Intersect(const wxRealRect& other);
    wxRealRect Intersect(const wxRealRect& other) const;
    bool Intersects(const wxRealRect& other) const;

    // Integer rectangles in wxRect's convention, where the right edge is x + width - 1.
    wxRect GetEnclosingRect() const;
    wxRect GetInnerRect() const;
    // Puts the edges where a stroke of the line width covers whole pixels.
    void AlignToPixels(double lineWidth);

    // The grid cells of this rectangle that none of the rectangles covers.
    RealRectArray Subtract(const RealRectArray& rects, bool skipDegenerate) const;
    RealRectArray Subtract(const wxRealRect& rect) const;

    wxString ToString(int precision) const;
    wxString ToEdgeString(int precision) const;

    // The part of the section inside this rectangle, or wxNullSection when nothing of it is.
    wxSection ClipSection(const wxSection& section) const;

    double x;
    double y;
    double width;
    double height;
    double tolerance;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRealRect);
};

extern const wxRealRect wxDefaultRealRect;
extern const wxRealRect wxZeroRealRect;
// The value that stands for no rectangle.
extern const wxRect wxDefaultRect;
