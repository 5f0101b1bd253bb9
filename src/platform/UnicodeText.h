#pragma once

#include <wx/string.h>

// The toolkit's strings hold any 32-bit value, but its conversions (UTF-8, file names,
// regular expressions) assert on or refuse values that are no Unicode character: lone
// surrogates and anything past U+10FFFF. Text from outside is checked here before it
// reaches one of them.
class UnicodeText
{
public:
    static bool isScalarValue(wxUint32 c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
    // Whether every character of the text is a Unicode scalar value.
    static bool isEncodable(const wxString& text);
    // The text with every other value replaced by U+FFFD.
    static wxString encodable(const wxString& text);
};
