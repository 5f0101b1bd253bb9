#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The grid that the edges of a rectangle and of the rectangles taken from it lay over it:
// rectangles that do not meet it add no edges. The cells inside the rectangle are visited row
// by row, left to right, as (x0, y0, x1, y1); where a rectangle reaches beyond it the grid
// does too, and those cells are no part of it. False when no rectangle met it and there is no
// grid.
// Rect needs x, y, width and height; meets(r) tells whether r meets the rectangle.
template <class Coord, class Rect, class Rects, class Meets, class Visit>
bool forEachGridCell(const Rect& outer, const Rects& rects, Meets meets, Visit visit)
{
    std::vector<Coord> xs;
    std::vector<Coord> ys;
    for (size_t i = 0; i < rects.GetCount(); ++i)
    {
        const Rect& r = rects[i];
        if (!meets(r))
            continue;
        xs.push_back(r.x);
        xs.push_back(r.x + r.width);
        ys.push_back(r.y);
        ys.push_back(r.y + r.height);
    }
    if (xs.empty())
        return false;
    xs.push_back(outer.x);
    xs.push_back(outer.x + outer.width);
    ys.push_back(outer.y);
    ys.push_back(outer.y + outer.height);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const Coord right = outer.x + outer.width;
    const Coord bottom = outer.y + outer.height;
    for (size_t row = 0; row + 1 < ys.size(); ++row)
    {
        if (ys[row] < outer.y || ys[row + 1] > bottom)
            continue;
        for (size_t col = 0; col + 1 < xs.size(); ++col)
        {
            if (xs[col] >= outer.x && xs[col + 1] <= right)
                visit(xs[col], ys[row], xs[col + 1], ys[row + 1]);
        }
    }
    return true;
}
