#pragma once

#include <wx/string.h>

class wxAgg2;

// Faces of the program's fonts folder for the owner-drawn panels, which load them on every
// paint. A face that failed once is not tried again: its failure is logged once, not on every
// paint, and the caller draws no text in it.
class ProgramFonts
{
public:
    // Loads fonts/<fileName> into the context at the size; false when it is not there.
    static bool load(wxAgg2& context, const wxString& fileName, double size);
    // Forgets the faces that failed, so the next load tries them again.
    static void forgetFailures();
};
