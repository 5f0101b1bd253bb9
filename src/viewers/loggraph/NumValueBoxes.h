#pragma once

#include "foundation/common/LiveValue.h"
#include "toolkit/drawing/DisplayCopy.h"

#include <wx/colour.h>
#include <wx/string.h>

class wxBitmap;
class wxDC;

// The value box of one symbol of the log graph: the last rendered picture of the symbol's
// value at the cursor, where it stands and the value it shows, so that an unchanged value
// is not rendered again.
class NumValueBoxes
{
public:
    NumValueBoxes() = default;
    virtual ~NumValueBoxes();
    NumValueBoxes(const NumValueBoxes&) = delete;
    NumValueBoxes& operator=(const NumValueBoxes&) = delete;

    // Takes the bitmap over; the one it replaces goes.
    void setBitmap(wxBitmap* bitmap);
    wxBitmap* getBitmap() const { return m_bitmap; }
    // The picture at (x, y), from its copy on the display while it stays the same: the graph
    // paints every box again whenever any part of it changes.
    void paint(wxDC& dc);
    const DisplayCopy& getCopy() const { return m_copy; }

    // What the texts are formatted from: the same again gives the same text and lines, so
    // that nothing needs formatting to find a box unchanged.
    struct Source
    {
        double value = 0.0;
        bool withdrawn = false;
        int shift = 0;
        bool scaled = false;
        double scale = 1.0;
        bool hasStats = false;
        double maxValue = 0.0;
        double minValue = 0.0;
        wxString format;
        wxString unit;
        bool operator==(const Source& other) const
        {
            return value == other.value && withdrawn == other.withdrawn && shift == other.shift &&
                   scaled == other.scaled && scale == other.scale && hasStats == other.hasStats &&
                   maxValue == other.maxValue && minValue == other.minValue && format == other.format &&
                   unit == other.unit;
        }
    };

    // What a rendered picture is made of: the same again gives the same picture.
    struct Look
    {
        wxString text;
        // The statistics lines, empty without statistics.
        wxString lines;
        // Either may be unset: a theme without the colour.
        wxColour colour;
        wxColour background;
        double height = 0.0;
        double stroke = 0.0;
        int width = 0;
        bool operator==(const Look& other) const
        {
            return text == other.text && lines == other.lines && colour == other.colour &&
                   background == other.background && height == other.height && stroke == other.stroke &&
                   width == other.width;
        }
    };

    double x = -1.0;
    double y = -1.0;
    double lastValue = LiveValue::kNone;
    // The text last rendered.
    wxString text;
    // What the bitmap shows; meaningless while there is none.
    Look drawn;
    // What text and drawn.lines were formatted from; meaningless while there is no bitmap.
    Source formatted;

private:
    wxBitmap* m_bitmap = nullptr;
    DisplayCopy m_copy;
};
