#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxBitmap;

// Draws the translucent frame painted over a selected widget.
class SelectableWidgetRendererBase
{
public:
    SelectableWidgetRendererBase();
    virtual ~SelectableWidgetRendererBase() = default;

    // Only the rectangle's size counts; the caller owns the bitmap.
    virtual wxBitmap* createShape(const wxRect& rect) = 0;

    wxColour m_fillColour;
    wxColour m_handleColour;
    // Side of the square corner handles, pixels.
    double m_handleSize;
};
