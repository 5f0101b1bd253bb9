#pragma once

// Only the inline parts of wxRect are used, so this stays free of GUI code.
#include <wx/gdicmn.h>
#include <wx/string.h>

// Declared in common/RectExArray.h, which callers of Subtract include.
class RectExArray;

// wxRect with a bounding-rectangle operator, a grid subtraction and text forms. As for wxRect,
// the right edge is x + width - 1 and the bottom edge y + height - 1.
class wxRectEx : public wxRect
{
public:
    wxRectEx();
    wxRectEx(const wxRectEx& other) = default;
    wxRectEx& operator=(const wxRectEx& other) = default;
    wxRectEx& operator=(const wxRect& other);
    virtual ~wxRectEx() = default;

    bool operator==(const wxRectEx& other) const;
    bool operator!=(const wxRectEx& other) const;

    // Bounding rectangle of both, empty or not.
    wxRectEx& operator+=(const wxRectEx& other);
    wxRectEx operator+(const wxRectEx& other) const;

    // The grid cells of this rectangle that none of the rectangles covers.
    RectExArray Subtract(const RectExArray& rects, bool skipDegenerate) const;
    RectExArray Subtract(const wxRectEx& rect) const;

    wxString ToString() const;
    wxString ToEdgeString() const;
};
