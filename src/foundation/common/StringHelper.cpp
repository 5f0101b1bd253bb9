/*
 * Stateless text helpers: splitting, shortening, escaping, reading leading numbers and copying to
 * 8-bit. They build new strings and leave the input alone. The int reader narrows what the long
 * reader returns, so both accept the same syntax.
 */
#include "foundation/common/StringHelper.h"

#include <climits>

#include "foundation/common/UnicodeHelper.h"

#include <wx/defs.h>

#include <cstdlib>
#include <cstring>
#include <string>

// With skipEmpty off, ",a,,b" gives "", "a", "b": the piece before the first comma is empty, while
// the double comma is consumed as one run. An empty text gives one empty piece.
void StringHelper::split(const wxString& text, wxUniChar delimiter, wxArrayString& out, bool skipEmpty)
{
    const size_t length = text.length();
    size_t start = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != delimiter)
        {
            ++i;
            continue;
        }
        const wxString piece = text.substr(start, i - start);
        if (!(piece.empty() && skipEmpty))
            out.push_back(piece);
        while (i < length && text[i] == delimiter)
            ++i;
        start = i;
    }
    const wxString rest = text.substr(start);
    if (!(rest.empty() && skipEmpty))
        out.push_back(rest);
}

wxString StringHelper::ellipsize(const wxString& text, unsigned maxLength, int alignment,
                                 const wxString& ellipsis)
{
    const size_t length = text.length();
    if (maxLength >= length)
        return text;
    // With less room than the ellipsis itself, the ellipsis cut to the room is all that fits.
    if (maxLength <= ellipsis.length())
        return ellipsis.substr(0, maxLength);
    // Characters of the text that survive. For "abcdefghij", a limit of 7 and "...", keep is 4:
    // "abcd..." for RIGHT, "...ghij" for LEFT, "ab...ij" for CENTRE.
    const size_t keep = maxLength - ellipsis.length();
    switch (alignment)
    {
    case wxALIGN_RIGHT:
        return text.substr(0, keep) + ellipsis;
    case wxALIGN_LEFT:
        return ellipsis + text.substr(length - keep);
    case wxALIGN_CENTRE:
    {
        // An odd keep loses one character here, so the centred result can be one shorter than
        // maxLength.
        const size_t half = keep / 2;
        return text.substr(0, half) + ellipsis + text.substr(length - half);
    }
    default:
        return wxString();
    }
}

wxString StringHelper::removeFirst(const wxString& text, const wxString& pattern, bool keep)
{
    if (keep || pattern.empty())
        return text;
    const size_t pos = text.find(pattern);
    if (pos == wxString::npos)
        return text;
    return text.substr(0, pos) + text.substr(pos + pattern.length());
}

wxString StringHelper::escapeHtml(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    // One pass over the source characters, so the "&" of an entity just written is not escaped
    // again.
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

char* StringHelper::toCString(const wxString& text)
{
    std::string bytes;
    if (char* narrow = UnicodeHelper::toCString(text))
    {
        bytes = narrow;
        // The converted buffer is released with free, while the caller must use delete[]; hence
        // the detour through bytes and a second copy.
        std::free(narrow);
    }
    else
    {
        for (wxUniChar c : text)
            bytes += c.GetValue() < 256 ? static_cast<char>(c.GetValue()) : '?';
    }
    char* copy = new char[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

int StringHelper::leadingInt(const wxString& text)
{
    const long value = leadingLong(text);
    // Clamped before the cast, since a long may be wider than an int.
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

long StringHelper::leadingLong(const wxString& text)
{
    auto at = text.begin();
    while (at != text.end() && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
        ++at;
    bool negative = false;
    if (at != text.end() && (*at == '+' || *at == '-'))
    {
        negative = *at == '-';
        ++at;
    }
    long value = 0;
    for (; at != text.end() && *at >= '0' && *at <= '9'; ++at)
    {
        const int digit = static_cast<int>(wxUniChar(*at).GetValue() - '0');
        // Tested before multiplying, because signed overflow is undefined. With a 32-bit long,
        // 214748364 followed by 7 passes, but followed by 8 the limit is 214748363 and the result
        // saturates.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
