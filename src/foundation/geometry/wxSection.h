#pragma once

#include "foundation/geometry/wxRealPointEx.h"

#include <wx/string.h>

// How two sections meet.
enum SectionIntersection
{
    SECTION_PARALLEL = 1,    // distinct parallel lines; no point
    SECTION_SAME_LINE = 2,   // both on one line; no point
    SECTION_LINES_CROSS = 3, // the lines cross outside at least one of the sections
    SECTION_CROSS = 4        // the sections themselves cross
};

// A straight, directed section from a start point to an end point. The slope and the validity
// follow the points; a vertical section has an infinite slope, one of length 0 none at all.
class wxSection
{
public:
    wxSection();
    wxSection(const wxRealPointEx& start, const wxRealPointEx& end);
    wxSection(const wxSection& other) = default;
    wxSection& operator=(const wxSection& other) = default;
    virtual ~wxSection() = default;

    void Set(const wxRealPointEx& start, const wxRealPointEx& end);
    void SetStart(const wxRealPointEx& start);
    void SetEnd(const wxRealPointEx& end);

    const wxRealPointEx& GetStart() const { return m_start; }
    const wxRealPointEx& GetEnd() const { return m_end; }
    // False for a section shorter than the epsilon.
    bool IsOk() const { return m_valid != 0.0; }
    double GetLength() const;
    double GetSlope() const { return m_slope; }
    bool IsVertical() const;
    // The y of the section's line at x.
    double GetY(double x) const;

    bool Contains(const wxRealPointEx& point) const;
    // Writes the crossing point for the two crossing results only.
    SectionIntersection Intersect(const wxSection& other, wxRealPointEx& point) const;

    // Direction counts: a section differs from its reverse.
    bool operator==(const wxSection& other) const;
    bool operator!=(const wxSection& other) const;

    wxString ToString(int precision) const;

private:
    void update();
    // Where the section's line meets x = 0.
    double intercept() const;

    wxRealPointEx m_start;
    wxRealPointEx m_end;
    double m_slope;
    double m_epsilon;
    double m_valid;
};

// The section that stands for nothing, e.g. a section clipped away completely.
extern const wxSection wxNullSection;
