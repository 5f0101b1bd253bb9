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

// The pixels in which two pictures of one size differ; every pixel when the sizes differ, -1
// without a first picture.
inline int differingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return a.IsOk() ? a.GetWidth() * a.GetHeight() : -1;
    int differing = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        differing += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
    return differing;
}
