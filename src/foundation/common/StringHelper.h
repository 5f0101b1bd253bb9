#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class StringHelper
{
public:
    virtual ~StringHelper() = default;

    // Runs of the delimiter separate like one; empty pieces only at the ends, unless skipped.
    static void split(const wxString& text, wxUniChar delimiter, wxArrayString& out, bool skipEmpty);
    // Shortens the text to at most maxLength characters (wxALIGN_LEFT, _RIGHT or _CENTRE
    // says where the ellipsis goes).
    static wxString ellipsize(const wxString& text, unsigned maxLength, int alignment,
                              const wxString& ellipsis);
    // The text without the first occurrence of the pattern, or unchanged when keep is set.
    static wxString removeFirst(const wxString& text, const wxString& pattern, bool keep);
    // The text with the characters HTML gives a meaning written as entities, so it always
    // shows as the text it is.
    static wxString escapeHtml(const wxString& text);
    // The number atoi reads: leading blanks, a sign and the leading digits, held to the int
    // range; 0 when no digit follows.
    static int leadingInt(const wxString& text);
    // The same held to the long range, as strtol reads in the C locale but on the characters
    // themselves: one the locale cannot convert does not turn the whole text into nothing.
    static long leadingLong(const wxString& text);
    // A new 8-bit copy through the C library's current conversion (the caller delete[]s it).
    // Characters that conversion cannot take go out as ISO 8859-1, or "?" beyond it, so a
    // command never turns into nothing.
    static char* toCString(const wxString& text);
};
