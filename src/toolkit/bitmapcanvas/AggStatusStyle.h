#pragma once

#include <wx/colour.h>

// The look of one item of a drawn status line: text, fill and border colours, border width
// and corner radius.
class AggStatusStyle
{
public:
    // The line's default look: black text, no fill, black border of width 1, radius 2.
    AggStatusStyle();
    AggStatusStyle(const wxColour& text, const wxColour& fill, const wxColour& border, double borderWidth,
                   double radius);

    wxColour textColour;
    wxColour fillColour;
    wxColour borderColour;
    double borderWidth = 1.0;
    double cornerRadius = 2.0;
};
