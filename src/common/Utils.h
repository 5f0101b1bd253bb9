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
