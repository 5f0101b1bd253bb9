#pragma once

#include <wx/string.h>

// Text for interfaces that take narrow C strings (port names, font file paths).
class UnicodeHelper
{
public:
    // A zero-terminated copy in the C library's current 8-bit encoding, allocated with
    // malloc (the caller frees it); null when the encoding cannot hold the text.
    static char* toCString(const wxString& text);

private:
    UnicodeHelper() = delete;
};
