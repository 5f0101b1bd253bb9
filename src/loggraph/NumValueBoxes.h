#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxBitmap;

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
    double lastValue = -1000000.0;
    // The text last rendered.
    wxString text;
    // What the bitmap shows; meaningless while there is none.
    Look drawn;

private:
    wxBitmap* m_bitmap = nullptr;
};
