#pragma once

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

    double x = -1.0;
    double y = -1.0;
    double lastValue = -1000000.0;
    // The text last rendered.
    wxString text;

private:
    wxBitmap* m_bitmap = nullptr;
};
