#pragma once

#include <wx/string.h>

// Numbers in text files and expressions are always written the "C" way, whatever locale
// the process happens to run in.
class CLocaleNumber
{
public:
    // The longest prefix strtod accepts in the "C" locale (leading white space, a sign,
    // decimal or 0x hexadecimal, an exponent); 0 when there is none. end, when given,
    // receives the first character not used.
    static double readLeading(const char* text, const char** end = nullptr);
    static double readLeading(const wxString& text);

private:
    CLocaleNumber() = delete;
};
