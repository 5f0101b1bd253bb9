#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

// One lit segment of the arc bar: a thin quadrilateral along the arc, its corners recomputed
// for every layout, and its colours when lit and when not.
class SegmentDesc
{
public:
    // Angles in degrees, counter-clockwise with y up; mode 1 keeps real corners and tapers
    // the outer edge, mode 0 keeps integer corners.
    SegmentDesc(double startAngle, double arcStart, double arcEnd, int mode);

    // The corners for a segment of thickness t and angular width w on radius r about (cx, cy):
    // inner start, outer start, outer end, inner end.
    void updateGeometry(double cx, double cy, double radius, double thickness, double angularWidth);

    // The point at that angle and radius in window pixels (y down).
    static wxRealPoint polarToPoint(double cx, double cy, double radius, double angle);

    double getStartAngle() const { return m_startAngle; }
    int getMode() const { return m_mode; }
    const wxRealPoint* getRealCorners() const { return m_realCorners; }
    const wxPoint* getIntCorners() const { return m_intCorners; }

    wxColour m_inactiveColour;
    wxColour m_activeColour;

private:
    double m_startAngle;
    double m_arcStart;
    double m_arcEnd;
    int m_mode;
    wxRealPoint m_realCorners[4];
    wxPoint m_intCorners[4];
};
