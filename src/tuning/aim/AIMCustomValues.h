#pragma once

#include <wx/string.h>

// What one custom AiM channel of the display shows: the AiM channel, its scaling, the place of
// its dot and the conversion text shown with it. The custom-values editors hand it to the
// display panel and back; the channel catalogue and the fixed AiM value kinds are kept in it too.
class AIMCustomValues
{
public:
    AIMCustomValues() = default;

    bool operator==(const AIMCustomValues& other) const;
    bool operator!=(const AIMCustomValues& other) const { return !(*this == other); }

    // The AiM channel id as decimal text; "-" for none.
    wxString channel;
    // The multiplier and the addend, as decimal text.
    wxString a;
    wxString b;
    // The title of the dot position; when empty, dot applies.
    wxString dotTitle;
    // The dot position; -1 while no position is known.
    int dot = -1;
    wxString conversion;
    // Catalogue entries only: the dot titles used when the entry is picked for either row.
    wxString dotTop;
    wxString dotBottom;
};
