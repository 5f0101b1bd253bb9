#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <wx/hashmap.h>

class Utils
{
public:
    virtual ~Utils() = default;

    // Appends the tokens of the text; true when at least one was appended.
    static bool tokenize(const wxString& text, const wxString& delimiters, wxArrayString& out);
    // Stores key and value when the text splits into exactly two tokens (0), else -1.
    static int parseKeyValue(const wxString& text, const wxString& delimiters,
                             wxStringToStringHashMap& values);
    static bool isUrl(const wxString& text);
};

// The byte count of a size text such as "1.5 kB", "700 MB" or "8 kb": the first number (a ","
// or "." as its decimal point), an optional blank, an optional unit k, m, g, t or p (powers
// of 1024, any case) and an optional "b" for bits or "B" for bytes; 0 without a number.
double parseSizeString(const wxString& text);
