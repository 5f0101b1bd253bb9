#pragma once

#include <wx/string.h>

// Character classes of the expression scanner: ASCII only, so no other letter or digit of
// any script counts.
class StringUtil
{
public:
    static bool isLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
    static bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
    static bool isLetterOrDigit(wchar_t c) { return isLetter(c) || isDigit(c); }
    // True also for the empty text.
    static bool isAlphanumeric(const wxString& text);

private:
    StringUtil() = delete;
};
