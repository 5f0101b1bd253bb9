// Any integer points through the seven-segment display's hit tests, where a click is matched
// against the outline of a segment: no overflow at any coordinate, a crossing is the same
// whichever segment is named first, and a point found inside lies inside the bounds.
#include "toolkit/drawing/SevenSegmentRenderer.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

namespace
{
int32_t readInt(const uint8_t* at)
{
    uint32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return static_cast<int32_t>(v);
}
}

// The input: a flag byte (bit 0: test against a rectangle made of the first two points), then
// eight bytes per point; the last point is the click, the others the polygon.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool withRect = data[0] & 1;
    std::vector<wxPoint> points;
    for (size_t at = 1; at + 8 <= size; at += 8)
        points.emplace_back(readInt(data + at), readInt(data + at + 4));
    if (points.empty())
        return 0;
    const wxPoint click = points.back();
    points.pop_back();

    if (points.size() >= 3)
    {
        const bool cross = segmentsCross(points[0], points[1], points[2], click);
        fuzzCheck(cross == segmentsCross(points[2], click, points[0], points[1]));
    }
    const wxRect rect = points.size() >= 2 ? wxRect(points[0].x, points[0].y, points[1].x, points[1].y) : wxRect();
    const wxRect* bounds = withRect && points.size() >= 2 ? &rect : nullptr;
    const bool inside = pointInPolygon(points.data(), int(points.size()), click, bounds);
    if (inside)
        fuzzCheck(polygonBoundsContain(points.data(), int(points.size()), click, bounds));
    return 0;
}
