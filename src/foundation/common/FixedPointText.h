#pragma once

#include <wx/string.h>

// What printf's "%W.Pf" gives in the C locale, made without printf: live values and table
// cells are printed by the thousand, and printf is most of their cost. The conversion rounds
// exactly as printf does.
class FixedPointText
{
public:
    // False, with the text untouched, where the caller must ask printf: a value that is not
    // finite or too large for the short path, a width beyond 99 or a precision beyond 30.
    static bool print(double value, int width, int precision, wxString& text);
};
