#pragma once

#include <wx/gdicmn.h>
#include <wx/region.h>

// The outline of a widget that draws a frame around its face: its rectangle grown by a pixel
// on each side, then moved a pixel left and two up so that the frame falls inside it.
inline wxRegion framedShape(const wxSize& size)
{
    wxRect rect(wxPoint(0, 0), size);
    rect.Inflate(1, 1);
    wxRegion region(rect);
    region.Offset(-1, -2);
    return region;
}
