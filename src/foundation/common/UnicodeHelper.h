#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Text for interfaces that take narrow C strings (port names, font file paths).
class UnicodeHelper
{
public:
    // A zero-terminated copy in the C library's current 8-bit encoding, allocated with
    // malloc (the caller frees it); null when the encoding cannot hold the text.
    static char* toCString(const wxString& text);

    // One byte per character, as the log files' headers are written; what ISO 8859-1
    // cannot hold becomes "?".
    static std::string toLatin1(const wxString& text);

    // Each byte one ISO 8859-1 character, NUL included, as the headers are read.
    static wxString fromLatin1(const uint8_t* bytes, size_t count);

private:
    UnicodeHelper() = delete;
};
