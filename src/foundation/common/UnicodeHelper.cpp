/*
 * Converts between wxString and narrow byte strings, either in the C library's encoding or with
 * one byte per character.
 */
#include "foundation/common/UnicodeHelper.h"

#include <wx/strconv.h>

#include <cstdlib>
#include <cstring>

char* UnicodeHelper::toCString(const wxString& text)
{
    const wxCharBuffer narrow = text.mb_str(wxConvLibc);
    // An empty result counts as a failed conversion unless the text itself was empty.
    if (!narrow.data() || (narrow.length() == 0 && !text.empty()))
        return nullptr;
    const size_t size = narrow.length() + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, narrow.data(), size);
    return copy;
}

std::string UnicodeHelper::toLatin1(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
        bytes.push_back(c.GetValue() <= 0xFF ? static_cast<char>(c.GetValue()) : '?');
    return bytes;
}

wxString UnicodeHelper::fromLatin1(const uint8_t* bytes, size_t count)
{
    wxString text;
    text.reserve(count);
    // The byte value is the code point: 0xE9 becomes U+00E9.
    for (size_t i = 0; i < count; ++i)
        text += wxUniChar(static_cast<unsigned>(bytes[i]));
    return text;
}
