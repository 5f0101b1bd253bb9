#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>

// Drawn colours are read back within a slack: smoothing, blending and the display's depth
// move a channel a little.

// Whether the pixel is within the slack of the colour in every channel; false outside the image.
inline bool pixelNear(const wxImage& image, int x, int y, const wxColour& colour, int slack)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    return std::abs(image.GetRed(x, y) - colour.Red()) <= slack &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= slack &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= slack;
}

// The pixels of the area, as far as it lies in the image, within the slack of the colour.
inline int countNear(const wxImage& image, const wxRect& area, const wxColour& colour, int slack = 40)
{
    const wxRect inside = area.Intersect(wxRect(image.GetSize()));
    int count = 0;
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
            count += pixelNear(image, x, y, colour, slack) ? 1 : 0;
    return count;
}
