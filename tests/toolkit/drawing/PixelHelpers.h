#pragma once

#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

struct Rgba
{
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

const Rgba kClear = {0, 0, 0, 0};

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

// A copy of a wxAgg context's pixels with their alpha.
inline wxImage copyOf(const wxAgg& context)
{
    std::unique_ptr<wxImage> image(context.getImage(wxDefaultRect));
    return *image;
}

// The pixels that differ from the background, as a bounding box; empty when none.
inline wxRect changedBox(const wxImage& image, const Rgba& background)
{
    wxRect box;
    bool any = false;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!(pixelAt(image, x, y) == background))
            {
                box = any ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                any = true;
            }
    return box;
}

// The pixels whose colour or alpha was touched, as a bounding box; empty when none.
// With a floor, the hair-thin fringes where a mitre or a tilted butt end just touches a
// neighbouring pixel are left out.
inline wxRect inkedBox(const wxImage& image, int floor = -1)
{
    wxRect box;
    bool any = false;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (floor < 0 ? !(pixelAt(image, x, y) == kClear) : image.GetAlpha(x, y) > floor)
            {
                box = any ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                any = true;
            }
    return box;
}

// Equal up to slack in every channel and the alpha plane.
inline bool nearImages(const wxImage& a, const wxImage& b, int slack = 1)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (!near(pixelAt(a, x, y), pixelAt(b, x, y), slack))
                return false;
    return true;
}

inline RealPointArray pointsOf(const std::vector<wxRealPoint>& points)
{
    RealPointArray array;
    for (const wxRealPoint& p : points)
        array.Add(p);
    return array;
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

enum class Ink
{
    Red,
    Alpha
};

// The sum of one channel over the image: how much was drawn in white on black (red) or at
// all on a clear image (alpha).
inline long inkOf(const wxImage& image, Ink channel = Ink::Red)
{
    long sum = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            sum += channel == Ink::Red ? image.GetRed(x, y) : image.GetAlpha(x, y);
    return sum;
}

// The same size and colour bytes; withAlpha, the same alpha bytes too.
inline bool samePixels(const wxImage& a, const wxImage& b, bool withAlpha = false)
{
    if (a.GetSize() != b.GetSize())
        return false;
    const size_t count = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    if (!std::equal(a.GetData(), a.GetData() + count * 3, b.GetData()))
        return false;
    return !withAlpha || std::equal(a.GetAlpha(), a.GetAlpha() + count, b.GetAlpha());
}
