/*
 * Builds the seven segment outlines once per renderer, scaled from the height and slanted, then
 * draws each digit by moving them to the current position and filling them in the lit or unlit
 * colour. Text goes through a shared table from characters to segment codes, and drawCode paints
 * one code and records its integer outlines. The calls that take a position reset both start and
 * current position, and the distance between the two gives the bounding rectangle. The free
 * functions at the end test a click against the recorded outlines with exact integer arithmetic.
 */
#include "toolkit/drawing/SevenSegmentRenderer.h"

#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

SevenSegmentRenderer::CharCodes SevenSegmentRenderer::s_charCodes;

namespace
{
const double kSegmentPi = 3.14159265358979323846;
const double kDefaultSlant = 8.0;

// Exact for any 32-bit points: differences take 33 bits, their products 66.
__extension__ typedef __int128 WideInt;

// 64-bit coordinates leave room for a point one to the left of INT_MIN, which pointInPolygon may
// need.
struct WidePoint
{
    int64_t x;
    int64_t y;
};

// Zero counts as negative, so a point on the line is on no side.
int segmentSide(WideInt v)
{
    return v > 0 ? 1 : -1;
}

// The sign of the cross product tells the side. For a line from (0, 0) to (10, 0), the point (5,
// 3) gives 10 * 3 - 0 * 5 = 30 and side 1; (5, 0) gives 0 and side -1.
int sideOf(const WidePoint& from, const WidePoint& to, const WidePoint& p)
{
    const WideInt ux = WideInt(to.x) - from.x;
    const WideInt uy = WideInt(to.y) - from.y;
    const WideInt vx = WideInt(p.x) - from.x;
    const WideInt vy = WideInt(p.y) - from.y;
    return segmentSide(ux * vy - uy * vx);
}

// Two segments cross when each one has its ends on different sides of the line through the other.
bool wideSegmentsCross(const WidePoint& p1, const WidePoint& p2, const WidePoint& p3, const WidePoint& p4)
{
    return sideOf(p1, p2, p3) != sideOf(p1, p2, p4) && sideOf(p3, p4, p1) != sideOf(p3, p4, p2);
}

WidePoint widen(const wxPoint& p)
{
    return WidePoint{p.x, p.y};
}

// Toward zero, held inside the integer range.
int truncateCoordinate(double v)
{
    // The test is negated so that NaN, for which every comparison is false, also ends here.
    // Converting NaN or an out-of-range double to int would be undefined.
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    if (!(v < double(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(v);
}

void addSegmentPoint(RealPointArray& points, double x, double y)
{
    points.Add(wxRealPoint(x, y));
}
}

SevenSegmentRenderer::SevenSegmentRenderer()
    : m_height(24.0), m_onColour(226, 73, 61, 224), m_offColour(20, 20, 20, 224), m_slant(kDefaultSlant)
{
    init();
}

SevenSegmentRenderer::SevenSegmentRenderer(double height, bool red)
    : m_height(height), m_onColour(red ? wxColour(226, 73, 61, 224) : wxColour(173, 252, 56, 224)),
      m_offColour(red ? wxColour(20, 20, 20, 224) : wxColour(35, 35, 35, 224)), m_slant(kDefaultSlant)
{
    init();
}

SevenSegmentRenderer::SevenSegmentRenderer(double height, const wxColour& lit, double slant, const wxColour& unlit)
    : m_height(height), m_onColour(lit), m_offColour(unlit), m_slant(slant)
{
    init();
}

void SevenSegmentRenderer::init()
{
    m_context = nullptr;
    m_x = m_y = m_startX = m_startY = 0;
    // Has to come before computeGeometry(), which builds the slant into the outlines.
    if (m_slant < 0)
        m_slant = kDefaultSlant;
    // The counts match the points computeGeometry() gives each segment, plus four for the point's
    // square, so the polygons have their sizes, with all points at (0, 0), before the first digit
    // is drawn.
    static const int kPointCounts[HIT_POLYGON_COUNT] = {4, 5, 5, 4, 5, 5, 6, 4};
    for (int n = 0; n < HIT_POLYGON_COUNT; ++n)
        m_hitPolygons[n].assign(kPointCounts[n], wxPoint(0, 0));
    if (s_charCodes.empty())
        initCharCodes();
    computeGeometry();
}

void SevenSegmentRenderer::initCharCodes()
{
    // Each code is the sum of its lit segments' bits: "2" is 91 = 1 + 2 + 8 + 16 + 64, segments a,
    // b, d, e and g. Case can matter: "C" is 57 (a, d, e, f), "c" is 88 (d, e, g).
    static const struct
    {
        const char* key;
        int code;
    } kCodes[] = {
        {" ", 0},    {"0", 63},  {"1", 6},   {"2", 91},  {"3", 79},  {"4", 102}, {"5", 109},
        {"6", 125},  {"7", 7},   {"8", 127}, {"9", 111}, {"-", 64},  {"a", 119}, {"A", 119},
        {"b", 124},  {"B", 124}, {"c", 88},  {"C", 57},  {"d", 94},  {"D", 94},  {"e", 121},
        {"E", 121},  {"f", 113}, {"F", 113}, {"U", 62},  {"u", 28},
    };
    for (const auto& entry : kCodes)
        s_charCodes[wxString(entry.key)] = entry.code;
}

// All measures are fractions of the height, with y growing downwards. At height 100 a digit is 60
// wide before the slant, its strokes are 10 thick and its middle lies at 50.
void SevenSegmentRenderer::computeGeometry()
{
    const double h = m_height;
    const double t = 0.1 * h;
    const double e = 0.05 * h;
    const double w = 0.6 * h;
    const double k = 0.07 * h;
    const double m = 0.5 * h;
    for (RealPointArray& segment : m_segments)
        segment.Empty();

    RealPointArray& a = m_segments[0];
    addSegmentPoint(a, e, 0);
    addSegmentPoint(a, w - e, 0);
    addSegmentPoint(a, w - 2 * k, t);
    addSegmentPoint(a, 2 * k, t);

    RealPointArray& b = m_segments[1];
    addSegmentPoint(b, w, k);
    addSegmentPoint(b, w, m - e);
    // The tips of b and c stop k / 6 short of the middle on either side. At height 100 they lie at
    // about 48.8 and 51.2, which leaves a narrow gap between the segments; e and f do the same on
    // the left.
    addSegmentPoint(b, w - e, m - k / 6);
    addSegmentPoint(b, w - t, m - e);
    addSegmentPoint(b, w - t, k + t);

    RealPointArray& c = m_segments[2];
    addSegmentPoint(c, w - t, m + e);
    addSegmentPoint(c, w - e, m + k / 6);
    addSegmentPoint(c, w, m + e);
    addSegmentPoint(c, w, h - k);
    addSegmentPoint(c, w - t, h - k - t);

    RealPointArray& d = m_segments[3];
    addSegmentPoint(d, 2 * k, h - t);
    addSegmentPoint(d, w - 2 * k, h - t);
    addSegmentPoint(d, w - e, h);
    addSegmentPoint(d, e, h);

    RealPointArray& ePart = m_segments[4];
    addSegmentPoint(ePart, 0, m + e);
    addSegmentPoint(ePart, e, m + k / 6);
    addSegmentPoint(ePart, t, m + e);
    addSegmentPoint(ePart, t, h - k - t);
    addSegmentPoint(ePart, 0, h - k);

    RealPointArray& f = m_segments[5];
    addSegmentPoint(f, 0, k);
    addSegmentPoint(f, t, k + t);
    addSegmentPoint(f, t, m - e);
    addSegmentPoint(f, e, m - k / 6);
    addSegmentPoint(f, 0, m - e);

    RealPointArray& g = m_segments[6];
    addSegmentPoint(g, k + t, m - e);
    addSegmentPoint(g, w - k - t, m - e);
    addSegmentPoint(g, w - k - e, m);
    addSegmentPoint(g, w - k - t, m + e);
    addSegmentPoint(g, k + t, m + e);
    addSegmentPoint(g, k + e, m);

    // The bottom edge stays; everything above leans right.
    const double angle = m_slant / 180.0 * kSegmentPi;
    // At height 100 and 8 degrees the top edge moves right by 100 * sin(8°), about 13.9, and the
    // bottom edge by 0.
    for (RealPointArray& segment : m_segments)
        for (size_t i = 0; i < segment.GetCount(); ++i)
            segment[i].x += slantShift(angle, h - segment[i].y);

    m_dot[0] = 0.75 * h;
    m_dot[1] = 0.95 * h;
    m_dot[2] = 0.05 * h;
    // Reads the top segment's right end after the slant, so it must follow the loop above. At
    // height 100 and 8 degrees the pitch is about 20 + 55 + 13.9 = 88.9. The point's centre, by
    // contrast, takes no slant.
    m_pitch = 0.2 * h + m_segments[0][1].x;
}

double SevenSegmentRenderer::slantShift(double angle, double distance)
{
    return distance * std::sin(angle);
}

int SevenSegmentRenderer::charCode(const wxString& character)
{
    if (s_charCodes.empty())
        initCharCodes();
    const auto found = s_charCodes.find(character);
    // -1 is kept apart from 0, the code of a space, which is drawn with all segments unlit and
    // does advance.
    return found == s_charCodes.end() ? -1 : found->second;
}

void SevenSegmentRenderer::offsetPoints(const RealPointArray& points, const wxRealPoint& origin, RealPointArray& out)
{
    // The output is emptied before the input is read, so the two must be different arrays.
    out.Empty();
    for (size_t i = 0; i < points.GetCount(); ++i)
        out.Add(wxRealPoint(points[i].x + origin.x, points[i].y + origin.y));
}

void SevenSegmentRenderer::storeHitPolygon(const RealPointArray& points, int n)
{
    HitPolygon& polygon = m_hitPolygons[n];
    polygon.resize(points.GetCount());
    for (size_t i = 0; i < points.GetCount(); ++i)
        polygon[i] = wxPoint(truncateCoordinate(points[i].x), truncateCoordinate(points[i].y));
}

// Leaves the brush and pen changed on the context; drawText() wraps its calls in a saved state,
// drawCodeAt() and drawChar() do not. Each call overwrites the segment outlines of the digit
// before.
void SevenSegmentRenderer::drawCode(int code, bool withDot)
{
    if (!m_context)
        return;
    m_context->setBrush(wxAggWhiteBrush);
    m_context->setPenColour(wxColour(1, 0, 0, 255));
    const wxRealPoint origin(m_x, m_y);
    RealPointArray shifted;
    for (int n = 0; n < SEGMENT_COUNT; ++n)
    {
        // Unlit segments are painted too, so each digit shows its full shape.
        m_context->setBrushColour((code & (1 << n)) ? m_onColour : m_offColour);
        offsetPoints(m_segments[n], origin, shifted);
        m_context->drawPoints(shifted, false);
        storeHitPolygon(shifted, n);
    }
    if (!withDot)
        return;
    m_context->setBrushColour((code & 0x80) ? m_onColour : m_offColour);
    const double cx = m_x + m_dot[0];
    const double cy = m_y + m_dot[1];
    const double r = m_dot[2];
    m_context->drawCircle(cx, cy, r);
    // A click on the point is tested against the square around its circle, since hit polygons hold
    // only straight edges.
    RealPointArray square;
    addSegmentPoint(square, cx - r, cy - r);
    addSegmentPoint(square, cx + r, cy - r);
    addSegmentPoint(square, cx + r, cy + r);
    addSegmentPoint(square, cx - r, cy + r);
    storeHitPolygon(square, DOT_POLYGON);
}

void SevenSegmentRenderer::drawCodeAt(int code, double x, double y)
{
    m_x = m_startX = x;
    m_y = m_startY = y;
    drawCode(code, true);
    m_x += m_pitch;
}

void SevenSegmentRenderer::drawChar(const wxString& character, double x, double y)
{
    // Set before the look-up, so a character without a code leaves a bounding rectangle of zero
    // width at (x, y).
    m_x = m_startX = x;
    m_y = m_startY = y;
    const int code = charCode(character);
    if (code < 0)
        return;
    drawCode(code, true);
    m_x += m_pitch;
}

void SevenSegmentRenderer::drawText(const wxString& text, double x, double y)
{
    if (m_context)
        m_context->saveState();
    m_x = m_startX = x;
    m_y = m_startY = y;
    for (size_t i = 0; i < text.length(); ++i)
    {
        int code = charCode(wxString(text[i]));
        if (code < 0)
            continue;
        // The "." has no code of its own, so its turn in the loop is skipped without advancing.
        // "1.5" draws 6 | 0x80 = 134, then 109, and moves on by two pitches.
        if (i + 1 < text.length() && text[i + 1] == '.')
            code |= 0x80;
        drawCode(code, true);
        m_x += m_pitch;
    }
    if (m_context)
        m_context->restoreState();
}

wxRealRect SevenSegmentRenderer::getBoundingRect() const
{
    return wxRealRect(m_startX, m_startY, m_x - m_startX, m_height);
}

bool polygonBoundsContain(const wxPoint* points, int count, const wxPoint& point, const wxRect* rect)
{
    if (rect)
    {
        // Summed in 64 bits so that a rectangle near the int limit does not wrap. With x 10 and
        // width 5 it holds 10 to 14, while a polygon spanning 10 to 15 includes 15.
        const int64_t right = int64_t(rect->x) + rect->width;
        const int64_t bottom = int64_t(rect->y) + rect->height;
        return rect->x <= point.x && point.x < right && rect->y <= point.y && point.y < bottom;
    }
    if (!points || count <= 0)
        return false;
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i)
    {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY;
}

bool segmentsCross(const wxPoint& p1, const wxPoint& p2, const wxPoint& p3, const wxPoint& p4)
{
    return wideSegmentsCross(widen(p1), widen(p2), widen(p3), widen(p4));
}

bool pointInPolygon(const wxPoint* points, int count, const wxPoint& point, const wxRect* rect)
{
    // The bounds test comes first as a cheap rejection. With a rectangle given, a click outside it
    // is refused even if the polygon covers it.
    if (!points || count <= 0 || !polygonBoundsContain(points, count, point, rect))
        return false;
    // From a point left of every vertex, so the path from it to the click crosses the outline
    // an odd number of times exactly when the click is inside.
    int64_t minX = points[0].x;
    for (int i = 1; i < count; ++i)
        minX = std::min<int64_t>(minX, points[i].x);
    const WidePoint from{minX - 1, point.y};
    const WidePoint to = widen(point);
    int crossings = 0;
    for (int i = 0; i < count; ++i)
    {
        const WidePoint v0 = widen(points[i]);
        // The remainder joins the last point back to the first, closing the outline.
        const WidePoint v1 = widen(points[(i + 1) % count]);
        // A vertex exactly on the click's row has the same side for both of its edges. An outline
        // passing through the row there is therefore counted once, and one that only touches it is
        // counted twice or not at all.
        if (wideSegmentsCross(from, to, v0, v1))
            ++crossings;
    }
    return crossings % 2 == 1;
}
