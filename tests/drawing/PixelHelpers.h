#pragma once

#include "drawing/wxAgg2.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <memory>
#include <ostream>

struct Rgba
{
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

inline Rgba pixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
            image.HasAlpha() ? image.GetAlpha(x, y) : 255};
}

// Straight alpha is divided back out after blending, so a channel may be one off.
inline bool near(const Rgba& p, const Rgba& q, int slack = 1)
{
    auto close = [slack](int a, int b) { return a - b <= slack && b - a <= slack; };
    return close(p.r, q.r) && close(p.g, q.g) && close(p.b, q.b) && close(p.a, q.a);
}

// A copy of the context's pixels with their alpha.
inline wxImage imageOf(const wxAgg2& context)
{
    std::unique_ptr<wxImage> image(context.getImage(true));
    return image ? *image : wxImage();
}

// A bitmap without alpha, painted in one colour through a device context.
inline wxBitmap filledBitmap(int width, int height, const wxColour& colour)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
