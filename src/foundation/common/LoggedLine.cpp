/*
 * Shortens and cleans text for the log: both public methods go through cut, and of puts the line
 * number in front.
 */
#include "foundation/common/LoggedLine.h"

namespace
{
// Copies at most kShownCharacters: a text of 100 characters gives its first 80, then "... (100
// characters)". Tabs stay as they are.
template <typename Char>
wxString cut(const Char* text, size_t length)
{
    wxString result;
    const size_t kept = length < LoggedLine::kShownCharacters ? length : LoggedLine::kShownCharacters;
    for (size_t i = 0; i < kept; ++i)
    {
        const auto c = static_cast<wxUniChar::value_type>(text[i]);
        result += (c < 0x20 && c != '\t') || c == 0x7f ? wxUniChar('?') : wxUniChar(c);
    }
    if (length > kept)
        result += wxString::Format("... (%zu characters)", length);
    return result;
}

template <typename Char>
wxString shown(size_t number, const Char* text, size_t length)
{
    return wxString::Format("line %zu: ", number) + cut(text, length);
}
}

wxString LoggedLine::part(const wxString& text)
{
    return cut(text.wc_str(), text.length());
}

wxString LoggedLine::of(size_t number, const wxString& line)
{
    return shown(number, line.wc_str(), line.length());
}
