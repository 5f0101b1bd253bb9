#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// The toolkit's strings hold any 32-bit value, but its conversions (UTF-8, file names,
// regular expressions, SQLite bindings) assert on or refuse values that are no Unicode
// character: lone surrogates and anything past U+10FFFF. Its own UTF-8 reader lets such
// values in (it takes surrogate and overlong forms and lead byte F4 with any trailing bytes),
// so bytes from outside become text here and nowhere else.
class UnicodeText
{
public:
    static bool isScalarValue(wxUint32 c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
    // Whether every character of the text is a Unicode scalar value.
    static bool isEncodable(const wxString& text);
    // The text with every other value replaced by U+FFFD.
    static wxString encodable(const wxString& text);

    // Decodes UTF-8 as RFC 3629 defines it into out, which has room for size characters (or
    // is null to count only). Overlong forms, surrogate halves, values past U+10FFFF, stray
    // or missing trailing bytes make the whole input no UTF-8: the answer is then npos, else
    // the number of characters. A NUL byte is a character like any other.
    static size_t decodeUtf8(const char* bytes, size_t size, wchar_t* out);
    static bool isUtf8(const char* bytes, size_t size) { return decodeUtf8(bytes, size, nullptr) != npos; }

    // The text of UTF-8 bytes; empty when they are no UTF-8, as the toolkit answers for
    // bytes it cannot read.
    static wxString fromUtf8(const char* bytes, size_t size);
    // Up to the first NUL; null gives the empty text.
    static wxString fromUtf8(const char* text);
    static wxString fromUtf8(const std::string& bytes) { return fromUtf8(bytes.data(), bytes.size()); }

    static constexpr size_t npos = static_cast<size_t>(-1);
};
