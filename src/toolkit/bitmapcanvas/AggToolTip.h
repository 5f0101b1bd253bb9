#pragma once

#include "foundation/common/DoubleObjArray.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <map>

class wxAgg;

// A speech-bubble renderer without a window: a box with an optional arrow and lines of
// vector text, its whole look kept in named profiles of numbered properties.
class AggToolTip
{
public:
    using PropertyTable = std::map<int, wxVariant>;

    enum
    {
        TEXT = 0,
        MULTILINE = 1,
        TEXT_COLOUR = 2,
        TEXT_HEIGHT = 3,
        TEXT_STROKE = 4,
        PADDING = 5,
        ALIGNMENT = 6,
        FILL_COLOUR = 7,
        BORDER_WIDTH = 8,
        BORDER_COLOUR = 9,
        ARROW_SIDE = 10,
        ARROW_SIZE = 11,
        TIP_POSITION = 12,
        ARROW_POSITION = 13,
        CORNER_RADIUS = 14,
        CORNER_STYLE = 15,
        MARGIN = 16,
        LAYOUT_ONLY = 17
    };

    AggToolTip();
    virtual ~AggToolTip() = default;

    void resetProfile(const wxString& profile);
    void setProperty(int id, const wxVariant& value);
    void setPropertyColour(int id, const wxColour& colour);
    void setProperties(const PropertyTable& table);
    wxVariant getProperty(int id, const wxVariant& defaultValue);
    double getPropertyDouble(int id);
    long getPropertyLong(int id);
    bool getPropertyBool(int id);
    wxString getPropertyString(int id);
    wxColour getPropertyColour(int id);
    wxPoint getPosition();
    double measureLines(wxArrayString& lines, DoubleObjArray& widths);
    double getArrowSize();
    wxSize getSize();
    // A new bitmap the caller owns; none for layout only (id 17) and for a bubble without
    // extent, which no bitmap can hold.
    wxBitmap* renderBitmap(const wxVariant& value, int id);

    wxString m_currentProfile;

private:
    // The measured text lines and the box around them, the arrow not counted.
    struct BoxMetrics
    {
        wxArrayString lines;
        DoubleObjArray widths;
        // The text's extent, then the properties the box is laid out by.
        double textWidth = 0.0, textHeight = 0.0;
        double padding = 0.0, border = 0.0, margin = 0.0, arrow = 0.0;
        long side = 0;
        // The box's own extent.
        double width = 0.0, height = 0.0;
    };
    // What getSize and renderBitmap lay the bubble out from.
    void measureBox(BoxMetrics& box);
    struct Outline;
    // The outline around the box with the arrow on its side; places the tip.
    void traceOutline(const BoxMetrics& box, double radius, long cornerStyle, Outline& outline);
    void drawFrame(wxAgg& agg, const Outline& outline, double radius, double border, long cornerStyle) const;

    PropertyTable& current() { return m_profiles[m_currentProfile]; }

    std::map<wxString, PropertyTable> m_profiles;
};
