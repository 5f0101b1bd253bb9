#pragma once

#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <map>
#include <vector>

class wxAgg2;

// Slanted seven-segment digits with a decimal point. A segment code is one byte: bits 0 to 6
// light segments a (top), b, c, d (bottom), e, f and g (middle), bit 7 the point. After each
// digit the renderer keeps the integer outlines it drew, in window coordinates, so that a
// click can be mapped to the segment under it.
class SevenSegmentRenderer
{
public:
    enum
    {
        SEGMENT_COUNT = 7,
        // Index of the decimal point's square among the hit polygons.
        DOT_POLYGON = 7,
        HIT_POLYGON_COUNT = 8
    };
    using HitPolygon = std::vector<wxPoint>;
    using CharCodes = std::map<wxString, int>;

    // Height 24, red, slant 8 degrees.
    SevenSegmentRenderer();
    // Slant 8 degrees; red or green lit segments over dark unlit ones.
    SevenSegmentRenderer(double height, bool red);
    // A negative slant is taken as 8 degrees.
    SevenSegmentRenderer(double height, const wxColour& lit, double slant, const wxColour& unlit);

    // Not owned; without one nothing is drawn, though positions still advance.
    void setContext(wxAgg2* context) { m_context = context; }

    // One digit at the current position, which stays.
    void drawCode(int code, bool withDot);
    // From (x, y), point included; then one pitch on.
    void drawCodeAt(int code, double x, double y);
    // A character without a code draws nothing and does not advance.
    void drawChar(const wxString& character, double x, double y);
    // A "." lights the point of the digit before it; characters without a code are skipped.
    void drawText(const wxString& text, double x, double y);

    // What the last drawing call covered: from its start to the current position, one digit
    // high.
    wxRealRect getBoundingRect() const;
    // The outlines of segments a to g and of the point's square of the last digit drawn.
    const HitPolygon& getHitPolygon(int index) const { return m_hitPolygons[index]; }
    // A segment's outline relative to the digit's top-left corner.
    const RealPointArray& getSegment(int index) const { return m_segments[index]; }
    double getPitch() const { return m_pitch; }
    double getSlant() const { return m_slant; }
    double getHeight() const { return m_height; }
    wxRealPoint getDotCentre() const { return wxRealPoint(m_dot[0], m_dot[1]); }
    double getDotRadius() const { return m_dot[2]; }
    wxRealPoint getPosition() const { return wxRealPoint(m_x, m_y); }

    static double slantShift(double angle, double distance);
    // The code of a one-character text, or -1.
    static int charCode(const wxString& character);
    static const CharCodes& charCodes()
    {
        if (s_charCodes.empty())
            initCharCodes();
        return s_charCodes;
    }

private:
    void init();
    void computeGeometry();
    // The polygon moved by the origin, into out.
    static void offsetPoints(const RealPointArray& points, const wxRealPoint& origin, RealPointArray& out);
    // Cut toward zero into hit polygon n.
    void storeHitPolygon(const RealPointArray& points, int n);
    static void initCharCodes();

    double m_height;
    wxColour m_onColour;
    wxColour m_offColour;
    wxAgg2* m_context = nullptr;
    std::array<RealPointArray, SEGMENT_COUNT> m_segments;
    // Centre offset x, y and radius.
    double m_dot[3] = {0, 0, 0};
    double m_pitch = 0;
    double m_slant;
    double m_x = 0;
    double m_y = 0;
    double m_startX = 0;
    double m_startY = 0;
    std::array<HitPolygon, HIT_POLYGON_COUNT> m_hitPolygons;

    // Filled by the first renderer or look-up, both on the GUI thread before anything is drawn.
    static CharCodes s_charCodes;
};

// Integer point tests for the hit polygons. A rectangle, when given, replaces the polygon's
// bounding box in the bounds test (its right and bottom edges outside).
bool polygonBoundsContain(const wxPoint* points, int count, const wxPoint& point, const wxRect* rect);
// Whether the segments p1p2 and p3p4 cross. A point on a line counts as on its negative side,
// so segments on one line never cross, while a touch may.
bool segmentsCross(const wxPoint& p1, const wxPoint& p2, const wxPoint& p3, const wxPoint& p4);
// An odd number of edges crossed on the way from the point to the left of the polygon.
bool pointInPolygon(const wxPoint* points, int count, const wxPoint& point, const wxRect* rect);
